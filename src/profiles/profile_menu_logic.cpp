#include "profile_menu_logic.h"

namespace quillon {

int descriptionLines(const QString& description)
{
    const qsizetype n = description.size();
    return static_cast<int>((n + kDescriptionLineChars - 1) / kDescriptionLineChars);
}

QSize menuItemSize(bool categoryItem, const QString& description)
{
    if (categoryItem)
        return QSize(130, 25);
    return QSize(380, 17 * (descriptionLines(description) + 1) + 10);
}

QString categoryItemName(int position)
{
    return QStringLiteral("R%1").arg(position);
}

QString categoryCaption(int position)
{
    switch (position) {
    case 0:
        return QStringLiteral("Recent");
    case 1:
        return QStringLiteral("Common Audio");
    default:
        return QStringLiteral("User Defined");
    }
}

QString profileItemName(QChar kind, int profileIndex)
{
    return kind + QString::number(profileIndex);
}

int profileIndexOfItem(const QString& itemName)
{
    if (itemName.size() < 2)
        return -1;
    bool ok = false;
    const int index = itemName.mid(1).toInt(&ok);
    return ok ? index : -1;
}

bool isLastChosen(const QString& groupName, int position, const QString& lastRoot, int lastSubitem)
{
    return !groupName.isEmpty() && groupName == lastRoot && position == lastSubitem;
}

QString withoutAmpersands(const QString& text)
{
    QString t = text;
    t.remove(QLatin1Char('&'));
    return t;
}

} // namespace quillon
