#pragma once
#include "media/media_api.h"

#include <QImage>
#include <QMutex>
#include <QSize>
#include <QWidget>

// The surface the player draws the preview into: fills its parent, black where no picture is, and
// shows the player's frames scaled to its client area; while the player shows none, it shows the
// still picture it was given (an audio file's cover), if any. present() and clear() come from the
// player's threads; they store the picture under a lock and schedule a repaint on the UI thread,
// where paintEvent is the only painter.
class VideoSurface : public QWidget, public quillon::media::VideoTarget {
    Q_OBJECT
public:
    explicit VideoSurface(QWidget* parent = nullptr);

    void present(const QImage& frame) override;
    void clear() override;
    QSize targetSize() const override;

    // UI thread: drops the picture and repaints at once.
    void clearNow();
    // UI thread: the picture held now (null when none).
    QImage picture() const;
    // UI thread: the picture shown while the player shows none; null for black.
    void setStillPicture(const QImage& picture);
    QImage stillPicture() const { return m_still; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    mutable QMutex m_mutex;
    QImage m_picture; // guarded by m_mutex
    QSize m_size;     // guarded by m_mutex: client size for the player's threads
    QImage m_still;   // UI thread only
};
