/*
 * Label that emits signals for mouse enter and leave, a left-button press, and a left-button
 * release that ends inside its bounds, each after QLabel's own handling.
 */
#include "korvel_image.h"

#include <QEnterEvent>
#include <QMouseEvent>

TKorvelImage::TKorvelImage(QWidget* parent) : QLabel(parent) {}

void TKorvelImage::enterEvent(QEnterEvent* event)
{
    QLabel::enterEvent(event);
    emit mouseEntered();
}

void TKorvelImage::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    emit mouseLeft();
}

void TKorvelImage::mousePressEvent(QMouseEvent* event)
{
    QLabel::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        emit pressed();
}

void TKorvelImage::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // Releasing outside the label emits no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
