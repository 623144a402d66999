#include "probed_task.h"

#include "tasks/media_filters.h"
#include "tasks/probe_report.h"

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

// Natural name order: runs of digits compare by their value ("f_7" before "f_10"), the rest
// without regard to case, then by the plain text so that the order is total. Written out
// rather than left to QCollator, whose numeric mode needs ICU, which some Qt builds lack.
bool NaturalLess(const QString& a, const QString& b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype ei = i, ej = j;
            while (ei < a.size() && a[ei].isDigit())
                ++ei;
            while (ej < b.size() && b[ej].isDigit())
                ++ej;
            // Compare the digit runs without their leading zeros: longer is larger.
            QStringView da = QStringView(a).mid(i, ei - i), db = QStringView(b).mid(j, ej - j);
            while (da.size() > 1 && da.front() == u'0')
                da = da.mid(1);
            while (db.size() > 1 && db.front() == u'0')
                db = db.mid(1);
            if (da.size() != db.size())
                return da.size() < db.size();
            if (const int c = da.compare(db); c != 0)
                return c < 0;
            i = ei;
            j = ej;
            continue;
        }
        const QChar ca = a[i].toCaseFolded(), cb = b[j].toCaseFolded();
        if (ca != cb)
            return ca < cb;
        ++i;
        ++j;
    }
    if ((a.size() - i) != (b.size() - j))
        return (a.size() - i) < (b.size() - j);
    return a < b;
}

void ScanInto(const QString& folder, bool subFolders, QSet<QString>& seen, QStringList& files)
{
    const QFileInfo self(folder);
    const QString canonical = self.canonicalFilePath();
    if (canonical.isEmpty() || seen.contains(canonical))
        return;
    seen.insert(canonical);

    const QDir dir(folder);
    QStringList names = dir.entryList(QDir::Files | QDir::System, QDir::Unsorted);
    std::sort(names.begin(), names.end(), NaturalLess);
    for (const QString& name : names)
        if (folderScanAcceptsFile(dir.filePath(name)))
            files << dir.filePath(name);
    if (!subFolders)
        return;
    QStringList folders = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
    std::sort(folders.begin(), folders.end(), NaturalLess);
    for (const QString& name : folders)
        ScanInto(dir.filePath(name), true, seen, files);
}

} // namespace

QStringList scanFolderForMedia(const QString& folder, bool subFolders)
{
    QSet<QString> seen;
    QStringList files;
    ScanInto(folder, subFolders, seen, files);
    return files;
}

} // namespace quillon
