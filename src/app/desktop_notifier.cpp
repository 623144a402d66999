/*
 * Shows a notice through the tray icon's balloon when it can, otherwise through the freedesktop
 * notification service on the session bus, and does nothing when neither is available.
 */
#include "desktop_notifier.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QSystemTrayIcon>
#include <QVariantMap>

namespace {
constexpr int kNoticeShownMs = 8000;
}

SystemNotifier::SystemNotifier(QSystemTrayIcon* trayIcon) : m_trayIcon(trayIcon) {}

void SystemNotifier::notify(const QString& title, const QString& text)
{
    if (m_trayIcon && m_trayIcon->isVisible() && QSystemTrayIcon::supportsMessages()) {
        m_trayIcon->showMessage(title, text, QSystemTrayIcon::Information, kNoticeShownMs);
        return;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // org.freedesktop.Notifications.Notify(app_name, replaces_id, app_icon, summary, body,
    // actions, hints, expire_timeout); the reply (the notice's id) is not needed.
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // replaces_id 0 asks for a new notice rather than replacing one, and the same 8000 ms serves
    // as the expiry timeout.
    call << QCoreApplication::applicationName() << 0u << QString() << title << text << QStringList()
         << QVariantMap() << kNoticeShownMs;
    call.setAutoStartService(true);
    // send does not wait for the reply.
    bus.send(call);
}
