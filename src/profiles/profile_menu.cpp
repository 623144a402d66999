/*
 * Builds the owner-drawn profile menu. Each item or group entry is a QWidgetAction whose default
 * widget is an empty ItemSpace sized by the controller, so QMenu lays items out at those sizes
 * while paintEvent draws every visible item through the same controller. Groups are child
 * ProfileMenus that share this controller, so they measure and paint the same way. removeItems
 * detaches each item and defers deleting it and its group.
 */
#include "profile_menu.h"

#include "profile_controller.h"

#include <QPaintEvent>
#include <QPainter>
#include <QWidgetAction>

namespace quillon {

namespace {

// Holds an item's place in the menu: fixed size, transparent, deaf to the mouse.
class ItemSpace : public QWidget {
public:
    explicit ItemSpace(QSize size)
    {
        setFixedSize(size);
        // Mouse events pass through to the menu, which keeps its own hover and trigger handling.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }
    // The layout uses the fixed reserved size, not a hint computed from contents.
    QSize sizeHint() const override { return size(); }
};

} // namespace

ProfileMenu::ProfileMenu(ProfileController* controller, QWidget* parent)
    : QMenu(parent), m_controller(controller)
{
}

void ProfileMenu::reserve(QAction* action)
{
    // The static_cast holds only because addGroup and addItem pass a QWidgetAction.
    auto* widgetAction = static_cast<QWidgetAction*>(action);
    widgetAction->setDefaultWidget(new ItemSpace(m_controller->measureMenuItem(this, action)));
}

ProfileMenu* ProfileMenu::addGroup(const QString& caption, const QString& itemName)
{
    // The group is parented to this menu, so it also goes away with it if removeItems never runs.
    auto* group = new ProfileMenu(m_controller, this);
    group->setObjectName(itemName);
    group->setTitle(caption);
    auto* item = new QWidgetAction(this);
    item->setObjectName(itemName);
    item->setText(caption);
    item->setMenu(group);
    reserve(item);
    addAction(item);
    return group;
}

QAction* ProfileMenu::addItem(const QString& caption, const QString& itemName)
{
    auto* item = new QWidgetAction(this);
    item->setObjectName(itemName);
    item->setText(caption);
    reserve(item);
    addAction(item);
    return item;
}

void ProfileMenu::removeItems()
{
    // Iterates a copy because removeAction changes actions() during the loop.
    const QList<QAction*> items = actions();
    for (QAction* item : items) {
        removeAction(item);
        if (QMenu* group = item->menu())
            group->deleteLater();
        item->deleteLater();
    }
}

void ProfileMenu::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), QColor(248, 248, 248));
    for (QAction* action : actions()) {
        if (!action->isVisible())
            continue;
        const QRect r = actionGeometry(action);
        // Skips items with no geometry or outside the update rectangle.
        if (!r.isValid() || !event->rect().intersects(r))
            continue;
        painter.save();
        // The clip keeps each item's drawing inside its own rectangle; save and restore reset it
        // for the next item.
        painter.setClipRect(r);
        // The last argument marks the highlighted item.
        m_controller->drawMenuItem(painter, this, action, r, action == activeAction());
        painter.restore();
    }
}

} // namespace quillon
