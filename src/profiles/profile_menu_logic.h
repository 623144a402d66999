#pragma once
#include <QSize>
#include <QString>

namespace quillon {

// Sizes, names and marks of the profile menu's items.

constexpr int kDescriptionLineChars = 63;

// Lines of 63 characters a description needs (0 for an empty one).
int descriptionLines(const QString& description);
// A category item is 130x25; a profile item 380 wide and 17 x (lines + 1) + 10 high.
QSize menuItemSize(bool categoryItem, const QString& description);

// Category item names by menu position: "R0" Recent, "R1" Common Audio, "R2" User Defined.
QString categoryItemName(int position);
QString categoryCaption(int position);
// Profile item names: "H" (recent), "C" (catalogue group), "U" (user group after a save) followed
// by the profile index.
QString profileItemName(QChar kind, int profileIndex);
// The profile index in an item name; -1 when the name carries none.
int profileIndexOfItem(const QString& itemName);

// Whether a profile item is the one last chosen: its group's name equals "LastClick"/"Root" and
// its position in the group equals "LastClick"/"Subitem".
bool isLastChosen(const QString& groupName, int position, const QString& lastRoot, int lastSubitem);

// Menu captions are drawn with every "&" removed.
QString withoutAmpersands(const QString& text);

} // namespace quillon
