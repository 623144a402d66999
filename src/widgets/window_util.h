#pragma once
#include <QObject>
#include <functional>

class QEvent;
class QWidget;

namespace quillon {

// Moves a window to the middle of its screen (the primary one before it is shown): left = screen
// width div 2 - window width div 2, top likewise, with the frame counted in.
void centreOnScreen(QWidget* window);

// Gives a dialog a title bar with a close button only: no minimise or maximise.
void useDialogFrame(QWidget* dialog);

// Runs a function for every event of a watched object before the object handles it; lives as
// long as the watched object.
class EventHook : public QObject {
public:
    EventHook(QObject* watched, std::function<void(QEvent*)> hook);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(QEvent*)> m_hook;
};

} // namespace quillon
