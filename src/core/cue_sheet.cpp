/*
 * Reads a CD cue sheet into audio tracks with start times and tags, finds the audio file a FILE
 * line names, and converts frame times to microseconds. Parsing decodes the bytes, splits each
 * line into words and walks the commands in order. FILE and TRACK lines set the current file and
 * track that later INDEX and tag lines fill. A second pass then checks that every track has a
 * start and that starts rise within a file. cueTrackTags layers a track's tags over the sheet's.
 */
#include "cue_sheet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringConverter>
#include <QStringList>

namespace quillon {

namespace {

// CD frames, the unit of INDEX times: 75 per second.
constexpr int64_t kFramesPerSecond = 75;

// The words of a line: bare words, or quoted values with their quotes removed.
QStringList Words(const QString& line)
{
    QStringList words;
    qsizetype i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i].isSpace())
            ++i;
        if (i >= line.size())
            break;
        QString word;
        // An unclosed quote takes the rest of the line as the value; quotes inside a bare word
        // stay part of it.
        if (line[i] == QLatin1Char('"')) {
            const qsizetype end = line.indexOf(QLatin1Char('"'), i + 1);
            word = line.mid(i + 1, (end < 0 ? line.size() : end) - i - 1);
            i = end < 0 ? line.size() : end + 1;
        } else {
            const qsizetype begin = i;
            while (i < line.size() && !line[i].isSpace())
                ++i;
            word = line.mid(begin, i - begin);
        }
        words << word;
    }
    return words;
}

// "mm:ss:ff" in frames; -1 when it is not a time.
int64_t ParseIndexTime(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 3)
        return -1;
    bool ok[3] = {};
    const int64_t m = parts[0].toLongLong(&ok[0]);
    const int64_t s = parts[1].toLongLong(&ok[1]);
    const int64_t f = parts[2].toLongLong(&ok[2]);
    // Seconds must be 0–59 and frames 0–74, while minutes have no upper limit: "03:20:15" gives
    // (3×60+20)×75+15 = 15015 frames.
    if (!ok[0] || !ok[1] || !ok[2] || m < 0 || s < 0 || s > 59 || f < 0 || f >= kFramesPerSecond)
        return -1;
    return (m * 60 + s) * kFramesPerSecond + f;
}

// The rest of a line after its first `skip` words, as one value (quotes removed).
QString Value(const QStringList& words, int skip)
{
    // The words were split at blanks, so a run of blanks inside an unquoted value becomes one
    // space.
    return words.mid(skip).join(QLatin1Char(' ')).trimmed();
}

} // namespace

CueSheet parseCueSheet(const QByteArray& bytes)
{
    CueSheet sheet;
    QString text;
    {
        QStringDecoder utf8(QStringDecoder::Utf8);
        text = utf8.decode(bytes);
        // Bytes that are not valid UTF-8 are read again as Latin-1, where every byte maps to a
        // character.
        if (utf8.hasError())
            text = QString::fromLatin1(bytes);
    }
    // A leading U+FEFF is dropped so it is not read as part of the first command.
    if (text.startsWith(QChar(0xfeff)))
        text.remove(0, 1);

    QString file;
    CueTrack* track = nullptr;
    bool audioTrack = false;
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        const QStringList w = Words(raw.trimmed());
        if (w.isEmpty())
            continue;
        const QString command = w[0].toUpper();
        // Tags go to the current audio track, or to the sheet while none is open: before the first
        // TRACK, after a FILE, or after a non-audio TRACK.
        QMap<QString, QString>& tags = track ? track->tags : sheet.tags;
        if (command == QLatin1String("FILE") && w.size() >= 2) {
            // FILE "name" TYPE: the name may hold spaces when the sheet did not quote it.
            file = w.size() > 2 ? w.mid(1, w.size() - 2).join(QLatin1Char(' ')) : w[1];
            track = nullptr;
        } else if (command == QLatin1String("TRACK") && w.size() >= 3) {
            audioTrack = w[2].compare(QLatin1String("AUDIO"), Qt::CaseInsensitive) == 0;
            // With no current track, the INDEX lines of a non-audio track are ignored and its tags
            // go to the sheet.
            if (!audioTrack) {
                track = nullptr;
                continue;
            }
            if (file.isEmpty()) {
                sheet.error = QStringLiteral("TRACK %1 comes before any FILE").arg(w[1]);
                return sheet;
            }
            CueTrack t;
            t.number = w[1].toInt();
            t.file = file;
            t.startFrames = -1;
            sheet.tracks.push_back(t);
            // Each push_back is followed by taking last() again, so the pointer always refers to
            // the list's current storage.
            track = &sheet.tracks.last();
        } else if (command == QLatin1String("INDEX") && w.size() >= 3 && track) {
            const int64_t frames = ParseIndexTime(w[2]);
            if (frames < 0) {
                sheet.error = QStringLiteral("\"%1\" is not a time of INDEX").arg(w[2]);
                return sheet;
            }
            // Only INDEX 01 sets the start; any other INDEX number is still checked as a time but
            // is otherwise ignored.
            if (w[1].toInt() == 1)
                track->startFrames = frames;
        } else if (command == QLatin1String("TITLE") && w.size() >= 2) {
            // TITLE before any track names the album; inside a track it names that track.
            tags.insert(track ? QStringLiteral("title") : QStringLiteral("album"), Value(w, 1));
        } else if (command == QLatin1String("PERFORMER") && w.size() >= 2) {
            tags.insert(QStringLiteral("artist"), Value(w, 1));
            // A sheet-level PERFORMER fills both artist and album_artist, so cueTrackTags gives
            // its artist to every track that has none of its own.
            if (!track)
                tags.insert(QStringLiteral("album_artist"), Value(w, 1));
        } else if (command == QLatin1String("SONGWRITER") && w.size() >= 2) {
            tags.insert(QStringLiteral("composer"), Value(w, 1));
        } else if (command == QLatin1String("ISRC") && w.size() >= 2 && track) {
            tags.insert(QStringLiteral("isrc"), Value(w, 1));
        } else if (command == QLatin1String("REM") && w.size() >= 3) {
            const QString key = w[1].toUpper();
            if (key == QLatin1String("DATE"))
                tags.insert(QStringLiteral("date"), Value(w, 2));
            else if (key == QLatin1String("GENRE"))
                tags.insert(QStringLiteral("genre"), Value(w, 2));
            else if (key == QLatin1String("COMMENT"))
                tags.insert(QStringLiteral("comment"), Value(w, 2));
            else if (key == QLatin1String("DISCNUMBER"))
                tags.insert(QStringLiteral("disc"), Value(w, 2));
        }
    }
    if (sheet.tracks.isEmpty()) {
        sheet.error = QStringLiteral("The sheet has no audio track");
        return sheet;
    }
    for (qsizetype i = 0; i < sheet.tracks.size(); ++i) {
        CueTrack& t = sheet.tracks[i];
        if (t.startFrames < 0) {
            sheet.error = QStringLiteral("TRACK %1 has no INDEX 01").arg(t.number);
            return sheet;
        }
        // Each FILE restarts the time, so starts are compared only within one file.
        const bool firstOfFile = i == 0 || sheet.tracks[i - 1].file != t.file;
        if (firstOfFile) {
            t.startFrames = 0; // a hidden first gap belongs to the first track
        } else if (t.startFrames <= sheet.tracks[i - 1].startFrames) {
            sheet.error =
                QStringLiteral("TRACK %1 starts before the track before it").arg(t.number);
            return sheet;
        }
    }
    return sheet;
}

CueSheet readCueSheet(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        CueSheet sheet;
        sheet.error = file.errorString();
        return sheet;
    }
    return parseCueSheet(file.readAll());
}

QString findCueImage(const QString& cuePath, const QString& fileName)
{
    const QFileInfo cue(cuePath);
    const QDir folder = cue.absoluteDir();
    // The name may be written with the separators of another system.
    const QString name = QFileInfo(QString(fileName).replace(QLatin1Char('\\'), '/')).fileName();
    if (name.isEmpty())
        return {};
    // The search tries the exact name first, then a case-insensitive match in the folder, then any
    // file with the same base name and a listed audio suffix, so "disc.wav" can be found as
    // "disc.flac".
    if (QFileInfo(folder.filePath(name)).isFile())
        return folder.filePath(name);
    const QStringList entries = folder.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder.filePath(entry);
    static const QStringList kAudio{"flac", "wav", "ape", "wv", "tta", "m4a", "ogg", "aiff", "mp3"};
    const QString base = QFileInfo(name).completeBaseName();
    for (const QString& entry : entries) {
        const QFileInfo candidate(entry);
        if (candidate.completeBaseName().compare(base, Qt::CaseInsensitive) == 0 &&
            kAudio.contains(candidate.suffix().toLower()))
            return folder.filePath(entry);
    }
    return {};
}

int64_t cueFramesToUs(int64_t frames)
{
    // Rounded to the nearest microsecond: 1 frame gives (1,000,000 + 37) / 75 = 13,333 µs.
    return (frames * 1000000 + kFramesPerSecond / 2) / kFramesPerSecond;
}

QMap<QString, QString> cueTrackTags(const CueSheet& sheet, int trackIndex)
{
    QMap<QString, QString> tags = sheet.tags;
    // An index out of range gives only the sheet's tags, with no "track" tag.
    if (trackIndex < 0 || trackIndex >= sheet.tracks.size())
        return tags;
    const CueTrack& track = sheet.tracks[trackIndex];
    for (auto it = track.tags.cbegin(); it != track.tags.cend(); ++it)
        tags.insert(it.key(), it.value());
    // Track tags override sheet tags with the same key, and "track" is written as number/count,
    // such as "3/12".
    tags.insert(QStringLiteral("track"),
                QStringLiteral("%1/%2").arg(track.number).arg(sheet.tracks.size()));
    return tags;
}

} // namespace quillon
