#pragma once
#include "update_list.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace upgrade {

// One staged file that could not be put in place; the old file, if any, is left as it was.
struct FailedFile {
    QString path;   // where it was to go
    QString reason; // the system's words
};

// What applyUpdate() did.
struct UpgradeOutcome {
    QStringList replaced;       // files that were there before, now the staged ones
    QStringList added;          // files that are new in the program folder
    QStringList createdFolders; // folders the update made, outermost first
    QList<FailedFile> failed;
    bool listUpdated = true; // "Uninstall.txt" took the new entries (or there is none)
};

// Puts the staged files of `list` in place in the program folder, each by one rename over the
// old file (a running process keeps the old one it has open), making the folders they need. No
// symbolic link below the program folder is followed: a link on the way, or a link or folder in
// a file's place, makes that file fail. The files and folders the update added, and
// "Update.dat", are added to the copy's "Uninstall.txt" when it has one, so that the
// uninstaller removes them. Afterwards the staging folder and "Update.dat" are removed.
UpgradeOutcome applyUpdate(const QString& programFolder, const UpdateList& list);

// Adds to the uninstaller's list file: the files not yet listed go before its first folder line,
// the new folders as "<SDIR>" lines, deepest first, right after them (before the folders that
// hold them). False when the file cannot be read or written; a file without the uninstaller's
// header is left alone (true).
bool addToUninstallList(const QString& listFile, const QStringList& files,
                        const QStringList& folders);

} // namespace upgrade
