#include "splash_screen.h"

#include "pictures.h"
#include "window_util.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

SplashScreen::SplashScreen(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("logo_flash"));
    setWindowTitle(QStringLiteral("LOGO"));
    setFixedSize(kWidth, kHeight);
    setModal(true);

    m_image1 = new QLabel(this);
    m_image1->setObjectName(QStringLiteral("Image1"));
    m_image1->setGeometry(0, 0, kWidth, kHeight);
    m_image1->setPixmap(quillon::loadPicture(QStringLiteral("splash"), QSize(kWidth, kHeight)));
    m_image1->installEventFilter(this);

    m_timer1.setInterval(kFadeStepMs);
    m_timer2.setInterval(kHoldMs);
    connect(&m_timer1, &QTimer::timeout, this, &SplashScreen::timer1Timer);
    connect(&m_timer2, &QTimer::timeout, this, &SplashScreen::timer2Timer);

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
    formShow();
}

void SplashScreen::closeEvent(QCloseEvent* event)
{
    m_timer1.stop();
    m_timer2.stop();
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

void SplashScreen::formShow()
{
    m_timer1.start();
    m_splashAlpha = 0;
    m_splashFadingOut = false;
}

void SplashScreen::timer1Timer()
{
    if (m_splashAlpha > 255) {
        m_splashAlpha = 255;
        m_timer1.stop();
        m_timer2.start();
    }
    setAlphaBlendValue(m_splashAlpha & 0xFF);
    m_splashAlpha += m_splashFadingOut ? -kFadeOutStep : kFadeInStep;
    if (m_splashAlpha < 0) {
        m_timer1.stop();
        m_timer2.stop();
        close();
    }
}

void SplashScreen::timer2Timer()
{
    m_splashFadingOut = true;
    m_timer2.stop();
    m_timer1.start();
}

void SplashScreen::skip()
{
    if (m_timer1.isActive() && !m_splashFadingOut) {
        // Fading in: jump to full opacity and hold.
        m_splashAlpha = 255;
        m_timer1.stop();
        m_timer2.start();
        setAlphaBlendValue(255);
    } else if (m_timer2.isActive()) {
        // Holding: end the hold now.
        m_splashFadingOut = true;
        m_timer2.stop();
        m_timer1.start();
    }
}

void SplashScreen::image1MouseDown()
{
    skip();
}

void SplashScreen::image1MouseUp()
{
    skip();
}

bool SplashScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_image1) {
        if (event->type() == QEvent::MouseButtonPress)
            image1MouseDown();
        else if (event->type() == QEvent::MouseButtonRelease)
            image1MouseUp();
    }
    return QDialog::eventFilter(watched, event);
}
