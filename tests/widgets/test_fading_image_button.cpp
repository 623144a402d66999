/*
 * Drives FadingImageButton and HoverImage with synthetic events and checks what they paint and
 * which signals they emit. The picture is a strip of four solid-colour frames, so the centre pixel
 * of a grab shows which frame, or which blend of frames 0 and 1, is drawn. Fades are stepped by
 * calling fadeTick() by hand instead of waiting for the timer, so each alpha can be checked;
 * fadeTimerActive() is read just to see whether the timer was started or stopped. Keyboard, focus
 * and accessibility checks cover both controls, and two tests show a real window so that focus can
 * move between two buttons.
 */
#include "widgets/fading_image_button.h"
#include "widgets/hover_image.h"

#include <QAccessible>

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

// Frame i covers x from i * frameWidth to (i + 1) * frameWidth - 1, so Strip(20, 12) is 80 by 12
// with frame 1 at x 20 to 39; every pixel is painted opaque.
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
    // grab() renders the widget into a pixmap, so no window has to be shown; the centre lies
    // inside whatever frame or blend is drawn.
    return button.grab().toImage().pixelColor(button.width() / 2, button.height() / 2);
}

void Enter(FadingImageButton& button)
{
    const QPointF at(2, 2);
    // Local and window positions are both (2, 2), and the global one is mapped from it, so the
    // three positions agree for a button without a parent.
    QEnterEvent event(at, at, button.mapToGlobal(at));
    QApplication::sendEvent(&button, &event);
}

void Leave(FadingImageButton& button)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(&button, &event);
}

void Mouse(FadingImageButton& button, QEvent::Type type)
{
    const QPointF at(2, 2);
    // The buttons argument is the state after the event: left held for a press, none for a
    // release.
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
    // The shift rounds towards minus infinity, as in mixTable's negative rows; blend(128) gives
    // red 200 + ((128 * -190) >> 8) = 105, green 70 and blue 130.
    const auto channel = [alpha](int from, int to) { return from + ((alpha * (to - from)) >> 8); };
    return QColor(channel(n.red(), h.red()), channel(n.green(), h.green()),
                  channel(n.blue(), h.blue()));
}

// Runs fade ticks until the fade stops; returns the alpha each tick drew with.
QList<int> RunFade(FadingImageButton& button)
{
    QList<int> drawn;
    while (button.fadingIn() || button.fadingOut()) {
        drawn << button.fadeAlpha();
        button.fadeTick();
        if (button.fadingIn() || button.fadingOut()) {
            // The alpha was read before the tick, so a running fade must show no whole frame (-1)
            // and the blend of that earlier alpha; an empty list makes the caller's comparison
            // fail.
            if (button.shownFrame() != -1 || ShownColour(button) != blend(drawn.last()))
                return {}; // a tick that did not draw its blend
        }
        // Stops a fade that never ends; a full fade takes 26 ticks.
        if (drawn.size() > 100)
            break;
    }
    return drawn;
}

// Inclusive in both directions, with the sign of step choosing the test: Steps(255, 5, -10) gives
// 255, 245, ..., 5, which is 26 values.
QList<int> Steps(int from, int to, int step)
{
    QList<int> values;
    for (int v = from; step > 0 ? v <= to : v >= to; v += step)
        values << v;
    return values;
}

} // namespace

// Each private slot is a test; a slot ending in _data supplies rows that the slot of the same name
// reads with QFETCH.
class TestFadingImageButton : public QObject {
    Q_OBJECT
private slots:
    // The products equal (alpha * difference) >> 8, floored: 255 * 255 = 65025 gives 254, and 128
    // * -255 = -32640 gives -128 rather than -127.
    void mixTable_data()
    {
        QTest::addColumn<int>("alpha");
        QTest::addColumn<int>("difference");
        QTest::addColumn<int>("product");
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

    // The width is a quarter of the picture, rounded down (37 / 4 = 9), and the height is the
    // picture's; 105 by 105 is the size before any picture, and fading is off until one is set.
    void runtimePictureSizesTheButton_data()
    {
        QTest::addColumn<int>("pictureWidth");
        QTest::addColumn<int>("pictureHeight");
        QTest::addColumn<int>("width");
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
        // While disabled, frame 3 is shown and hovering neither starts a fade nor changes the
        // frame, whether fading is on or off.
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

    // A press in the middle of a fade-in ends the fade at full alpha and shows the pressed frame;
    // the click only comes on release.
    void pressReleaseThenLeaveFadesBackFromFull()
    {
        FadingImageButton button;
        button.setPicture(Strip(20, 12));
        QSignalSpy clicks(&button, &FadingImageButton::clicked);
        Enter(button);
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

        Leave(button);
        QVERIFY(button.fadingOut());
        QVERIFY(button.fadeTimerActive());
        // The fade-out draws 255 down to 5 and the tick after 5 ends it at alpha 0.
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
        // 0 to 250 are drawn; the tick after 250 ends at 255, so the hover frame is then shown
        // whole.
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
        QCOMPARE(reached, 10 * ticksIn);
        Leave(button);
        QVERIFY(button.fadingOut() && !button.fadingIn());
        // The fade-out starts from the alpha reached and steps down by 10 to 0 inclusive, so 70
        // gives 8 ticks.
        QCOMPARE(RunFade(button), Steps(reached, 0, -10));
        QCOMPARE(button.shownFrame(), 0);

        // And back again: entering during the fade-out turns it round once more.
        Enter(button);
        button.fadeTick();
        button.fadeTick();
        // Two ticks reach 20; Leave then Enter with no tick between turn the fade round twice, so
        // the fade-in resumes at 20.
        Leave(button);
        Enter(button);
        QCOMPARE(RunFade(button), Steps(20, 250, 10));
        QCOMPARE(button.shownFrame(), 1);
    }

    // Space presses on the key going down and clicks when it comes up; Enter clicks at once.
    void keyboardPressesTheButton_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("clicks");
        QTest::newRow("space") << int(Qt::Key_Space) << true << 1;
        QTest::newRow("return") << int(Qt::Key_Return) << true << 1;
        QTest::newRow("keypad enter") << int(Qt::Key_Enter) << true << 1;
        QTest::newRow("another key") << int(Qt::Key_A) << true << 0;
        QTest::newRow("disabled, space") << int(Qt::Key_Space) << false << 0;
        QTest::newRow("disabled, return") << int(Qt::Key_Return) << false << 0;
    }
    void keyboardPressesTheButton()
    {
        QFETCH(int, key);
        QFETCH(bool, enabled);
        QFETCH(int, clicks);
        FadingImageButton button;
        button.setPicture(Strip(20, 20));
        button.setEnabled(enabled);
        QSignalSpy clicked(&button, &FadingImageButton::clicked);
        // A keypad Enter carries KeypadModifier, as a press on a real keypad does.
        const Qt::KeyboardModifiers modifiers =
            key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        QTest::keyPress(&button, Qt::Key(key), modifiers);
        // Only Space holds the pressed frame between key down and key up.
        if (key == Qt::Key_Space && enabled) {
            QCOMPARE(clicked.count(), 0);
            QCOMPARE(button.shownFrame(), int(FadingImageButton::FramePressed));
            QCOMPARE(ShownColour(button), kFrameColours[2]);
        }
        QTest::keyRelease(&button, Qt::Key(key), modifiers);
        QCOMPARE(clicked.count(), clicks);
        // No Enter event was sent, so an enabled button returns to frame 0 rather than the hover
        // frame.
        QCOMPARE(button.shownFrame(), enabled ? 0 : 3);
    }

    void spaceReleasedAfterTheFocusLeftDoesNotClick()
    {
        QWidget window;
        auto* button = new FadingImageButton(&window);
        button->setPicture(Strip(20, 20));
        auto* other = new FadingImageButton(&window);
        other->move(0, 30);
        window.show();
        // Waits until the window is active, so that setFocus() and hasFocus() act as they would
        // for a user.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        button->setFocus(Qt::TabFocusReason);
        QSignalSpy clicked(button, &FadingImageButton::clicked);
        QTest::keyPress(button, Qt::Key_Space);
        other->setFocus(Qt::TabFocusReason);
        // The release is sent straight to the button, yet the focus change has already dropped the
        // press.
        QTest::keyRelease(button, Qt::Key_Space);
        QCOMPARE(clicked.count(), 0);
        QCOMPARE(button->shownFrame(), 0);
    }

    // Tab reaches the button, a click does not take the focus, and the focus shows as a frame
    // drawn over the picture's edge.
    void focusFromTheKeyboardOnlyAndVisible()
    {
        QWidget window;
        auto* first = new FadingImageButton(&window);
        first->setPicture(Strip(30, 30));
        auto* second = new FadingImageButton(&window);
        second->setPicture(Strip(30, 30));
        second->move(40, 0);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // TabFocus lets only the keyboard give focus, so the mouse click below leaves it
        // unfocused.
        QCOMPARE(first->focusPolicy(), Qt::TabFocus);

        QTest::mouseClick(second, Qt::LeftButton);
        QVERIFY(!second->hasFocus());
        const QImage unfocused = second->grab().toImage();
        // x 1 lies on the edge where a focus frame would be drawn, and (15, 15) inside the
        // picture; equal colours mean no frame.
        QCOMPARE(unfocused.pixelColor(1, 15), unfocused.pixelColor(15, 15));

        first->setFocus(Qt::TabFocusReason);
        // Tab moves focus from the first button to the second, the next one in the window's focus
        // chain.
        QTest::keyClick(first, Qt::Key_Tab);
        QVERIFY(second->hasFocus());
        const QImage focused = second->grab().toImage();
        QCOMPARE(focused.pixelColor(1, 15), second->palette().color(QPalette::Highlight));
        QCOMPARE(focused.pixelColor(15, 15), unfocused.pixelColor(15, 15)); // the picture stays
        second->clearFocus();
        // Clearing the focus must restore the unfocused image pixel for pixel.
        QCOMPARE(second->grab().toImage(), unfocused);
    }

    // Assistive tools see both picture controls as buttons with a name and a press action.
    void accessibleAsNamedButtons()
    {
        FadingImageButton button;
        button.setPicture(Strip(20, 20));
        // The first text becomes the accessible name and the second the tool tip, while HoverImage
        // uses its one text for both.
        button.setActionText("Convert", "Convert the checked files");
        QCOMPARE(button.toolTip(), QStringLiteral("Convert the checked files"));
        HoverImage image;
        image.setActionText("Mute");
        QCOMPARE(image.toolTip(), QStringLiteral("Mute"));
        QSignalSpy buttonClicks(&button, &FadingImageButton::clicked);
        QSignalSpy imageClicks(&image, &HoverImage::clicked);
        QSignalSpy imagePresses(&image, &HoverImage::pressed);

        const std::pair<QWidget*, QString> controls[] = {{&button, "Convert"}, {&image, "Mute"}};
        for (const auto& [widget, name] : controls) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
            QVERIFY(accessible);
            QCOMPARE(accessible->role(), QAccessible::Button);
            QCOMPARE(accessible->text(QAccessible::Name), name);
            QAccessibleActionInterface* actions = accessible->actionInterface();
            QVERIFY(actions);
            QCOMPARE(actions->actionNames(),
                     QStringList{QAccessibleActionInterface::pressAction()});
            // Pressing through the accessible action must emit each control's click once, checked
            // after the loop.
            actions->doAction(QAccessibleActionInterface::pressAction());
        }
        QCOMPARE(buttonClicks.count(), 1);
        QCOMPARE(imageClicks.count(), 1);
        QCOMPARE(imagePresses.count(), 1);

        // A text link is named by its text.
        HoverImage link;
        // A text link is named by the text it shows.
        link.setText("support@quillon.example");
        QCOMPARE(QAccessible::queryAccessibleInterface(&link)->text(QAccessible::Name),
                 QStringLiteral("support@quillon.example"));
    }

    void hoverImageClicksOnSpaceAndEnter_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("clicks");
        QTest::newRow("space") << int(Qt::Key_Space) << 1;
        QTest::newRow("return") << int(Qt::Key_Return) << 1;
        QTest::newRow("escape passes") << int(Qt::Key_Escape) << 0;
    }
    void hoverImageClicksOnSpaceAndEnter()
    {
        QFETCH(int, key);
        QFETCH(int, clicks);
        HoverImage image;
        QCOMPARE(image.focusPolicy(), Qt::TabFocus);
        QSignalSpy clicked(&image, &HoverImage::clicked);
        QSignalSpy pressed(&image, &HoverImage::pressed);
        QTest::keyClick(&image, Qt::Key(key));
        QCOMPARE(clicked.count(), clicks);
        QCOMPARE(pressed.count(), clicks);
        // A disabled HoverImage ignores the key, so the counts stay as they were.
        image.setEnabled(false);
        QTest::keyClick(&image, Qt::Key(key));
        QCOMPARE(clicked.count(), clicks);
    }
};

// Creates the application and runs every slot; the moc include is needed because the Q_OBJECT
// class is defined in this file.
QTEST_MAIN(TestFadingImageButton)
#include "test_fading_image_button.moc"
