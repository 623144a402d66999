#pragma once
#include "core/cue_sheet.h"
#include "core/task_record.h"
#include "media/media_api.h"

#include <QStringList>

namespace quillon {

// The record of a newly added file, filled from a probe that has just opened `path`: name,
// duration and size texts from the report, duration and stream facts, no profile yet.
TaskRecord taskFromProbe(const media::MediaProbe& probe, const QString& path, int taskId);

// The tasks of a CUE sheet's tracks that lie in one image: `image` is the image's task (from
// taskFromProbe), `cuePath` the sheet. Each track is a clip of the image from its INDEX 01 to
// the next track's (the last one to the image's end), named "NN Title" and tagged from the
// sheet (see cueTrackTags). Tracks of other files are left out.
QList<TaskRecord> cueTrackTasks(const TaskRecord& image, const CueSheet& sheet,
                                const QString& cuePath, const QString& imageFile);

// True for a ".cue" file name (any letter case).
bool isCueSheetPath(const QString& path);

// The files of `folder` that adding a folder takes: those folderScanAcceptsFile takes, never
// hidden ("." first) ones. Within a folder the files come in natural name order ("f_7" before
// "f_10"), then each sub-folder in the same order with its own files, when `subFolders` is on.
// A folder reached twice (through a link) is read once. A CUE sheet whose image lies beside it
// stands for that image: the sheet is taken in the image's place, never both.
QStringList scanFolderForMedia(const QString& folder, bool subFolders = true);

} // namespace quillon
