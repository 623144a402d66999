#pragma once
#include <QPalette>
#include <QRect>

class QPainter;

namespace quillon {

// The keyboard-focus frame of the program's picture controls: a ring in the palette's highlight
// colour just inside `area`, drawn over the picture so that it shows on any background.
void drawFocusFrame(QPainter& painter, const QRect& area, const QPalette& palette);

} // namespace quillon
