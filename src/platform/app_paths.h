#pragma once
#include <QString>

namespace quillon::platform {

// The executable's folder with a trailing separator; the program's own files lie in or below it.
QString exeFolder();
// The executable's full path.
QString exePath();

// Appends the native separator unless the text already ends in one.
QString withTrailingSeparator(const QString& folder);

// Where the program reads its own files and writes the user's. The program, settings and merge
// folders end with a separator; the output and snapshot folders are written as "Setup.ini"
// stores them, without one.
struct AppFolders {
    bool portable = true;
    QString programFolder;  // format.dat, data/, LibAV/, Complete.wav: read only
    QString settingsFolder; // "Setup.ini" and "User.ini"
    QString outputFolder;   // the default output folder
    QString snapshotFolder; // the default snapshot folder
    QString mergeFolder;    // merge temporaries
    QString dataFolder;     // the saved task list: the program folder, or XDG data home/Quillon
    QString logFolder; // run logs: "Logs" in the program folder, or XDG state home/Quillon/logs

    QString setupIni() const { return settingsFolder + QStringLiteral("Setup.ini"); }
    QString userIni() const { return settingsFolder + QStringLiteral("User.ini"); }
};

// Whether the user may create files in the folder: the file system allows writing and the
// folder's permission bits grant it to this user (also for root, so a folder marked read-only
// counts as such for everyone).
bool isUserWritableFolder(const QString& folder);

// Whether the program folder holds a copy laid out by the install step (it carries the
// uninstaller's "Uninstall.txt").
bool isInstalledCopy(const QString& programFolder);

// A portable copy: everything beside the executable ("Output", "Snapshot", "Merge").
AppFolders portableFolders(const QString& programFolder);
// An installed copy: data from the program folder, the rest in the user's folders
// (QStandardPaths: "Quillon" in the configuration, data and cache folders, Music or else home,
// Pictures or else home; logs in $XDG_STATE_HOME, by default ~/.local/state, "Quillon/logs").
AppFolders userFolders(const QString& programFolder);
// The one rule: a program folder the user can write that was not laid out by the install step
// is portable; any other uses the user's folders.
AppFolders appFoldersFor(const QString& programFolder);

// Creates the settings, data and merge folders of an installed copy (a portable copy has its
// folders already; the log folder is made by the first log). False when one cannot be made.
bool createUserFolders(const AppFolders& folders);

} // namespace quillon::platform
