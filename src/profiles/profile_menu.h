#pragma once
#include <QMenu>

namespace quillon {

class ProfileController;

// The owner-drawn profile menu and its groups. Every item is a widget action whose widget only
// reserves the item's size (ProfileController::measureMenuItem), so the size holds whatever style
// or style sheet the application uses; the menu paints all its items itself through
// ProfileController::drawMenuItem. Mouse and keyboard handling stay the menu's own.
class ProfileMenu : public QMenu {
    Q_OBJECT
public:
    ProfileMenu(ProfileController* controller, QWidget* parent);

    ProfileController* controller() const { return m_controller; }

    // A category item opening a new group, named `itemName` ("R0".."R2").
    ProfileMenu* addGroup(const QString& caption, const QString& itemName);
    // A profile item named `itemName` ("H3", "C0", "U25").
    QAction* addItem(const QString& caption, const QString& itemName);
    // Removes every item of this menu; the items are deleted once control returns to the event
    // loop, so an item may remove its own group from its triggered handler.
    void removeItems();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void reserve(QAction* action);

    ProfileController* m_controller;
};

} // namespace quillon
