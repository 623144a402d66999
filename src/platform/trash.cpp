#include "platform/trash.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillon::platform {

namespace {

QString ErrnoText(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

bool DeviceOf(const QString& path, dev_t* device)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    *device = st.st_dev;
    return true;
}

// The top folder of the file system holding `path` (its mount point).
QString TopFolder(const QString& path)
{
    dev_t device{};
    QString top = QFileInfo(path).absolutePath();
    if (!DeviceOf(top, &device))
        return {};
    for (;;) {
        const QString parent = QFileInfo(top).absolutePath();
        dev_t parentDevice{};
        if (parent == top || !DeviceOf(parent, &parentDevice) || parentDevice != device)
            return top;
        top = parent;
    }
}

// A folder we own, not a link, made (mode 0700) when missing.
bool OwnFolder(const QString& path)
{
    const QByteArray p = QFile::encodeName(path);
    if (::mkdir(p.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    return ::lstat(p.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
}

// The trash on the file system of `path` when it is not the home's: $topdir/.Trash/$uid when
// the administrator made $topdir/.Trash (a sticky folder, not a link), else $topdir/.Trash-$uid.
QString TopTrash(const QString& top)
{
    const QString uid = QString::number(::getuid());
    const QString shared = top + QStringLiteral("/.Trash");
    struct stat st {};
    if (::lstat(QFile::encodeName(shared).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
        (st.st_mode & S_ISVTX)) {
        const QString mine = shared + QLatin1Char('/') + uid;
        if (OwnFolder(mine))
            return mine;
    }
    const QString own = top + QStringLiteral("/.Trash-") + uid;
    return OwnFolder(own) ? own : QString();
}

} // namespace

QString homeTrashFolder()
{
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty() || !QDir::isAbsolutePath(data))
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return data + QStringLiteral("/Trash");
}

bool moveToTrash(const QString& path, QString* error)
{
    const QFileInfo source(path);
    if (!source.exists() && !source.isSymLink()) {
        *error = QStringLiteral("\"%1\" does not exist").arg(path);
        return false;
    }
    const QString absolute = source.absoluteFilePath();
    dev_t sourceDevice{};
    if (!DeviceOf(absolute, &sourceDevice)) {
        *error = ErrnoText(errno);
        return false;
    }

    // The home trash when it lies on the source's device, else the trash of that device.
    // The home's device is the one of the folder holding the home trash.
    QString trash = homeTrashFolder();
    const QString dataFolder = QFileInfo(trash).absolutePath();
    QDir().mkpath(dataFolder);
    dev_t homeDevice{};
    const bool home = DeviceOf(dataFolder, &homeDevice) && homeDevice == sourceDevice;
    QString top;
    if (home && !OwnFolder(trash)) {
        *error = QStringLiteral("cannot use the trash folder \"%1\"").arg(trash);
        return false;
    }
    if (!home) {
        top = TopFolder(absolute);
        trash = top.isEmpty() ? QString() : TopTrash(top);
        if (trash.isEmpty()) {
            *error = QStringLiteral("no trash on the file system of \"%1\" can take it").arg(path);
            return false;
        }
    }
    const QString files = trash + QStringLiteral("/files");
    const QString info = trash + QStringLiteral("/info");
    if (!OwnFolder(files) || !OwnFolder(info)) {
        *error = QStringLiteral("cannot use the trash folder \"%1\"").arg(trash);
        return false;
    }

    // Path= is absolute in the home trash and relative to the top folder in a device's trash.
    QString recorded = absolute;
    if (!home && top != QLatin1String("/"))
        recorded = absolute.mid(top.size() + 1);
    else if (!home)
        recorded = absolute.mid(1);
    const QByteArray infoText =
        "[Trash Info]\nPath=" + QUrl::toPercentEncoding(recorded, "/") + "\nDeletionDate=" +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")).toLatin1() +
        "\n";

    // The info file is made exclusively first: it reserves the name for this file.
    const QString baseName = source.fileName();
    for (int n = 1; n < 10000; ++n) {
        const QString name =
            n == 1 ? baseName
                   : QStringLiteral("%1.%2").arg(baseName).arg(n); // "a.flac.2" keeps "a.flac"
        const QString infoPath = info + QLatin1Char('/') + name + QStringLiteral(".trashinfo");
        const QByteArray infoName = QFile::encodeName(infoPath);
        const int fd = ::open(infoName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            *error = ErrnoText(errno);
            return false;
        }
        const bool written =
            ::write(fd, infoText.constData(), size_t(infoText.size())) == ssize_t(infoText.size());
        const bool closed = ::close(fd) == 0;
        const QString target = files + QLatin1Char('/') + name;
        struct stat st {};
        if (!written || !closed) {
            const int err = errno;
            ::unlink(infoName.constData());
            *error = ErrnoText(err);
            return false;
        }
        if (::lstat(QFile::encodeName(target).constData(), &st) == 0) {
            ::unlink(infoName.constData()); // a file of that name without its info: next name
            continue;
        }
        if (::rename(QFile::encodeName(absolute).constData(),
                     QFile::encodeName(target).constData()) != 0) {
            const int err = errno;
            ::unlink(infoName.constData());
            *error = ErrnoText(err);
            return false;
        }
        return true;
    }
    *error = QStringLiteral("the trash holds too many files named \"%1\"").arg(baseName);
    return false;
}

} // namespace quillon::platform
