#pragma once
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class QLocalServer;
class QLocalSocket;

namespace quillon::platform {

// One running copy per user. Copies decide who runs with a lock file: the copy that holds it is
// the primary and listens on a local socket named after the instance name; a later copy connects,
// hands over its executable path and the files it was started with, and ends. The primary acts
// on a hand-over only when the path is its own, as a running copy of the same program.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    SingleInstance(const QString& name, const QString& exePath, QObject* parent = nullptr);
    ~SingleInstance() override;

    enum class Role { Primary, Secondary };
    // Primary: this copy now holds the name and will emit activationRequested. Secondary:
    // another process holds it; the request to come to the front, with `files` (absolute paths),
    // has been delivered (it is honoured only when the holder runs the same executable).
    Role claim(const QStringList& files = {});
    // After claim() returned Secondary: whether the holder runs this same executable (and so was
    // asked to come to the front).
    bool holderIsSameProgram() const { return m_holderIsSame; }

    // The local socket name every copy of this user uses.
    const QString& serverName() const { return m_serverName; }

signals:
    // A second copy of this same executable was started (UI thread). `files` holds the files
    // and folders it was started with, possibly none.
    void activationRequested(const QStringList& files);

private:
    // Connects to the holder and hands over; false when nobody answers.
    bool handOver(const QStringList& files, int connectTimeoutMs);
    bool listen();
    void onNewConnection();
    void onClientData(QLocalSocket* client);

    QString m_serverName;
    QString m_exePath;
    QLockFile m_lock;
    std::unique_ptr<QLocalServer> m_server;
    bool m_holderIsSame = false;
};

} // namespace quillon::platform
