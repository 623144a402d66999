#include "window_util.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace quillon {

void centreOnScreen(QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize size = window->frameGeometry().size();
    // A window larger than the free area keeps its title bar on the screen: it leans against
    // the top left corner instead of being centred off the screen.
    window->move(std::max(area.left(), area.left() + area.width() / 2 - size.width() / 2),
                 std::max(area.top(), area.top() + area.height() / 2 - size.height() / 2));
}

void useDialogFrame(QWidget* dialog)
{
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint);
}

EventHook::EventHook(QObject* watched, std::function<void(QEvent*)> hook)
    : QObject(watched), m_hook(std::move(hook))
{
    watched->installEventFilter(this);
}

bool EventHook::eventFilter(QObject*, QEvent* event)
{
    m_hook(event);
    return false;
}

} // namespace quillon
