/*
 * Drives SplashScreen, a frameless 450 by 227 logo window that fades in, holds and fades out.
 * Instead of waiting on its two timers, the tests call its fade and hold slots directly and record
 * each step as a string. Expected and Steps build the awaited list from pieces. Run shows the
 * window and sends a mouse event to the picture label at a chosen step. It stops early with a
 * marker if both timers run at once, or if neither runs while the window is still visible. The
 * table test checks how a click in each phase shortens the run, and the last test lets the real
 * timers run.
 */
#include "app/splash_screen.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>

namespace {

// What the splash did, step by step: the opacity set by each fade tick ("0", "15" ...), "hold"
// for each end of a hold, and "click=<opacity>" for a click on the picture.
QStringList Expected(std::initializer_list<QStringList> parts)
{
    QStringList all;
    for (const QStringList& part : parts)
        all += part;
    return all;
}

QStringList Steps(int from, int to, int step)
{
    QStringList values;
    // The loop condition follows the sign of step, so Steps(0, 255, 15) yields 0, 15 ... 255 (18
    // values) and Steps(245, 5, -10) counts down 245, 235 ... 5 (25 values).
    for (int v = from; step > 0 ? v <= to : v >= to; v += step)
        values << QString::number(v);
    return values;
}

void SendMouse(QWidget* target, QEvent::Type type)
{
    const QPointF at(10, 10);
    // The held-buttons state is LeftButton only for a press; after a release no button is still
    // down.
    QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Shows the splash and drives its timers by hand until it closes. `clickAfter` steps into the
// run (or never, when negative), the picture gets a mouse press or release.
QStringList Run(SplashScreen& splash, int clickAfter, QEvent::Type clickType)
{
    QStringList steps;
    splash.show();
    // The 200-step cap ends a splash that never closes; the longest expected run is 18 + 1 + 1 + 1
    // + 1 + 25 = 47 steps.
    while (splash.isVisible() && steps.size() < 200) {
        // A click takes up a step index of its own, so every later index shifts by one; continue
        // skips the timer handling for that round.
        if (steps.size() == clickAfter) {
            SendMouse(splash.picture(), clickType);
            steps << QStringLiteral("click=%1").arg(splash.alphaBlendValue());
            continue;
        }
        // Fade and hold must alternate; both active, or neither active while visible, returns a
        // marker string that no expected list contains.
        if (splash.fadeTimer().isActive() && splash.holdTimer().isActive())
            return {QStringLiteral("both timers on")};
        if (splash.fadeTimer().isActive()) {
            splash.onFadeStep();
            steps << QString::number(splash.alphaBlendValue());
            // Each fade tick must also set the window opacity to the 0..255 blend value scaled to
            // 0..1, e.g. 15 gives about 0.0588.
            if (!qFuzzyCompare(splash.windowOpacity(), splash.alphaBlendValue() / 255.0))
                return {QStringLiteral("opacity not applied")};
        } else if (splash.holdTimer().isActive()) {
            splash.onHoldEnded();
            steps << QStringLiteral("hold");
        } else {
            return steps << QStringLiteral("stalled");
        }
    }
    return steps;
}

const QStringList kHold{QStringLiteral("hold")};
const QStringList kFull{QStringLiteral("255")};

} // namespace

class TestSplashScreen : public QObject {
    Q_OBJECT
private slots:
    void window()
    {
        SplashScreen splash;
        QCOMPARE(splash.windowTitle(), QStringLiteral("LOGO"));
        QCOMPARE(splash.size(), QSize(450, 227));
        QVERIFY(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(!splash.picture()->pixmap().isNull());
        QCOMPARE(splash.picture()->pixmap().size(), QSize(450, 227));
        QCOMPARE(splash.fadeTimer().interval(), 30);
        QCOMPARE(splash.holdTimer().interval(), 2000);
        QVERIFY(!splash.fadeTimer().isActive() && !splash.holdTimer().isActive());

        // Only the mouse skips: Escape leaves the splash running.
        splash.show();
        // The key goes to the splash window itself; the checks after it require it to keep fading.
        QTest::keyClick(&splash, Qt::Key_Escape);
        QVERIFY(splash.isVisible());
        QVERIFY(splash.fadeTimer().isActive());
    }

    void sequence_data()
    {
        QTest::addColumn<int>("clickAfter");
        QTest::addColumn<int>("clickType");
        QTest::addColumn<QStringList>("expected");

        const int press = QEvent::MouseButtonPress;
        const int release = QEvent::MouseButtonRelease;
        const QStringList fadeIn = Steps(0, 255, 15);   // 18 ticks
        const QStringList fadeOut = Steps(245, 5, -10); // 25 ticks

        // Without a click, each phase change shows one extra tick at 255: the fade-in, 255, hold,
        // 255, a second hold, then the fade-out.
        QTest::newRow("no click: two holds")
            << -1 << press << Expected({fadeIn, kFull, kHold, kFull, kHold, fadeOut});
        // Index 5 falls after the five values 0..60. The click jumps the opacity to 255, and only
        // one hold and one 255 tick follow before the fade-out.
        QTest::newRow("press during the fade-in jumps to full and holds once")
            << 5 << press
            << Expected({Steps(0, 60, 15), {QStringLiteral("click=255")}, kHold, kFull, fadeOut});
        QTest::newRow("release during the fade-in does the same")
            << 3 << release
            << Expected({Steps(0, 30, 15), {QStringLiteral("click=255")}, kHold, kFull, fadeOut});
        // Index 19 is the first hold (18 fade-in values plus one 255). The click stands in for
        // that hold, and the run goes on through the second hold as without a click.
        QTest::newRow("click in the first hold still leads to the second")
            << 19 << press
            << Expected({fadeIn, kFull, {QStringLiteral("click=255")}, kFull, kHold, fadeOut});
        // Index 21 is the second hold (18 + 255 + hold + 255), so the click there leads straight
        // into the fade-out.
        QTest::newRow("click in the second hold starts the fade-out")
            << 21 << release
            << Expected({fadeIn, kFull, kHold, kFull, {QStringLiteral("click=255")}, fadeOut});
        // Index 30 is 22 steps before the fade-out plus its 8 values 245..175. The click reports
        // 175, and the fade carries on from 165 unchanged.
        QTest::newRow("click during the fade-out changes nothing")
            << 30 << press
            << Expected({fadeIn,
                         kFull,
                         kHold,
                         kFull,
                         kHold,
                         Steps(245, 175, -10),
                         {QStringLiteral("click=175")},
                         Steps(165, 5, -10)});
    }
    void sequence()
    {
        QFETCH(int, clickAfter);
        QFETCH(int, clickType);
        QFETCH(QStringList, expected);
        SplashScreen splash;
        QCOMPARE(Run(splash, clickAfter, static_cast<QEvent::Type>(clickType)), expected);
        QVERIFY(!splash.isVisible());
        QVERIFY(!splash.fadeTimer().isActive() && !splash.holdTimer().isActive());
        QVERIFY(splash.splashAlpha() < 0);
    }

    void runsOnItsOwnTimers()
    {
        SplashScreen splash;
        splash.show();
        QVERIFY(splash.fadeTimer().isActive());
        // The fade-in alone takes 19 ticks of 30 ms; the holds are skipped by clicks.
        QTRY_COMPARE_WITH_TIMEOUT(splash.holdTimer().isActive(), true, 5000);
        QCOMPARE(splash.alphaBlendValue(), 255);
        // A press during the first hold leads, after a fade tick, to the second hold, as the table
        // test shows; the polling waits for that hold's timer.
        SendMouse(splash.picture(), QEvent::MouseButtonPress);
        QTRY_COMPARE_WITH_TIMEOUT(splash.holdTimer().isActive(), true, 5000);
        SendMouse(splash.picture(), QEvent::MouseButtonRelease);
        // The release in the second hold starts the 25-tick fade-out, about 750 ms at 30 ms a
        // tick, well inside the timeout.
        QTRY_VERIFY_WITH_TIMEOUT(!splash.isVisible(), 5000);
    }
};

QTEST_MAIN(TestSplashScreen)
#include "test_splash_screen.moc"
