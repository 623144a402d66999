#pragma once
#include "uninstall_window.h"

namespace uninstall {

// Where an installed copy keeps its pieces, worked out from the uninstaller's own folder by the
// layout the install step uses: the desktop entry, the launchers, the icon and the manual pages
// lie below the install prefix, two folders above the program folder. The converter counts as
// running while its single-instance name answers or any process (any user's) runs an executable
// from the program folder.
UninstallEnvironment installedCopyEnvironment(const QString& programFolder,
                                              const QString& executableName);

// Whether the converter runs for this user: its single-instance name answers.
bool converterAnswers();

} // namespace uninstall
