#include "probed_task.h"

#include "tasks/media_filters.h"
#include "tasks/probe_report.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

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

namespace {

void ScanInto(const QString& folder, bool subFolders, const QCollator& order, QSet<QString>& seen,
              QStringList& files)
{
    const QFileInfo self(folder);
    const QString canonical = self.canonicalFilePath();
    if (canonical.isEmpty() || seen.contains(canonical))
        return;
    seen.insert(canonical);

    const QDir dir(folder);
    QStringList names = dir.entryList(QDir::Files | QDir::System, QDir::Unsorted);
    std::sort(names.begin(), names.end(), order);
    for (const QString& name : names)
        if (folderScanAcceptsFile(dir.filePath(name)))
            files << dir.filePath(name);
    if (!subFolders)
        return;
    QStringList folders = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
    std::sort(folders.begin(), folders.end(), order);
    for (const QString& name : folders)
        ScanInto(dir.filePath(name), true, order, seen, files);
}

} // namespace

QStringList scanFolderForMedia(const QString& folder, bool subFolders)
{
    QCollator order;
    order.setNumericMode(true);
    order.setCaseSensitivity(Qt::CaseInsensitive);
    QSet<QString> seen;
    QStringList files;
    ScanInto(folder, subFolders, order, seen, files);
    return files;
}

} // namespace quillon
