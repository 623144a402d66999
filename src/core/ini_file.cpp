/*
 * Reads and edits INI text line by line while keeping every untouched byte, and caches parsed
 * whole-file snapshots for the class's reads. Text is split into Line records (content plus its
 * own line end) and classified by Parse. findValue, withValues and withoutSection work on those
 * records, and JoinLines puts them back, so unedited lines come back exactly as they were. Reads
 * go through Load, which reuses a process-wide snapshot while the file's device, inode, size and
 * nanosecond modification time match, and otherwise reads and parses the file again. Writes load
 * the snapshot, compute the new text and store it through QSaveFile; damaged text is refused, and
 * failures go to the notifiers once per file. The cache and the notifier state are function-local
 * statics, each guarded by its own mutex.
 */
#include "ini_file.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSaveFile>
#include <QSet>
#include <QStringDecoder>
#include <memory>
#include <optional>
#include <sys/stat.h>

namespace quillon {

namespace {

// Only the first line may carry this mark. Parse skips it there and shifts valueAt by its three
// bytes, so an edit of the first line keeps the mark in place.
const QByteArray kUtf8Bom("\xEF\xBB\xBF");

// One line of the file: its bytes without the line end, and the line end as it stands ("\n",
// "\r\n" or nothing for a last line without one).
struct Line {
    QByteArray content;
    QByteArray end;
};

// Other covers blank, comment, damaged and unrecognised lines; such lines are kept as they are and
// never matched.
enum class LineKind { Other, Section, Key };

struct ParsedLine {
    LineKind kind = LineKind::Other;
    QString name;          // section name or key, trimmed
    QString value;         // key value, trimmed
    qsizetype valueAt = 0; // byte offset of the value part (just after "=") in the content
};

// Splits on LF only; a CR becomes part of the line end only when it sits just before the LF, so a
// lone CR stays in the content. Example: "a\r\nb" gives {"a", "\r\n"} and {"b", ""}. Empty text
// gives no lines, and a trailing LF adds no extra empty line, so JoinLines restores the input byte
// for byte.
QList<Line> SplitLines(const QByteArray& text)
{
    QList<Line> lines;
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype lf = text.indexOf('\n', start);
        if (lf < 0) {
            lines.append({text.mid(start), QByteArray()});
            break;
        }
        qsizetype contentEnd = lf;
        // The contentEnd > start test keeps an empty line "\n" from looking back into the previous
        // line's bytes.
        if (contentEnd > start && text.at(contentEnd - 1) == '\r')
            --contentEnd;
        lines.append(
            {text.mid(start, contentEnd - start), text.mid(contentEnd, lf + 1 - contentEnd)});
        start = lf + 1;
    }
    return lines;
}

QByteArray JoinLines(const QList<Line>& lines)
{
    QByteArray text;
    for (const Line& line : lines)
        text += line.content + line.end;
    return text;
}

// Tab, CR and LF are allowed because ordinary text holds them; any other C0 byte, or DEL, marks
// the text as damaged.
bool IsControlByte(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return (u < 0x20 && u != '\t' && u != '\r' && u != '\n') || u == 0x7F;
}

// Readable means no control bytes and a UTF-8 decode without errors. Only the decoder's error flag
// is used; the decoded text is discarded.
bool IsReadableBytes(const QByteArray& bytes)
{
    for (const char c : bytes)
        if (IsControlByte(c))
            return false;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder.decode(bytes);
    Q_UNUSED(decoded);
    return !decoder.hasError();
}

// The line's meaning; a damaged line (control bytes, no UTF-8) counts as Other, so it is
// neither read nor touched.
ParsedLine Parse(const QByteArray& rawContent, bool first)
{
    ParsedLine parsed;
    QByteArray content = rawContent;
    qsizetype offset = 0;
    // The mark is dropped before any check, so it neither counts as damage nor becomes part of the
    // first key's name; offset keeps valueAt pointing into the original bytes.
    if (first && content.startsWith(kUtf8Bom)) {
        content = content.mid(kUtf8Bom.size());
        offset = kUtf8Bom.size();
    }
    if (!IsReadableBytes(content))
        return parsed;
    const QByteArray trimmed = content.trimmed();
    // Comments are recognised only after trimming, so an indented ";" line is still a comment.
    if (trimmed.isEmpty() || trimmed.startsWith(';') || trimmed.startsWith('#'))
        return parsed;
    if (trimmed.startsWith('[')) {
        // Text after "]" is ignored, and a "[" without "]" is neither a section nor a key, even
        // when the line holds "=".
        const qsizetype close = trimmed.indexOf(']');
        if (close < 0)
            return parsed;
        parsed.kind = LineKind::Section;
        parsed.name = QString::fromUtf8(trimmed.mid(1, close - 1).trimmed());
        return parsed;
    }
    // The "=" is searched in the untrimmed content so that its position refers to the raw line,
    // which valueAt needs. The first "=" splits the line, so any later one belongs to the value.
    // Example: "  Name = a=b" gives name "Name", value "a=b" and valueAt 8.
    const qsizetype equals = content.indexOf('=');
    if (equals < 0)
        return parsed;
    parsed.kind = LineKind::Key;
    parsed.name = QString::fromUtf8(content.left(equals).trimmed());
    parsed.value = QString::fromUtf8(content.mid(equals + 1).trimmed());
    parsed.valueAt = offset + equals + 1;
    return parsed;
}

bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The file's line end: that of its first line, LF for a file without any.
QByteArray LineEndOf(const QList<Line>& lines)
{
    for (const Line& line : lines)
        if (!line.end.isEmpty())
            return line.end;
    return QByteArrayLiteral("\n");
}

// A value is one line; line breaks in it would split it into foreign lines.
QByteArray ValueBytes(const QString& value)
{
    // Each CR and each LF becomes one space, so "a\r\nb" is written as "a  b".
    QByteArray bytes = value.toUtf8();
    bytes.replace('\r', ' ');
    bytes.replace('\n', ' ');
    return bytes;
}

// Reads the whole file; nullopt when it exists but cannot be read, empty when it is missing.
std::optional<QByteArray> ReadAll(const QString& fileName)
{
    QFile file(fileName);
    // A missing file reads as empty text rather than as a failure, so a later write simply creates
    // it.
    if (!file.exists())
        return QByteArray();
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// What a file held when it was last read whole: its bytes and every key's value. Keys are
// looked up case-folded ("section\nkey"); the first occurrence wins, as in findValue().
struct Snapshot {
    QByteArray text;
    QHash<QString, QString> values;
    // damaged is judged over the whole text, so one bad line marks the file even though its
    // readable keys are still in values.
    bool damaged = false;
};

// A file as it stands on disk, to tell whether a snapshot still holds: a write replaces the
// file (another inode) or changes its size or modification time.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    // Nanoseconds let a rewrite that keeps the same size within the same second still count as a
    // change.
    qint64 modifiedNs = 0;
    bool operator==(const FileIdentity&) const = default;
};

std::optional<FileIdentity> IdentityOf(const QString& fileName)
{
    struct stat st {};
    // Anything that is not a regular file (missing, a folder, a device) gives nullopt, so Load
    // neither serves it from the cache nor remembers it.
    if (::stat(QFile::encodeName(fileName).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return FileIdentity{st.st_dev, st.st_ino, st.st_size,
                        qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

QString LookupKey(const QString& section, const QString& key)
{
    // The newline separates the two names because no name parsed from a single line can contain
    // one, so different pairs never collide; case folding makes the lookup ignore letter case.
    return section.toCaseFolded() + QLatin1Char('\n') + key.toCaseFolded();
}

std::shared_ptr<const Snapshot> MakeSnapshot(QByteArray text)
{
    auto snapshot = std::make_shared<Snapshot>();
    // Keys before the first section header are stored under the empty section name.
    QString section;
    bool first = true;
    qsizetype start = 0;
    // Walks the text with the same line split and first-line mark rule as SplitLines and Parse,
    // without building Line records.
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        qsizetype contentEnd = end;
        if (contentEnd > start && text.at(contentEnd - 1) == '\r')
            --contentEnd;
        const ParsedLine parsed = Parse(text.mid(start, contentEnd - start), first);
        first = false;
        if (parsed.kind == LineKind::Section)
            section = parsed.name;
        else if (parsed.kind == LineKind::Key)
            snapshot->values.insert(LookupKey(section, parsed.name), parsed.value); // keeps first
        // When the last line had no line end, end + 1 steps past the text's size and ends the
        // loop.
        start = end + 1;
    }
    snapshot->damaged = IniFile::isDamagedText(text);
    snapshot->text = std::move(text);
    return snapshot;
}

// Snapshots of the files read lately, shared by every IniFile of the process.
struct SnapshotCache {
    static constexpr int kFiles = 8;
    QMutex mutex;
    QHash<QString, QPair<FileIdentity, std::shared_ptr<const Snapshot>>> files;
    // Counts only reads that went to disk, for wholeFileReads(); cache hits do not add to it.
    quint64 wholeReads = 0;
};

SnapshotCache& Cache()
{
    static SnapshotCache cache;
    return cache;
}

void Remember(const QString& fileName, const FileIdentity& identity,
              std::shared_ptr<const Snapshot> snapshot)
{
    SnapshotCache& cache = Cache();
    const QMutexLocker lock(&cache.mutex);
    // When the cache is full and a new file arrives, every entry is dropped at once; a file
    // already present is simply replaced.
    if (cache.files.size() >= SnapshotCache::kFiles && !cache.files.contains(fileName))
        cache.files.clear();
    cache.files.insert(fileName, {identity, std::move(snapshot)});
}

// The file's snapshot, read again only when the file changed since. A missing file reads as
// empty; nullopt when it exists but cannot be read (a folder in its place, no permission).
std::optional<std::shared_ptr<const Snapshot>> Load(const QString& fileName)
{
    // The identity is taken before the read and compared again after it. If the file changed in
    // between, the fresh snapshot is still returned but not cached, because the first identity may
    // not describe the bytes read.
    const std::optional<FileIdentity> identity = IdentityOf(fileName);
    if (identity) {
        SnapshotCache& cache = Cache();
        const QMutexLocker lock(&cache.mutex);
        const auto it = cache.files.constFind(fileName);
        if (it != cache.files.constEnd() && it->first == *identity)
            return it->second;
    }
    // The disk read runs outside the lock, so lookups of other files are not held up by it. A
    // missing file also passes here: it reads as empty and is counted, but is never cached.
    std::optional<QByteArray> text = ReadAll(fileName);
    if (!text)
        return std::nullopt;
    {
        SnapshotCache& cache = Cache();
        const QMutexLocker lock(&cache.mutex);
        ++cache.wholeReads;
    }
    std::shared_ptr<const Snapshot> snapshot = MakeSnapshot(std::move(*text));
    // Kept when the file did not change while it was read.
    if (identity && IdentityOf(fileName) == identity)
        Remember(fileName, *identity, snapshot);
    return snapshot;
}

std::shared_ptr<const Snapshot> LoadOrEmpty(const QString& fileName)
{
    // Reads treat an unreadable file like a missing one: they get this shared empty snapshot, so
    // every key reads as its default.
    static const std::shared_ptr<const Snapshot> empty = std::make_shared<Snapshot>();
    return Load(fileName).value_or(empty);
}

struct NotifierState {
    QMutex mutex;
    IniFile::DamagedFileNotifier notifier;
    // told and toldUnwritable record which files were already reported, which gives the
    // once-per-file-and-run rule; nothing in this file ever removes names from them.
    QSet<QString> told;
    IniFile::UnwritableFileNotifier unwritableNotifier;
    QSet<QString> toldUnwritable;
};

NotifierState& Notifier()
{
    static NotifierState state;
    return state;
}

void DefaultNotifier(const QString& file, const QString& backup)
{
    if (backup.isEmpty())
        qWarning("\"%s\" is damaged and is not written to; no copy of it could be kept",
                 qUtf8Printable(file));
    else
        qWarning("\"%s\" is damaged and is not written to; a copy of it is kept as \"%s\"",
                 qUtf8Printable(file), qUtf8Printable(backup));
}

// Keeps a copy of the damaged file beside it, reusing an identical earlier copy.
QString KeepBackup(const QString& fileName, const QByteArray& content)
{
    // Tries "<name>.damaged", then ".damaged.1" up to ".damaged.99". An existing candidate holding
    // identical bytes is reused; one holding other bytes is skipped.
    for (int n = 0; n < 100; ++n) {
        const QString candidate =
            fileName + (n == 0 ? QStringLiteral(".damaged") : QStringLiteral(".damaged.%1").arg(n));
        QFile existing(candidate);
        if (existing.exists()) {
            if (existing.open(QIODevice::ReadOnly) && existing.readAll() == content)
                return candidate;
            continue;
        }
        QFile copy(candidate);
        // NewOnly fails if the file appeared after the exists() check, so an existing copy is
        // never overwritten; that failure gives up with an empty name.
        if (!copy.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return QString();
        if (copy.write(content) != content.size()) {
            // The partial copy is removed so that a later refusal does not find it and reuse it as
            // a match.
            copy.remove();
            return QString();
        }
        return candidate;
    }
    return QString();
}

} // namespace

bool parseIniInteger(const QString& text, int* value)
{
    const QString t = text.trimmed();
    bool ok = false;
    int v = 0;
    // Examples: "$1F" and "0x1f" give 31, and " 42 " gives 42 after trimming; "0x" alone, "12abc"
    // and values outside int's range fail.
    if (t.startsWith(QLatin1Char('$')))
        v = t.mid(1).toInt(&ok, 16);
    else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = t.mid(2).toInt(&ok, 16);
    else
        v = t.toInt(&ok, 10);
    // On failure *value is left untouched; a null pointer only checks the text.
    if (ok && value)
        *value = v;
    return ok;
}

bool IniFile::isDamagedText(const QByteArray& text)
{
    // A leading byte-order mark is not damage in itself, and empty text is not damaged.
    const QByteArray body = text.startsWith(kUtf8Bom) ? text.mid(kUtf8Bom.size()) : text;
    return !IsReadableBytes(body);
}

bool IniFile::findValue(const QByteArray& text, const QString& section, const QString& key,
                        QString* value)
{
    bool inSection = false;
    bool first = true;
    // Parses the text again on every call. inSection starts false, so keys before the first header
    // never match. A later section with the same name matches again, and the first matching key
    // found returns.
    for (const Line& line : SplitLines(text)) {
        const ParsedLine parsed = Parse(line.content, first);
        first = false;
        if (parsed.kind == LineKind::Section)
            inSection = SameName(parsed.name, section);
        else if (parsed.kind == LineKind::Key && inSection && SameName(parsed.name, key)) {
            if (value)
                *value = parsed.value;
            return true;
        }
    }
    return false;
}

QByteArray IniFile::withValues(const QByteArray& text, const QString& section,
                               const QList<QPair<QString, QString>>& values)
{
    QList<Line> lines = SplitLines(text);
    const QByteArray eol = LineEndOf(lines);
    // Each pair is applied to the lines as the previous pairs left them, so a key added for one
    // pair is found and updated by a later pair with the same name.
    for (const auto& [key, value] : values) {
        const QByteArray bytes = ValueBytes(value);
        bool inSection = false;
        qsizetype sectionAt = -1;     // header line of the first matching section
        qsizetype lastInSection = -1; // last non-blank line of that section
        bool done = false;
        for (qsizetype i = 0; i < lines.size() && !done; ++i) {
            const ParsedLine parsed = Parse(lines[i].content, i == 0);
            if (parsed.kind == LineKind::Section) {
                // Only the first section with the given name is searched. Once it ends without the
                // key, later sections of that name are not looked at, and the key is added to the
                // first one.
                if (inSection && sectionAt >= 0)
                    break; // the first matching section ended without the key
                inSection = SameName(parsed.name, section);
                if (inSection) {
                    sectionAt = i;
                    lastInSection = i;
                }
                continue;
            }
            if (!inSection)
                continue;
            // Blank lines do not move lastInSection, so a new key goes right after the section's
            // last entry or comment, before the blank gap that precedes the next header.
            if (!lines[i].content.trimmed().isEmpty())
                lastInSection = i;
            if (parsed.kind == LineKind::Key && SameName(parsed.name, key)) {
                // Values are compared after trimming, as Parse reads them, so an equal value
                // leaves the line's bytes alone and the whole text can come back unchanged. A
                // replacement keeps everything up to just after "=" and writes the value with no
                // leading space: "Name = old" becomes "Name =new".
                if (parsed.value.toUtf8() != bytes.trimmed())
                    lines[i].content = lines[i].content.left(parsed.valueAt) + bytes;
                done = true;
            }
        }
        if (done)
            continue;
        // A new key is written as given, with no spaces around "=".
        const QByteArray keyLine = key.toUtf8() + '=' + bytes;
        if (sectionAt >= 0) {
            // A section whose last line has no line end gets one first, or the new key would be
            // joined onto that line.
            if (lines[lastInSection].end.isEmpty())
                lines[lastInSection].end = eol;
            lines.insert(lastInSection + 1, {keyLine, eol});
        } else {
            // Without a matching section, one is appended at the end, set off from non-blank text
            // by an empty line; an empty file starts directly with the header.
            if (!lines.isEmpty()) {
                if (lines.last().end.isEmpty())
                    lines.last().end = eol;
                if (!lines.last().content.trimmed().isEmpty())
                    lines.append({QByteArray(), eol});
            }
            lines.append({'[' + section.toUtf8() + ']', eol});
            lines.append({keyLine, eol});
        }
    }
    const QByteArray result = JoinLines(lines);
    return result;
}

QByteArray IniFile::withoutSection(const QByteArray& text, const QString& section)
{
    QList<Line> lines = SplitLines(text);
    QList<Line> kept;
    bool dropping = false;
    // Drops each section with the given name, header included, up to the next header, so several
    // sections of that name are all removed; lines before the first header are always kept.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const ParsedLine parsed = Parse(lines[i].content, i == 0);
        if (parsed.kind == LineKind::Section)
            dropping = SameName(parsed.name, section);
        if (!dropping)
            kept.append(lines[i]);
    }
    return JoinLines(kept);
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const
{
    // Reads go only through the snapshot, so repeated reads of an unchanged file cost one stat
    // each.
    return LoadOrEmpty(m_fileName)->values.value(LookupKey(section, key), def);
}

int IniFile::readInteger(const QString& section, const QString& key, int def) const
{
    int v = def;
    // A missing key gives an empty string, which fails to parse and so yields def.
    if (!parseIniInteger(readString(section, key, QString()), &v))
        return def;
    return v;
}

bool IniFile::readBool(const QString& section, const QString& key, bool def) const
{
    // Example: "2" or "0x1" is true and "0" is false; "yes" is no integer and gives def.
    return readInteger(section, key, def ? 1 : 0) != 0;
}

bool IniFile::valueExists(const QString& section, const QString& key) const
{
    return LoadOrEmpty(m_fileName)->values.contains(LookupKey(section, key));
}

bool IniFile::isDamaged() const
{
    // An unreadable file counts as not damaged, and a missing one reads as empty text, which is
    // not damaged.
    const std::optional<std::shared_ptr<const Snapshot>> snapshot = Load(m_fileName);
    return snapshot && (*snapshot)->damaged;
}

quint64 IniFile::wholeFileReads()
{
    SnapshotCache& cache = Cache();
    const QMutexLocker lock(&cache.mutex);
    return cache.wholeReads;
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    return writeSection(section, {{key, value}});
}

bool IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    return writeString(section, key, QString::number(value));
}

bool IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::writeSection(const QString& section, const QList<QPair<QString, QString>>& values)
{
    // The edit is made on the snapshot's text, and store compares against those same bytes, so an
    // unchanged result touches no file.
    const std::optional<std::shared_ptr<const Snapshot>> before = Load(m_fileName);
    if (!before)
        return refuseUnreadable(); // never replace a file that could not be read
    return store((*before)->text, withValues((*before)->text, section, values));
}

bool IniFile::eraseSection(const QString& section)
{
    const std::optional<std::shared_ptr<const Snapshot>> before = Load(m_fileName);
    if (!before)
        return refuseUnreadable();
    return store((*before)->text, withoutSection((*before)->text, section));
}

bool IniFile::refuseUnreadable()
{
    const QFileInfo info(m_fileName);
    QFile file(m_fileName);
    // Opening the file again gives the system's own message where possible, and a generic reason
    // otherwise.
    const QString reason = info.isDir()                      ? QStringLiteral("it is a folder")
                           : !file.open(QIODevice::ReadOnly) ? file.errorString()
                                                             : QStringLiteral("it cannot be read");
    tellUnwritable(reason);
    return false;
}

void IniFile::tellUnwritable(const QString& reason)
{
    NotifierState& state = Notifier();
    // The notifier is copied under the lock and called after the lock is released, so a notifier
    // may itself call a set…Notifier function without blocking on the non-recursive mutex.
    UnwritableFileNotifier notify;
    {
        const QMutexLocker lock(&state.mutex);
        if (state.toldUnwritable.contains(m_fileName))
            return;
        state.toldUnwritable.insert(m_fileName);
        notify = state.unwritableNotifier;
    }
    if (notify)
        notify(m_fileName, reason);
    else
        qWarning("Settings cannot be saved to \"%s\": %s", qUtf8Printable(m_fileName),
                 qUtf8Printable(reason));
}

void IniFile::setUnwritableFileNotifier(UnwritableFileNotifier notifier)
{
    NotifierState& state = Notifier();
    const QMutexLocker lock(&state.mutex);
    state.unwritableNotifier = std::move(notifier);
}

void IniFile::setDamagedFileNotifier(DamagedFileNotifier notifier)
{
    NotifierState& state = Notifier();
    const QMutexLocker lock(&state.mutex);
    state.notifier = std::move(notifier);
}

bool IniFile::store(const QByteArray& before, const QByteArray& after)
{
    // The damage check runs on the text as it was read, so a damaged file is refused whatever the
    // edit. Only the first refusal per file makes a copy and notifies; later ones just return
    // false.
    if (isDamagedText(before)) {
        NotifierState& state = Notifier();
        DamagedFileNotifier notify;
        QString backup;
        {
            const QMutexLocker lock(&state.mutex);
            if (state.told.contains(m_fileName))
                return false;
            state.told.insert(m_fileName);
            // A null notifier falls back to DefaultNotifier here, which is how setting null
            // restores the default.
            notify = state.notifier ? state.notifier : DamagedFileNotifier(DefaultNotifier);
        }
        // The file is marked as told before the copy is made outside the lock, so a second refusal
        // running at the same time makes no second copy.
        backup = KeepBackup(m_fileName, before);
        notify(m_fileName, backup);
        return false;
    }
    // Equal text returns true without writing, so storing values the file already holds keeps its
    // inode and modification time.
    if (after == before)
        return true;
    QSaveFile file(m_fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        tellUnwritable(file.errorString());
        return false;
    }
    if (file.write(after) != after.size()) {
        tellUnwritable(file.errorString());
        // cancelWriting discards the temporary file, so the original stays in place untouched.
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        tellUnwritable(file.errorString());
        return false;
    }
    // The next read takes what was just written without reading it back.
    if (const std::optional<FileIdentity> identity = IdentityOf(m_fileName))
        Remember(m_fileName, *identity, MakeSnapshot(after));
    return true;
}

} // namespace quillon
