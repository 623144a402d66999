/*
 * Renders the picker's SVG resources into pixmaps through one cache keyed by path and size, so
 * each picture is drawn at most once per size during the run. A missing or invalid file is cached
 * as a null pixmap, which callers treat as no picture.
 */
#include "profile_pictures.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

namespace quillon {

namespace {

QPixmap Render(const QString& path, QSize size)
{
    // Example key: ":/profiles/root_0.svg@16x16". The same file at another size gets its own
    // entry.
    static QHash<QString, QPixmap> cache;
    const QString key = path + QLatin1Char('@') + QString::number(size.width()) + QLatin1Char('x') +
                        QString::number(size.height());
    if (auto it = cache.constFind(key); it != cache.constEnd())
        return *it;
    QPixmap pixmap;
    if (QFile::exists(path)) {
        QSvgRenderer renderer(path);
        if (renderer.isValid()) {
            pixmap = QPixmap(size);
            pixmap.fill(Qt::transparent);
            QPainter painter(&pixmap);
            // The whole SVG is scaled onto the pixmap.
            renderer.render(&painter);
        }
    }
    // Null results are cached as well, so a missing file is looked for once per size.
    cache.insert(key, pixmap);
    return pixmap;
}

} // namespace

QPixmap profileIcon(const QString& iconName)
{
    if (iconName.isEmpty())
        return {};
    // The name is lowercased: "ICONMP3" becomes ":/profiles/iconmp3.svg".
    return Render(QStringLiteral(":/profiles/%1.svg").arg(iconName.toLower()), QSize(32, 32));
}

QPixmap rootIcon(int position)
{
    return Render(QStringLiteral(":/profiles/root_%1.svg").arg(position), QSize(16, 16));
}

QPixmap categoryIcon(int category)
{
    return Render(QStringLiteral(":/profiles/category_%1.svg").arg(category), QSize(16, 16));
}

QPixmap profileBarBand(int look, QSize size)
{
    // The picture stacks the three looks; rendered at three times the bar's height.
    const QPixmap all = Render(QStringLiteral(":/pictures/profile_bak.svg"),
                               QSize(size.width(), 3 * size.height()));
    if (all.isNull())
        return {};
    // Example: a 280x26 bar renders the picture at 280x78, and look 1 copies rows 26 to 51.
    return all.copy(0, look * size.height(), size.width(), size.height());
}

QFont pickerFont(int pixelSize, bool bold, bool underline)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

} // namespace quillon
