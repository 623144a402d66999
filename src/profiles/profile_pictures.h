#pragma once
#include <QFont>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace quillon {

// Pictures of the profile picker, drawn from the SVG resources ":/profiles/...". Null pixmaps
// where a picture does not exist.

// The 32x32 icon named by a profile's IconName ("ICONMP3").
QPixmap profileIcon(const QString& iconName);
// The 16x16 icon of a menu group by its position (0 Recent, 1 Common Audio, 2 User Defined).
QPixmap rootIcon(int position);
// The 16x16 icon drawn on the profile bar for a category (1 or 2).
QPixmap categoryIcon(int category);
// One look of the profile bar's background (0 normal, 1 hover, 2 pressed) at `size`.
QPixmap profileBarBand(int look, QSize size);

// The font the bar and the picker menu draw their texts in, `pixelSize` pixels high.
QFont pickerFont(int pixelSize, bool bold = false, bool underline = false);

} // namespace quillon
