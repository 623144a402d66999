#pragma once
#include <memory>

namespace quillon::platform {

// Restarts or powers off the machine. Results are not reported: a refusal leaves things as
// they were.
class SystemShutdown {
public:
    virtual ~SystemShutdown() = default;
    virtual void shutdown(bool reboot) = 0;
};

// The service the program uses: systemd-logind over D-Bus unless a test put another in place.
SystemShutdown& systemShutdownService();
// Replaces the service (tests); null restores logind.
void setSystemShutdownService(std::unique_ptr<SystemShutdown> service);

} // namespace quillon::platform
