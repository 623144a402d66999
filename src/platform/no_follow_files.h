#pragma once
#include <QString>
#include <QStringList>

namespace quillon::platform {

// File operations below a trusted base folder that never follow a symbolic link on the way: every
// folder below the base is opened with O_NOFOLLOW and the last part is created, replaced or
// removed by name, so a link inside the tree cannot lead a write out of it or onto a link's
// target. `relative` uses "/" between its parts and holds no "." or ".." part; the base itself
// is taken as it is. On failure errno tells why (ELOOP or ENOTDIR for a link on the way).

// Whether a part of base/relative that exists is a symbolic link (the last part included).
bool linkOnTheWay(const QString& base, const QString& relative);

// Opens base/relative for writing, created or emptied, making the missing folders on the way;
// the folders made are added to `createdFolders` (full paths, outermost first) when given.
// Returns the file descriptor, which the caller owns, or -1.
int openForWritingBelow(const QString& base, const QString& relative,
                        QStringList* createdFolders = nullptr);

// Moves fromBase/relative to toBase/relative by one rename, which replaces a file there at once
// (a process that has the old one open keeps it), making the missing folders below toBase.
// Both must lie on one file system. The folders made are added to `createdFolders`.
bool moveBelow(const QString& fromBase, const QString& toBase, const QString& relative,
               QStringList* createdFolders = nullptr);

// Removes the folder or file at `path` with everything below it; a link is removed itself,
// never what it points to. True when nothing is left there.
bool removeTree(const QString& path);

} // namespace quillon::platform
