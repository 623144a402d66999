#pragma once
#include <QLabel>

class QKeyEvent;

// A picture control that reports the mouse entering and leaving it, and clicks. Like the picture
// buttons it is reached with Tab, shows a focus frame while it has the focus, and Space or
// Enter acts as a click (pressed(), then clicked()). Assistive tools see a button.
class HoverImage : public QLabel {
    Q_OBJECT
public:
    explicit HoverImage(QWidget* parent = nullptr);

    // What the control does: a short accessible name and a tooltip that says it in a sentence
    // (the name itself when none is given).
    void setActionText(const QString& name, const QString& toolTip = QString());

    // A click as the mouse or the keyboard gives it: pressed(), then clicked(), when enabled.
    void click();

signals:
    void mouseEntered();
    void mouseLeft();
    void clicked();
    // The left button went down over the picture.
    void pressed();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};
