#pragma once
// The Merge command's work on the file list, as plain logic over the list model: what the merge
// dialog is filled with, and how the list is rebuilt from the dialog's result.
#include "tasks/task_model.h"
#include "tools/merge_groups.h"

#include <QList>
#include <functional>
#include <optional>

namespace quillon {

// What the Merge command takes from the list before the dialog opens.
struct MergeSnapshot {
    // The dialog's filling: every top-level task that is not a merge task as an available file,
    // every merge task as a group with its children as members, all in list order.
    MergeGroups contents;
    // Task number and a copy of the record of every merge task, in list order.
    QList<int> mergeTaskIds;
    QList<TaskRecord> savedMergeTasks;
};

// The snapshot of the list; nothing when a merge task has an empty name (the command ends then
// without showing the dialog).
std::optional<MergeSnapshot> snapshotForMerge(const TaskModel& model);

struct MergeRebuildHooks {
    // The record of a file as adding it fills it (name, duration and size texts, duration and
    // stream facts, no profile), with task number `taskId`; nothing when the file cannot be
    // opened.
    std::function<std::optional<TaskRecord>(const QString& path, int taskId)> probe;
    // Makes the top-level entry the only selected one and applies the current profile to it.
    std::function<void(const QModelIndex& entry)> applyCurrentProfile;
};

// Rebuilds the list after the dialog closed with OK. Every top-level entry whose task number
// is not among the dialog's available files is removed with its children (every merge task and
// every file that went into a group). Files that came back out of a group are probed and
// appended as tasks of their own, keeping their numbers, and get the current profile. Then every
// group is appended as a merge task with freshly probed members (new numbers from `ids`): a
// group that was a merge task before takes back its saved record (profile and settings) under
// its new name and becomes "Ready"; a new group gets the current profile. Untouched tasks keep
// their place, number and settings.
void rebuildListAfterMerge(TaskModel& model, const MergeGroups& result,
                           const MergeSnapshot& snapshot, TaskIdCounter& ids,
                           const MergeRebuildHooks& hooks);

} // namespace quillon
