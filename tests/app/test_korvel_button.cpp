/*
 * Tests the animated picture button against a four-frame strip whose frames are each one solid
 * colour, so the centre pixel of a grab tells which frame or blend is drawn. Helpers send enter,
 * leave and mouse events straight to the button. RunFade drives FadeTick by hand instead of
 * waiting on the timer, and after each tick checks that the blend of frames 0 and 1 at the
 * recorded alpha is on screen. The cases cover the rounding of Mix, how a picture sizes the
 * button, the disabled frame, instant switching without Ani, press and release, and fades that
 * turn round part way.
 */
#include "app/korvel_button.h"

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

namespace {

// One solid colour per frame, so every pixel tells which frame (or blend) is shown.
const QColor kFrameColours[4] = {QColor(200, 40, 10), QColor(10, 100, 250), QColor(0, 200, 0),
                                 QColor(128, 128, 128)};

// Lays the four frames side by side, so a button showing one frame of Strip(20, 12) is 20 by 12
// pixels and every pixel of it has that frame's colour.
QPixmap Strip(int frameWidth, int height)
{
    QImage image(frameWidth * 4, height, QImage::Format_ARGB32);
    QPainter painter(&image);
    for (int i = 0; i < 4; ++i)
        painter.fillRect(i * frameWidth, 0, frameWidth, height, kFrameColours[i]);
    painter.end();
    return QPixmap::fromImage(image);
}

QColor ShownColour(TKorvelButton& button)
{
    // Grabs the button as rendered and reads its centre pixel; because each frame is a single
    // colour, that one pixel identifies the frame or blend.
    return button.grab().toImage().pixelColor(button.width() / 2, button.height() / 2);
}

void Enter(TKorvelButton& button)
{
    const QPointF at(2, 2);
    // Local, window and global positions are the same point near the top-left corner, which lies
    // inside the button for the 20 by 12 frames used here.
    QEnterEvent event(at, at, button.mapToGlobal(at));
    QApplication::sendEvent(&button, &event);
}

void Leave(TKorvelButton& button)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(&button, &event);
}

void Mouse(TKorvelButton& button, QEvent::Type type)
{
    const QPointF at(2, 2);
    // The button that caused the event is always Left, while the held-buttons state is Left only
    // for a press, since no button is down after a release.
    QMouseEvent event(type, at, button.mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&button, &event);
}

// The colour a fade tick at `alpha` draws: each channel of frame 0 moved towards frame 1.
QColor Blend(int alpha)
{
    // With alpha 128 the red channel is 200 + ((128 * (10 - 200)) >> 8) = 200 - 95 = 105.
    const QColor n = kFrameColours[0];
    const QColor h = kFrameColours[1];
    const auto channel = [alpha](int from, int to) { return from + ((alpha * (to - from)) >> 8); };
    return QColor(channel(n.red(), h.red()), channel(n.green(), h.green()),
                  channel(n.blue(), h.blue()));
}

// Runs fade ticks until the fade stops; returns the alpha each tick drew with.
QList<int> RunFade(TKorvelButton& button)
{
    QList<int> drawn;
    // Each pass records the alpha before the tick, because the tick draws with that alpha and then
    // advances it; once the fade has stopped a whole frame is shown, so only ticks that leave the
    // fade running are checked against the blend.
    while (button.FadingIn() || button.FadingOut()) {
        drawn << button.FadeAlpha();
        button.FadeTick();
        if (button.FadingIn() || button.FadingOut()) {
            // ShownFrame -1 marks a blended picture rather than a single frame; returning an empty
            // list makes the caller's QCOMPARE fail.
            if (button.ShownFrame() != -1 || ShownColour(button) != Blend(drawn.last()))
                return {}; // a tick that did not draw its blend
        }
        // Caps the loop at 101 recorded ticks, so a fade that never ends fails the comparison
        // instead of hanging the test.
        if (drawn.size() > 100)
            break;
    }
    return drawn;
}

// Inclusive at both ends, counting down for a negative step: Steps(255, 5, -10) gives 255, 245,
// ..., 5, which is 26 values.
QList<int> Steps(int from, int to, int step)
{
    QList<int> values;
    for (int v = from; step > 0 ? v <= to : v >= to; v += step)
        values << v;
    return values;
}

} // namespace

class TestKorvelButton : public QObject {
    Q_OBJECT
private slots:
    void mixTable_data()
    {
        QTest::addColumn<int>("alpha");
        QTest::addColumn<int>("difference");
        QTest::addColumn<int>("product");
        // Each row expects (alpha * difference) >> 8, rounding towards minus infinity: 255 * 255 =
        // 65025 gives 254, 128 * -255 = -32640 gives -128, and 1 * -1 gives -1 rather than 0.
        QTest::newRow("zero alpha") << 0 << 200 << 0;
        QTest::newRow("full alpha, full rise") << 255 << 255 << 254;
        QTest::newRow("half, positive") << 128 << 255 << 127;
        QTest::newRow("half, negative rounds down") << 128 << -255 << -128;
        QTest::newRow("smallest negative product") << 1 << -1 << -1;
        QTest::newRow("full alpha, full fall") << 255 << -255 << -255;
    }
    void mixTable()
    {
        QFETCH(int, alpha);
        QFETCH(int, difference);
        QFETCH(int, product);
        QCOMPARE(TKorvelButton::Mix(alpha, difference), product);
    }

    void runtimePictureSizesTheButton_data()
    {
        QTest::addColumn<int>("pictureWidth");
        QTest::addColumn<int>("pictureHeight");
        QTest::addColumn<int>("width");
        // The button takes a quarter of the strip's width, by integer division, and its full
        // height: 312 / 4 = 78, 37 / 4 = 9, 400 / 4 = 100.
        QTest::newRow("run button") << 312 << 78 << 78;
        QTest::newRow("width not divisible by four") << 37 << 5 << 9;
        QTest::newRow("wide strip") << 400 << 20 << 100;
    }
    void runtimePictureSizesTheButton()
    {
        QFETCH(int, pictureWidth);
        QFETCH(int, pictureHeight);
        QFETCH(int, width);
        TKorvelButton button;
        // Before any picture the button is 105 pixels square and not animated; setting a picture
        // turns Ani on.
        QCOMPARE(button.size(), QSize(105, 105));
        QVERIFY(!button.Ani());
        QImage image(pictureWidth, pictureHeight, QImage::Format_RGB32);
        image.fill(Qt::white);
        button.SetPicture(QPixmap::fromImage(image));
        QCOMPARE(button.size(), QSize(width, pictureHeight));
        QVERIFY(button.Ani());
    }

    void disabledShowsFrameThreeAndIgnoresTheMouse()
    {
        TKorvelButton button;
        button.SetPicture(Strip(20, 12));
        button.setEnabled(false);
        // Disabling shows frame 3 at once, and hovering, with or without Ani, starts no fade and
        // keeps that frame; enabling again returns to the resting frame 0.
        QCOMPARE(button.ShownFrame(), 3);
        QCOMPARE(ShownColour(button), kFrameColours[3]);
        Enter(button);
        QVERIFY(!button.FadingIn());
        QVERIFY(!button.FadeTimerActive());
        QCOMPARE(ShownColour(button), kFrameColours[3]);
        button.SetAni(false);
        Enter(button);
        Leave(button);
        QCOMPARE(button.ShownFrame(), 3);

        button.setEnabled(true);
        QCOMPARE(button.ShownFrame(), 0);
        QCOMPARE(ShownColour(button), kFrameColours[0]);
    }

    void withoutAniFramesSwitchAtOnce()
    {
        TKorvelButton button;
        button.SetPicture(Strip(20, 12));
        button.SetAni(false);
        Enter(button);
        QVERIFY(!button.FadeTimerActive());
        QCOMPARE(ShownColour(button), kFrameColours[1]);
        Leave(button);
        QCOMPARE(ShownColour(button), kFrameColours[0]);
    }

    void pressReleaseThenLeaveFadesBackFromFull()
    {
        TKorvelButton button;
        button.SetPicture(Strip(20, 12));
        QSignalSpy clicks(&button, &TKorvelButton::clicked);
        Enter(button);
        button.FadeTick();
        button.FadeTick();
        QVERIFY(button.FadingIn());

        // Two ticks in, the alpha is 20; a press shows frame 2, jumps the alpha to 255 and stops
        // the fade, and clicked comes only on the release, which shows the hover frame 1.
        Mouse(button, QEvent::MouseButtonPress);
        QCOMPARE(button.ShownFrame(), 2);
        QCOMPARE(ShownColour(button), kFrameColours[2]);
        QCOMPARE(button.FadeAlpha(), 255);
        QVERIFY(!button.FadingIn() && !button.FadingOut() && !button.FadeTimerActive());
        QCOMPARE(clicks.count(), 0);

        Mouse(button, QEvent::MouseButtonRelease);
        QCOMPARE(button.ShownFrame(), 1);
        QCOMPARE(ShownColour(button), kFrameColours[1]);
        QCOMPARE(clicks.count(), 1);

        Leave(button);
        QVERIFY(button.FadingOut());
        QVERIFY(button.FadeTimerActive());
        // From 255 the fade-out draws 255 down to 5 and then settles at 0 rather than drawing a
        // negative alpha.
        QCOMPARE(RunFade(button), Steps(255, 5, -10));
        QCOMPARE(button.FadeAlpha(), 0);
        QCOMPARE(button.ShownFrame(), 0);
        QCOMPARE(ShownColour(button), kFrameColours[0]);
        QVERIFY(!button.FadeTimerActive());
    }

    void fadeInTakesTwentySixTicks()
    {
        TKorvelButton button;
        button.SetPicture(Strip(20, 12));
        Enter(button);
        QVERIFY(button.FadingIn());
        QVERIFY(button.FadeTimerActive());
        const QList<int> drawn = RunFade(button);
        // The ticks draw 0 through 250, and the fade then settles at 255 instead of going on to
        // 260.
        QCOMPARE(drawn, Steps(0, 250, 10));
        QCOMPARE(drawn.size(), 26);
        QCOMPARE(button.FadeAlpha(), 255);
        QCOMPARE(button.ShownFrame(), 1);
        QCOMPARE(ShownColour(button), kFrameColours[1]);
        QVERIFY(!button.FadeTimerActive());
    }

    void leavingDuringAFadeReversesFromTheAlphaReached_data()
    {
        QTest::addColumn<int>("ticksIn");
        QTest::newRow("early") << 1;
        QTest::newRow("half way") << 7;
        QTest::newRow("nearly done") << 25;
    }
    void leavingDuringAFadeReversesFromTheAlphaReached()
    {
        QFETCH(int, ticksIn);
        TKorvelButton button;
        button.SetPicture(Strip(20, 12));
        Enter(button);
        for (int i = 0; i < ticksIn; ++i)
            button.FadeTick();
        const int reached = button.FadeAlpha();
        // Each fade-in tick adds 10, so 7 ticks reach 70; the fade-out then starts from that value
        // rather than from 255, drawing 70, 60, ..., 0.
        QCOMPARE(reached, 10 * ticksIn);
        Leave(button);
        QVERIFY(button.FadingOut() && !button.FadingIn());
        QCOMPARE(RunFade(button), Steps(reached, 0, -10));
        QCOMPARE(button.ShownFrame(), 0);

        // And back again: entering during the fade-out turns it round once more.
        Enter(button);
        // Two ticks take the new fade-in from 0 to 20; leaving and entering again with no tick
        // between keeps that alpha, so the final fade-in resumes at 20.
        button.FadeTick();
        button.FadeTick();
        Leave(button);
        Enter(button);
        QCOMPARE(RunFade(button), Steps(20, 250, 10));
        QCOMPARE(button.ShownFrame(), 1);
    }
};

QTEST_MAIN(TestKorvelButton)
#include "test_korvel_button.moc"
