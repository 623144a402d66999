#pragma once
#include <QPixmap>
#include <QSize>
#include <QString>

namespace quillon {

// A picture of the program's own, drawn from the SVG resource ":/pictures/<name>.svg" at `size`
// (the drawing's own size when empty). Null when there is no such picture.
QPixmap loadPicture(const QString& name, QSize size = QSize());

// The notification-area icon for a progress of tenths 0..10 (0 %, 10 % ... 100 %).
QPixmap trayPicture(int tenths);

} // namespace quillon
