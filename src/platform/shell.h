#pragma once
#include <QString>

namespace quillon::platform {

// The desktop's "open" for a folder, a file, a web address or a "mailto:" link. A local path is
// opened as a file URL; anything with a scheme as it stands. Failures are left to the desktop.
void shellOpen(const QString& target);

} // namespace quillon::platform
