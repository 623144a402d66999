#include "focus_frame.h"

#include <QPainter>
#include <QPen>

namespace quillon {

void drawFocusFrame(QPainter& painter, const QRect& area, const QPalette& palette)
{
    if (area.width() < 4 || area.height() < 4)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    // A light inner line keeps the ring visible where the picture itself is the highlight colour.
    painter.setPen(QPen(palette.color(QPalette::Active, QPalette::HighlightedText), 1));
    painter.drawRect(area.adjusted(2, 2, -3, -3));
    painter.setPen(QPen(palette.color(QPalette::Active, QPalette::Highlight), 2));
    painter.drawRect(area.adjusted(1, 1, -1, -1));
    painter.restore();
}

} // namespace quillon
