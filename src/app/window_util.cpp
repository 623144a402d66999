/*
 * Window helpers: centring a window by its frame size on its own screen, or on the primary one
 * when it has none, and an event filter that hands each event of one object to a callback.
 */
#include "window_util.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace quillon {

void centreOnScreen(QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize size = window->frameGeometry().size();
    window->move(area.left() + area.width() / 2 - size.width() / 2,
                 area.top() + area.height() / 2 - size.height() / 2);
}

EventHook::EventHook(QObject* watched, std::function<void(QEvent*)> hook)
    : QObject(watched), m_hook(std::move(hook))
{
    watched->installEventFilter(this);
}

bool EventHook::eventFilter(QObject*, QEvent* event)
{
    m_hook(event);
    // Returning false never consumes the event, so the watched object still handles it.
    return false;
}

} // namespace quillon
