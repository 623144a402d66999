#include "single_instance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <unistd.h>

namespace quillon::platform {

namespace {
constexpr int kConnectTimeoutMs = 1000;
constexpr int kReplyTimeoutMs = 3000;
} // namespace

SingleInstance::SingleInstance(const QString& name, const QString& exePath, QObject* parent)
    : QObject(parent), m_serverName(name + QStringLiteral("-%1").arg(::getuid())),
      m_exePath(exePath)
{
}

SingleInstance::~SingleInstance() = default;

SingleInstance::Role SingleInstance::claim()
{
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (socket.waitForConnected(kConnectTimeoutMs)) {
        socket.write(m_exePath.toUtf8() + '\n');
        socket.flush();
        socket.waitForBytesWritten(kReplyTimeoutMs);
        // Either way this copy ends; the reply tells whether the holder is this program.
        if (socket.waitForReadyRead(kReplyTimeoutMs) || socket.canReadLine())
            m_holderIsSame = socket.readLine().trimmed() == "found";
        return Role::Secondary;
    }

    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_serverName)) {
        // Nobody answered on the name, so it is left over from a copy that crashed.
        QLocalServer::removeServer(m_serverName);
        if (!m_server->listen(m_serverName))
            return Role::Primary; // run without single-instance protection rather than not at all
    }
    connect(m_server.get(), &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    return Role::Primary;
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket* client = m_server->nextPendingConnection()) {
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        connect(client, &QLocalSocket::readyRead, this, [this, client] {
            if (!client->canReadLine())
                return;
            const QString path = QString::fromUtf8(client->readLine()).trimmed();
            const bool same = path == m_exePath;
            client->write(same ? "found\n" : "other\n");
            client->flush();
            if (same)
                emit activationRequested();
        });
    }
}

} // namespace quillon::platform
