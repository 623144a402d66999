#pragma once
// File names as the file system holds them: bytes. A name that is not UTF-8 still converts:
// each byte that is no part of a UTF-8 character is kept in the name as the lone surrogate
// U+DC80..U+DCFF (as Python's "surrogateescape"), and encodeFileName() gives the same bytes
// back. Every path that reaches the file system (opening an input, creating an output,
// listing a folder) passes through these two functions; Qt's own conversions would turn such
// a byte into U+FFFD and lose it.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace quillon::media {

QString decodeFileName(const QByteArray& bytes);
QByteArray encodeFileName(const QString& name);
// Whether the name holds a byte that is no UTF-8 (shown as a replacement character).
bool hasUndecodableBytes(const QString& name);
// The name as a person reads it: undecodable bytes shown as U+FFFD.
QString displayFileName(const QString& name);

// The entries of `folder` (regular files, or sub-folders without "." and ".."), their names
// decoded as above; symbolic links count as what they point to, devices and pipes not at all.
// Empty when the folder cannot be listed.
enum class EntryKind { Files, Folders };
QStringList listFolder(const QString& folder, EntryKind kind);

// A path's line in a list of paths (quillon-cli's standard output): the path's bytes as the
// file system holds them, a backslash written as "\\" and a newline as "\n", then a newline, so
// that each line is one path.
QByteArray outputPathLine(const QString& path);

// lstat/stat on the encoded name.
bool fileSystemEntryExists(const QString& path); // any entry, a dangling link included
bool isFolderPath(const QString& path);
bool isFilePath(const QString& path);
bool isPlainFilePath(const QString& path); // a regular file itself, never through a link

} // namespace quillon::media
