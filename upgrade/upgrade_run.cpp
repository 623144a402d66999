/*
 * Moves each staged update file into the program folder through the platform's no-follow move and
 * sorts the results into replaced, added or failed. It then removes the staging folder and records
 * the added files and folders in the uninstaller's list. addToUninstallList reads that list whole,
 * inserts only entries not yet present, and writes it back through a QSaveFile commit.
 */
#include "upgrade_run.h"

#include "platform/no_follow_files.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace upgrade {

namespace {

const QString kListHeader = QStringLiteral("Marrowby Uninstall");

bool Exists(const QString& path)
{
    struct stat info;
    // lstat is used so that a symbolic link counts as existing without being followed.
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

bool IsFolderLine(const QString& line)
{
    return line.startsWith(QLatin1String("<DIR>")) || line.startsWith(QLatin1String("<SDIR>"));
}

} // namespace

bool addToUninstallList(const QString& listFile, const QStringList& files,
                        const QStringList& folders)
{
    QFile in(listFile);
    if (!in.exists())
        return true;
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QStringList lines = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'));
    in.close();
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    // Without this, when there is no folder line, `at` would equal the line count and new entries
    // would land after trailing blank lines.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // An empty file gives an empty list, and value(0) then returns a default string, so an empty
    // file is also left alone.
    if (lines.value(0) != kListHeader)
        return true;

    qsizetype at = 1;
    while (at < lines.size() && !IsFolderLine(lines[at]))
        ++at;
    QStringList insert;
    for (const QString& file : files)
        if (!lines.contains(file) && !insert.contains(file))
            insert << file;
    QStringList newFolders;
    for (const QString& folder : folders) {
        const QString line = QStringLiteral("<SDIR>") + folder;
        if (!lines.contains(line) && !newFolders.contains(line))
            newFolders << line;
    }
    // Deepest first, so that a folder is tried after the folders inside it.
    std::stable_sort(newFolders.begin(), newFolders.end(), [](const QString& a, const QString& b) {
        // Depth is the slash count: "a/b/c" (two) sorts before "a/b" (one), and stable_sort keeps
        // the given order among equal depths.
        return a.count(QLatin1Char('/')) > b.count(QLatin1Char('/'));
    });
    insert += newFolders;
    if (insert.isEmpty())
        return true;
    for (qsizetype i = 0; i < insert.size(); ++i)
        lines.insert(at + i, insert[i]);

    QSaveFile out(listFile);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    return out.commit();
}

UpgradeOutcome applyUpdate(const QString& programFolder, const UpdateList& list)
{
    UpgradeOutcome outcome;
    const QString folder = QDir::cleanPath(programFolder);
    const QString staging = folder + QLatin1Char('/') + QLatin1String(kStagingFolder);
    for (const QString& relative : list.relativePaths) {
        const QString target = folder + QLatin1Char('/') + relative;
        // This check must come before the move, because afterwards the target exists either way.
        const bool existed = Exists(target);
        if (!quillon::platform::moveBelow(staging, folder, relative, &outcome.createdFolders)) {
            outcome.failed.append({target, QString::fromLocal8Bit(std::strerror(errno))});
            continue;
        }
        (existed ? outcome.replaced : outcome.added) << target;
    }

    const QString listFile = folder + QLatin1Char('/') + QLatin1String(kUpdateListFile);
    quillon::platform::removeTree(staging);
    QStringList files = outcome.added;
    files << listFile;
    QStringList folders = outcome.createdFolders;
    // If removeTree left the staging folder behind, it is listed so that the uninstaller removes
    // it.
    if (Exists(staging))
        folders << staging;
    outcome.listUpdated =
        addToUninstallList(folder + QStringLiteral("/Uninstall.txt"), files, folders);
    // The update list file is deleted whether or not the uninstall list was written.
    QFile::remove(listFile);
    return outcome;
}

} // namespace upgrade
