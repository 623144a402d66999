/*
 * Carries out writes, moves and removals below a base folder by walking a relative path one part
 * at a time through folder descriptors opened with O_NOFOLLOW. Each step is resolved against the
 * folder already open, not by a fresh path lookup. PartsOf refuses bad parts before anything is
 * opened, and OpenParent walks down to the folder that holds the last part. The public calls then
 * act on that last name through the *at functions, and RemoveEntriesOf empties folders through the
 * same descriptors.
 */
#include "no_follow_files.h"

#include <QFile>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace quillon::platform {

namespace {

constexpr mode_t kFolderMode = 0755;
constexpr mode_t kFileMode = 0644;

// A file descriptor closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor(Descriptor&& other) noexcept : m_fd(other.release()) {}
    Descriptor& operator=(Descriptor&& other) noexcept
    {
        reset(other.release());
        return *this;
    }
    ~Descriptor() { reset(); }
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    // Restores errno around close, so a caller that returns -1 or false right after a failed open
    // still reports that open's errno.
    void reset(int fd = -1)
    {
        if (m_fd >= 0) {
            const int saved = errno;
            ::close(m_fd);
            errno = saved;
        }
        m_fd = fd;
    }

private:
    int m_fd;
};

QByteArray Encoded(const QString& path)
{
    return QFile::encodeName(path);
}

// The parts of a relative path; empty when one is empty, "." or "..".
QStringList PartsOf(const QString& relative)
{
    // A leading, trailing or doubled "/" yields an empty part, so "/a" or "a//b" is refused as a
    // whole.
    const QStringList parts = relative.split(QLatin1Char('/'));
    for (const QString& part : parts)
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return {};
    return parts;
}

Descriptor OpenFolderAt(int at, const QByteArray& name)
{
    return Descriptor(
        ::openat(at, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

// Opens the folder that holds the last part of `parts`, below `base`, making missing folders when
// `create` is set. The descriptor is invalid on failure.
Descriptor OpenParent(const QString& base, const QStringList& parts, bool create,
                      QStringList* createdFolders)
{
    Descriptor folder(::open(Encoded(base).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    QString path = base;
    // Stops one part short of the end: for "a/b/c.flac" it opens a, then a/b, and returns a/b;
    // with a single part it returns the base itself.
    for (qsizetype i = 0; folder.valid() && i + 1 < parts.size(); ++i) {
        const QByteArray name = Encoded(parts[i]);
        path += QLatin1Char('/') + parts[i];
        Descriptor next = OpenFolderAt(folder.get(), name);
        // Only a missing entry is created; ELOOP or ENOTDIR from a link or file in the way ends
        // the walk. After EEXIST the entry is still reopened with O_NOFOLLOW, so a link that
        // appeared there is refused.
        if (!next.valid() && errno == ENOENT && create) {
            if (::mkdirat(folder.get(), name.constData(), kFolderMode) != 0 && errno != EEXIST)
                return Descriptor();
            if (createdFolders)
                createdFolders->append(path);
            next = OpenFolderAt(folder.get(), name);
        }
        if (!next.valid())
            return Descriptor();
        folder = std::move(next);
    }
    return folder;
}

bool RemoveEntriesOf(int folder)
{
    // fdopendir takes over the descriptor it is given and closedir closes it, so a duplicate is
    // listed and `folder` stays open for fstatat and unlinkat.
    const int copy = ::dup(folder);
    if (copy < 0)
        return false;
    DIR* listing = ::fdopendir(copy);
    if (!listing) {
        ::close(copy);
        return false;
    }
    bool ok = true;
    while (dirent* entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        struct stat info;
        // With AT_SYMLINK_NOFOLLOW a link reports itself, so it takes the plain unlinkat branch
        // and only the link is removed.
        if (::fstatat(folder, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            ok = false;
            continue;
        }
        if (S_ISDIR(info.st_mode)) {
            Descriptor inner = OpenFolderAt(folder, name);
            // A failure clears ok but does not stop the loop; the remaining entries are still
            // tried, and so is removing the folder itself.
            ok = inner.valid() && RemoveEntriesOf(inner.get()) && ok;
            ok = ::unlinkat(folder, name.constData(), AT_REMOVEDIR) == 0 && ok;
        } else {
            ok = ::unlinkat(folder, name.constData(), 0) == 0 && ok;
        }
    }
    ::closedir(listing);
    return ok;
}

} // namespace

bool linkOnTheWay(const QString& base, const QString& relative)
{
    QString path = base;
    // Unlike PartsOf, this skips empty parts, so "a//b" is checked as a/b.
    for (const QString& part : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        path += QLatin1Char('/') + part;
        struct stat info;
        if (::lstat(Encoded(path).constData(), &info) != 0)
            return false; // nothing further exists
        if (S_ISLNK(info.st_mode))
            return true;
    }
    return false;
}

int openForWritingBelow(const QString& base, const QString& relative, QStringList* createdFolders)
{
    const QStringList parts = PartsOf(relative);
    if (parts.isEmpty()) {
        errno = EINVAL;
        return -1;
    }
    const Descriptor folder = OpenParent(base, parts, true, createdFolders);
    if (!folder.valid())
        return -1;
    // O_NOFOLLOW makes a link in the last part fail with ELOOP; O_TRUNC empties a regular file
    // already there.
    return ::openat(folder.get(), Encoded(parts.last()).constData(),
                    O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, kFileMode);
}

bool moveBelow(const QString& fromBase, const QString& toBase, const QString& relative,
               QStringList* createdFolders)
{
    const QStringList parts = PartsOf(relative);
    if (parts.isEmpty()) {
        errno = EINVAL;
        return false;
    }
    // The source walk creates nothing and is checked first, so a missing source or a non-regular
    // one fails before any target folder is made.
    const Descriptor from = OpenParent(fromBase, parts, false, nullptr);
    if (!from.valid())
        return false;
    const QByteArray name = Encoded(parts.last());
    struct stat info;
    if (::fstatat(from.get(), name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    if (!S_ISREG(info.st_mode)) {
        errno = S_ISLNK(info.st_mode) ? ELOOP : EISDIR;
        return false;
    }
    const Descriptor to = OpenParent(toBase, parts, true, createdFolders);
    if (!to.valid())
        return false;
    // A link or a folder in the target's place is not replaced.
    if (::fstatat(to.get(), name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        !S_ISREG(info.st_mode)) {
        errno = S_ISLNK(info.st_mode) ? ELOOP : EISDIR;
        return false;
    }
    // Fails with EXDEV when the two folders lie on different file systems.
    return ::renameat(from.get(), name.constData(), to.get(), name.constData()) == 0;
}

bool removeTree(const QString& path)
{
    const QByteArray encoded = Encoded(path);
    struct stat info;
    if (::lstat(encoded.constData(), &info) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(info.st_mode))
        return ::unlink(encoded.constData()) == 0;
    // If the folder was swapped for a link after the lstat, O_NOFOLLOW makes this open fail
    // instead of emptying the link's target.
    const Descriptor folder(
        ::open(encoded.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder.valid())
        return false;
    const bool emptied = RemoveEntriesOf(folder.get());
    // rmdir is tried even when emptying failed, and true needs both to succeed.
    return ::rmdir(encoded.constData()) == 0 && emptied;
}

} // namespace quillon::platform
