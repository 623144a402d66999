/*
 * Runs a frameless, always-on-top splash that fades in, holds, fades out and closes itself. Two
 * timers share the work: m_timer1 steps m_splashAlpha and the window opacity, and m_timer2 marks
 * the end of the hold and flips m_splashFadingOut. A mouse press or release on the picture skips
 * ahead, and Escape is swallowed so it cannot dismiss the splash.
 */
#include "logo_flash.h"

#include "pictures.h"
#include "window_util.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

Tlogo_flash::Tlogo_flash(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("logo_flash"));
    setWindowTitle(QStringLiteral("LOGO"));
    setFixedSize(kWidth, kHeight);
    setModal(true);

    m_image1 = new QLabel(this);
    m_image1->setObjectName(QStringLiteral("Image1"));
    m_image1->setGeometry(0, 0, kWidth, kHeight);
    m_image1->setPixmap(quillon::LoadPicture(QStringLiteral("splash"), QSize(kWidth, kHeight)));
    m_image1->installEventFilter(this);

    m_timer1.setInterval(kFadeStepMs);
    m_timer2.setInterval(kHoldMs);
    connect(&m_timer1, &QTimer::timeout, this, &Tlogo_flash::Timer1Timer);
    connect(&m_timer2, &QTimer::timeout, this, &Tlogo_flash::Timer2Timer);

    // The window starts fully transparent, so nothing shows before the first fade step.
    SetAlphaBlendValue(0);
}

void Tlogo_flash::CentreOnScreen()
{
    quillon::CentreOnScreen(this);
}

void Tlogo_flash::SetAlphaBlendValue(int value)
{
    m_alphaBlendValue = value;
    // Maps 0 to 255 onto Qt's 0.0 to 1.0 opacity, so 128 gives about 0.5.
    setWindowOpacity(value / 255.0);
}

void Tlogo_flash::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void Tlogo_flash::closeEvent(QCloseEvent* event)
{
    m_timer1.stop();
    m_timer2.stop();
    QDialog::closeEvent(event);
}

void Tlogo_flash::keyPressEvent(QKeyEvent* event)
{
    // Accepting Escape here keeps QDialog from rejecting, and so closing, the splash.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Tlogo_flash::FormShow()
{
    m_timer1.start();
    m_splashAlpha = 0;
    m_splashFadingOut = false;
}

void Tlogo_flash::Timer1Timer()
{
    if (m_splashAlpha > 255) {
        m_splashAlpha = 255;
        m_timer1.stop();
        m_timer2.start();
    }
    SetAlphaBlendValue(m_splashAlpha & 0xFF);
    m_splashAlpha += m_splashFadingOut ? -kFadeOutStep : kFadeInStep;
    // Once the fade-out passes zero the splash closes itself; closeEvent stops both timers again.
    if (m_splashAlpha < 0) {
        m_timer1.stop();
        m_timer2.stop();
        close();
    }
}

void Tlogo_flash::Timer2Timer()
{
    m_splashFadingOut = true;
    m_timer2.stop();
    m_timer1.start();
}

void Tlogo_flash::Skip()
{
    // A click during fade-in gives two skips: the press jumps to full opacity and starts the hold,
    // and the release, finding the hold running, starts the fade-out at once.
    if (m_timer1.isActive() && !m_splashFadingOut) {
        // Fading in: jump to full opacity and hold.
        m_splashAlpha = 255;
        m_timer1.stop();
        m_timer2.start();
        SetAlphaBlendValue(255);
    } else if (m_timer2.isActive()) {
        // Holding: end the hold now.
        m_splashFadingOut = true;
        m_timer2.stop();
        m_timer1.start();
    }
}

void Tlogo_flash::Image1MouseDown()
{
    Skip();
}

void Tlogo_flash::Image1MouseUp()
{
    Skip();
}

bool Tlogo_flash::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_image1) {
        if (event->type() == QEvent::MouseButtonPress)
            Image1MouseDown();
        else if (event->type() == QEvent::MouseButtonRelease)
            Image1MouseUp();
    }
    return QDialog::eventFilter(watched, event);
}
