#include "probed_task.h"

#include "core/clock_text.h"
#include "core/name_pattern.h"
#include "tasks/media_filters.h"
#include "tasks/probe_report.h"

#include "media/file_names.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <cstdlib>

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
    task.Tags = reportTags(report);
    return task;
}

bool isCueSheetPath(const QString& path)
{
    return path.endsWith(QLatin1String(".cue"), Qt::CaseInsensitive);
}

QList<TaskRecord> cueTrackTasks(const TaskRecord& image, const CueSheet& sheet,
                                const QString& cuePath, const QString& imageFile)
{
    QList<TaskRecord> tracks;
    for (qsizetype i = 0; i < sheet.tracks.size(); ++i) {
        const CueTrack& t = sheet.tracks[i];
        if (t.file != imageFile)
            continue;
        const bool lastOfFile = i + 1 == sheet.tracks.size() || sheet.tracks[i + 1].file != t.file;
        TaskRecord task = image;
        task.CueSheet = QDir::toNativeSeparators(cuePath);
        task.Tags = cueTrackTags(sheet, int(i));
        task.ClipOn = true;
        task.ClipStart = cueFramesToUs(t.startFrames);
        // The last track runs to the image's end (see the options builder).
        task.ClipEnd = lastOfFile ? std::max(task.Duration, task.ClipStart + 1)
                                  : cueFramesToUs(sheet.tracks[i + 1].startFrames);
        const QString title = tagValue(task.Tags, QStringLiteral("title"));
        task.FileName = QStringLiteral("%1 %2")
                            .arg(t.number, 2, 10, QLatin1Char('0'))
                            .arg(title.isEmpty() ? QFileInfo(cuePath).completeBaseName() : title)
                            .trimmed();
        // The name gets an extension of its own, so a dot in the title stays in the name.
        task.OutputName = safeNamePart(task.FileName) + QStringLiteral(".cue");
        if (task.Duration > 0)
            task.DurationText = clockTextOr(double(task.ClipEnd - task.ClipStart), u"N/A",
                                            ClockFraction::None, ClockRounding::Nearest);
        tracks << task;
    }
    return tracks;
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

// The folder's canonical path as bytes (links resolved); empty when it cannot be resolved.
QByteArray CanonicalPath(const QString& folder)
{
    char* resolved = ::realpath(media::encodeFileName(folder).constData(), nullptr);
    if (!resolved)
        return {};
    QByteArray path(resolved);
    std::free(resolved);
    return path;
}

QString Child(const QString& folder, const QString& name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

void ScanInto(const QString& folder, bool subFolders, QSet<QByteArray>& seen, QStringList& files,
              FolderScan* passed)
{
    const QByteArray canonical = CanonicalPath(folder);
    if (canonical.isEmpty() || seen.contains(canonical))
        return;
    seen.insert(canonical);

    // Names as the file system holds them: a name that is no UTF-8 is taken too.
    QStringList names = media::listFolder(folder, media::EntryKind::Files);
    std::sort(names.begin(), names.end(), NaturalLess);
    // Images that a sheet beside them stands for.
    const QDir dir(folder);
    QSet<QString> images;
    QSet<QString> sheets;
    for (const QString& name : names) {
        if (name.startsWith(QLatin1Char('.')) || !isCueSheetPath(name))
            continue;
        const CueSheet sheet = readCueSheet(Child(folder, name));
        bool found = sheet.ok();
        QSet<QString> own;
        for (const CueTrack& t : sheet.tracks) {
            const QString image = findCueImage(Child(folder, name), t.file);
            found = found && !image.isEmpty() && QFileInfo(image).dir() == dir;
            own.insert(QFileInfo(image).fileName());
        }
        if (found) {
            images.unite(own);
            sheets.insert(name);
        }
    }
    for (const QString& name : names) {
        if (images.contains(name))
            continue;
        const QString path = Child(folder, name);
        if (sheets.contains(name) || folderScanAcceptsFile(path))
            files << path;
        else if (passed && !name.startsWith(QLatin1Char('.'))) {
            ++passed->passedOver;
            if (passed->examples.size() < FolderScan::kExamples)
                passed->examples << media::displayFileName(name);
        }
    }
    if (!subFolders)
        return;
    QStringList folders = media::listFolder(folder, media::EntryKind::Folders);
    std::sort(folders.begin(), folders.end(), NaturalLess);
    for (const QString& name : folders)
        if (!name.startsWith(QLatin1Char('.'))) // hidden folders are passed over, unsaid
            ScanInto(Child(folder, name), true, seen, files, passed);
}

} // namespace

QStringList scanFolderForMedia(const QString& folder, bool subFolders, FolderScan* passedOver)
{
    QSet<QByteArray> seen;
    QStringList files;
    ScanInto(folder, subFolders, seen, files, passedOver);
    return files;
}

QString passedOverText(const FolderScan& scan)
{
    QString names = scan.examples.join(QStringLiteral(", "));
    if (scan.passedOver > scan.examples.size())
        names += QStringLiteral(", ...");
    return QCoreApplication::translate("TaskListPanel",
                                       "Files passed over in the folders: %1, as neither their "
                                       "names nor their contents mark them as audio or video (%2)")
        .arg(scan.passedOver)
        .arg(names);
}

} // namespace quillon
