/*
 * Works out where the program keeps settings, outputs, snapshots, merge files, data and logs.
 * appFoldersFor() picks a portable layout under the program's own folder when the current user may
 * write there and no Uninstall.txt marks an installed copy. Otherwise it takes per-user locations
 * from QStandardPaths and the XDG state rule, and createUserFolders() then makes the per-user
 * folders that must exist.
 */
#include "app_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quillon::platform {

QString exeFolder()
{
    return withTrailingSeparator(QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
}

QString exePath()
{
    return QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
}

QString withTrailingSeparator(const QString& folder)
{
    const QChar sep = QDir::separator();
    // The native separator is added only when missing, so applying this twice changes nothing.
    return folder.endsWith(sep) ? folder : folder + sep;
}

bool isUserWritableFolder(const QString& folder)
{
    const QByteArray path = QFile::encodeName(QDir::cleanPath(folder));
    struct stat info {};
    if (::stat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    // access() answers for the real user and lets a superuser through whatever the mode bits say,
    // so the bits are checked again below for the effective user.
    if (::access(path.constData(), W_OK | X_OK) != 0)
        return false; // includes a file system mounted read-only
    const uid_t user = ::geteuid();
    // Only one class of mode bits applies: an owner is judged by the owner bits even where group
    // or others could write. For example, mode 0577 owned by the user gives false.
    if (info.st_uid == user)
        return (info.st_mode & S_IWUSR) != 0;
    bool inGroup = info.st_gid == ::getegid();
    if (!inGroup) {
        // getgroups(0, nullptr) returns the number of supplementary groups and the second call
        // fills them; if that count changed in between, the group match is skipped and the folder
        // is judged by the others' bits.
        const int count = ::getgroups(0, nullptr);
        if (count > 0) {
            std::vector<gid_t> groups(static_cast<size_t>(count));
            if (::getgroups(count, groups.data()) == count)
                for (gid_t g : groups)
                    inGroup = inGroup || g == info.st_gid;
        }
    }
    if (inGroup)
        return (info.st_mode & S_IWGRP) != 0;
    return (info.st_mode & S_IWOTH) != 0;
}

bool isInstalledCopy(const QString& programFolder)
{
    return QFileInfo(QDir(programFolder).filePath(QStringLiteral("Uninstall.txt"))).isFile();
}

AppFolders portableFolders(const QString& programFolder)
{
    AppFolders f;
    f.portable = true;
    f.programFolder = withTrailingSeparator(QDir::toNativeSeparators(programFolder));
    f.settingsFolder = f.programFolder;
    // The output and snapshot folders get no trailing separator, while the merge and log folders
    // do.
    f.outputFolder = f.programFolder + QStringLiteral("Output");
    f.snapshotFolder = f.programFolder + QStringLiteral("Snapshot");
    f.mergeFolder = f.programFolder + QStringLiteral("Merge") + QDir::separator();
    f.dataFolder = f.programFolder;
    f.logFolder = f.programFolder + QStringLiteral("Logs") + QDir::separator();
    return f;
}

namespace {

QString ExistingOrHome(QStandardPaths::StandardLocation location)
{
    const QString folder = QStandardPaths::writableLocation(location);
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        return folder;
    return QDir::homePath();
}

QString Native(const QString& folder)
{
    return withTrailingSeparator(QDir::toNativeSeparators(QDir::cleanPath(folder)));
}

} // namespace

AppFolders userFolders(const QString& programFolder)
{
    AppFolders f;
    f.portable = false;
    f.programFolder = withTrailingSeparator(QDir::toNativeSeparators(programFolder));
    // Named here rather than by the application name, so the window and quillon-cli share them.
    f.settingsFolder =
        Native(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
               QStringLiteral("/Quillon"));
    // The home folder is used when the Music location is unknown or is not an existing folder.
    f.outputFolder = QDir::toNativeSeparators(ExistingOrHome(QStandardPaths::MusicLocation));
    f.snapshotFolder = QDir::toNativeSeparators(ExistingOrHome(QStandardPaths::PicturesLocation));
    f.mergeFolder = Native(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                           QStringLiteral("/Quillon/Merge"));
    f.dataFolder = Native(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                          QStringLiteral("/Quillon"));
    // Qt 6.4 has no state location: the XDG rule, an absolute $XDG_STATE_HOME or ~/.local/state.
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // When XDG_STATE_HOME is unset or set to "state", the log folder becomes
    // <home>/.local/state/Quillon/logs/.
    if (!QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    f.logFolder = Native(state + QStringLiteral("/Quillon/logs"));
    return f;
}

AppFolders appFoldersFor(const QString& programFolder)
{
    // A writable folder holding Uninstall.txt still gets per-user folders, as does any folder the
    // user cannot write.
    if (isUserWritableFolder(programFolder) && !isInstalledCopy(programFolder))
        return portableFolders(programFolder);
    return userFolders(programFolder);
}

bool createUserFolders(const AppFolders& folders)
{
    if (folders.portable)
        return true;
    // Stops at the first folder that cannot be made; the output, snapshot and log folders are not
    // made here.
    return QDir().mkpath(folders.settingsFolder) && QDir().mkpath(folders.dataFolder) &&
           QDir().mkpath(folders.mergeFolder);
}

} // namespace quillon::platform
