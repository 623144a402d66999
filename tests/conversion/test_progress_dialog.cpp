// The progress dialog as a view: its layout, what each run phase shows, the gauges, the clock
// and its animation, the failure line, preview drawing, the signals of its buttons and the modal
// wait that survives hiding.
#include "conversion/progress_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace quillon;

// Each test slot drives one ProgressDialog held in m_form. It finds the dialog's children by
// object name and fails at once if one is missing.
class TestProgressDialog : public QObject {
    Q_OBJECT
private slots:
    // Qt runs init before each test slot and cleanup after it, so no test sees a dialog left
    // behind by another.
    void init() { m_form = std::make_unique<ProgressDialog>(); }
    void cleanup() { m_form.reset(); }

    void layout()
    {
        ProgressDialog& f = *m_form;
        // With the minimum size equal to the maximum, the dialog cannot be resized.
        QCOMPARE(f.size(), QSize(353, 474));
        QCOMPARE(f.minimumSize(), f.maximumSize());
        QCOMPARE(f.windowTitle(), "Converting");
        QVERIFY(!(f.windowFlags() & Qt::WindowCloseButtonHint));
        // (139, 105) is the middle of the 278x210 canvas, which starts out black.
        QCOMPARE(Child<QWidget>("previewPicture")->geometry(), QRect(37, 4, 278, 210));
        QCOMPARE(Child<PreviewPictureBox>("previewPicture")->canvas().pixelColor(139, 105),
                 QColor(Qt::black));
        QCOMPARE(Child<QCheckBox>("showPreviewCheck")->text(), "Show Preview");
        QVERIFY(f.isPreviewShown());
        // Before any run has begun, the label counts one clip.
        QCOMPARE(Text("currentFileLabel"), "Current Clip [1/1]:");
        QCOMPARE(Text("currentProgressCaption"), "Current Progress:");
        QCOMPARE(Text("totalProgressCaption"), "Total Progress:");
        QCOMPARE(Text("elapsedCaption"), "Elapsed time:");
        QCOMPARE(Text("elapsedLabel"), "00:00:00");
        QCOMPARE(Text("timeSeparatorLabel"), "/");
        QCOMPARE(Text("remainingCaption"), "Remaining time:");
        QCOMPARE(Text("remainingLabel"), "00:00:00");
        QCOMPARE(Child<QPushButton>("backgroundButton")->text(), "Background");
        QCOMPARE(Caption(), "Start");
        QCOMPARE(Child<QPushButton>("cancelButton")->text(), "Cancel");
        // Both gauges show no text until a run puts a percentage or the animation into them.
        for (QProgressBar* g : {Gauge("currentGauge"), Gauge("totalGauge")}) {
            QCOMPARE(g->minimum(), 0);
            QCOMPARE(g->maximum(), 100);
            QCOMPARE(g->text(), QString());
        }
        // The clock ticks every second but stays stopped until a phase starts it.
        QCOMPARE(Clock()->interval(), 1000);
        QVERIFY(!Clock()->isActive());
        // Every child widget must lie wholly inside the fixed-size dialog. The object name in the
        // message identifies the one that does not.
        for (QWidget* w : f.findChildren<QWidget*>())
            QVERIFY2(QRect(QPoint(), f.size()).contains(w->geometry()),
                     qPrintable(w->objectName()));
    }

    // Each phase: the start/pause caption, whether the clock runs, whether Background and
    // Cancel may be pressed.
    void phases_data()
    {
        QTest::addColumn<int>("phase");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("clock");
        QTest::addColumn<bool>("background");
        QTest::addColumn<bool>("cancel");
        // Only the idle dialog keeps Cancel enabled while Background stays off. In a finished run
        // both are off.
        QTest::newRow("idle") << int(RunPhase::Idle) << "Start" << false << false << true;
        QTest::newRow("converting") << int(RunPhase::Converting) << "Pause" << true << true << true;
        QTest::newRow("paused") << int(RunPhase::Paused) << "Resume" << false << true << true;
        QTest::newRow("joining") << int(RunPhase::Joining) << "Pause" << true << true << true;
        QTest::newRow("finished") << int(RunPhase::Finished) << "Finish" << false << false << false;
    }
    void phases()
    {
        QFETCH(int, phase);
        ProgressDialog& f = *m_form;
        // Background is switched off first. The rows that expect it enabled therefore show that
        // the phase itself turns it back on.
        f.setBackgroundEnabled(false);
        f.beginRun("Current Clip [1/2]: /o/first_(new).mp3");
        // Every phase except Converting is entered from a run that was converting.
        if (phase != int(RunPhase::Converting))
            f.setPhase(RunPhase::Converting); // from a running run
        // The idle row swaps in a new dialog. The old one is destroyed, so f dangles from here on
        // and only m_form and the helpers are used below.
        if (phase == int(RunPhase::Idle)) {
            m_form = std::make_unique<ProgressDialog>(); // a dialog that never ran
            m_form->setBackgroundEnabled(false);
        }
        m_form->setPhase(RunPhase(phase));
        QTEST(Caption(), "caption");
        QTEST(Clock()->isActive(), "clock");
        QTEST(Child<QPushButton>("backgroundButton")->isEnabled(), "background");
        QTEST(Child<QPushButton>("cancelButton")->isEnabled(), "cancel");
        // Only the finished phase carries further checks.
        if (phase != int(RunPhase::Finished))
            return;
        // The finished run: full gauges, a black preview, no remaining time.
        for (QProgressBar* g : {Gauge("currentGauge"), Gauge("totalGauge")}) {
            QCOMPARE(g->value(), 100);
            QCOMPARE(g->text(), "100 %");
        }
        QCOMPARE(Text("remainingLabel"), "00:00:00");
        QCOMPARE(Child<PreviewPictureBox>("previewPicture")->canvas().pixelColor(139, 105),
                 QColor(Qt::black));
    }

    void beginRunClearsTheLastRun()
    {
        ProgressDialog& f = *m_form;
        // This leaves every part that beginRun must reset dirty: elapsed time, both gauges, the
        // failure line and the disabled Cancel of the finished phase.
        f.setPhase(RunPhase::Converting);
        Tick(3);
        f.setCurrentPercent(40);
        f.setTotalPercent(20);
        f.showFailure("a.wav", "broken");
        f.setPhase(RunPhase::Finished);
        f.beginRun("Current Clip [1/3]: /o/x_(new).mp3");
        QCOMPARE(Text("currentFileLabel"), "Current Clip [1/3]: /o/x_(new).mp3");
        QCOMPARE(Text("elapsedLabel"), "00:00:00");
        QCOMPARE(Text("remainingLabel"), "00:00:00");
        QVERIFY(Child<QLabel>("failureLabel")->isHidden());
        // Finished disabled Cancel, and beginRun enables it again.
        QVERIFY(Child<QPushButton>("cancelButton")->isEnabled());
        for (QProgressBar* g : {Gauge("currentGauge"), Gauge("totalGauge")}) {
            QCOMPARE(g->value(), 0);
            QCOMPARE(ProgressDialog::gaugeText(g), QString());
        }
    }

    void clockAndAnimation()
    {
        ProgressDialog& f = *m_form;
        f.beginRun("Current Clip [1/2]: /o/first_(new).mp3");
        f.setPhase(RunPhase::Converting);
        // With no percentage yet, each tick adds a dot to the word, cycling through one, two,
        // three and no dots.
        f.showCurrentUnknown(); // nothing shown yet: the clock starts the animation
        QCOMPARE(Gauge("currentGauge")->text(), QString());
        const QStringList expected{"Converting.", "Converting..", "Converting...", "Converting",
                                   "Converting."};
        for (int tick = 0; tick < expected.size(); ++tick) {
            Tick(1);
            QCOMPARE(ProgressDialog::gaugeText(Gauge("currentGauge")), expected[tick]);
            QCOMPARE(Gauge("currentGauge")->text(), expected[tick]);
            QCOMPARE(ProgressDialog::gaugeText(Gauge("totalGauge")), expected[tick]);
            // The current gauge also creeps by one per tick while its length is unknown.
            QCOMPARE(Gauge("currentGauge")->value(), tick + 1);
            QCOMPARE(Text("remainingLabel"), "??:??:??");
        }
        // Five ticks counted as five seconds of elapsed time.
        QCOMPARE(Text("elapsedLabel"), "00:00:05");
        QCOMPARE(f.elapsedText(), "00:00:05");

        // Real progress stops the animation; the remaining time follows the overall gauge.
        f.setCurrentPercent(40);
        f.setTotalPercent(20);
        Tick(1);
        // By this tick six seconds have passed. At 20% done, the rest takes 6 × 80 / 20 = 24 s.
        QCOMPARE(Text("remainingLabel"), "00:00:24"); // 80 / 20 x 6 s
        QCOMPARE(f.remainingTimeText(), "00:00:24");
        QCOMPARE(Gauge("currentGauge")->value(), 40);
        QCOMPARE(Gauge("currentGauge")->text(), "40 %");
        QCOMPARE(Gauge("totalGauge")->text(), "20 %");

        // A task of unknown length after one with a percentage creeps from 0 again.
        f.showCurrentUnknown();
        QCOMPARE(Gauge("currentGauge")->value(), 0);
        QVERIFY(ProgressDialog::gaugeText(Gauge("currentGauge")).startsWith("Converting"));
        f.showCurrentUnknown(); // already creeping: left as it is
        Tick(1);
        // Only the tick moved the gauge. The second showCurrentUnknown did not reset it.
        QCOMPARE(Gauge("currentGauge")->value(), 1);

        // A pause stops the clock.
        f.setPhase(RunPhase::Paused);
        QVERIFY(!Clock()->isActive());
        f.setPhase(RunPhase::Converting);
        QVERIFY(Clock()->isActive());
    }

    void creepWrapsBeforeTheEnd()
    {
        ProgressDialog& f = *m_form;
        // No run or phase is needed: the creep advances on each tick the test sends.
        f.showCurrentUnknown();
        Gauge("currentGauge")->setValue(97);
        Tick(1);
        QCOMPARE(Gauge("currentGauge")->value(), 98);
        Tick(1);
        // The next step would reach 99, so the creep wraps to 1 and never shows a near-full gauge.
        QCOMPARE(Gauge("currentGauge")->value(), 1);
    }

    // The buttons and every way of closing only tell the owner; the dialog closes when the
    // owner says so.
    void buttonsSignal()
    {
        ProgressDialog& f = *m_form;
        f.setPhase(RunPhase::Converting);
        f.show();
        // The window has to be exposed before mouse and key events reach it.
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QSignalSpy startPause(&f, &ProgressDialog::startPauseClicked);
        QSignalSpy cancel(&f, &ProgressDialog::cancelClicked);
        QSignalSpy background(&f, &ProgressDialog::backgroundClicked);
        QSignalSpy preview(&f, &ProgressDialog::previewToggled);
        // No finished signal means none of the inputs below closed the dialog.
        QSignalSpy finished(&f, &QDialog::finished);
        QTest::mouseClick(Child<QPushButton>("startPauseButton"), Qt::LeftButton);
        QTest::mouseClick(Child<QPushButton>("cancelButton"), Qt::LeftButton);
        // Escape and close() are counted as cancel requests. They neither reject nor close the
        // dialog.
        QTest::keyClick(&f, Qt::Key_Escape);
        f.close();
        QTest::mouseClick(Child<QPushButton>("backgroundButton"), Qt::LeftButton);
        QTest::mouseClick(Child<QCheckBox>("showPreviewCheck"), Qt::LeftButton);
        QCOMPARE(startPause.size(), 1);
        QCOMPARE(cancel.size(), 3); // the button, Escape, the window's close
        QCOMPARE(background.size(), 1);
        QCOMPARE(preview.size(), 1);
        // The preview started shown, so the first toggle reports false.
        QCOMPARE(preview[0][0].toBool(), false);
        QVERIFY(Child<QWidget>("previewPicture")->isHidden());
        QVERIFY(!f.isPreviewShown());
        QVERIFY(f.isVisible());
        QCOMPARE(finished.size(), 0);
        QTest::mouseClick(Child<QCheckBox>("showPreviewCheck"), Qt::LeftButton);
        QVERIFY(!Child<QWidget>("previewPicture")->isHidden());
        QCOMPARE(preview[1][0].toBool(), true);
        f.setPreviewCheckEnabled(false);
        QVERIFY(!Child<QCheckBox>("showPreviewCheck")->isEnabled());
        // Only closeRun hides the dialog, emits finished once and stops the clock.
        f.closeRun();
        QVERIFY(!f.isVisible());
        QCOMPARE(finished.size(), 1);
        QVERIFY(!Clock()->isActive());
    }

    void failureLine()
    {
        ProgressDialog& f = *m_form;
        f.showFailure("b.wav", "Invalid data found when processing input");
        QLabel* line = Child<QLabel>("failureLabel");
        QVERIFY(!line->isHidden());
        QCOMPARE(line->toolTip(), "b.wav could not be converted: Invalid data found when "
                                  "processing input");
        // The failure line sits above the row of buttons.
        QVERIFY(line->geometry().bottom() < Child<QPushButton>("startPauseButton")->y());
        // Two lines at most; the whole text stays in the tooltip.
        f.showFailure("c.wav", QStringLiteral("far too long ").repeated(40));
        QVERIFY(line->text().size() < line->toolTip().size());
        // An empty reason gives a bare sentence ending in a full stop, with no colon.
        f.showFailure("d.wav", QString());
        QCOMPARE(line->text(), "d.wav could not be converted.");
    }

    void drawPreview_data()
    {
        // The picture is scaled into the 278x210 canvas and centred. The other side is what the
        // rounded margins leave: 210 - 2×27 = 156 high, and 278 - 2×86 = 106 wide.
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QRect>("expected");
        // 320x180 fills the width: margins Round((210 - 156.375) / 2) = 27.
        QTest::newRow("wide") << QSize(320, 180) << QRect(0, 27, 278, 156);
        // 100x200 fills the height: margins Round(86.5) = 86, halves to even.
        QTest::newRow("upright") << QSize(100, 200) << QRect(86, 0, 106, 210);
        // 556x420 is exactly twice the canvas, so it fills it with no margins.
        QTest::newRow("same shape") << QSize(556, 420) << QRect(0, 0, 278, 210);
    }
    void drawPreview()
    {
        QFETCH(QSize, picture);
        QFETCH(QRect, expected);
        QImage image(picture, QImage::Format_RGB32);
        // A solid red picture makes its edges easy to find against the black margins.
        image.fill(Qt::red);
        m_form->drawPreview(image);
        const QImage& canvas = Child<PreviewPictureBox>("previewPicture")->canvas();
        const int cx = expected.center().x();
        const int cy = expected.center().y();
        QCOMPARE(canvas.pixelColor(cx, expected.top()), QColor(Qt::red));
        QCOMPARE(canvas.pixelColor(cx, expected.bottom()), QColor(Qt::red));
        QCOMPARE(canvas.pixelColor(expected.left(), cy), QColor(Qt::red));
        QCOMPARE(canvas.pixelColor(expected.right(), cy), QColor(Qt::red));
        // The pixels just outside the picture are checked only on an axis that has a margin.
        if (expected.top() > 0) {
            QCOMPARE(canvas.pixelColor(cx, expected.top() - 1), QColor(Qt::black));
            QCOMPARE(canvas.pixelColor(cx, expected.bottom() + 1), QColor(Qt::black));
        }
        if (expected.left() > 0) {
            QCOMPARE(canvas.pixelColor(expected.left() - 1, cy), QColor(Qt::black));
            QCOMPARE(canvas.pixelColor(expected.right() + 1, cy), QColor(Qt::black));
        }

        // An empty image leaves the last picture drawn in place.
        m_form->drawPreview(QImage()); // nothing to draw: the picture stays
        QCOMPARE(Child<PreviewPictureBox>("previewPicture")->canvas().pixelColor(cx, cy),
                 QColor(Qt::red));
        m_form->clearPreview();
        QCOMPARE(Child<PreviewPictureBox>("previewPicture")->canvas().pixelColor(cx, cy),
                 QColor(Qt::black));
    }

    void modalRunSurvivesHiding()
    {
        // Hiding the dialog (the main window went to the notification area) does not end the
        // modal wait; closeRun() does.
        ProgressDialog& f = *m_form;
        // Steps of a small script run from inside the modal loop. It waits for the dialog to show,
        // hides it, shows it again, then calls closeRun.
        int step = 0;
        QTimer script;
        script.setInterval(10);
        connect(&script, &QTimer::timeout, &f, [&] {
            if (step == 0 && f.isVisible()) {
                f.hide();
                step = 1;
            } else if (step == 1) {
                f.show();
                step = 2;
            } else if (step == 2 && f.isVisible()) {
                f.closeRun();
                step = 3;
            }
        });
        script.start();
        // Blocks in the modal loop until closeRun. Reaching step 3 proves that the hide did not
        // end the wait.
        f.showModalRun();
        script.stop();
        QCOMPARE(step, 3);
        QVERIFY(!f.isVisible());
        QVERIFY(f.windowModality() == Qt::ApplicationModal);
    }

private:
    template <typename T> T* Child(const char* name) const
    {
        // qFatal stops the whole run, so a wrong object name fails loudly instead of leading to a
        // null pointer.
        T* child = m_form->findChild<T*>(QLatin1String(name));
        if (!child)
            qFatal("no %s", name);
        return child;
    }
    QString Text(const char* name) const { return Child<QLabel>(name)->text(); }
    QProgressBar* Gauge(const char* name) const { return Child<QProgressBar>(name); }
    QString Caption() const { return Child<QPushButton>("startPauseButton")->text(); }
    QTimer* Clock() const { return Child<QTimer>("clockTimer"); }
    // The clock's ticks, without waiting for them.
    void Tick(int count) const
    {
        // Invoking timeout emits the clock's signal at once on this thread, so each call acts like
        // one second passing.
        for (int i = 0; i < count; ++i)
            QMetaObject::invokeMethod(Clock(), "timeout");
    }

    // Replaced by init for each test and once more by the idle row of phases.
    std::unique_ptr<ProgressDialog> m_form;
};

// The dialog is a widget, so a full application object is created.
QTEST_MAIN(TestProgressDialog)
#include "test_progress_dialog.moc"
