/*
 * Parses "Update.dat" into an UpdateList. It accepts only a plain program name and staged paths
 * that lie below the staging folder of the same program folder. Any bad line rejects the whole
 * file.
 */
#include "update_list.h"

#include <QDir>
#include <QFile>

namespace upgrade {

namespace {

// A plain name is a single path component, so joining it to a folder cannot leave that folder.
bool IsPlainName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

// The path below the staging folder, or nothing when it lies elsewhere.
std::optional<QString> BelowStaging(const QString& staging, const QString& line)
{
    const QString path = QDir::fromNativeSeparators(line);
    // The slash is required, so the staging folder itself, or a folder whose name merely starts
    // with the staging name, is refused.
    if (!path.startsWith(staging + QLatin1Char('/')))
        return std::nullopt;
    const QString relative = path.mid(staging.size() + 1);
    // Every component is checked, so "a/../b", "a//b" (an empty part) and a trailing "/" are all
    // refused.
    const QStringList parts = relative.split(QLatin1Char('/'));
    for (const QString& part : parts)
        if (!IsPlainName(part))
            return std::nullopt;
    return relative;
}

} // namespace

std::optional<UpdateList> readUpdateList(const QString& programFolder, QString* error)
{
    // Cleaning lets a folder given with a trailing "/" or with "." parts still match the exact
    // prefix the lines must carry.
    const QString folder = QDir::cleanPath(programFolder);
    QFile file(folder + QLatin1Char('/') + QLatin1String(kUpdateListFile));
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return std::nullopt;
    }
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    // Trailing empty lines, from a final line break or blank lines, are dropped. An empty line in
    // the middle stays and fails the staging test.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();

    UpdateList list;
    // value(0) gives an empty string for an empty file, which IsPlainName refuses.
    list.programName = lines.value(0);
    if (!IsPlainName(list.programName)) {
        *error = QStringLiteral("the first line is no program name");
        return std::nullopt;
    }
    const QString staging = folder + QLatin1Char('/') + QLatin1String(kStagingFolder);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const std::optional<QString> relative = BelowStaging(staging, lines[i]);
        if (!relative) {
            *error = QStringLiteral("\"%1\" is not a staged file of this program").arg(lines[i]);
            return std::nullopt;
        }
        list.relativePaths << *relative;
    }
    return list;
}

} // namespace upgrade
