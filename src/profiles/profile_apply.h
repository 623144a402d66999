#pragma once
#include "core/task_record.h"
#include "profile.h"
#include "tasks/task_model.h"

#include <QModelIndexList>
#include <vector>

namespace quillon {

// Whether a profile may be applied to a task: an audio-only profile (Width 0) to any task, a
// video profile only to a task whose source has video.
bool profileFitsTask(const Profile& profile, const TaskRecord& task);

// Copies a profile into a task as applying it does: index, name, format tag, extension and every
// parameter; the estimate from the profile's bit rates and the whole duration; state "Ready".
// AspectRatio and Volume are left alone.
void copyProfileIntoTask(const Profile& profile, int profileIndex, TaskRecord& task);

// Sets the estimate from the task's whole duration and its own bit rates.
void updateEstimate(TaskRecord& task);
// A task value was edited: "Ready" and a new estimate.
void markEdited(TaskRecord& task);

// The rows ApplyProfile visits for a selection (any order): the top-level row of the first
// selected row, then each next selected row in list order, as many rows as are selected. Rows
// that are not top-level are among them; the caller passes over them.
std::vector<QModelIndex> applyVisitOrder(const TaskModel& model, const QModelIndexList& selected);

// The selected rows (column 0) sorted in list order, depth first.
QModelIndexList sortedInListOrder(const TaskModel& model, const QModelIndexList& rows);

// The values of the settings dialog's boxes that every change writes into the task.
struct DialogTexts {
    QString VideoEncoder;
    QString FrameRate;
    QString AspectRatio;
    QString Norm;
    QString AudioEncoder;
    QString SampleRate;
    QString Channels;
    QString Volume;
    QString BitDepth;
};
void applyDialogTexts(const DialogTexts& texts, TaskRecord& task);

} // namespace quillon
