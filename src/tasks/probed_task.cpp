#include "probed_task.h"

#include "tasks/media_filters.h"
#include "tasks/probe_report.h"

#include <QDir>
#include <QFileInfo>

namespace quillon {

TaskRecord taskFromProbe(const media::MediaProbe& probe, const QString& path, int taskId)
{
    const QString report = probe.report();
    TaskRecord task = newTaskRecord(path, QFileInfo(path).fileName(), taskId);
    task.DurationText = reportDurationText(report);
    task.SizeText = reportSizeText(report);
    task.Duration = probe.durationUs();
    task.HasAudio = probe.audioStreamCount() > 0;
    task.HasVideo = probe.videoStreamCount() > 0;
    task.SourceWidth = probe.videoWidth();
    task.SourceHeight = probe.videoHeight();
    return task;
}

QStringList scanFolderForMedia(const QString& folder)
{
    QStringList files;
    const QDir dir(folder);
    const QFileInfoList entries = dir.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo& entry : entries)
        if (folderScanAccepts(entry.fileName(), entry.isDir()))
            files << dir.filePath(entry.fileName());
    return files;
}

} // namespace quillon
