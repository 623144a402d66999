/*
 * Keeps outputs under hidden part names and moves each to its final name once it is complete,
 * using POSIX calls on names from encodeFileName(). A writer creates its part exclusively and
 * holds an exclusive flock() on it. removeLeftoverPart() deletes a part only when it can take that
 * lock itself and the name still leads to the file it opened, so a part whose writer holds the
 * lock is left alone. HeldPartFile strings these steps together: create() clears an unheld
 * leftover, then creates and locks the part; commit() renames it, and drop() removes it.
 */
#include "media/output_staging.h"
#include "media/file_names.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillon::media {
namespace {

const QLatin1String kPartSuffix(".quillon-part");

QString ErrnoText(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

// rename() that never replaces: renameat2 where the file system has it, else a hard link
// (which fails on an existing name) and the removal of the old name.
int RenameNoReplace(const QByteArray& from, const QByteArray& to)
{
    // Only EINVAL and ENOSYS, the codes for a file system or kernel without RENAME_NOREPLACE, lead
    // to the link fallback; any other failure, EEXIST included, is returned as it is, with errno
    // kept for the caller.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    // link() fails with EEXIST when the final name exists, so the fallback never replaces either;
    // the file has both names until the unlink.
    if (::link(from.constData(), to.constData()) != 0)
        return -1;
    ::unlink(from.constData());
    return 0;
}

// Whether the entry under `path` is still the file open as `fd`.
bool IsSameFile(const QByteArray& path, int fd)
{
    struct stat atPath {};
    struct stat open {};
    return ::lstat(path.constData(), &atPath) == 0 && ::fstat(fd, &open) == 0 &&
           atPath.st_dev == open.st_dev && atPath.st_ino == open.st_ino;
}

} // namespace

QString partFileName(const QString& finalName)
{
    const qsizetype slash = finalName.lastIndexOf(QLatin1Char('/'));
    // With no slash, lastIndexOf gives -1, so the folder part is empty and the whole name is
    // hidden: "/out/song.mp3" gives "/out/.song.mp3.quillon-part" and "song.mp3" gives
    // ".song.mp3.quillon-part".
    return finalName.left(slash + 1) + QLatin1Char('.') + finalName.mid(slash + 1) + kPartSuffix;
}

bool isPartFileName(const QString& fileName)
{
    // The length test requires at least one character between the leading dot and the suffix:
    // ".quillon-part" (13 characters) and "..quillon-part" (14) are not part names, but
    // ".a.quillon-part" (15) is.
    return fileName.startsWith(QLatin1Char('.')) && fileName.endsWith(kPartSuffix) &&
           fileName.size() > 1 + kPartSuffix.size();
}

bool commitPartFile(const QString& finalName, bool replaceExisting, QString* error)
{
    const QByteArray from = encodeFileName(partFileName(finalName));
    const QByteArray to = encodeFileName(finalName);
    const int result =
        replaceExisting ? ::rename(from.constData(), to.constData()) : RenameNoReplace(from, to);
    if (result == 0)
        return true;
    // errno is read at once, before the Qt calls below can change it. ENOENT is split by whether
    // the folder still exists, because rename reports that same code for a missing folder and for
    // a missing part.
    const int err = errno;
    const QString folder = QDir::toNativeSeparators(QFileInfo(finalName).absolutePath());
    const QString shown = QDir::toNativeSeparators(displayFileName(finalName));
    if (err == ENOENT && !isFolderPath(QFileInfo(finalName).absolutePath()))
        *error = QStringLiteral("The output folder \"%1\" was removed before the output was "
                                "complete")
                     .arg(displayFileName(folder));
    else if (err == ENOENT)
        *error = QStringLiteral("The output \"%1\" was removed before it was complete").arg(shown);
    else if (err == EEXIST)
        *error = QStringLiteral("Cannot name the output \"%1\": the name is taken").arg(shown);
    else
        *error = QStringLiteral("Cannot name the output \"%1\": %2").arg(shown, ErrnoText(err));
    return false;
}

int removeLeftoverParts(const QString& folder)
{
    int removed = 0;
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    for (const QString& name : listFolder(folder, EntryKind::Files)) {
        if (isPartFileName(name) && removeLeftoverPart(prefix + name))
            ++removed;
    }
    return removed;
}

bool removeLeftoverPart(const QString& partName)
{
    const QByteArray path = encodeFileName(partName);
    // With O_NOFOLLOW, a symbolic link under a part name fails to open and so is kept. O_NONBLOCK
    // keeps the open from waiting on a FIFO, which S_ISREG then rejects.
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st {};
    // A part a writer holds is being converted now, by this program or another copy of it. The
    // name is checked again under the lock: a writer may have replaced the file meanwhile.
    const bool removed = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                         ::flock(fd, LOCK_EX | LOCK_NB) == 0 && IsSameFile(path, fd) &&
                         ::unlink(path.constData()) == 0;
    ::close(fd);
    return removed;
}

int createFileExclusively(const QString& fileName, QString* error)
{
    const QByteArray path = encodeFileName(fileName);
    const int fd =
        ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int err = errno;
        *error = err == EEXIST ? QStringLiteral("Cannot create \"%1\": the name is taken")
                                     .arg(QDir::toNativeSeparators(fileName))
                               : QStringLiteral("Cannot create \"%1\": %2")
                                     .arg(QDir::toNativeSeparators(fileName), ErrnoText(err));
    }
    return fd;
}

HeldPartFile::HeldPartFile(const QString& finalName)
    : m_finalName(finalName), m_partName(partFileName(finalName))
{
}

HeldPartFile::~HeldPartFile()
{
    drop();
}

bool HeldPartFile::create(QString* error)
{
    drop();
    // Clears an unheld leftover of the same name so that the O_EXCL creation can succeed; a part
    // that another writer holds stays, and the creation below fails with "the name is taken".
    removeLeftoverPart(m_partName);
    m_fd = createFileExclusively(m_partName, error);
    if (m_fd < 0)
        return false;
    // Between the creation and the lock a clean-up may have taken the new file for a leftover.
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0 || !IsSameFile(encodeFileName(m_partName), m_fd)) {
        *error = QStringLiteral("Cannot create \"%1\": it was removed while it was created")
                     .arg(QDir::toNativeSeparators(displayFileName(m_partName)));
        ::close(m_fd);
        m_fd = -1;
        return false;
    }
    return true;
}

bool HeldPartFile::commit(bool replaceExisting, QString* error)
{
    if (m_fd < 0) {
        *error = QStringLiteral("The output \"%1\" was removed before it was complete")
                     .arg(QDir::toNativeSeparators(displayFileName(m_finalName)));
        return false;
    }
    // After a failed rename, drop() removes the part and ends the hold, unlike a bare
    // commitPartFile(), which leaves the part where it was.
    if (!commitPartFile(m_finalName, replaceExisting, error)) {
        drop();
        return false;
    }
    ::close(m_fd);
    m_fd = -1;
    return true;
}

void HeldPartFile::drop()
{
    if (m_fd < 0)
        return;
    const QByteArray path = encodeFileName(m_partName);
    // Unlinks only when the part name still leads to this descriptor's file, so a file another
    // writer put there meanwhile stays; the lock ends with the close either way.
    if (IsSameFile(path, m_fd))
        ::unlink(path.constData());
    ::close(m_fd);
    m_fd = -1;
}

} // namespace quillon::media
