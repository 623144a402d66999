#pragma once
#include <QImage>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <array>

class QKeyEvent;
class QMouseEvent;

// A picture button: one picture holding four frames side by side (normal, highlighted, pressed,
// disabled). With Ani set it cross-fades from the normal to the highlighted frame while the
// mouse is over it. It is reached with Tab (a mouse click leaves the focus where it was), shows
// a focus frame while it has the focus, and Space or Enter presses it. Assistive tools see a
// button named by setActionText().
class FadingImageButton : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDefaultSize = 105;   // side of a button that has no picture yet
    static constexpr int kFadeIntervalMs = 10; // one fade tick
    static constexpr int kFadeStep = 10;       // alpha change per tick
    enum Frame { FrameNormal = 0, FrameHighlighted = 1, FramePressed = 2, FrameDisabled = 3 };

    explicit FadingImageButton(QWidget* parent = nullptr);
    ~FadingImageButton() override;

    // Assigning a non-empty picture sets Ani and sizes the button to one frame (a quarter of the
    // picture's width, the picture's height). A button that must switch frames at once calls
    // setAni(false) afterwards.
    void setPicture(const QPixmap& picture);
    const QPixmap& picture() const { return m_picture; }
    void setAni(bool ani) { m_ani = ani; }
    bool ani() const { return m_ani; }

    // Fade state, readable by tests.
    int fadeAlpha() const { return m_fadeAlpha; }
    bool fadingIn() const { return m_fadingIn; }
    bool fadingOut() const { return m_fadingOut; }
    bool fadeTimerActive() const { return m_fadeTimer.isActive(); }
    // The frame (0..3) the button shows now, -1 while a blend is shown.
    int shownFrame() const { return m_shownFrame; }
    // The blend of frames 0 and 1 last drawn by a fade tick (empty before the first one).
    const QImage& blend() const { return m_blend; }
    // One tick of the fade timer (the timer calls it every 10 ms).
    void fadeTick();

    // n + n*(h - n) table of the blend: mix(a, d) = a * d >> 8, an arithmetic shift, for
    // a = 0..255 and d = -255..255.
    static int mix(int alpha, int difference);

    // What the control does: a short accessible name and a tooltip that says it in a sentence
    // (the name itself when none is given).
    void setActionText(const QString& name, const QString& toolTip = QString());

    // Presses the button as the mouse or the keyboard would: emits clicked() when enabled.
    void click();

    QSize sizeHint() const override;

signals:
    void clicked();
    void mouseEntered();
    void mouseLeft();
    // Raw mouse events in global (screen) coordinates, for buttons that are dragged.
    void mouseDown(Qt::MouseButton button, const QPoint& globalPos);
    void mouseUp(Qt::MouseButton button, const QPoint& globalPos);
    void mouseMoved(Qt::MouseButtons buttons, const QPoint& globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showFrame(int frame);
    QImage frameImage(int frame) const;
    void blendAndDraw();
    void stopFade();

    QPixmap m_picture;
    QImage m_frameNormal;      // frame 0, premultiplied ARGB
    QImage m_frameHighlighted; // frame 1, premultiplied ARGB
    bool m_ani = false;
    int m_fadeAlpha = 0;
    bool m_fadingIn = false;
    bool m_fadingOut = false;
    int m_shownFrame = 0;
    QImage m_blend;
    QTimer m_fadeTimer;
    bool m_spaceDown = false; // Space pressed on the button and not yet released
};
