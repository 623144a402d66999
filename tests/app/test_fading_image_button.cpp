/*
 * Tests FadingImageButton, whose picture is a horizontal strip of four frames: as the tests show,
 * 0 is at rest, 1 is under the mouse, 2 is pressed and 3 is disabled. Strip paints each frame in
 * one solid colour, so ShownColour, which reads the centre pixel of a grab, tells which frame or
 * blend is on screen. The fade is advanced by calling fadeTick directly instead of waiting for the
 * timer. RunFade checks that each tick drew blend(alpha) for the alpha it started from.
 */
#include "app/fading_image_button.h"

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

// The strip is four frames wide. For example, Strip(20, 12) is 80×12 with frames starting at x =
// 0, 20, 40 and 60.
QPixmap Strip(int frameWidth, int height)
{
    QImage image(frameWidth * 4, height, QImage::Format_ARGB32);
    QPainter painter(&image);
    for (int i = 0; i < 4; ++i)
        painter.fillRect(i * frameWidth, 0, frameWidth, height, kFrameColours[i]);
    painter.end();
    return QPixmap::fromImage(image);
}

QColor ShownColour(FadingImageButton& button)
{
    // For a 20×12 button this reads pixel (10, 6), well inside one solid frame.
    return button.grab().toImage().pixelColor(button.width() / 2, button.height() / 2);
}

void Enter(FadingImageButton& button)
{
    const QPointF at(2, 2);
    QEnterEvent event(at, at, button.mapToGlobal(at));
    QApplication::sendEvent(&button, &event);
}

void Leave(FadingImageButton& button)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(&button, &event);
}

// A press reports the left button held, and a release reports no button held, as real mouse events
// do.
void Mouse(FadingImageButton& button, QEvent::Type type)
{
    const QPointF at(2, 2);
    QMouseEvent event(type, at, button.mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&button, &event);
}

// The colour a fade tick at `alpha` draws: each channel of frame 0 moved towards frame 1.
QColor blend(int alpha)
{
    const QColor n = kFrameColours[0];
    const QColor h = kFrameColours[1];
    const auto channel = [alpha](int from, int to) { return from + ((alpha * (to - from)) >> 8); };
    return QColor(channel(n.red(), h.red()), channel(n.green(), h.green()),
                  channel(n.blue(), h.blue()));
}

// Runs fade ticks until the fade stops; returns the alpha each tick drew with.
QList<int> RunFade(FadingImageButton& button)
{
    QList<int> drawn;
    // The alpha is recorded before each tick. While still fading, the button must be showing a
    // blend (frame -1) in that alpha's colour. An empty list is returned on a mismatch so the
    // caller's comparison fails, and the cap of 100 ends a fade that never stops.
    while (button.fadingIn() || button.fadingOut()) {
        drawn << button.fadeAlpha();
        button.fadeTick();
        if (button.fadingIn() || button.fadingOut()) {
            if (button.shownFrame() != -1 || ShownColour(button) != blend(drawn.last()))
                return {}; // a tick that did not draw its blend
        }
        if (drawn.size() > 100)
            break;
    }
    return drawn;
}

// Both ends are inclusive. Steps(255, 5, -10) is 255, 245, … 5, which is 26 values.
QList<int> Steps(int from, int to, int step)
{
    QList<int> values;
    for (int v = from; step > 0 ? v <= to : v >= to; v += step)
        values << v;
    return values;
}

} // namespace

class TestFadingImageButton : public QObject {
    Q_OBJECT
private slots:
    void mixTable_data()
    {
        QTest::addColumn<int>("alpha");
        QTest::addColumn<int>("difference");
        QTest::addColumn<int>("product");
        // These expect (alpha × difference) >> 8. 255 × 255 = 65025 gives 254, and 128 × -255 =
        // -32640 gives -128 because the shift rounds towards minus infinity.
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
        QCOMPARE(FadingImageButton::mix(alpha, difference), product);
    }

    void runtimePictureSizesTheButton_data()
    {
        QTest::addColumn<int>("pictureWidth");
        QTest::addColumn<int>("pictureHeight");
        QTest::addColumn<int>("width");
        // The button takes a quarter of the width, truncated, and the full height: 312/4 = 78,
        // 37/4 = 9 and 400/4 = 100.
        QTest::newRow("run button") << 312 << 78 << 78;
        QTest::newRow("width not divisible by four") << 37 << 5 << 9;
        QTest::newRow("wide strip") << 400 << 20 << 100;
    }
    void runtimePictureSizesTheButton()
    {
        QFETCH(int, pictureWidth);
        QFETCH(int, pictureHeight);
        QFETCH(int, width);
        FadingImageButton button;
        QCOMPARE(button.size(), QSize(105, 105));
        // Before any picture the button is 105×105 with ani off, and setting a picture turns it
        // on.
        QVERIFY(!button.ani());
        QImage image(pictureWidth, pictureHeight, QImage::Format_RGB32);
        image.fill(Qt::white);
        button.setPicture(QPixmap::fromImage(image));
        QCOMPARE(button.size(), QSize(width, pictureHeight));
        QVERIFY(button.ani());
    }

    void disabledShowsFrameThreeAndIgnoresTheMouse()
    {
        FadingImageButton button;
        button.setPicture(Strip(20, 12));
        // While disabled, frame 3 stays shown and entering starts no fade. With ani off, entering
        // and leaving still leave the frame alone. Re-enabling returns to frame 0.
        button.setEnabled(false);
        QCOMPARE(button.shownFrame(), 3);
        QCOMPARE(ShownColour(button), kFrameColours[3]);
        Enter(button);
        QVERIFY(!button.fadingIn());
        QVERIFY(!button.fadeTimerActive());
        QCOMPARE(ShownColour(button), kFrameColours[3]);
        button.setAni(false);
        Enter(button);
        Leave(button);
        QCOMPARE(button.shownFrame(), 3);

        button.setEnabled(true);
        QCOMPARE(button.shownFrame(), 0);
        QCOMPARE(ShownColour(button), kFrameColours[0]);
    }

    void withoutAniFramesSwitchAtOnce()
    {
        FadingImageButton button;
        button.setPicture(Strip(20, 12));
        button.setAni(false);
        Enter(button);
        QVERIFY(!button.fadeTimerActive());
        QCOMPARE(ShownColour(button), kFrameColours[1]);
        Leave(button);
        QCOMPARE(ShownColour(button), kFrameColours[0]);
    }

    void pressReleaseThenLeaveFadesBackFromFull()
    {
        FadingImageButton button;
        button.setPicture(Strip(20, 12));
        QSignalSpy clicks(&button, &FadingImageButton::clicked);
        Enter(button);
        // Two ticks leave the fade-in part way. The press below jumps straight to alpha 255 and
        // frame 2, and it stops the fade and its timer.
        button.fadeTick();
        button.fadeTick();
        QVERIFY(button.fadingIn());

        Mouse(button, QEvent::MouseButtonPress);
        QCOMPARE(button.shownFrame(), 2);
        QCOMPARE(ShownColour(button), kFrameColours[2]);
        QCOMPARE(button.fadeAlpha(), 255);
        QVERIFY(!button.fadingIn() && !button.fadingOut() && !button.fadeTimerActive());
        QCOMPARE(clicks.count(), 0);

        Mouse(button, QEvent::MouseButtonRelease);
        QCOMPARE(button.shownFrame(), 1);
        QCOMPARE(ShownColour(button), kFrameColours[1]);
        QCOMPARE(clicks.count(), 1);

        // The fade-out starts from the full 255, draws 255 down to 5 in 26 ticks, and settles on
        // alpha 0 with frame 0.
        Leave(button);
        QVERIFY(button.fadingOut());
        QVERIFY(button.fadeTimerActive());
        QCOMPARE(RunFade(button), Steps(255, 5, -10));
        QCOMPARE(button.fadeAlpha(), 0);
        QCOMPARE(button.shownFrame(), 0);
        QCOMPARE(ShownColour(button), kFrameColours[0]);
        QVERIFY(!button.fadeTimerActive());
    }

    void fadeInTakesTwentySixTicks()
    {
        FadingImageButton button;
        button.setPicture(Strip(20, 12));
        Enter(button);
        QVERIFY(button.fadingIn());
        QVERIFY(button.fadeTimerActive());
        const QList<int> drawn = RunFade(button);
        // The ticks draw 0 to 250, and the last one ends at 255 rather than 260.
        QCOMPARE(drawn, Steps(0, 250, 10));
        QCOMPARE(drawn.size(), 26);
        QCOMPARE(button.fadeAlpha(), 255);
        QCOMPARE(button.shownFrame(), 1);
        QCOMPARE(ShownColour(button), kFrameColours[1]);
        QVERIFY(!button.fadeTimerActive());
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
        FadingImageButton button;
        button.setPicture(Strip(20, 12));
        Enter(button);
        for (int i = 0; i < ticksIn; ++i)
            button.fadeTick();
        const int reached = button.fadeAlpha();
        // Each tick adds 10, so 7 ticks reach 70. Leaving then fades down from 70 through 0
        // instead of starting again from 255.
        QCOMPARE(reached, 10 * ticksIn);
        Leave(button);
        QVERIFY(button.fadingOut() && !button.fadingIn());
        QCOMPARE(RunFade(button), Steps(reached, 0, -10));
        QCOMPARE(button.shownFrame(), 0);

        // And back again: entering during the fade-out turns it round once more.
        Enter(button);
        // Two ticks into a fade-in give alpha 20. Leaving and entering again turns it round twice,
        // so the fade-in carries on from 20.
        button.fadeTick();
        button.fadeTick();
        Leave(button);
        Enter(button);
        QCOMPARE(RunFade(button), Steps(20, 250, 10));
        QCOMPARE(button.shownFrame(), 1);
    }
};

// QTEST_MAIN builds a QApplication, which the widgets and grab() need.
QTEST_MAIN(TestFadingImageButton)
#include "test_fading_image_button.moc"
