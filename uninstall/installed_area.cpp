/*
 * Decides whether the uninstaller may delete a path by comparing it, after resolving its parent
 * folder, with the resolved program folder and a list of outside files. deleteFile() and
 * removeEmptyFolder() check holdsFile() or holdsFolder() first, and removeEmptyFolderChain() walks
 * upwards through removeEmptyFolder().
 */
#include "installed_area.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace uninstall {

InstalledArea::InstalledArea(const QString& programFolder, const QStringList& outsideFiles)
{
    const QString canonical = QFileInfo(programFolder).canonicalFilePath();
    // canonicalFilePath() is empty for a folder that does not exist, so the cleaned path is kept
    // and comparisons still work.
    m_programFolder = canonical.isEmpty() ? QDir::cleanPath(programFolder) : canonical;
    for (const QString& file : outsideFiles)
        m_outsideFiles << QDir::cleanPath(file);
}

QString InstalledArea::resolved(const QString& path)
{
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return {};
    const QString clean = QDir::cleanPath(path);
    const QFileInfo info(clean);
    if (clean == QLatin1String("/"))
        return clean;
    // Only the parent is resolved, so a link keeps its own path and is judged by where it lies,
    // not where it points.
    const QString parent = QFileInfo(info.path()).canonicalFilePath();
    if (parent.isEmpty())
        return {};
    // Avoids a doubled separator: "/x" has parent "/" and stays "/x".
    return parent == QLatin1String("/") ? parent + info.fileName()
                                        : parent + QLatin1Char('/') + info.fileName();
}

bool InstalledArea::holdsFolder(const QString& path) const
{
    const QString p = resolved(path);
    if (p.isEmpty() || m_programFolder.isEmpty())
        return false;
    // The added separator keeps "/opt/app2" from counting as inside "/opt/app".
    return p == m_programFolder || p.startsWith(m_programFolder + QLatin1Char('/'));
}

bool InstalledArea::holdsFile(const QString& path) const
{
    const QString p = resolved(path);
    if (p.isEmpty())
        return false;
    // The program folder itself is not a file; only paths below it are.
    if (p.startsWith(m_programFolder + QLatin1Char('/')))
        return true;
    for (const QString& file : m_outsideFiles)
        if (resolved(file) == p)
            return true;
    return false;
}

bool InstalledArea::deleteFile(const QString& path) const
{
    if (!holdsFile(path))
        return false;
    // A link is removed itself; a folder is never removed here.
    const QFileInfo info(path);
    // isDir() follows a link, so a link to a folder still gets removed as a link.
    if (info.isDir() && !info.isSymLink())
        return false;
    return QFile::remove(path);
}

bool InstalledArea::removeEmptyFolder(const QString& path) const
{
    if (!holdsFolder(path))
        return false;
    const QFileInfo info(path);
    if (info.isSymLink())
        return false;
    return QDir().rmdir(QDir::cleanPath(path)); // rmdir() refuses a folder that is not empty
}

void InstalledArea::removeEmptyFolderChain(const QString& path) const
{
    if (!QDir::isAbsolutePath(path))
        return;
    QString folder = QDir::cleanPath(path);
    for (;;) {
        if (!holdsFolder(folder))
            return;
        removeEmptyFolder(folder);
        const qsizetype cut = folder.lastIndexOf(QLatin1Char('/'));
        // "/opt" gives cut 0, so the walk ends before the root; "/opt/app/share" goes on to
        // "/opt/app", then "/opt".
        if (cut <= 0)
            return;
        folder.truncate(cut);
    }
}

} // namespace uninstall
