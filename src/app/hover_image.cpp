/*
 * Label that turns mouse enter, leave and left-button press and release into signals, after
 * letting QLabel handle each event.
 */
#include "hover_image.h"

#include <QEnterEvent>
#include <QMouseEvent>

HoverImage::HoverImage(QWidget* parent) : QLabel(parent) {}

void HoverImage::enterEvent(QEnterEvent* event)
{
    QLabel::enterEvent(event);
    emit mouseEntered();
}

void HoverImage::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    emit mouseLeft();
}

void HoverImage::mousePressEvent(QMouseEvent* event)
{
    QLabel::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        emit pressed();
}

void HoverImage::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // A release outside the label emits no click, so pressing and dragging off cancels it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
