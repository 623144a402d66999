/*
 * Keeps the process-wide shutdown service in one function-local static. It is filled with the
 * logind implementation on first use unless setSystemShutdownService put another there. The logind
 * call is sent without waiting for a reply, so no outcome reaches the caller.
 */
#include "system_shutdown.h"

#include <QDBusConnection>
#include <QDBusInterface>

namespace quillon::platform {

namespace {

class LogindShutdown final : public SystemShutdown {
public:
    void shutdown(bool reboot) override
    {
        QDBusInterface manager(
            QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
            QStringLiteral("org.freedesktop.login1.Manager"), QDBusConnection::systemBus());
        if (!manager.isValid())
            return;
        // interactive = true lets polkit ask for a password where the policy wants one.
        manager.call(QDBus::NoBlock, reboot ? QStringLiteral("Reboot") : QStringLiteral("PowerOff"),
                     true);
    }
};

std::unique_ptr<SystemShutdown>& Slot()
{
    static std::unique_ptr<SystemShutdown> service;
    return service;
}

} // namespace

SystemShutdown& systemShutdownService()
{
    auto& service = Slot();
    // A null slot, including one left by setSystemShutdownService(nullptr), is refilled with
    // logind here.
    if (!service)
        service = std::make_unique<LogindShutdown>();
    return *service;
}

void setSystemShutdownService(std::unique_ptr<SystemShutdown> service)
{
    Slot() = std::move(service);
}

} // namespace quillon::platform
