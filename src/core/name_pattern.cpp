/*
 * Turns a name pattern with <placeholder> tags into a relative output path of safe folder and file
 * names, and converts the existing-output policy to and from its words. expandNamePattern splits
 * the pattern at "/" and fills each known placeholder from NameFields. Tag placeholders go through
 * tagValue's list of tag names and TagPlaceholderValue's formatting and fallbacks. Every resulting
 * name then passes through safeNamePart, which replaces reserved characters, trims the edges and
 * caps the UTF-8 length. Unknown placeholders stay in the name as typed.
 */
#include "name_pattern.h"

#include <QRegularExpression>
#include <iterator>

namespace quillon {

namespace {

// The conversions below cast between an index here and ExistingOutput, so the word at index i
// names ExistingOutput(i).
const char* const kExistingWords[] = {"rename", "skip", "update", "overwrite"};

// Limit, in bytes of UTF-8, for each single folder or file name.
constexpr int kMaxPartBytes = 200;

// The tag names each tag placeholder looks for, in order.
QStringList TagNames(const QString& placeholder)
{
    // A placeholder other than these four looks up only the tag of its own name.
    if (placeholder == QLatin1String("albumartist"))
        return {QStringLiteral("album_artist"), QStringLiteral("albumartist"),
                QStringLiteral("album artist"), QStringLiteral("tpe2")};
    if (placeholder == QLatin1String("track"))
        return {QStringLiteral("track"), QStringLiteral("tracknumber")};
    if (placeholder == QLatin1String("disc"))
        return {QStringLiteral("disc"), QStringLiteral("discnumber")};
    if (placeholder == QLatin1String("year"))
        return {QStringLiteral("date"), QStringLiteral("year"), QStringLiteral("originaldate")};
    return {placeholder};
}

// The leading number of "3", "03/12", "1/2"; -1 when the text starts with none.
int LeadingNumber(const QString& text)
{
    // Example: " 03/12" gives 3 and "A1" gives -1.
    static const QRegularExpression kNumber(QStringLiteral("^\\s*(\\d+)"));
    const QRegularExpressionMatch m = kNumber.match(text);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString TagPlaceholderValue(const QString& placeholder, const NameFields& f)
{
    const QString value = tagValue(f.tags, placeholder);
    // The track is zero-padded to two digits: "3/12" gives "03", "123" stays "123", and no leading
    // number gives "00".
    if (placeholder == QLatin1String("track")) {
        const int n = LeadingNumber(value);
        return n < 0 ? QStringLiteral("00") : QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    }
    if (placeholder == QLatin1String("disc")) {
        const int n = LeadingNumber(value);
        // A disc value with no leading number counts as disc 1.
        return QString::number(n < 0 ? 1 : n);
    }
    if (placeholder == QLatin1String("year")) {
        // The first four digits in a row anywhere in the value are taken as the year; none gives
        // "Unknown Year".
        static const QRegularExpression kYear(QStringLiteral("(\\d{4})"));
        const QRegularExpressionMatch m = kYear.match(value);
        return m.hasMatch() ? m.captured(1) : QStringLiteral("Unknown Year");
    }
    if (!value.isEmpty())
        return value;
    if (placeholder == QLatin1String("artist"))
        return QStringLiteral("Unknown Artist");
    if (placeholder == QLatin1String("albumartist")) {
        const QString artist = tagValue(f.tags, QStringLiteral("artist"));
        return artist.isEmpty() ? QStringLiteral("Unknown Artist") : artist;
    }
    if (placeholder == QLatin1String("album"))
        return QStringLiteral("Unknown Album");
    // An empty title falls back to the source's name.
    if (placeholder == QLatin1String("title"))
        return f.name;
    if (placeholder == QLatin1String("genre"))
        return QStringLiteral("Unknown Genre");
    return value;
}

// Cuts `text` to at most kMaxPartBytes bytes of UTF-8 without splitting a character.
QString HeldToPartLength(QString text)
{
    // Drops one UTF-16 unit at a time from the end, plus any high surrogate left behind, so a
    // surrogate pair is never cut in half; the byte count is taken again after each cut.
    while (text.toUtf8().size() > kMaxPartBytes) {
        text.chop(1);
        if (!text.isEmpty() && text.back().isHighSurrogate())
            text.chop(1);
    }
    return text;
}

} // namespace

QString existingOutputWord(ExistingOutput policy)
{
    return QLatin1String(kExistingWords[int(policy)]);
}

bool existingOutputFromWord(const QString& word, ExistingOutput* policy)
{
    // The match ignores letter case, so "Skip" finds Skip; an unknown word leaves *policy
    // unchanged and returns false.
    for (size_t i = 0; i < std::size(kExistingWords); ++i) {
        if (word.compare(QLatin1String(kExistingWords[i]), Qt::CaseInsensitive) == 0) {
            *policy = ExistingOutput(i);
            return true;
        }
    }
    return false;
}

ExistingOutput existingOutputAt(int index)
{
    // Any index out of range gives Rename.
    return index >= 0 && index < int(std::size(kExistingWords)) ? ExistingOutput(index)
                                                                : ExistingOutput::Rename;
}

QStringList namePatternPlaceholders()
{
    return {QStringLiteral("<name>"),        QStringLiteral("<folder>"), QStringLiteral("<artist>"),
            QStringLiteral("<albumartist>"), QStringLiteral("<album>"),  QStringLiteral("<track>"),
            QStringLiteral("<disc>"),        QStringLiteral("<title>"),  QStringLiteral("<year>"),
            QStringLiteral("<genre>"),       QStringLiteral("<profile>")};
}

QString tagValue(const QMap<QString, QString>& tags, const QString& placeholder)
{
    // Values are trimmed, and a tag holding only spaces counts as absent, so the next tag name in
    // the list is tried.
    for (const QString& name : TagNames(placeholder)) {
        const QString value = tags.value(name).trimmed();
        if (!value.isEmpty())
            return value;
    }
    return {};
}

QString safeNamePart(const QString& text)
{
    QString safe;
    safe.reserve(text.size());
    for (const QChar c : text) {
        static const QString kRefused = QStringLiteral("<>:\"/\\|?*");
        // Control characters and the characters reserved in Windows names each become "_"; "a/b"
        // gives "a_b", so a tag value cannot add a folder.
        safe += c.unicode() < 0x20 || c.unicode() == 0x7f || kRefused.contains(c) ? QLatin1Char('_')
                                                                                  : c;
    }
    // Names ending in a space or dot are refused by some systems; one starting with a space is
    // a trap to type.
    qsizetype begin = 0;
    qsizetype end = safe.size();
    while (begin < end && safe[begin] == QLatin1Char(' '))
        ++begin;
    while (end > begin && (safe[end - 1] == QLatin1Char(' ') || safe[end - 1] == QLatin1Char('.')))
        --end;
    safe = safe.mid(begin, end - begin);
    if (safe.isEmpty() && !text.isEmpty())
        return QStringLiteral("_"); // "." and ".." end here
    return HeldToPartLength(safe);
}

QString expandNamePattern(const QString& pattern, const NameFields& fields)
{
    // Only lowercase letters between angle brackets form a placeholder; "<Name>" is copied as
    // plain text.
    static const QRegularExpression kPlaceholder(QStringLiteral("<([a-z]+)>"));
    QStringList known;
    for (const QString& p : namePatternPlaceholders())
        known << p.mid(1, p.size() - 2);
    // Empty folder segments are dropped, so "a//b/" gives two folders.
    const QStringList folderParts = fields.folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);

    // Each part of the pattern between "/" is one folder (or the file name at the end); a
    // <folder> brings its own folders. Values are inserted raw and every name is made safe
    // whole, so a "/" or ".." in a tag stays inside its name.
    QStringList names;
    qsizetype lastPartNames = 0;
    for (const QString& part : pattern.split(QLatin1Char('/'))) {
        // A part can yield several names when <folder> holds several folders: the text before
        // <folder> joins its first folder and the text after it joins its last. Example:
        // "x-<folder>-y" with folder "a/b" gives "x-a" and "b-y".
        QStringList partNames{QString()};
        qsizetype at = 0;
        QRegularExpressionMatchIterator it = kPlaceholder.globalMatch(part);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            partNames.last() += part.mid(at, m.capturedStart() - at);
            at = m.capturedEnd();
            const QString key = m.captured(1);
            if (!known.contains(key)) {
                partNames.last() += m.captured(0);
            } else if (key == QLatin1String("folder")) {
                for (qsizetype k = 0; k < folderParts.size(); ++k) {
                    if (k > 0)
                        partNames << QString();
                    partNames.last() += folderParts[k];
                }
            } else {
                partNames.last() += key == QLatin1String("name") ? fields.name
                                    : key == QLatin1String("profile")
                                        ? fields.profile
                                        : TagPlaceholderValue(key, fields);
            }
        }
        partNames.last() += part.mid(at);
        // Names that come out empty after safeNamePart are dropped, so a part that fills to
        // nothing adds no folder; lastPartNames counts what the final part added.
        lastPartNames = 0;
        for (const QString& name : std::as_const(partNames)) {
            if (const QString safe = safeNamePart(name); !safe.isEmpty()) {
                names << safe;
                ++lastPartNames;
            }
        }
    }
    // The last part names the file: when it gave nothing, the source's name does.
    if (lastPartNames == 0) {
        const QString safe = safeNamePart(fields.name);
        // safeNamePart gives empty text only for an empty name, so "_" keeps the path from ending
        // without a file name.
        names << (safe.isEmpty() ? QStringLiteral("_") : safe);
    }
    return names.join(QLatin1Char('/'));
}

} // namespace quillon
