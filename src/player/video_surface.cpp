/*
 * The frame from the player and the client size are kept behind one mutex, shared by the player
 * threads and the UI thread. The still picture is read and written only on the UI thread.
 * paintEvent prefers the player's frame, falls back to the still picture, and centres whichever it
 * draws on black.
 */
#include "video_surface.h"

#include <QMutexLocker>
#include <QPainter>
#include <QResizeEvent>

VideoSurface::VideoSurface(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("videoSurface"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (parent)
        setGeometry(parent->rect());
    // m_size is set at construction, so targetSize() answers before any resize event arrives.
    m_size = size();
}

void VideoSurface::present(const QImage& frame)
{
    {
        QMutexLocker lock(&m_mutex);
        m_picture = frame;
    }
    // The queued invocation runs update() on the surface's own thread, so the player threads never
    // touch the widget directly.
    QMetaObject::invokeMethod(this, qOverload<>(&QWidget::update), Qt::QueuedConnection);
}

void VideoSurface::clear()
{
    {
        QMutexLocker lock(&m_mutex);
        m_picture = QImage();
    }
    QMetaObject::invokeMethod(this, qOverload<>(&QWidget::update), Qt::QueuedConnection);
}

QSize VideoSurface::targetSize() const
{
    QMutexLocker lock(&m_mutex);
    return m_size;
}

void VideoSurface::clearNow()
{
    {
        QMutexLocker lock(&m_mutex);
        m_picture = QImage();
    }
    // repaint() paints at once, unlike the queued update that clear() schedules.
    repaint();
}

QImage VideoSurface::picture() const
{
    QMutexLocker lock(&m_mutex);
    return m_picture;
}

void VideoSurface::setStillPicture(const QImage& picture)
{
    m_still = picture;
    update();
}

void VideoSurface::paintEvent(QPaintEvent*)
{
    QImage picture = this->picture();
    if (picture.isNull())
        picture = m_still;
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    if (picture.isNull())
        return;
    // The player scales to targetSize(); a frame of another size (the panel was resized since)
    // is fitted keeping its shape.
    QSize fitted = picture.size().scaled(size(), Qt::KeepAspectRatio);
    // Example: a 640x360 frame in a 280x209 surface is fitted to 280x157 and drawn at (0, 26).
    const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2),
                       fitted);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, picture);
}

void VideoSurface::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    QMutexLocker lock(&m_mutex);
    // Written under the lock because targetSize() reads it from the player threads.
    m_size = event->size();
}
