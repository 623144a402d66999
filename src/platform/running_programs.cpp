#include "running_programs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <unistd.h>

namespace quillon::platform {

namespace {

// The executable of a process as the kernel names it, " (deleted)" taken off; empty when it
// cannot be read.
QString ExecutableOf(const QString& pid)
{
    const QByteArray link = QFile::encodeName(QStringLiteral("/proc/%1/exe").arg(pid));
    QByteArray target(4096, Qt::Uninitialized);
    const ssize_t size = ::readlink(link.constData(), target.data(), target.size());
    if (size <= 0 || size >= target.size())
        return {};
    target.truncate(size);
    QString path = QFile::decodeName(target);
    const QString deleted = QStringLiteral(" (deleted)");
    if (path.endsWith(deleted))
        path.chop(deleted.size());
    return path;
}

QList<qint64> ProcessesWhere(const std::function<bool(const QString& executable)>& matches)
{
    QList<qint64> found;
    const qint64 self = ::getpid();
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number || pid == self)
            continue;
        const QString executable = ExecutableOf(entry);
        if (!executable.isEmpty() && matches(executable))
            found << pid;
    }
    return found;
}

// The path with its links resolved as far as it exists, so that it compares with what the
// kernel reports.
QString Resolved(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(path) : canonical;
}

} // namespace

QList<qint64> processesRunningFrom(const QString& folder)
{
    QString base = Resolved(folder);
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return ProcessesWhere(
        [&base](const QString& executable) { return executable.startsWith(base); });
}

QList<qint64> processesRunning(const QString& executable)
{
    const QString wanted = Resolved(executable);
    return ProcessesWhere([&wanted](const QString& path) { return path == wanted; });
}

} // namespace quillon::platform
