#pragma once
#include "profile.h"

#include <QSize>
#include <QString>
#include <vector>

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

// The parts of a menu group, in the order the picker lists them: formats for sound, formats
// for pictures, then profiles made for a device or a web site (told by their device icons,
// whatever their output; a podcast profile is audio-only yet listed with the devices).
enum class ProfileKind { Audio, Video, DeviceOrWeb };
ProfileKind profileKind(const Profile& profile);
// Indexes of the profiles of `category` in picker order: "Common Audio" (1) by kind, and in
// list order within a kind; any other group in list order.
std::vector<int> pickerOrder(const ProfileList& profiles, int category);

// The profile that `nameOrIndex` names: an index ("3") or a name, letter case and surrounding
// spaces ignored; -1 when none.
int profileByNameOrIndex(const ProfileList& profiles, const QString& nameOrIndex);

// Menu captions are drawn with every "&" removed.
QString withoutAmpersands(const QString& text);

} // namespace quillon
