/*
 * Creates and writes output files through descriptors that never follow a symbolic link.
 * OutputFile either opens the path or duplicates a given descriptor, then setUp checks that it is
 * a regular file, locks it, empties it, and wraps it in an AVIOContext. That context's write and
 * seek callbacks go straight to the descriptor. The destructor flushes and frees the context
 * before closing the descriptor. createOutputExclusively and removeEmptyOutput bracket a task's
 * empty placeholder.
 */
#include "media/ff_output_file.h"
#include "media/file_names.h"
#include "media/output_staging.h"

#include <QDir>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillon::media {
namespace {

// This is the AVIO buffer size; the buffer is allocated with av_malloc and freed in the destructor
// through the context's buffer pointer.
constexpr int kIoBufferBytes = 64 * 1024;

QString ErrnoText(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

} // namespace

bool createOutputExclusively(const QString& fileName, QString* error)
{
    // The descriptor is only needed to create the file, so it is closed at once.
    const int fd = createFileExclusively(fileName, error);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool removeEmptyOutput(const QString& fileName)
{
    if (fileName.isEmpty())
        return false;
    const QByteArray path = encodeFileName(fileName);
    struct stat st {};
    // lstat does not follow a link, so only an empty regular file is unlinked, never a link or a
    // file already holding output.
    if (::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != 0)
        return false;
    return ::unlink(path.constData()) == 0;
}

OutputFile::~OutputFile()
{
    if (m_io) {
        // The flush comes first, while the descriptor is still open, so bytes left in the buffer
        // reach the file.
        avio_flush(m_io);
        av_freep(&m_io->buffer);
        avio_context_free(&m_io);
    }
    if (m_fd >= 0)
        ::close(m_fd);
}

bool OutputFile::open(const QString& fileName, QString* error)
{
    const QByteArray path = encodeFileName(fileName);
    // Without O_EXCL an existing file is reused and then emptied in setUp; ELOOP is how O_NOFOLLOW
    // reports a link.
    m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (m_fd < 0) {
        const int err = errno;
        *error = err == ELOOP ? QStringLiteral("Cannot write \"%1\": it is a symbolic link")
                                    .arg(QDir::toNativeSeparators(fileName))
                              : QStringLiteral("Cannot write \"%1\": %2")
                                    .arg(QDir::toNativeSeparators(fileName), ErrnoText(err));
        return false;
    }
    return setUp(fileName, error);
}

bool OutputFile::open(int descriptor, const QString& fileName, QString* error)
{
    // A duplicate is taken so the caller keeps and closes its own descriptor, and the copy is
    // close-on-exec.
    m_fd = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    if (m_fd < 0) {
        *error = QStringLiteral("Cannot write \"%1\": %2")
                     .arg(QDir::toNativeSeparators(fileName), ErrnoText(errno));
        return false;
    }
    return setUp(fileName, error);
}

bool OutputFile::setUp(const QString& fileName, QString* error)
{
    struct stat st {};
    // Pipes, devices and directories are refused, with the text for EINVAL.
    if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        *error = QStringLiteral("Cannot write \"%1\": %2")
                     .arg(QDir::toNativeSeparators(fileName), ErrnoText(EINVAL));
        return false;
    }
    // Held until the file is closed: a part file with a writer is no leftover (see
    // removeLeftoverParts()).
    ::flock(m_fd, LOCK_EX | LOCK_NB);
    if (::ftruncate(m_fd, 0) != 0) {
        *error = QStringLiteral("Cannot write \"%1\": %2")
                     .arg(QDir::toNativeSeparators(fileName), ErrnoText(errno));
        return false;
    }
    auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferBytes));
    if (!buffer) {
        *error = QStringLiteral("Out of memory");
        return false;
    }
    // Write flag 1 with no read callback: the context only writes and seeks.
    m_io = avio_alloc_context(buffer, kIoBufferBytes, 1, this, nullptr, &OutputFile::Write,
                              &OutputFile::Seek);
    if (!m_io) {
        // The buffer still belongs to us when the context could not be made.
        av_free(buffer);
        *error = QStringLiteral("Out of memory");
        return false;
    }
    return true;
}

int OutputFile::Write(void* opaque, uint8_t* data, int size)
{
    auto* self = static_cast<OutputFile*>(opaque);
    int done = 0;
    while (done < size) {
        // Partial writes loop until all `size` bytes are written; EINTR retries, and any other
        // error returns as a negative AVERROR.
        const ssize_t n = ::write(self->m_fd, data + done, size_t(size - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return AVERROR(errno);
        }
        done += int(n);
    }
    return done;
}

int64_t OutputFile::Seek(void* opaque, int64_t offset, int whence)
{
    auto* self = static_cast<OutputFile*>(opaque);
    // AVSEEK_SIZE asks for the file size and does not move the position.
    if (whence == AVSEEK_SIZE) {
        struct stat st {};
        return ::fstat(self->m_fd, &st) == 0 ? int64_t(st.st_size) : AVERROR(errno);
    }
    // The AVSEEK_FORCE bit is masked off, leaving a plain SEEK_SET, SEEK_CUR or SEEK_END for
    // lseek.
    const off_t pos = ::lseek(self->m_fd, off_t(offset), whence & ~AVSEEK_FORCE);
    return pos < 0 ? AVERROR(errno) : int64_t(pos);
}

} // namespace quillon::media
