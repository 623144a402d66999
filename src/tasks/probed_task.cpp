#include "probed_task.h"

#include "tasks/media_filters.h"
#include "tasks/probe_report.h"

#include <QDir>
#include <QFileInfo>

namespace quillon {

TTree TaskFromProbe(const media::TAVProbe& probe, const QString& path, int taskId)
{
    const QString report = probe.Report();
    TTree task = NewTaskRecord(path, QFileInfo(path).fileName(), taskId);
    task.DurationText = ReportDurationText(report);
    task.SizeText = ReportSizeText(report);
    task.Duration = probe.DurationUs();
    task.HasAudio = probe.AudioStreamCount() > 0;
    task.HasVideo = probe.VideoStreamCount() > 0;
    task.SourceWidth = probe.VideoWidth();
    task.SourceHeight = probe.VideoHeight();
    return task;
}

QStringList ScanFolderForMedia(const QString& folder)
{
    QStringList files;
    const QDir dir(folder);
    const QFileInfoList entries = dir.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo& entry : entries)
        if (FolderScanAccepts(entry.fileName(), entry.isDir()))
            files << dir.filePath(entry.fileName());
    return files;
}

} // namespace quillon
