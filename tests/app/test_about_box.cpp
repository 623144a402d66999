/*
 * Tests the About box: its title, size, captions, version and background, that OK hides it as
 * accepted, and that its two link pictures lighten under the mouse and open their addresses. The
 * links reach QDesktopServices, whose URL handlers for the three schemes are pointed at UrlCatcher
 * so that no outside program starts. Events are sent straight to the widgets with sendEvent, so no
 * real mouse is needed.
 */
#include "app/about_box.h"
#include "widgets/hover_image.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QUrl>

namespace {

// Takes the links the box asks the desktop to open, so nothing is started.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // The slot's name must match the method name given to setUrlHandler. Each URL is appended in
    // the order it is opened.
    void open(const QUrl& url) { opened << url; }
};

// Sends a left press and then a release at (3, 3) inside the widget. The release reports no button
// still held.
void Click(QWidget* w)
{
    const QPointF at(3, 3);
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

} // namespace

class TestAboutBox : public QObject {
    Q_OBJECT
private slots:
    void window()
    {
        AboutBox about;
        QCOMPARE(about.windowTitle(), QStringLiteral("About"));
        QCOMPARE(about.size(), QSize(375, 240));
        QVERIFY(!about.findChild<QLabel*>("backgroundImage")->pixmap().isNull());
        QCOMPARE(about.findChild<QLabel*>("versionCaption")->text(), QStringLiteral("Version"));
        QCOMPARE(about.findChild<QLabel*>("versionLabel")->text(), QStringLiteral("2.0"));
        about.show();
        about.findChild<QPushButton*>("okButton")->click();
        QVERIFY(!about.isVisible());
        QCOMPARE(about.result(), int(QDialog::Accepted));
    }

    void linksLightUpUnderTheMouseAndOpen()
    {
        UrlCatcher catcher;
        // The handlers are set before the box is built and unset before the check, so every opened
        // link during the loop lands in the catcher.
        for (const char* scheme : {"mailto", "https", "http"})
            QDesktopServices::setUrlHandler(scheme, &catcher, "open");
        AboutBox about;
        for (HoverImage* link : {about.mailLabel(), about.homePageLabel()}) {
            // Each link goes from its resting colour to a lighter one on enter and back on leave.
            QCOMPARE(AboutBox::linkColor(link), QColor(115, 137, 202));
            const QPointF at(2, 2);
            QEnterEvent enter(at, at, link->mapToGlobal(at));
            QApplication::sendEvent(link, &enter);
            QCOMPARE(AboutBox::linkColor(link), QColor(185, 207, 252));
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(link, &leave);
            QCOMPARE(AboutBox::linkColor(link), QColor(115, 137, 202));
            Click(link);
        }
        for (const char* scheme : {"mailto", "https", "http"})
            QDesktopServices::unsetUrlHandler(scheme);
        // The mail link opens "mailto:" plus its text and the home page opens its own text, in the
        // order the loop clicked them.
        QCOMPARE(catcher.opened, QList<QUrl>({QUrl("mailto:" + about.mailLabel()->text()),
                                              QUrl(about.homePageLabel()->text())}));
    }
};

QTEST_MAIN(TestAboutBox)
#include "test_about_box.moc"
