#include "comma_list.h"

namespace quillon {

namespace {
bool IsBlankOrControl(QChar c)
{
    return c.unicode() <= 0x20;
}
} // namespace

QStringList splitCommaList(const QString& text)
{
    QStringList items;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && IsBlankOrControl(text[i]))
        ++i;
    if (i >= n)
        return items;
    for (;;) {
        QString item;
        if (i < n && text[i] == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (text[i] == QLatin1Char('"')) {
                    if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                        item += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
            // Anything between the closing quote and the next separator is dropped.
            while (i < n && text[i] != QLatin1Char(','))
                ++i;
        } else {
            const qsizetype start = i;
            while (i < n && text[i] != QLatin1Char(','))
                ++i;
            item = text.mid(start, i - start);
        }
        items << item;
        if (i >= n)
            break;
        ++i; // the ","
        while (i < n && IsBlankOrControl(text[i]))
            ++i;
        // A trailing "," (blanks after it included) adds one empty item, then the list ends.
        if (i >= n) {
            items << QString();
            break;
        }
    }
    return items;
}

} // namespace quillon
