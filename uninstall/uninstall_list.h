#pragma once
#include <QString>
#include <QStringList>

namespace uninstall {

// The first line every valid "Uninstall.txt" holds, compared with letter case.
inline constexpr const char* kListHeader = "Marrowby Uninstall";

// One line of "Uninstall.txt" after the header.
struct ListLine {
    enum class Kind {
        File,       // a full file path: the file is deleted
        Folder,     // "<DIR>" path: the folder is removed if empty
        FolderChain // "<SDIR>" path: the folder, then each folder above it, removed while empty
    };
    Kind kind = Kind::File;
    QString path;
};

// Reads the list file line by line ("\n" or "\r\n" endings; a last line break adds no line).
// False when the file cannot be read.
bool readListFile(const QString& fileName, QStringList* lines);

// Whether the lines start with the exact header.
bool hasValidHeader(const QStringList& lines);

// What a line asks for. A marker is recognised anywhere in the line, but the path is the line
// less its first 6 ("<SDIR>") or 5 ("<DIR>") characters, so a marker only works at the start. A
// line holding "<SDIR>" is never taken as "<DIR>".
ListLine parseListLine(const QString& line);

} // namespace uninstall
