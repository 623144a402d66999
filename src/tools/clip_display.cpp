/*
 * A video widget whose picture can be replaced from any thread. present() and clear() swap the
 * held image under m_mutex, then queue update() so painting happens on the widget's own thread.
 * paintEvent copies the image under the lock and draws it black-backed, centred and fitted.
 * resizeEvent keeps m_size current for targetSize(), which other threads read.
 */
#include "clip_display.h"

#include <QMutexLocker>
#include <QPainter>
#include <QResizeEvent>

ClipDisplay::ClipDisplay(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("clipDisplay"));
    // paintEvent fills the whole rect black before drawing, so Qt need not erase the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (parent)
        setGeometry(parent->rect());
    m_size = size();
}

void ClipDisplay::present(const QImage& frame)
{
    {
        QMutexLocker lock(&m_mutex);
        m_picture = frame;
    }
    // The lock is released before update() is queued. The queued call runs on the widget's thread
    // even when present() is called from a player thread.
    QMetaObject::invokeMethod(this, qOverload<>(&QWidget::update), Qt::QueuedConnection);
}

void ClipDisplay::clear()
{
    {
        QMutexLocker lock(&m_mutex);
        m_picture = QImage();
    }
    QMetaObject::invokeMethod(this, qOverload<>(&QWidget::update), Qt::QueuedConnection);
}

QSize ClipDisplay::targetSize() const
{
    QMutexLocker lock(&m_mutex);
    return m_size;
}

void ClipDisplay::clearNow()
{
    {
        QMutexLocker lock(&m_mutex);
        m_picture = QImage();
    }
    // repaint() paints before returning, so the black area is on screen when clearNow() ends.
    repaint();
}

QImage ClipDisplay::picture() const
{
    QMutexLocker lock(&m_mutex);
    return m_picture;
}

void ClipDisplay::paintEvent(QPaintEvent*)
{
    // Copied under the lock so drawing happens without holding the mutex.
    const QImage picture = this->picture();
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    if (picture.isNull())
        return;
    // The player scales to targetSize(); a frame of another size is fitted keeping its shape.
    const QSize fitted = picture.size().scaled(size(), Qt::KeepAspectRatio);
    // Centres the fitted frame: a 640x360 frame in a 400x300 widget fits to 400x225 at (0, 37).
    const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2),
                       fitted);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, picture);
}

void ClipDisplay::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    QMutexLocker lock(&m_mutex);
    m_size = event->size();
}
