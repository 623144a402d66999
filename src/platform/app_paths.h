#pragma once
#include <QString>

namespace quillon::platform {

// The executable's folder with a trailing separator; the program's own files lie in or below it.
QString exeFolder();
// The executable's full path.
QString exePath();

// Appends the native separator unless the text already ends in one.
QString withTrailingSeparator(const QString& folder);

} // namespace quillon::platform
