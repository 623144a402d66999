#pragma once
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;

namespace quillon::platform {

// One running copy per user: the first copy listens on a local socket named after the instance
// name; a later copy connects, hands over its executable path and ends. The first copy raises
// its main window only when that path is its own, as a running copy of the same program.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    SingleInstance(const QString& name, const QString& exePath, QObject* parent = nullptr);
    ~SingleInstance() override;

    enum class Role { Primary, Secondary };
    // Primary: this copy now holds the name and will emit activationRequested. Secondary:
    // another process holds it; the request to come to the front has been delivered (it is
    // honoured only when the holder runs the same executable).
    Role claim();
    // After claim() returned Secondary: whether the holder runs this same executable (and so was
    // asked to come to the front).
    bool holderIsSameProgram() const { return m_holderIsSame; }

signals:
    // A second copy of this same executable was started (UI thread).
    void activationRequested();

private:
    void onNewConnection();

    QString m_serverName;
    QString m_exePath;
    std::unique_ptr<QLocalServer> m_server;
    bool m_holderIsSame = false;
};

} // namespace quillon::platform
