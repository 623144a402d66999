/*
 * Parses the update manifest and decides where its downloads may come from and go.
 * parseUpdateManifest() splits the text into version, message, link and address/target pairs.
 * downloadRelativePath() turns a pair into a path relative to the program folder, and
 * isAllowedDownloadAddress() and isAllowedRedirect() judge URLs. safeDownloadPath() joins these
 * with the program-file rule and platform::linkOnTheWay(), the only check here that consults the
 * disk.
 */
#include "update_manifest.h"

#include "platform/no_follow_files.h"

#include <QDir>
#include <QHostAddress>
#include <QRegularExpression>

namespace quillon {

namespace {
const QString kLinkMarker = QStringLiteral("<link>");
const QString kDownloadMarker = QStringLiteral("<download>");
const QString kEndMarker = QStringLiteral("<end>");
// That many leading characters of each target line are skipped before the folder is read.
constexpr int kIgnoredTargetChars = 8;

// Reads the text line by line, each line ending at a line feed (which is consumed).
class LineReader {
public:
    // Holds a reference, so the text must outlive the reader. A trailing line feed gives no empty
    // last line: "a\nb\n" yields "a", "b", then atEnd().
    explicit LineReader(const QString& text) : m_text(text) {}
    bool atEnd() const { return m_pos >= m_text.size(); }
    QString next()
    {
        if (atEnd())
            return QString();
        const qsizetype lf = m_text.indexOf(QLatin1Char('\n'), m_pos);
        const qsizetype end = lf < 0 ? m_text.size() : lf;
        const QString line = m_text.mid(m_pos, end - m_pos);
        m_pos = lf < 0 ? m_text.size() : lf + 1;
        return line;
    }

private:
    const QString& m_text;
    qsizetype m_pos = 0;
};

} // namespace

QUrl updateManifestUrl(const QString& host)
{
    QString base = host.trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    if (!base.contains(QLatin1String("://")))
        base.prepend(QStringLiteral("https://"));
    return QUrl(base + QString::fromLatin1(kUpdateManifestPath), QUrl::StrictMode);
}

double parseVersionNumber(const QString& text)
{
    // Spaces, but not tabs, may surround one decimal number with an optional exponent. Anything
    // else gives 0; " 2.5 " gives 2.5 and "2.5a" gives 0.
    static const QRegularExpression number(
        QStringLiteral("^ *[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][+-]?[0-9]+)? *$"));
    if (!number.match(text).hasMatch())
        return 0;
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? value : 0;
}

UpdateManifest parseUpdateManifest(const QString& text)
{
    UpdateManifest manifest;
    const qsizetype firstLf = text.indexOf(QLatin1Char('\n'));
    // Text with no line feed gets version 0 and is searched whole for the markers.
    manifest.version = parseVersionNumber(firstLf < 0 ? QString() : text.left(firstLf));
    const QString rest = firstLf < 0 ? text : text.mid(firstLf + 1);

    const qsizetype download = rest.indexOf(kDownloadMarker);
    // Without the download marker, only the version is filled in.
    if (download < 0)
        return manifest;
    manifest.hasDownloadMarker = true;

    const QString message = rest.left(download);
    const qsizetype link = message.indexOf(kLinkMarker);
    if (link < 0) {
        manifest.message = message;
    } else {
        manifest.hasLink = true;
        // The link runs to the end of the message, less its last character (the line feed
        // before the marker); the message keeps that character.
        const QString linkAndEnd = message.mid(link + kLinkMarker.size());
        // For example, rest "New!\n<link>page\n<download>..." gives the link "page" and the
        // message "New!\n\n".
        manifest.link = linkAndEnd.left(qMax<qsizetype>(0, linkAndEnd.size() - 1));
        manifest.message = message.left(link) + message.right(message.isEmpty() ? 0 : 1);
    }

    // The marker and the one character after it, then the address/target pairs.
    const QString list = rest.mid(download + kDownloadMarker.size() + 1);
    LineReader reader(list);
    while (!reader.atEnd()) {
        const QString address = reader.next();
        if (address == kEndMarker)
            break;
        manifest.addresses.append(address);
        // A missing last target line reads as an empty string. The list stops at "<end>" or at the
        // end of the text.
        manifest.targets.append(reader.next());
    }
    return manifest;
}

bool isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

// For example, a target line whose text after the skipped characters is "\sub", with address
// ".../a.dll", gives "sub/a.dll". With nothing after the skipped characters, the result is just
// "a.dll".
std::optional<QString> downloadRelativePath(const QString& address, const QString& targetLine)
{
    QString folder = targetLine.mid(kIgnoredTargetChars);
    if (!folder.isEmpty()) {
        if (folder.startsWith(QLatin1Char('\\')))
            folder.remove(0, 1);
        if (!folder.endsWith(QLatin1Char('\\')))
            folder.append(QLatin1Char('\\'));
    }
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (folder.startsWith(QLatin1Char('/')) || folder.contains(QChar(0)))
        return std::nullopt; // absolute, or a second leading separator
    if (folder.size() >= 2 && folder.at(1) == QLatin1Char(':'))
        return std::nullopt; // a drive
    const QStringList parts = folder.split(QLatin1Char('/'));
    for (const QString& part : parts)
        if (part == QLatin1String(".."))
            return std::nullopt;

    const qsizetype slash = address.lastIndexOf(QLatin1Char('/'));
    const QString fileName = slash < 0 ? address : address.mid(slash + 1);
    if (fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String("..") ||
        fileName.contains(QLatin1Char('\\')) || fileName.contains(QChar(0)))
        return std::nullopt;

    // cleanPath folds pieces such as "./"; the checks after it catch a result that is empty or
    // still climbs out.
    const QString path = QDir::cleanPath(folder + fileName);
    if (path.isEmpty() || path == QLatin1String(".") || path.startsWith(QLatin1String("../")) ||
        path.startsWith(QLatin1Char('/')))
        return std::nullopt;
    return path;
}

std::optional<QString> downloadTargetPath(const QString& programFolder, const QString& address,
                                          const QString& targetLine)
{
    const std::optional<QString> relative = downloadRelativePath(address, targetLine);
    if (!relative)
        return std::nullopt;
    const QString base = QDir::cleanPath(QDir::fromNativeSeparators(programFolder));
    const QString path = QDir::cleanPath(base + QLatin1Char('/') + *relative);
    // The result must lie strictly below the cleaned program folder; the folder itself is refused.
    if (!path.startsWith(base + QLatin1Char('/')) || path == base)
        return std::nullopt;
    return QDir::toNativeSeparators(path);
}

bool isLoopbackHost(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

bool isAllowedDownloadAddress(const QUrl& url)
{
    if (!isWebAddress(url))
        return false;
    const QString scheme = url.scheme().toLower();
    // https may go to any host; plain http only to a loopback host.
    return scheme == QLatin1String("https") || isLoopbackHost(url.host());
}

bool isAllowedRedirect(const QUrl& from, const QUrl& to)
{
    const auto secure = [](const QUrl& url) {
        return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    };
    return isAllowedDownloadAddress(to) && (!secure(from) || secure(to));
}

bool isProgramFile(const QString& relativePath, const QString& executableName)
{
    static const QStringList programs{
        QStringLiteral("quillon"),         QStringLiteral("quillon-cli"),
        QStringLiteral("Upgrade"),         QStringLiteral("quillon.exe"),
        QStringLiteral("quillon-cli.exe"), QStringLiteral("Upgrade.exe")};
    // Compared case-sensitively and only at the top of the program folder, so "sub/Upgrade" is not
    // a program file.
    const QString path = QDir::cleanPath(relativePath);
    return path == executableName || programs.contains(path);
}

std::optional<QString> safeDownloadPath(const QString& programFolder, const QString& executableName,
                                        const QString& address, const QString& targetLine)
{
    const QUrl url(address, QUrl::StrictMode);
    const std::optional<QString> relative = downloadRelativePath(address, targetLine);
    if (!isAllowedDownloadAddress(url) || !relative)
        return std::nullopt;
    // Program files come only over https, so the loopback http exception covers other files only.
    if (isProgramFile(*relative, executableName) &&
        url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    // The link check runs last, against the cleaned program folder.
    if (platform::linkOnTheWay(QDir::cleanPath(programFolder), *relative))
        return std::nullopt;
    return relative;
}

} // namespace quillon
