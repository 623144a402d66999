// The clip dialog on the offscreen platform: its controls, the markers under the mouse and the
// keyboard, typed times, the position buttons, playback of the range, and the task it edits.
// Most cases drive a scripted player; one plays a generated file with the real one.
#include "core/task_record.h"
#include "fake_player.h"
#include "media/media_impl.h"
#include "media_fixtures.h"
#include "tools/clip_dialog.h"
#include "widgets/fading_image_button.h"
#include "widgets/hover_image.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

using quillon::TaskRecord;
using quillon::media::MediaPlayer;
using quillon::media::PlayState;
using quillon::test::FakePlayer;

namespace {

// Player positions and seeks are in microseconds, so with the default 399000000 us duration the
// file lasts 399 s.
constexpr qint64 kSecond = 1000000;

// Builds a mouse event from a screen x coordinate, with y fixed at 400, and maps it into the
// widget's own coordinates. It delivers the event synchronously, so the dialog has reacted before
// the caller's next line runs.
void SendMouse(QWidget* widget, QEvent::Type type, int globalX, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    const QPointF global(globalX, 400);
    const QPointF local = widget->mapFromGlobal(global);
    QMouseEvent event(type, local, global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Drags a widget by `dx` pixels in `steps` mouse moves, in screen coordinates.
void Drag(QWidget* widget, int dx, int steps = 1)
{
    // The press lands at (4, 6), inside the 9x13 marker, so the marker itself receives the press
    // and captures the drag.
    const int x0 = widget->mapToGlobal(QPoint(4, 6)).x();
    SendMouse(widget, QEvent::MouseButtonPress, x0, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= steps; ++i)
        SendMouse(widget, QEvent::MouseMove, x0 + dx * i / steps, Qt::NoButton, Qt::LeftButton);
    // On release the button state is empty, so the marker sees the drag end at the final x.
    SendMouse(widget, QEvent::MouseButtonRelease, x0 + dx, Qt::LeftButton, Qt::NoButton);
}

} // namespace

// init() builds a new player, task and dialog for every test function, and cleanup() destroys
// them, so no state carries over from one case to the next.
class TestClipDialog : public QObject {
    Q_OBJECT

    template <typename T> T* child(const char* name)
    {
        // A missing control aborts the whole run with qFatal rather than failing one check,
        // because every later check on that control would dereference null.
        T* found = m_dialog->findChild<T*>(QString::fromLatin1(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    QLineEdit* startEdit() { return child<QLineEdit>("startTimeEdit"); }
    QLineEdit* endEdit() { return child<QLineEdit>("endTimeEdit"); }
    FadingImageButton* startMarker() { return child<FadingImageButton>("startMarker"); }
    FadingImageButton* endMarker() { return child<FadingImageButton>("endMarker"); }
    FadingImageButton* button(const char* name) { return child<FadingImageButton>(name); }
    QLabel* label(const char* name) { return child<QLabel>(name); }

    // Shows the dialog and waits until it has opened the task's file.
    bool showAndOpen()
    {
        // Counts the Open calls made so far, so that an Open left by an earlier step does not
        // satisfy the wait.
        const int opens = m_player->calls.filter(QStringLiteral("Open ")).size();
        m_dialog->show();
        // Stops waiting once one more Open has been recorded, or once the dialog has hidden
        // itself, as it does for a file that fails to open. It returns false if neither happens
        // within qWaitFor's default timeout.
        return QTest::qWaitFor([&] {
            return m_player->calls.filter(QStringLiteral("Open ")).size() > opens ||
                   !m_dialog->isVisible();
        });
    }
    // Clicks at (4, 4), which is inside even the smallest image buttons.
    void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(4, 4)); }

    // The dialog is given raw pointers to the player and the task, so cleanup() resets it first,
    // before either of them goes away.
    std::unique_ptr<FakePlayer> m_player;
    std::unique_ptr<TaskRecord> m_task;
    std::unique_ptr<ClipDialog> m_dialog;

private slots:
    void init()
    {
        // With the default duration of 399 s and a marker track 399 pixels wide (x 22 to 421),
        // each pixel is one second in most cases below.
        m_player = std::make_unique<FakePlayer>();
        m_task = std::make_unique<TaskRecord>();
        m_task->SourceFile = QStringLiteral("/media/movie.mp4");
        m_task->Audio_Bitrate = 128000;
        m_dialog = std::make_unique<ClipDialog>();
        m_dialog->setPlayer(m_player.get());
        m_dialog->setTask(m_task.get());
    }
    void cleanup()
    {
        m_dialog.reset();
        m_player.reset();
        m_task.reset();
    }

    // These are the layout checks, made before the dialog is shown or has opened a file, so every
    // time reads zero and the transport buttons are disabled.
    void controlsSitInPlace()
    {
        QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Clip"));
        QCOMPARE(m_dialog->size(), QSize(440, 567));
        QVERIFY(!(m_dialog->windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(child<QWidget>("displayPanel")->geometry(), QRect(20, 6, 400, 300));
        QCOMPARE(child<QWidget>("displayPanel")->accessibleName(), QStringLiteral("display"));
        auto* slider = child<QSlider>("positionSlider");
        QCOMPARE(slider->geometry(), QRect(22, 334, 407, 21));
        QCOMPARE(slider->minimum(), 0);
        // The slider runs from 0 to 406, and positions are scaled onto that span (see
        // currentPositionAsStartOrEnd).
        QCOMPARE(slider->maximum(), 406);
        QCOMPARE(slider->singleStep(), 1);
        QCOMPARE(label("positionBar")->geometry(), QRect(6, 9, 1, 5));
        QCOMPARE(label("rangeBar")->geometry(), QRect(28, 358, 395, 5));
        QCOMPARE(startMarker()->geometry(), QRect(22, 364, 9, 13));
        QCOMPARE(endMarker()->geometry(), QRect(421, 364, 9, 13));
        QCOMPARE(child<QSlider>("volumeSlider")->maximum(), 128);
        QCOMPARE(child<QSlider>("volumeSlider")->value(), 128);
        for (const char* time : {"positionLabel", "durationLabel", "lengthLabel"})
            QCOMPARE(label(time)->text(), QStringLiteral("00:00:00.000"));
        QCOMPARE(startEdit()->text(), QStringLiteral("00:00:00.000"));
        QCOMPARE(endEdit()->text(), QStringLiteral("00:00:00.000"));
        QCOMPARE(child<QPushButton>("resetButton")->text(), QStringLiteral("Reset"));
        QCOMPARE(child<QPushButton>("okButton")->text(), QStringLiteral("OK"));
        QCOMPARE(child<QPushButton>("cancelButton")->text(), QStringLiteral("Cancel"));
        for (const char* name : {"playButton", "pauseButton", "stopButton", "playRangeButton",
                                 "setStartButton", "setEndButton"})
            QVERIFY2(!button(name)->isEnabled(), name);

        // Every control lies inside the client area, and every button has a name for
        // assistive tools.
        const QRect client = m_dialog->rect();
        // Only direct children are checked against the client rectangle. positionBar's small
        // geometry is relative to its own parent.
        for (QWidget* w : m_dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            QVERIFY2(client.contains(w->geometry()), qPrintable(w->objectName()));
        for (QWidget* w : m_dialog->findChildren<QWidget*>()) {
            if (qobject_cast<QPushButton*>(w) || qobject_cast<FadingImageButton*>(w) ||
                qobject_cast<HoverImage*>(w) || qobject_cast<QSlider*>(w) ||
                qobject_cast<QLineEdit*>(w))
                QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
        }
    }

    // Tab runs through the controls from the top down, the transport's buttons after the range.
    void keyboardOrder()
    {
        QStringList names;
        QWidget* w = m_dialog.get();
        // Walks the focus chain from the dialog until it comes back round, keeping only
        // descendants that accept Tab focus.
        while ((w = w->nextInFocusChain()) != m_dialog.get()) {
            if (m_dialog->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus))
                names << w->objectName();
        }
        QCOMPARE(names,
                 (QStringList{"soundOnImage", "soundOffImage", "volumeSlider", "positionSlider",
                              "startMarker", "endMarker", "startTimeEdit", "applyStartButton",
                              "setStartButton", "endTimeEdit", "applyEndButton", "setEndButton",
                              "resetButton", "playButton", "pauseButton", "stopButton",
                              "playRangeButton", "okButton", "cancelButton"}));
    }

    void openingWithoutAClipShowsTheWholeFile()
    {
        // 180100000 / 399 = 451378.4 is truncated to 451378, and 399 * 451378 = 180099822 us. The
        // end therefore reads 00:03:00.099, with milliseconds truncated rather than rounded, while
        // the duration itself shows .100.
        m_player->duration = 180100000; // q = 451378 us, 399 q just below the duration
        m_player->volume = 90;
        QVERIFY(showAndOpen());
        // The first two calls matter: the dialog stops any earlier playback with a wait before it
        // opens the file paused.
        QCOMPARE(m_player->calls.mid(0, 2),
                 (QStringList{"Stop wait", "Open /media/movie.mp4 paused"}));
        QCOMPARE(m_player->target, m_dialog->videoTarget());
        QCOMPARE(label("durationLabel")->text(), QStringLiteral("00:03:00.100"));
        QCOMPARE(startEdit()->text(), QStringLiteral("00:00:00.000"));
        QCOMPARE(endEdit()->text(), QStringLiteral("00:03:00.099"));
        QCOMPARE(label("lengthLabel")->text(), QStringLiteral("00:03:00.099"));
        // The task follows the edits.
        QCOMPARE(m_task->ClipStart, 0);
        // The end is stored as 399 steps of q, not as the raw duration.
        QCOMPARE(m_task->ClipEnd, 399 * 451378LL);
        QVERIFY(!m_task->ClipOn);
        QCOMPARE(child<QSlider>("volumeSlider")->value(), 90);
        QVERIFY(child<QSlider>("volumeSlider")->isEnabled());
        QVERIFY(child<QSlider>("positionSlider")->isEnabled());
        QVERIFY(button("playButton")->isEnabled());
        for (const char* name :
             {"pauseButton", "stopButton", "playRangeButton", "setStartButton", "setEndButton"})
            QVERIFY2(!button(name)->isEnabled(), name);
        // With the whole file selected the range bar keeps the full width it had before the open.
        QCOMPARE(label("rangeBar")->geometry(), QRect(28, 358, 395, 5));
    }

    void openingWithAClipShowsItsRange()
    {
        m_task->ClipOn = true;
        m_task->ClipStart = 10 * kSecond;
        m_task->ClipEnd = 100 * kSecond;
        QVERIFY(showAndOpen());
        // 10 s maps to 22 + 10 = 32 and 100 s to 22 + 100 = 122. The bar starts 6 pixels right of
        // the start marker, at 38.
        QCOMPARE(startMarker()->x(), 32);
        QCOMPARE(endMarker()->x(), 122);
        QCOMPARE(label("rangeBar")->geometry(), QRect(38, 358, 85, 5));
        QCOMPARE(startEdit()->text(), QStringLiteral("00:00:10.000"));
        QCOMPARE(endEdit()->text(), QStringLiteral("00:01:40.000"));
        // The length is end minus start: 100 - 10 = 90 s.
        QCOMPARE(label("lengthLabel")->text(), QStringLiteral("00:01:30.000"));
    }

    void everyActivationOpensAgain()
    {
        QVERIFY(showAndOpen());
        // Waiting for activation, and then for one event-loop pass, makes sure the activation's
        // own reopen has already happened. Otherwise it would reset the drag that follows.
        QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
        QTest::qWait(0);
        Drag(startMarker(), 30);
        QCOMPARE(m_task->ClipStart, 30 * kSecond);
        m_player->calls.clear();

        // Back from another application: the file is opened again and, as the task has no
        // clip yet, the markers show the whole file.
        QEvent activate(QEvent::WindowActivate);
        // The synthetic activation stands for a return from another application, and the dialog
        // handles it by reopening the file.
        QApplication::sendEvent(m_dialog.get(), &activate);
        QTRY_COMPARE(m_player->calls.filter("Open ").size(), 1);
        QCOMPARE(m_player->calls.first(), QStringLiteral("Stop wait"));
        // ClipOn is still false, so the earlier 30 s start is dropped and the start goes back to x
        // 22, 0 s.
        QCOMPARE(startMarker()->x(), 22);
        QCOMPARE(startEdit()->text(), QStringLiteral("00:00:00.000"));
        QCOMPARE(m_task->ClipStart, 0);
    }

    void markersFollowTheMouseAndTheKeys()
    {
        QVERIFY(showAndOpen()); // 399 s: one pixel is one second
        Drag(startMarker(), 10);
        QCOMPARE(startMarker()->x(), 32);
        QCOMPARE(startEdit()->text(), QStringLiteral("00:00:10.000"));
        QCOMPARE(m_task->ClipStart, 10 * kSecond);
        QCOMPARE(label("rangeBar")->geometry(), QRect(38, 358, 384, 5));
        // 399 - 10 = 389 s, shown as 00:06:29.000.
        QCOMPARE(label("lengthLabel")->text(), QStringLiteral("00:06:29.000"));
        QVERIFY(button("playRangeButton")->isEnabled());

        // In several steps, and against the limits: the end stops 7 pixels after the start.
        Drag(endMarker(), -500, 5);
        // 39 is the start's 32 plus the 7-pixel gap, which is 17 pixels from 22 and therefore 17
        // s.
        QCOMPARE(endMarker()->x(), 39);
        QCOMPARE(endEdit()->text(), QStringLiteral("00:00:17.000"));
        QCOMPARE(m_task->ClipEnd, 17 * kSecond);

        // A move without the button down does nothing.
        SendMouse(endMarker(), QEvent::MouseMove, endMarker()->mapToGlobal(QPoint()).x() + 50,
                  Qt::NoButton, Qt::NoButton);
        QCOMPARE(endMarker()->x(), 39);

        endMarker()->setFocus();
        QTest::keyClick(endMarker(), Qt::Key_Right);
        QTest::keyClick(endMarker(), Qt::Key_Right);
        // Each Right press moves the marker one pixel, and so one second: 39 becomes 41, which is
        // 19 s.
        QCOMPARE(endMarker()->x(), 41);
        QCOMPARE(endEdit()->text(), QStringLiteral("00:00:19.000"));
        startMarker()->setFocus();
        // Twenty Left presses from x 32 would reach x 12, but the start clamps at the track's left
        // edge, x 22, which is 0 s.
        for (int i = 0; i < 20; ++i)
            QTest::keyClick(startMarker(), Qt::Key_Left);
        QCOMPARE(startMarker()->x(), 22);
        QCOMPARE(m_task->ClipStart, 0);

        click(child<QPushButton>("resetButton"));
        QCOMPARE(startMarker()->x(), 22);
        QCOMPARE(endMarker()->x(), 421);
        QCOMPARE(label("rangeBar")->geometry(), QRect(28, 358, 395, 5));
        // Reset restores the whole file: the end goes back to 399 q, and with q exactly 1 s that
        // is 399 s.
        QCOMPARE(endEdit()->text(), QStringLiteral("00:06:39.000"));
        QCOMPARE(m_task->ClipEnd, 399 * kSecond);
        // As when the file was first opened, Play range is disabled again once the range covers
        // the whole file.
        QVERIFY(!button("playRangeButton")->isEnabled());
    }

    void typedTimes_data()
    {
        QTest::addColumn<bool>("end");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("markerLeft");
        // 5.5 s is kept to the millisecond. The marker lands at 28, so 22 + 5.5 rounds up rather
        // than truncating to 27.
        QTest::newRow("start with a fraction") << false << "00:00:05.5"
                                               << "00:00:05.500" << 28;
        // Each rejected entry below leaves the start at 0 and puts the edit back to the current
        // time.
        QTest::newRow("two parts") << false << "00:05"
                                   << "00:00:00.000" << 22;
        QTest::newRow("four parts") << false << "1:2:3:4"
                                    << "00:00:00.000" << 22;
        QTest::newRow("minus one") << false << "0:0:-1"
                                   << "00:00:00.000" << 22;
        QTest::newRow("minus two") << false << "0:0:-2"
                                   << "00:00:00.000" << 22;
        // 0:6:39 is 399 s, the current end, so it is refused as a start.
        QTest::newRow("start at the end") << false << "0:6:39"
                                          << "00:00:00.000" << 22;
        QTest::newRow("empty start") << false << ""
                                     << "00:00:00.000" << 22;
        // 0:90:0 is 5400 s. It is accepted and shown as typed even though it lies beyond the file,
        // while the marker stops at the right edge, x 421.
        QTest::newRow("end past the file") << true << "0:90:0"
                                           << "01:30:00.000" << 421;
        QTest::newRow("end in the file") << true << "0:1:40"
                                         << "00:01:40.000" << 122;
        // An end of 0 would equal the start, so it is refused and the edit shows the existing end
        // again.
        QTest::newRow("end at the start") << true << "0:0:0"
                                          << "00:06:39.000" << 421;
        QTest::newRow("negative end") << true << "0:-1:0"
                                      << "00:06:39.000" << 421;
    }
    void typedTimes()
    {
        QFETCH(bool, end);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, markerLeft);
        QVERIFY(showAndOpen());
        QLineEdit* edit = end ? endEdit() : startEdit();
        edit->setText(typed);
        // Typing changes nothing until its OK is pressed.
        QCOMPARE(m_dialog->range().selStart(), 0);
        QCOMPARE(m_dialog->range().selEnd(), 399 * kSecond);
        click(child<QPushButton>(end ? "applyEndButton" : "applyStartButton"));
        QCOMPARE(edit->text(), shown);
        QCOMPARE((end ? endMarker() : startMarker())->x(), markerLeft);
        // Whatever the dialog kept, whether accepted, clamped or unchanged, the task must hold the
        // same value.
        const qint64 expected = end ? m_dialog->range().selEnd() : m_dialog->range().selStart();
        QCOMPARE(end ? m_task->ClipEnd : m_task->ClipStart, expected);
        // The length is end minus start. It is 5400 s for the end beyond the file, 100 s for the
        // end at 0:1:40, 399 - 5.5 = 393.5 s for the fractional start, and 399 s in every rejected
        // case.
        QCOMPARE(label("lengthLabel")->text(),
                 QTest::currentDataTag() == QByteArray("end past the file")       ? "01:30:00.000"
                 : QTest::currentDataTag() == QByteArray("end in the file")       ? "00:01:40.000"
                 : QTest::currentDataTag() == QByteArray("start with a fraction") ? "00:06:33.500"
                                                                                  : "00:06:39.000");
    }

    void enterAppliesTheEditWithoutClosing()
    {
        QVERIFY(showAndOpen());
        startEdit()->setFocus();
        startEdit()->setText(QStringLiteral("0:1:0"));
        // Return in the edit must apply it, as its OK button would, and not trigger the dialog's
        // default button, which would close it.
        QTest::keyClick(startEdit(), Qt::Key_Return);
        QVERIFY(m_dialog->isVisible());
        QCOMPARE(m_dialog->range().selStart(), 60 * kSecond);
        // 60 s maps to 22 + 60 = 82.
        QCOMPARE(startMarker()->x(), 82);
        QVERIFY(button("playRangeButton")->isEnabled());
    }

    void currentPositionAsStartOrEnd()
    {
        QVERIFY(showAndOpen());
        FadingImageButton* setStart = button("setStartButton");
        FadingImageButton* setEnd = button("setEndButton");
        m_player->reach(50 * kSecond);
        QCOMPARE(label("positionLabel")->text(), QStringLiteral("00:00:50.000"));
        // The slider scales the position onto its 0 to 406 span: 406 * 50 / 399 = 50.87, truncated
        // to 50.
        QCOMPARE(child<QSlider>("positionSlider")->value(), 406 * 50 / 399);
        QVERIFY(setStart->isEnabled());
        QVERIFY(setEnd->isEnabled());
        click(setStart);
        QCOMPARE(startEdit()->text(), QStringLiteral("00:00:50.000"));
        QCOMPARE(startMarker()->x(), 72);
        QCOMPARE(m_task->ClipStart, 50 * kSecond);
        // The checks below agree with one rule. Set start is enabled only while the position is
        // before the end, and Set end only while it is after the start. Here the position equals
        // the new start of 50 s, so Set end is off.
        QVERIFY(!setEnd->isEnabled());

        m_player->reach(40 * kSecond); // before the start: only the start can take it
        QVERIFY(setStart->isEnabled());
        QVERIFY(!setEnd->isEnabled());
        m_player->reach(70 * kSecond);
        QVERIFY(setEnd->isEnabled());
        click(setEnd);
        QCOMPARE(endEdit()->text(), QStringLiteral("00:01:10.000"));
        // 70 s maps to 22 + 70 = 92, and the length is 70 - 50 = 20 s.
        QCOMPARE(endMarker()->x(), 92);
        QCOMPARE(m_task->ClipEnd, 70 * kSecond);
        QCOMPARE(label("lengthLabel")->text(), QStringLiteral("00:00:20.000"));
        QVERIFY(!setStart->isEnabled());
        m_player->reach(80 * kSecond); // after the end: only the end
        QVERIFY(!setStart->isEnabled());
        QVERIFY(setEnd->isEnabled());
    }

    void playingTheRangePausesAtItsEnd()
    {
        QVERIFY(showAndOpen());
        startEdit()->setText(QStringLiteral("0:0:10"));
        click(child<QPushButton>("applyStartButton"));
        endEdit()->setText(QStringLiteral("0:0:20"));
        click(child<QPushButton>("applyEndButton"));
        QVERIFY(button("playRangeButton")->isEnabled());
        m_player->calls.clear();
        click(button("playRangeButton"));
        // Play range seeks to the start of the range first and then resumes. It does not reopen
        // the file.
        QCOMPARE(m_player->calls, (QStringList{"Seek 10000000", "Resume"}));
        QVERIFY(m_dialog->playingSelection());
        QVERIFY(!button("playButton")->isEnabled());
        QVERIFY(button("pauseButton")->isEnabled());
        QVERIFY(button("stopButton")->isEnabled());
        // One microsecond before the end must not pause, and reaching the end exactly must.
        m_player->reach(19999999);
        QVERIFY(!m_player->calls.contains("Pause"));
        m_player->reach(20 * kSecond);
        QCOMPARE(m_player->calls.last(), QStringLiteral("Pause"));
        // The buttons follow the state the player reports, not the Pause call, so they change only
        // after psPause arrives.
        m_player->report(PlayState::psPause);
        QVERIFY(button("playButton")->isEnabled());
        QVERIFY(button("playRangeButton")->isEnabled());
        QVERIFY(!button("pauseButton")->isEnabled());
        QVERIFY(button("stopButton")->isEnabled());

        // A later Play goes on past the end of the range.
        m_player->calls.clear();
        click(button("playButton"));
        // Play resumes from where the range stopped, without seeking, and it clears the
        // range-playing mode.
        QCOMPARE(m_player->calls, QStringList{"Resume"});
        QVERIFY(!m_dialog->playingSelection());
        m_player->reach(25 * kSecond);
        QVERIFY(!m_player->calls.contains("Pause"));
    }

    void endOfFileRewindsAndPauses()
    {
        QVERIFY(showAndOpen());
        click(button("playButton"));
        m_player->calls.clear();
        m_player->report(PlayState::psEnd);
        // At the end of the file the dialog rewinds to 0 and pauses, so the file stays open and
        // ready.
        QCOMPARE(m_player->calls, (QStringList{"Seek 0", "Pause"}));
    }

    void stopAndPlayAgain()
    {
        QVERIFY(showAndOpen());
        click(button("playButton"));
        m_player->reach(30 * kSecond);
        QVERIFY(button("setStartButton")->isEnabled());
        click(button("stopButton"));
        // Stop disables the set buttons at once, but the transport buttons, the slider and the
        // position readout change only when psStop is reported.
        QCOMPARE(m_player->calls.last(), QStringLiteral("Stop wait"));
        QVERIFY(!button("setStartButton")->isEnabled());
        QVERIFY(!button("setEndButton")->isEnabled());
        m_player->report(PlayState::psStop);
        QVERIFY(button("playButton")->isEnabled());
        QVERIFY(!button("pauseButton")->isEnabled());
        QVERIFY(!button("stopButton")->isEnabled());
        QVERIFY(!child<QSlider>("positionSlider")->isEnabled());
        QCOMPARE(child<QSlider>("positionSlider")->value(), 0);
        QCOMPARE(label("positionBar")->width(), 1);
        QCOMPARE(label("positionLabel")->text(), QStringLiteral("00:00:00.000"));

        // Play on a stopped file opens it again, playing, in the dialog's display.
        m_player->calls.clear();
        click(button("playButton"));
        // The file is closed after a stop, so Play opens it again unpaused and in the dialog's
        // video target, rather than calling Resume.
        QCOMPARE(m_player->calls, QStringList{"Open /media/movie.mp4 playing"});
        QCOMPARE(m_player->target, m_dialog->videoTarget());
        QVERIFY(button("pauseButton")->isEnabled());
    }

    // A drag of the slider while playing pauses, and plays on once the player has reported
    // where the seek landed; the range's playback is offered only while paused.
    void seekingWhilePlayingPlaysOnWhenTheLandingIsReported()
    {
        QVERIFY(showAndOpen());
        click(button("playButton"));
        auto* slider = child<QSlider>("positionSlider");
        m_player->calls.clear();
        // The press lands mid-slider, away from the handle's current position at 0.
        const QPoint at(slider->width() / 2, slider->height() / 2);
        QTest::mousePress(slider, Qt::LeftButton, {}, at);
        // The press must pause first, so that playback does not run on while the user drags.
        QCOMPARE(m_player->calls.first(), QStringLiteral("Pause"));
        m_player->report(PlayState::psPause);
        QVERIFY(button("playRangeButton")->isEnabled());
        QTest::mouseRelease(slider, Qt::LeftButton, {}, at);
        // This waits, with retries, until two seeks have been sent. Playing must not resume on the
        // release alone.
        QTRY_COMPARE(m_player->calls.filter("Seek ").size(), 2);
        QVERIFY(!m_player->calls.contains("Resume"));

        // Reporting a position stands for the player announcing where the seek landed. Only then
        // does the dialog resume.
        m_player->reach(m_player->position);
        QCOMPARE(m_player->calls.last(), QStringLiteral("Resume"));
        QVERIFY(!button("playRangeButton")->isEnabled());
        QVERIFY(!button("playButton")->isEnabled());
        QVERIFY(button("pauseButton")->isEnabled());
        QVERIFY(button("stopButton")->isEnabled());
    }

    void positionBarFillsWithTheSlider()
    {
        QVERIFY(showAndOpen());
        auto* slider = child<QSlider>("positionSlider");
        slider->setValue(406);
        // At the slider's maximum the position bar is 376 pixels wide. A position of 0 then
        // empties it completely.
        QCOMPARE(label("positionBar")->width(), 376);
        m_player->reach(0);
        QCOMPARE(label("positionBar")->width(), 0);
    }

    void volumeAndMuteActOnTheSharedPlayer()
    {
        // The mute state is set before the dialog opens, so the icons must reflect what the shared
        // player already holds.
        m_player->muted = true;
        QVERIFY(showAndOpen());
        auto* soundOn = child<HoverImage>("soundOnImage");
        auto* soundOff = child<HoverImage>("soundOffImage");
        QVERIFY(soundOff->isVisible()); // the player was muted before
        click(soundOff);
        QVERIFY(!m_player->muted);
        QVERIFY(!soundOff->isVisible());
        click(soundOn);
        QVERIFY(m_player->muted);
        QVERIFY(soundOff->isVisible());
        // Volume changes go straight to the player, with no scaling: the slider's 0 to 128 matches
        // the player's 128 default.
        child<QSlider>("volumeSlider")->setValue(40);
        QCOMPARE(m_player->volume, 40);
    }

    void okAndCancelBothKeepTheBoundTimes_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }
    void okAndCancelBothKeepTheBoundTimes()
    {
        QFETCH(bool, ok);
        QVERIFY(showAndOpen());
        Drag(startMarker(), 12);
        m_player->calls.clear();
        click(child<QPushButton>(ok ? "okButton" : "cancelButton"));
        QVERIFY(!m_dialog->isVisible());
        QCOMPARE(m_dialog->result(), ok ? QDialog::Accepted : QDialog::Rejected);
        // Either button stops the player with a wait and makes no other call.
        QCOMPARE(m_player->calls, QStringList{"Stop wait"});
        // The dragged start of 12 px, which is 12 s, was written to the task while editing, so it
        // stays even after Cancel.
        QCOMPARE(m_task->ClipStart, 12 * kSecond);
        QCOMPARE(m_task->ClipEnd, 399 * kSecond);
        QVERIFY(!m_task->ClipOn); // the caller turns the clip on after OK
    }

    void aFileThatFailsToOpenClosesAsCancel()
    {
        m_task->SourceFile = QStringLiteral("/media/broken.mp4");
        // showAndOpen succeeds here because the failed open is still recorded as a call. The
        // dialog then hides itself.
        QVERIFY(showAndOpen());
        QTRY_VERIFY(!m_dialog->isVisible());
        QCOMPARE(m_dialog->result(), QDialog::Rejected);
        // OnFileOpen never fires for a failed open, so the task's times are left at 0.
        QCOMPARE(m_task->ClipStart, 0);
        QCOMPARE(m_task->ClipEnd, 0);
    }

    // The real player on a generated tone: the range plays and pauses at its end.
    void realPlayerPausesAtTheEndOfTheRange()
    {
        QTemporaryDir dir;
        const QString tone = quillon::test::makeTone(dir.path(), "tone.wav", 4);
        QVERIFY(!tone.isEmpty());
        // The dialog is pointed at a real player instead of the scripted one.
        std::unique_ptr<MediaPlayer> player = quillon::media::createFfPlayer();
        m_dialog->setPlayer(player.get());
        m_task->SourceFile = tone;
        m_dialog->show();
        QTRY_VERIFY(player->openedFileName() == tone);
        // Only the start of the duration text is checked: anything under ten seconds is accepted.
        QVERIFY(label("durationLabel")->text().startsWith(QLatin1String("00:00:0")));
        QVERIFY(player->isPaused());

        startEdit()->setText(QStringLiteral("0:0:1"));
        click(child<QPushButton>("applyStartButton"));
        endEdit()->setText(QStringLiteral("0:0:1.6"));
        click(child<QPushButton>("applyEndButton"));
        click(button("playRangeButton"));
        // A long timeout allows for real decoding. Play becoming enabled again is the sign that
        // the range ended in a pause.
        QTRY_VERIFY_WITH_TIMEOUT(button("playButton")->isEnabled(), 10000); // paused again
        QVERIFY(player->isPaused());
        // The pause comes after the 1.6 s end, with up to half a second allowed for the player's
        // position reports to lag.
        QVERIFY(player->playPosition() >= 1600000);
        QVERIFY2(player->playPosition() < 2100000,
                 qPrintable(QString::number(player->playPosition())));

        // Play goes on past the range, to the end of the file, which rewinds and pauses.
        click(button("playButton"));
        // The first wait proves playback went past the range. The second sees the end of the file
        // rewind below 1 s and pause.
        QTRY_VERIFY_WITH_TIMEOUT(player->playPosition() > 2500000, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(button("playButton")->isEnabled() && player->isPaused() &&
                                     player->playPosition() < 1000000,
                                 10000);

        click(child<QPushButton>("okButton"));
        // OK stopped the player, so neither stream is reported as open.
        QCOMPARE(player->videoStreamIndex(), -1);
        QCOMPARE(player->audioStreamIndex(), -1);
        QCOMPARE(m_task->ClipStart, kSecond);
        QCOMPARE(m_task->ClipEnd, 1600000);
        // The dialog is detached from the local player before that player is destroyed. Otherwise
        // the dialog would still hold it until cleanup.
        m_dialog->setPlayer(nullptr);
        player.reset();
    }
};

// QTEST_MAIN creates the application object that the widgets need and runs every private slot as a
// test.
QTEST_MAIN(TestClipDialog)
#include "test_clip_dialog.moc"
