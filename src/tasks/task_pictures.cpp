/*
 * Draws the file list's small pictures in code rather than loading them: each one is a 16x16
 * transparent pixmap, painted with antialiasing by a lambda handed to Draw. Frame and Note are
 * shared parts used by both task images: a rounded film frame with holes down both sides, and a
 * white note with stem and head. The order of entries in each returned list is what the list's
 * picture indexes refer to, so inserting or reordering entries changes which picture each node
 * gets.
 */
#include "task_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>
#include <functional>

namespace quillon {

namespace {

// Side of every picture in pixels; all coordinates below assume it.
constexpr int kSide = 16;

QIcon Draw(const std::function<void(QPainter&)>& paint)
{
    QPixmap pm(kSide, kSide);
    // Filled transparent first, since a new QPixmap's content is undefined.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p);
    // The painter must end before the pixmap is copied into the icon.
    p.end();
    return QIcon(pm);
}

void Frame(QPainter& p, const QRectF& r, const QColor& fill)
{
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(fill);
    p.drawRoundedRect(r, 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 200));
    // Three pairs of 1.5-pixel holes, 3.5 apart from 2 below the frame's top: one 1.5 in from the
    // left edge, one 3 in from the right. For a frame with its top at 2.5, they sit at y 4.5, 8
    // and 11.5.
    for (int i = 0; i < 3; ++i) {
        p.drawRect(QRectF(r.left() + 1.5, r.top() + 2 + i * 3.5, 1.5, 1.5));
        p.drawRect(QRectF(r.right() - 3, r.top() + 2 + i * 3.5, 1.5, 1.5));
    }
}

// `at` is the foot of the note: the stem rises 5 pixels at x + 2.5, and the head is an ellipse
// with radii 2 and 1.5, centred 1 pixel right of `at`.
void Note(QPainter& p, const QPointF& at)
{
    p.setPen(QPen(Qt::white, 1.2));
    p.drawLine(at + QPointF(2.5, -5), at + QPointF(2.5, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(at + QPointF(1, 0), 2, 1.5);
}

} // namespace

QList<QIcon> taskImages()
{
    return {
        Draw([](QPainter& p) {
            Frame(p, QRectF(1.5, 2.5, 13, 11), QColor(52, 120, 198));
            Note(p, QPointF(6, 10));
        }),
        Draw([](QPainter& p) {
            // The back frame is drawn first so that the front one, drawn after it, covers the
            // overlap.
            Frame(p, QRectF(4.5, 0.5, 11, 9), QColor(130, 160, 200));
            Frame(p, QRectF(0.5, 5.5, 11, 9), QColor(230, 140, 40));
            Note(p, QPointF(4, 12.5));
        }),
    };
}

QList<QIcon> detailImages()
{
    return {
        // 0 merge member: a small sheet
        Draw([](QPainter& p) {
            p.setPen(QPen(QColor(80, 80, 80), 1));
            p.setBrush(QColor(250, 250, 250));
            QPainterPath sheet;
            sheet.moveTo(3.5, 1.5);
            sheet.lineTo(10.5, 1.5);
            sheet.lineTo(13.5, 4.5);
            sheet.lineTo(13.5, 14.5);
            sheet.lineTo(3.5, 14.5);
            sheet.closeSubpath();
            p.drawPath(sheet);
            p.setPen(QPen(QColor(52, 120, 198), 1));
            // Three ruled lines at y 6, 9 and 12.
            for (int y = 6; y <= 12; y += 3)
                p.drawLine(QPointF(5.5, y), QPointF(11.5, y));
        }),
        // 1 effect: a star
        Draw([](QPainter& p) {
            QPainterPath star;
            // Ten points alternate between the outer radius 7 and the inner radius 3, 36 degrees
            // apart, starting straight up around (8, 8). i = 0 gives (8, 1); i = 1 gives about
            // (9.76, 5.57).
            for (int i = 0; i < 10; ++i) {
                const double r = (i % 2) ? 3.0 : 7.0;
                const double a = -M_PI / 2 + i * M_PI / 5;
                const QPointF pt(8 + r * std::cos(a), 8 + r * std::sin(a));
                // The first point starts the path; every later one adds a line to it.
                i ? star.lineTo(pt) : star.moveTo(pt);
            }
            star.closeSubpath();
            p.setPen(QPen(QColor(150, 100, 0), 1));
            p.setBrush(QColor(250, 200, 40));
            p.drawPath(star);
        }),
        // 2 merge: two arrows meeting
        Draw([](QPainter& p) {
            p.setPen(QPen(QColor(230, 140, 40), 2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(2, 3), QPointF(8, 8));
            p.drawLine(QPointF(2, 13), QPointF(8, 8));
            p.drawLine(QPointF(8, 8), QPointF(14, 8));
            p.drawLine(QPointF(11, 5), QPointF(14, 8));
            p.drawLine(QPointF(11, 11), QPointF(14, 8));
        }),
        // 3 clip: scissors
        Draw([](QPainter& p) {
            p.setPen(QPen(QColor(60, 60, 60), 1.4));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(4, 12), 2.5, 2.5);
            p.drawEllipse(QPointF(12, 12), 2.5, 2.5);
            p.setPen(QPen(QColor(200, 40, 40), 1.6, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(5.5, 10), QPointF(12, 1.5));
            p.drawLine(QPointF(10.5, 10), QPointF(4, 1.5));
        }),
        // 4 crop: two corner brackets
        Draw([](QPainter& p) {
            p.setPen(QPen(QColor(40, 130, 60), 2, Qt::SolidLine, Qt::SquareCap));
            // Two L-shaped brackets facing each other, crossing near the centre.
            p.drawPolyline(QPolygonF({QPointF(4, 1), QPointF(4, 12), QPointF(15, 12)}));
            p.drawPolyline(QPolygonF({QPointF(1, 4), QPointF(12, 4), QPointF(12, 15)}));
        }),
        // 5 detail line: a dot
        Draw([](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(110, 110, 110));
            p.drawEllipse(QPointF(8, 8), 2.5, 2.5);
        }),
    };
}

} // namespace quillon
