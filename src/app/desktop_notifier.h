#pragma once
// DesktopNotifier: how the program tells the desktop that something has finished while the user
// looks elsewhere. The window holds one; tests hand in their own so nothing reaches the desktop.
#include <QString>

class QSystemTrayIcon;

class DesktopNotifier {
public:
    virtual ~DesktopNotifier() = default;
    virtual void notify(const QString& title, const QString& text) = 0;
};

// The desktop's own road: the tray icon's balloon while the icon shows, otherwise the
// freedesktop notification service on the session bus (nothing when neither is there).
// The tray icon is not owned and must outlive the notifier.
class SystemNotifier : public DesktopNotifier {
public:
    explicit SystemNotifier(QSystemTrayIcon* trayIcon);
    void notify(const QString& title, const QString& text) override;

private:
    QSystemTrayIcon* m_trayIcon;
};
