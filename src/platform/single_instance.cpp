#include "single_instance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QUrl>
#include <unistd.h>

namespace quillon::platform {

namespace {
constexpr int kConnectTimeoutMs = 1000;
constexpr int kReplyTimeoutMs = 3000;
// How long a copy that lost the lock waits for the winner to start listening.
constexpr int kWinnerListenTimeoutMs = 10000;
constexpr int kRetryStepMs = 20;

// The hand-over: the executable path, each file percent-encoded, one a line; an empty line ends.
QByteArray EncodeLine(const QString& text)
{
    return QUrl::toPercentEncoding(text) + '\n';
}

QString DecodeLine(const QByteArray& line)
{
    return QUrl::fromPercentEncoding(line.trimmed());
}
} // namespace

SingleInstance::SingleInstance(const QString& name, const QString& exePath, QObject* parent)
    : QObject(parent), m_serverName(name + QStringLiteral("-%1").arg(::getuid())),
      m_exePath(exePath), m_lock(QDir::temp().filePath(m_serverName + QStringLiteral(".lock")))
{
    // A lock is stale only when its holder no longer runs, never because it is old.
    m_lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

SingleInstance::Role SingleInstance::claim(const QStringList& files)
{
    // Whoever holds the lock runs; the others hand over to it. The winner may still be between
    // taking the lock and listening, so a loser keeps trying to reach it for a while.
    const QDeadlineTimer deadline(kWinnerListenTimeoutMs);
    while (!deadline.hasExpired()) {
        if (m_lock.tryLock(0)) {
            // A copy from before the lock file existed may still answer on the name.
            if (handOver(files, kRetryStepMs))
                return Role::Secondary;
            listen();
            return Role::Primary;
        }
        if (handOver(files, kConnectTimeoutMs))
            return Role::Secondary;
        if (m_lock.error() == QLockFile::PermissionError)
            break;
        QThread::msleep(kRetryStepMs);
    }
    // The lock cannot be had and nobody answers: run without protection rather than not at all.
    if (!handOver(files, kRetryStepMs))
        listen();
    return m_server ? Role::Primary : Role::Secondary;
}

bool SingleInstance::handOver(const QStringList& files, int connectTimeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(connectTimeoutMs))
        return false;
    QByteArray message = EncodeLine(m_exePath);
    for (const QString& file : files)
        message += EncodeLine(file);
    message += '\n';
    socket.write(message);
    socket.flush();
    socket.waitForBytesWritten(kReplyTimeoutMs);
    // Either way this copy ends; the reply tells whether the holder is this program.
    if (socket.canReadLine() || socket.waitForReadyRead(kReplyTimeoutMs))
        m_holderIsSame = socket.readLine().trimmed() == "found";
    return true;
}

bool SingleInstance::listen()
{
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // Holding the lock and finding nobody answering, a socket file left on the name belongs to a
    // copy that ended without removing it.
    if (!m_server->listen(m_serverName)) {
        QLocalServer::removeServer(m_serverName);
        if (!m_server->listen(m_serverName)) {
            m_server.reset();
            return false;
        }
    }
    connect(m_server.get(), &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    return true;
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket* client = m_server->nextPendingConnection()) {
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        connect(client, &QLocalSocket::readyRead, this, [this, client] { onClientData(client); });
        if (client->bytesAvailable() > 0)
            onClientData(client);
    }
}

void SingleInstance::onClientData(QLocalSocket* client)
{
    // The message is complete once its closing empty line has arrived.
    const QByteArray buffered = client->peek(client->bytesAvailable());
    if (!buffered.startsWith('\n') && !buffered.contains("\n\n"))
        return;
    const QList<QByteArray> lines = client->readAll().split('\n');
    const QString path = DecodeLine(lines.value(0));
    QStringList files;
    for (qsizetype i = 1; i < lines.size() && !lines[i].isEmpty(); ++i)
        files << DecodeLine(lines[i]);
    const bool same = path == m_exePath;
    client->write(same ? "found\n" : "other\n");
    client->flush();
    if (same)
        emit activationRequested(files);
}

} // namespace quillon::platform
