#pragma once
// The desktop's trash (the freedesktop.org trash layout, version 1.0): a file moved there keeps its
// name under files/ and an info/NAME.trashinfo records where it came from and when, so the
// desktop's trash can restore it. Files never cross a device: a file on another device than
// the home trash goes to the trash at the top of its own file system ($topdir/.Trash/$uid, or
// $topdir/.Trash-$uid), and when no trash there can take it, it stays where it is.
#include <QString>

namespace quillon::platform {

// Moves `path` (a file) into the trash for its device. False with *error (the file untouched)
// when it cannot. Any thread; touches only the file system.
bool moveToTrash(const QString& path, QString* error);

// The home trash: $XDG_DATA_HOME/Trash, or ~/.local/share/Trash.
QString homeTrashFolder();

} // namespace quillon::platform
