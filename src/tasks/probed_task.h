#pragma once
#include "media/media_api.h"
#include "tasks/task_record.h"

#include <QStringList>

namespace quillon {

// The record of a newly added file, filled from a probe that has just opened `path`: name,
// duration and size texts from the report, duration and stream facts, no profile yet.
TaskRecord taskFromProbe(const media::MediaProbe& probe, const QString& path, int taskId);

// The files of `folder` (not its subfolders) that adding a folder takes, in the order the file
// system gives them: names with a media extension, never hidden ("." first) ones.
QStringList scanFolderForMedia(const QString& folder);

} // namespace quillon
