/*
 * Holds stateless helpers for the profile picker menu. They work out item sizes from description
 * length, build item names from a kind letter plus a profile index and parse them back, give group
 * captions, test for the last-chosen item and order a group's profiles by kind. The only fixed
 * data is the device icon set.
 */
#include "profile_menu_logic.h"

#include <QCoreApplication>
#include <QSet>
#include <algorithm>

namespace quillon {

int descriptionLines(const QString& description)
{
    const qsizetype n = description.size();
    // Ceiling division: 0 characters give 0 lines, 63 give 1, 64 give 2.
    return static_cast<int>((n + kDescriptionLineChars - 1) / kDescriptionLineChars);
}

QSize menuItemSize(bool categoryItem, const QString& description)
{
    if (categoryItem)
        return QSize(130, 25);
    // Example: a 100-character description needs 2 lines, so 17 × 3 + 10 = 61 high; an empty one
    // gives 17 × 1 + 10 = 27.
    return QSize(380, 17 * (descriptionLines(description) + 1) + 10);
}

QString categoryItemName(int position)
{
    return QStringLiteral("R%1").arg(position);
}

QString categoryCaption(int position)
{
    // Any position other than 0 or 1, negatives included, gets "User Defined".
    switch (position) {
    case 0:
        return QCoreApplication::translate("ProfileMenu", "Recent");
    case 1:
        return QCoreApplication::translate("ProfileMenu", "Common Audio");
    default:
        return QCoreApplication::translate("ProfileMenu", "User Defined");
    }
}

QString profileItemName(QChar kind, int profileIndex)
{
    // Example: 'C' and 12 give "C12".
    return kind + QString::number(profileIndex);
}

int profileIndexOfItem(const QString& itemName)
{
    // The name needs one leading character and at least one more. Category names parse too: "R2"
    // gives 2.
    if (itemName.size() < 2)
        return -1;
    bool ok = false;
    // mid(1) drops the first character, whatever letter it is.
    const int index = itemName.mid(1).toInt(&ok);
    return ok ? index : -1;
}

bool isLastChosen(const QString& groupName, int position, const QString& lastRoot, int lastSubitem)
{
    // An empty group name never matches, even when lastRoot is empty as well.
    return !groupName.isEmpty() && groupName == lastRoot && position == lastSubitem;
}

ProfileKind profileKind(const Profile& profile)
{
    static const QSet<QString> kDeviceIcons{
        "ICONANDROIDPHONE", "ICONAPPLETV",     "ICONARCHOS",      "ICONBLACKBERRY",
        "ICONDELL",         "ICONDROID",       "ICONGPHONE",      "ICONHP",
        "ICONHTCG2MAGIC",   "ICONHTCHERO",     "ICONHTCTATTOO",   "ICONI7500",
        "ICONIPAD",         "ICONIPHONE",      "ICONIPODCLASSIC", "ICONIPODNANO",
        "ICONIPODNANOD",    "ICONIPODTOUCH",   "ICONIPODTOUCHB",  "ICONIPODVIDEO",
        "ICONIRIVER",       "ICONMOBILEPHONE", "ICONMOTOROLA",    "ICONMOTOROLACLIQ",
        "ICONMYTOUCH3G",    "ICONNDS",         "ICONNEXUS",       "ICONNOKIA",
        "ICONPALM",         "ICONPOCKETPC",    "ICONPS3",         "ICONPSP",
        "ICONWALKMAN",      "ICONXBOX",        "ICONYTB",         "ICONZEN",
        "ICONZUNE",         "ICONPODCAST"};
    // The icon test comes first, so a device profile with width 0 still counts as DeviceOrWeb.
    if (kDeviceIcons.contains(profile.IconName))
        return ProfileKind::DeviceOrWeb;
    return profile.Width == 0 ? ProfileKind::Audio : ProfileKind::Video;
}

std::vector<int> pickerOrder(const ProfileList& profiles, int category)
{
    std::vector<int> order;
    for (int i = 0; i < static_cast<int>(profiles.size()); ++i)
        if (profiles[size_t(i)].Category == category)
            order.push_back(i);
    // Only category 1 is sorted.
    if (category != 1)
        return order; // "User Defined" keeps its newest-first order
    // The stable sort keeps list order within a kind; kinds compare by enum order: Audio, Video,
    // DeviceOrWeb.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return profileKind(profiles[size_t(a)]) < profileKind(profiles[size_t(b)]);
    });
    return order;
}

QString withoutAmpersands(const QString& text)
{
    QString t = text;
    t.remove(QLatin1Char('&'));
    return t;
}

int profileByNameOrIndex(const ProfileList& profiles, const QString& nameOrIndex)
{
    bool isNumber = false;
    const int index = nameOrIndex.toInt(&isNumber);
    // A number is taken only as an index: "3" picks profile 3 even if another profile is named
    // "3", and an out-of-range number gives -1 without trying names.
    if (isNumber)
        return isProfileIndex(profiles, index) ? index : -1;
    for (size_t i = 0; i < profiles.size(); ++i)
        if (profiles[i].Name.compare(nameOrIndex.trimmed(), Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

} // namespace quillon
