#pragma once
#include <QString>

namespace quillon {

// Whether the end of a conversion queue is told through the desktop: only when the user is not
// looking at the program (its window hidden in the notification area or minimised, or another
// program in front).
bool queueEndNeedsNotice(bool windowHidden, bool windowMinimised, bool applicationActive);

// The notice's text: how many files converted and how many failed.
QString queueEndText(int converted, int failed);

} // namespace quillon
