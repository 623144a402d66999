/*
 * Runs a borderless, modal splash picture that fades in, holds at full opacity and fades out, then
 * closes itself. A show starts fadeTimer, and each tick of onFadeStep moves m_splashAlpha by +15
 * going in or -10 going out. Passing 255 stops the fade and starts holdTimer, whose end starts the
 * fade-out again. Mouse presses and releases on the picture reach skip() through the event filter.
 */
#include "splash_screen.h"

#include "widgets/pictures.h"
#include "widgets/window_util.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

SplashScreen::SplashScreen(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("splashScreen"));
    setWindowTitle(tr("LOGO"));
    setFixedSize(kWidth, kHeight);
    setModal(true);

    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("splashPicture"));
    m_picture->setGeometry(0, 0, kWidth, kHeight);
    // The label covers the whole fixed-size dialog, so a click anywhere on the splash lands on the
    // picture.
    m_picture->setPixmap(quillon::loadPicture(QStringLiteral("splash"), QSize(kWidth, kHeight)));
    m_picture->installEventFilter(this);

    m_fadeTimer.setInterval(kFadeStepMs);
    m_holdTimer.setInterval(kHoldMs);
    connect(&m_fadeTimer, &QTimer::timeout, this, &SplashScreen::onFadeStep);
    connect(&m_holdTimer, &QTimer::timeout, this, &SplashScreen::onHoldEnded);

    // The splash starts fully transparent, so the first shown frame does not flash at full
    // opacity.
    setAlphaBlendValue(0);
}

void SplashScreen::centreOnScreen()
{
    quillon::centreOnScreen(this);
}

void SplashScreen::setAlphaBlendValue(int value)
{
    m_alphaBlendValue = value;
    setWindowOpacity(value / 255.0);
}

void SplashScreen::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    onShow();
}

void SplashScreen::closeEvent(QCloseEvent* event)
{
    m_fadeTimer.stop();
    m_holdTimer.stop();
    QDialog::closeEvent(event);
}

void SplashScreen::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void SplashScreen::onShow()
{
    m_fadeTimer.start();
    m_splashAlpha = 0;
    m_splashFadingOut = false;
}

void SplashScreen::onFadeStep()
{
    // The clamp runs on the tick after the value passes 255. For example, 0, 15, …, 255 are shown,
    // the sum then reaches 270, and the next tick shows 255 and hands over to the hold.
    if (m_splashAlpha > 255) {
        m_splashAlpha = 255;
        m_fadeTimer.stop();
        m_holdTimer.start();
    }
    setAlphaBlendValue(m_splashAlpha & 0xFF);
    m_splashAlpha += m_splashFadingOut ? -kFadeOutStep : kFadeInStep;
    // Going out, the value falls by 10 from 255, so the last value shown is 5; the next step gives
    // -5 and the dialog closes.
    if (m_splashAlpha < 0) {
        m_fadeTimer.stop();
        m_holdTimer.stop();
        close();
    }
}

void SplashScreen::onHoldEnded()
{
    m_splashFadingOut = true;
    m_holdTimer.stop();
    m_fadeTimer.start();
}

void SplashScreen::skip()
{
    // While fading in, a click jumps to the hold at 255. While holding, it starts the fade-out at
    // once. During the fade-out, clicks do nothing.
    if (m_fadeTimer.isActive() && !m_splashFadingOut) {
        // Fading in: jump to full opacity and hold.
        m_splashAlpha = 255;
        m_fadeTimer.stop();
        m_holdTimer.start();
        setAlphaBlendValue(255);
    } else if (m_holdTimer.isActive()) {
        // Holding: end the hold now.
        m_splashFadingOut = true;
        m_holdTimer.stop();
        m_fadeTimer.start();
    }
}

void SplashScreen::onPictureMousePressed()
{
    skip();
}

void SplashScreen::onPictureMouseReleased()
{
    skip();
}

bool SplashScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_picture) {
        if (event->type() == QEvent::MouseButtonPress)
            onPictureMousePressed();
        else if (event->type() == QEvent::MouseButtonRelease)
            onPictureMouseReleased();
    }
    // The event still goes to the base filter, so the label also gets its presses.
    return QDialog::eventFilter(watched, event);
}
