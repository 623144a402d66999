#pragma once
#include "core/task_record.h"
#include "media/media_api.h"

#include <QStringList>

namespace quillon {

// The record of a newly added file, filled from a probe that has just opened `path`: name,
// duration and size texts from the report, duration and stream facts, no profile yet.
TaskRecord taskFromProbe(const media::MediaProbe& probe, const QString& path, int taskId);

// The files of `folder` that adding a folder takes: those folderScanAcceptsFile takes, never
// hidden ("." first) ones. Within a folder the files come in natural name order ("f_7" before
// "f_10"), then each sub-folder in the same order with its own files, when `subFolders` is on.
// A folder reached twice (through a link) is read once.
QStringList scanFolderForMedia(const QString& folder, bool subFolders = true);

} // namespace quillon
