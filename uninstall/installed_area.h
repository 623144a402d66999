#pragma once
#include <QString>
#include <QStringList>

namespace uninstall {

// The places one installed copy occupies: its program folder with everything below it, and a few
// files of the copy that lie outside it (launchers, the icon, manual pages). The uninstaller
// deletes nothing else, whatever its list says. Paths are compared after resolving the folders
// that lead to them, so a link inside the program folder cannot lead the removal out of it.
class InstalledArea {
public:
    InstalledArea(const QString& programFolder, const QStringList& outsideFiles);

    // Whether `path` is a file of the copy: inside the program folder or one of the outside files.
    bool holdsFile(const QString& path) const;
    // Whether `path` is the program folder or a folder below it.
    bool holdsFolder(const QString& path) const;

    // Deletes the file when the area holds it; false when refused or the deletion failed.
    bool deleteFile(const QString& path) const;
    // Removes the folder when the area holds it and it is empty.
    bool removeEmptyFolder(const QString& path) const;
    // Removes the folder, then each folder above it, while they are empty; the walk ends at the
    // first folder outside the area, at the top of the file system, or when no separator is left.
    void removeEmptyFolderChain(const QString& path) const;

private:
    // The absolute, cleaned path with its parent folder resolved; empty when the path is
    // relative or its parent folder does not exist.
    static QString resolved(const QString& path);

    QString m_programFolder; // resolved, without a closing separator
    QStringList m_outsideFiles;
};

} // namespace uninstall
