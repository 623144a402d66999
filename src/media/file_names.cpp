/*
 * Converts file names between the bytes the file system holds and QString. decodeFileName keeps
 * each valid UTF-8 character as text and turns every other byte into one escape character, and
 * encodeFileName reverses that to recover the same bytes. The remaining functions (folder listing,
 * the stat and lstat checks, the output line) pass each QString path through encodeFileName before
 * handing it to a POSIX call, and decode names read back from the folder listing.
 */
#include "media/file_names.h"

#include <dirent.h>
#include <memory>
#include <sys/stat.h>

namespace quillon::media {
namespace {

// Byte b is escaped as kEscapeBase + b. Only bytes 0x80..0xFF are ever escaped, because any byte
// below 0x80 is a one-byte character, so escapes stay within U+DC80..U+DCFF.
constexpr char16_t kEscapeBase = 0xDC00;

// Length of the valid UTF-8 character starting at data[i], 0 when none starts there.
int Utf8CharLength(const unsigned char* data, qsizetype size, qsizetype i)
{
    const unsigned char c = data[i];
    int length = 0;
    char32_t value = 0;
    if (c < 0x80)
        return 1;
    if ((c & 0xE0) == 0xC0) {
        length = 2;
        value = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        length = 3;
        value = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        length = 4;
        value = c & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the data is not a character, so its lead byte gets escaped.
    if (i + length > size)
        return 0;
    for (int k = 1; k < length; ++k) {
        if ((data[i + k] & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (data[i + k] & 0x3F);
    }
    // Overlong forms, surrogates and values beyond Unicode are no UTF-8.
    static const char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    // kMinimum is indexed by length. For example, C0 80 decodes to length 2 and value 0, which is
    // below kMinimum[2] = 0x80, so 0xC0 becomes U+DCC0. The lone 0x80 after it matches no lead
    // pattern and becomes U+DC80.
    if (value < kMinimum[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    return length;
}

bool IsEscapedByte(QChar c)
{
    return c.unicode() >= kEscapeBase + 0x80 && c.unicode() <= kEscapeBase + 0xFF;
}

} // namespace

QString decodeFileName(const QByteArray& bytes)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    QString name;
    name.reserve(size);
    qsizetype runStart = 0;
    qsizetype i = 0;
    while (i < size) {
        const int length = Utf8CharLength(data, size, i);
        if (length > 0) {
            i += length;
            continue;
        }
        // The valid run since runStart is converted in one piece before the escape is appended, so
        // fromUtf8 only ever sees well-formed UTF-8.
        name += QString::fromUtf8(bytes.constData() + runStart, i - runStart);
        name += QChar(char16_t(kEscapeBase + data[i]));
        runStart = ++i;
    }
    name += QString::fromUtf8(bytes.constData() + runStart, size - runStart);
    return name;
}

QByteArray encodeFileName(const QString& name)
{
    // Without escapes, plain UTF-8 conversion gives the original bytes.
    if (!hasUndecodableBytes(name))
        return name.toUtf8();
    QByteArray bytes;
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        // A low surrogate after a high one is half of a real character, not an escaped byte.
        if (!IsEscapedByte(c) || (i > 0 && name.at(i - 1).isHighSurrogate()))
            continue;
        bytes += QStringView(name).mid(runStart, i - runStart).toUtf8();
        // Subtracting the base gives the original byte, for example U+DCC0 gives 0xC0.
        bytes += char(c.unicode() - kEscapeBase);
        runStart = i + 1;
    }
    bytes += QStringView(name).mid(runStart).toUtf8();
    return bytes;
}

bool hasUndecodableBytes(const QString& name)
{
    for (qsizetype i = 0; i < name.size(); ++i)
        if (IsEscapedByte(name.at(i)) && !(i > 0 && name.at(i - 1).isHighSurrogate()))
            return true;
    return false;
}

QString displayFileName(const QString& name)
{
    if (!hasUndecodableBytes(name))
        return name;
    return QString::fromUtf8(encodeFileName(name)); // U+FFFD for each byte
}

QStringList listFolder(const QString& folder, EntryKind kind)
{
    QStringList names;
    const QByteArray path = encodeFileName(folder);
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(path.constData()), &::closedir);
    if (!dir)
        return names;
    // Adds exactly one separator whether or not the folder path already ends in '/'.
    const QByteArray prefix = path.endsWith('/') ? path : path + '/';
    while (const dirent* entry = ::readdir(dir.get())) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        struct stat st {};
        // stat follows links, so a link counts as its target; an entry that cannot be stat'd, such
        // as a dangling link, is left out.
        if (::stat((prefix + name).constData(), &st) != 0)
            continue;
        if (kind == EntryKind::Folders ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode))
            names << decodeFileName(name);
    }
    return names;
}

bool fileSystemEntryExists(const QString& path)
{
    struct stat st {};
    // lstat does not follow the final link, so a dangling link still counts as existing.
    return ::lstat(encodeFileName(path).constData(), &st) == 0;
}

bool isPlainFilePath(const QString& path)
{
    struct stat st {};
    return ::lstat(encodeFileName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isFolderPath(const QString& path)
{
    struct stat st {};
    return ::stat(encodeFileName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isFilePath(const QString& path)
{
    struct stat st {};
    return ::stat(encodeFileName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

QByteArray outputPathLine(const QString& path)
{
    const QByteArray bytes = encodeFileName(path);
    QByteArray line;
    line.reserve(bytes.size() + 1);
    // Doubling the backslash keeps a real backslash followed by 'n' distinct from an escaped
    // newline. For example, a name a\n (backslash, n) is written as a\\n, while a newline inside a
    // name is written as \n.
    for (const char c : bytes) {
        if (c == '\\')
            line += "\\\\";
        else if (c == '\n')
            line += "\\n";
        else
            line += c;
    }
    return line + '\n';
}

} // namespace quillon::media
