#pragma once
#include <memory>

namespace quillon::platform {

// Restarts or powers off the machine. Results are not reported: a refusal leaves things as
// they were.
class SystemShutdown {
public:
    virtual ~SystemShutdown() = default;
    virtual void Shutdown(bool reboot) = 0;
};

// The service the program uses: systemd-logind over D-Bus unless a test put another in place.
SystemShutdown& SystemShutdownService();
// Replaces the service (tests); null restores logind.
void SetSystemShutdownService(std::unique_ptr<SystemShutdown> service);

} // namespace quillon::platform
