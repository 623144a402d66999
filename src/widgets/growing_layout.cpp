/*
 * Keeps a host's children placed for its current size. add() stores each child's designed
 * rectangle and share and places the child at once. The event filter places every stored child
 * again on each resize of the host, and placed() does the arithmetic.
 */
#include "growing_layout.h"

#include <QEvent>
#include <QWidget>
#include <cmath>

namespace quillon {

GrowingLayout::GrowingLayout(QWidget* host, QSize designed)
    : QObject(host), m_host(host), m_designed(designed)
{
    host->installEventFilter(this);
}

void GrowingLayout::add(QWidget* child, Share share)
{
    m_entries.push_back({child, child->geometry(), share});
    child->setGeometry(placed(child->geometry(), share, m_designed, m_host->size()));
}

QRect GrowingLayout::placed(const QRect& designed, const Share& share, QSize designedSize,
                            QSize hostSize)
{
    // The extra room is never negative, so a smaller host leaves children at their designed
    // geometry.
    const int dw = std::max(0, hostSize.width() - designedSize.width());
    const int dh = std::max(0, hostSize.height() - designedSize.height());
    // Each part is rounded on its own: a share of 0.5 of 101 extra pixels gives 51.
    auto part = [](double share, int room) { return int(std::lround(share * room)); };
    return QRect(designed.x() + part(share.moveX, dw), designed.y() + part(share.moveY, dh),
                 designed.width() + part(share.growX, dw),
                 designed.height() + part(share.growY, dh));
}

void GrowingLayout::place()
{
    const QSize size = m_host->size();
    for (const Entry& e : m_entries)
        e.child->setGeometry(placed(e.designed, e.share, m_designed, size));
}

bool GrowingLayout::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_host && event->type() == QEvent::Resize)
        place();
    // Returning false lets the host handle its resize as well.
    return false;
}

} // namespace quillon
