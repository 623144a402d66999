#pragma once
#include "media/media_api.h"

#include <QImage>
#include <QMutex>
#include <QSize>
#include <QWidget>

// The clip dialog's picture: fills its parent panel, black where no picture is, and shows the
// player's frames scaled to its client area. present() and clear() come from the player's
// threads; they store the picture under a lock and schedule a repaint on the UI thread, where
// paintEvent is the only painter.
class ClipDisplay : public QWidget, public quillon::media::VideoTarget {
    Q_OBJECT
public:
    explicit ClipDisplay(QWidget* parent = nullptr);

    void present(const QImage& frame) override;
    void clear() override;
    QSize targetSize() const override;

    // UI thread: drops the picture and repaints at once.
    void clearNow();
    // The picture held now (null when none); any thread.
    QImage picture() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    mutable QMutex m_mutex;
    QImage m_picture; // guarded by m_mutex
    QSize m_size;     // guarded by m_mutex: client size for the player's threads
};
