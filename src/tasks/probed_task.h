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

// What a folder scan passed over: files neither its name nor its content marks as media
// (hidden files are not counted).
struct FolderScan {
    static constexpr int kExamples = 5;
    int passedOver = 0;
    QStringList examples; // the first kExamples names passed over, for showing
};

// The files of `folder` that adding a folder takes: those folderScanAcceptsFile takes, never
// hidden ("." first) ones. Within a folder the files come in natural name order ("f_7" before
// "f_10"), then each sub-folder in the same order with its own files, when `subFolders` is on.
// A folder reached twice (through a link) is read once. A CUE sheet whose image lies beside it
// stands for that image: the sheet is taken in the image's place, never both. Names are the file
// system's bytes (media/file_names.h): a name that is no UTF-8 is found and can be opened. With
// `passedOver`, the files left out are counted into it (an image a sheet stands for is not).
QStringList scanFolderForMedia(const QString& folder, bool subFolders = true,
                               FolderScan* passedOver = nullptr);

// One sentence telling the user how many files a scan passed over, and why.
QString passedOverText(const FolderScan& scan);

} // namespace quillon
