#pragma once
#include <QDialog>
#include <QTimer>

class QLabel;

// The start-up splash: a borderless picture that fades in, holds, and fades out, shown modally
// before the main window. fadeTimer (30 ms) steps the fade, holdTimer (2000 ms) ends a hold. A
// press or release of the mouse on the picture skips ahead.
class SplashScreen : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 450;
    static constexpr int kHeight = 227;
    static constexpr int kFadeStepMs = 30;
    static constexpr int kHoldMs = 2000;
    static constexpr int kFadeInStep = 15;
    static constexpr int kFadeOutStep = 10;

    explicit SplashScreen(QWidget* parent = nullptr);

    // Places the splash in the middle of the primary screen (integer halves).
    void centreOnScreen();

    // State, readable by tests; the timers only run while the event loop does, so a test may
    // drive them by calling the tick handlers itself.
    int splashAlpha() const { return m_splashAlpha; }
    bool splashFadingOut() const { return m_splashFadingOut; }
    // The window's alpha-blend value last set, 0..255 (the opacity is this / 255).
    int alphaBlendValue() const { return m_alphaBlendValue; }
    QTimer& fadeTimer() { return m_fadeTimer; }
    QTimer& holdTimer() { return m_holdTimer; }
    QLabel* picture() const { return m_picture; }

    void onShow();
    void onFadeStep();
    void onHoldEnded();
    void onPictureMousePressed();
    void onPictureMouseReleased();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // The splash skips only by the mouse; Escape does not end it early.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setAlphaBlendValue(int value);
    void skip();

    QLabel* m_picture = nullptr;
    QTimer m_fadeTimer;
    QTimer m_holdTimer;
    int m_splashAlpha = 0;
    bool m_splashFadingOut = false;
    int m_alphaBlendValue = 0;
};
