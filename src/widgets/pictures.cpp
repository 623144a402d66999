/*
 * Renders named SVG resources into transparent pixmaps. trayPicture picks one of eleven progress
 * pictures through loadPicture.
 */
#include "pictures.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

namespace quillon {

QPixmap loadPicture(const QString& name, QSize size)
{
    const QString path = QStringLiteral(":/pictures/%1.svg").arg(name);
    if (!QFile::exists(path)) {
        qWarning("picture %s is missing", qPrintable(name));
        return {};
    }
    QSvgRenderer renderer(path);
    if (size.isEmpty())
        size = renderer.defaultSize();
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    return pixmap;
}

QPixmap trayPicture(int tenths)
{
    // The progress is clamped first: 14 loads "tray_10" and -3 loads "tray_0", always at 32×32.
    return loadPicture(QStringLiteral("tray_%1").arg(qBound(0, tenths, 10)), QSize(32, 32));
}

} // namespace quillon
