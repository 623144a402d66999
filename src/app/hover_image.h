#pragma once
#include <QLabel>

// A picture control that reports the mouse entering and leaving it, and clicks.
class HoverImage : public QLabel {
    Q_OBJECT
public:
    explicit HoverImage(QWidget* parent = nullptr);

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
};
