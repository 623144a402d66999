#pragma once
#include <QString>
#include <QStringList>

namespace quillon {

// Splits a choice list of a profile: items separated by ","; blanks and control characters
// before an item are skipped; an item that begins with '"' is a quoted string in which '""'
// stands for one quote; any other item runs to the next "," (blanks inside and at its end kept).
// A "," at the very end adds an empty last item; an empty text gives no items.
QStringList splitCommaList(const QString& text);

} // namespace quillon
