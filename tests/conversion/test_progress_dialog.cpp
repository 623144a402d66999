// The progress dialog driven against a scripted engine: activation, clock, pause, closing
// rules, merge clean-up, preview drawing.
#include "conversion/progress_dialog.h"
#include "fake_engine.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace quillon;

namespace {

// What the dialog did to the main window.
struct HostLog {
    bool mainEnabled = true;
    bool inTray = false;
    int sendToTray = 0;
    bool trayPauseEnabled = false;
    QString trayPauseCaption;
    QStringList questions;
    bool answer = false;
};

} // namespace

class TestProgressDialog : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_engine = std::make_unique<test::FakeEngine>();
        m_run = RunState{};
        m_mergeTemp.clear();
        m_mergeIds.clear();
        m_host = HostLog{};
        for (const char* name : {"/o/first_(new).mp3", "/o/second_(new).mp3"}) {
            media::OutputOptions out;
            out.FileName = QString::fromLatin1(name);
            m_engine->tasks.push_back({{}, out, true});
        }
        m_form = std::make_unique<ProgressDialog>();
        ConvertDialogHooks hooks;
        hooks.setMainWindowEnabled = [this](bool on) { m_host.mainEnabled = on; };
        hooks.mainWindowInTray = [this] { return m_host.inTray; };
        hooks.sendToTray = [this] { ++m_host.sendToTray; };
        hooks.setTrayPauseEnabled = [this](bool on) { m_host.trayPauseEnabled = on; };
        hooks.setTrayPauseCaption = [this](const QString& c) { m_host.trayPauseCaption = c; };
        hooks.confirm = [this](const QString& text) {
            m_host.questions << text;
            return m_host.answer;
        };
        m_form->attach(m_engine.get(), &m_run, &m_mergeTemp, &m_mergeIds, hooks);
    }
    void cleanup() { m_form.reset(); }

    void layout()
    {
        ProgressDialog& f = *m_form;
        QCOMPARE(f.size(), QSize(353, 474));
        QCOMPARE(f.minimumSize(), f.maximumSize());
        QCOMPARE(f.windowTitle(), "Converting");
        QVERIFY(!(f.windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(f.previewPicture->geometry(), QRect(37, 4, 278, 210));
        QCOMPARE(f.previewPicture->canvas().pixelColor(139, 105), QColor(Qt::black));
        QCOMPARE(f.showPreviewCheck->text(), "Show Preview");
        QVERIFY(f.showPreviewCheck->isChecked());
        QVERIFY(m_engine->preview);
        QCOMPARE(f.currentFileLabel->text(), "Current Clip [1/1]:");
        QCOMPARE(f.currentProgressCaption->text(), "Current Progress:");
        QCOMPARE(f.totalProgressCaption->text(), "Total Progress:");
        QCOMPARE(f.elapsedCaption->text(), "Elapsed time:");
        QCOMPARE(f.elapsedLabel->text(), "00:00:00");
        QCOMPARE(f.timeSeparatorLabel->text(), "/");
        QCOMPARE(f.remainingCaption->text(), "Remaining time:");
        QCOMPARE(f.remainingLabel->text(), "00:00:00");
        QCOMPARE(f.backgroundButton->text(), "Background");
        QCOMPARE(f.startPauseButton->text(), "Start");
        QCOMPARE(f.cancelButton->text(), "Cancel");
        for (QProgressBar* g : {f.currentGauge, f.totalGauge}) {
            QCOMPARE(g->minimum(), 0);
            QCOMPARE(g->maximum(), 100);
            QCOMPARE(g->text(), QString());
        }
        QCOMPARE(f.clockTimer.interval(), 1000);
        QVERIFY(!f.clockTimer.isActive());
        for (QWidget* w : f.findChildren<QWidget*>())
            QVERIFY2(QRect(QPoint(), f.size()).contains(w->geometry()),
                     qPrintable(w->objectName()));
    }

    void activationStartsTheRunOnce()
    {
        ProgressDialog& f = *m_form;
        f.show();
        QTRY_COMPARE(f.startPauseButton->text(), "Pause");
        QCOMPARE(m_engine->calls.filter("Start").join(','), "Start 1");
        QCOMPARE(m_run.Phase, RunPhase::Converting);
        QVERIFY(f.clockTimer.isActive());
        QCOMPARE(f.currentFileLabel->text(), "Current Clip [1/2]: /o/first_(new).mp3");
        QVERIFY(!m_host.mainEnabled);
        QVERIFY(m_host.trayPauseEnabled);
        QCOMPARE(m_host.trayPauseCaption, "Pause");
        QVERIFY(f.backgroundButton->isEnabled());
        QVERIFY(f.cancelButton->isEnabled());

        f.onClockTick();
        f.onClockTick();
        // The window losing and regaining focus during the run changes nothing.
        QEvent deactivate(QEvent::WindowDeactivate);
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&f, &deactivate);
        QApplication::sendEvent(&f, &activate);
        f.onActivate();
        QCOMPARE(f.startPauseButton->text(), "Pause");
        QCOMPARE(m_engine->calls.filter("Start").size(), 1);
        QVERIFY(!m_engine->calls.contains("Pause"));
        QCOMPARE(f.elapsedMicros, 2000000);
        QCOMPARE(f.elapsedLabel->text(), "00:00:02");
    }

    void clockAndAnimation()
    {
        ProgressDialog& f = *m_form;
        f.show();
        QTRY_COMPARE(f.startPauseButton->text(), "Pause");
        const QStringList expected{"Converting.", "Converting..", "Converting...", "Converting",
                                   "Converting."};
        for (int tick = 0; tick < expected.size(); ++tick) {
            f.onClockTick();
            QCOMPARE(ProgressDialog::gaugeText(f.currentGauge), expected[tick]);
            QCOMPARE(f.currentGauge->text(), expected[tick]);
            QCOMPARE(ProgressDialog::gaugeText(f.totalGauge), expected[tick]);
            QCOMPARE(f.currentGauge->value(), tick + 1);
            QCOMPARE(f.remainingLabel->text(), "??:??:??");
        }
        QCOMPARE(f.elapsedLabel->text(), "00:00:05");

        // Real progress stops the animation; the remaining time follows the overall gauge.
        ProgressDialog::setGaugeText(f.currentGauge, "40 %");
        f.currentGauge->setValue(40);
        f.totalGauge->setValue(20);
        f.onClockTick();
        QCOMPARE(f.remainingLabel->text(), "00:00:24"); // 80 / 20 x 6 s
        QCOMPARE(f.currentGauge->value(), 40);
        QCOMPARE(f.currentGauge->text(), "40 %");
    }

    void creepWrapsBeforeTheEnd()
    {
        ProgressDialog& f = *m_form;
        f.currentGauge->setValue(97);
        f.onClockTick();
        QCOMPARE(f.currentGauge->value(), 98);
        f.onClockTick();
        QCOMPARE(f.currentGauge->value(), 1);
    }

    void pauseAndResume()
    {
        ProgressDialog& f = *m_form;
        f.show();
        QTRY_COMPARE(f.startPauseButton->text(), "Pause");
        f.onClockTick();
        QTest::mouseClick(f.startPauseButton, Qt::LeftButton);
        QCOMPARE(f.startPauseButton->text(), "Resume");
        QVERIFY(m_engine->paused);
        QVERIFY(!f.clockTimer.isActive());
        QCOMPARE(m_host.trayPauseCaption, "Resume");
        QCOMPARE(f.elapsedMicros, 1000000);

        QTest::mouseClick(f.startPauseButton, Qt::LeftButton);
        QCOMPARE(f.startPauseButton->text(), "Pause");
        QVERIFY(!m_engine->paused);
        QVERIFY(f.clockTimer.isActive());
        QCOMPARE(m_host.trayPauseCaption, "Pause");
        f.onClockTick();
        QCOMPARE(f.elapsedLabel->text(), "00:00:02");
    }

    void stopQuestion_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("cancel: the run goes on") << false;
        QTest::newRow("ok: stop and close") << true;
    }
    void stopQuestion()
    {
        QFETCH(bool, answer);
        QTemporaryDir tmp;
        const QString piece1 = tmp.filePath("Merge_Temp_(new).mp3");
        const QString piece2 = tmp.filePath("Merge_Temp_(new_1).mp3");
        for (const QString& p : {piece1, piece2}) {
            QFile file(p);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        m_mergeTemp = QStringList{piece1, " ", piece2, " "};
        m_mergeIds = QStringList{"3", "8"};

        ProgressDialog& f = *m_form;
        QSignalSpy finished(&f, &QDialog::finished);
        f.show();
        QTRY_COMPARE(f.startPauseButton->text(), "Pause");
        m_host.answer = answer;
        QTest::mouseClick(f.cancelButton, Qt::LeftButton);
        QCOMPARE(m_host.questions,
                 QStringList{"Are you sure to stop converting?\nUnfinished-conversion file in "
                             "some formats cannot be played properly."});
        QVERIFY(!f.backgroundButton->isEnabled());
        if (!answer) {
            QVERIFY(f.isVisible());
            QVERIFY(!m_engine->calls.join(',').contains("Stop"));
            QCOMPARE(m_run.Phase, RunPhase::Converting);
            QVERIFY(f.clockTimer.isActive());
            QVERIFY(QFile::exists(piece1));
            QVERIFY(!m_run.FinalPhase);
            return;
        }
        QCOMPARE(m_engine->calls.filter("Stop").join(','), "Stop wait");
        QCOMPARE(finished.size(), 1);
        QVERIFY(!f.isVisible());
        QCOMPARE(m_run.Phase, RunPhase::Finished);
        QVERIFY(!f.clockTimer.isActive());
        QVERIFY(m_host.mainEnabled);
        QVERIFY(!QFile::exists(piece1));
        QVERIFY(!QFile::exists(piece2));
        QVERIFY(m_mergeTemp.isEmpty());
        QVERIFY(m_mergeIds.isEmpty());
        QVERIFY(!m_run.FinalPhase);
        QVERIFY(!m_run.StopRequested);
    }

    void stopMarksTheRunBeforeStopping()
    {
        // The engine's last reports arrive while Stop waits; they must see the stop.
        bool finalAtStop = false;
        bool stopFlagAtStop = false;
        struct SpyEngine : test::FakeEngine {
            std::function<void()> onStop;
            void stop(bool wait) override
            {
                onStop();
                FakeEngine::stop(wait);
            }
        };
        auto engine = std::make_unique<SpyEngine>();
        engine->tasks = m_engine->tasks;
        engine->onStop = [&] {
            finalAtStop = m_run.FinalPhase;
            stopFlagAtStop = m_run.StopRequested;
        };
        ConvertDialogHooks hooks;
        hooks.confirm = [](const QString&) { return true; };
        m_form->attach(engine.get(), &m_run, &m_mergeTemp, &m_mergeIds, hooks);
        m_form->show();
        QTRY_COMPARE(m_form->startPauseButton->text(), "Pause");
        m_form->close();
        QVERIFY(!m_form->isVisible());
        QVERIFY(finalAtStop);
        QVERIFY(stopFlagAtStop);
        m_form.reset();
    }

    void closesWithoutQuestion_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("inTray");
        QTest::newRow("finished") << "Finish" << false;
        QTest::newRow("in the notification area") << "Pause" << true;
        QTest::newRow("paused in the notification area") << "Resume" << true;
    }
    void closesWithoutQuestion()
    {
        QFETCH(QString, caption);
        QFETCH(bool, inTray);
        ProgressDialog& f = *m_form;
        f.show();
        QTRY_COMPARE(f.startPauseButton->text(), "Pause");
        f.startPauseButton->setText(caption);
        m_host.inTray = inTray;
        QSignalSpy finished(&f, &QDialog::finished);
        if (caption == "Finish")
            QTest::mouseClick(f.startPauseButton, Qt::LeftButton);
        else
            f.onCancelClicked();
        QCOMPARE(finished.size(), 1);
        QVERIFY(m_host.questions.isEmpty());
        QVERIFY(!f.clockTimer.isActive());
        QVERIFY(!m_engine->calls.join(',').contains("Stop"));
        QCOMPARE(m_run.Phase, RunPhase::Finished);
    }

    void escapeAsksLikeCancel()
    {
        ProgressDialog& f = *m_form;
        f.show();
        QTRY_COMPARE(f.startPauseButton->text(), "Pause");
        QTest::keyClick(&f, Qt::Key_Escape);
        QCOMPARE(m_host.questions.size(), 1);
        QVERIFY(f.isVisible());
    }

    void backgroundAndPreviewSwitch()
    {
        ProgressDialog& f = *m_form;
        f.show();
        QTRY_COMPARE(f.startPauseButton->text(), "Pause");
        QTest::mouseClick(f.backgroundButton, Qt::LeftButton);
        QCOMPARE(m_host.sendToTray, 1);

        QTest::mouseClick(f.showPreviewCheck, Qt::LeftButton);
        QVERIFY(!m_engine->preview);
        QVERIFY(f.previewPicture->isHidden());
        QTest::mouseClick(f.showPreviewCheck, Qt::LeftButton);
        QVERIFY(m_engine->preview);
        QVERIFY(!f.previewPicture->isHidden());
    }

    void drawPreview_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QRect>("expected");
        // 320x180 fills the width: margins Round((210 - 156.375) / 2) = 27.
        QTest::newRow("wide") << QSize(320, 180) << QRect(0, 27, 278, 156);
        // 100x200 fills the height: margins Round(86.5) = 86, halves to even.
        QTest::newRow("upright") << QSize(100, 200) << QRect(86, 0, 106, 210);
        QTest::newRow("same shape") << QSize(556, 420) << QRect(0, 0, 278, 210);
    }
    void drawPreview()
    {
        QFETCH(QSize, picture);
        QFETCH(QRect, expected);
        QImage image(picture, QImage::Format_RGB32);
        image.fill(Qt::red);
        m_form->drawPreview(image);
        const QImage& canvas = m_form->previewPicture->canvas();
        const int cx = expected.center().x();
        const int cy = expected.center().y();
        QCOMPARE(canvas.pixelColor(cx, expected.top()), QColor(Qt::red));
        QCOMPARE(canvas.pixelColor(cx, expected.bottom()), QColor(Qt::red));
        QCOMPARE(canvas.pixelColor(expected.left(), cy), QColor(Qt::red));
        QCOMPARE(canvas.pixelColor(expected.right(), cy), QColor(Qt::red));
        if (expected.top() > 0) {
            QCOMPARE(canvas.pixelColor(cx, expected.top() - 1), QColor(Qt::black));
            QCOMPARE(canvas.pixelColor(cx, expected.bottom() + 1), QColor(Qt::black));
        }
        if (expected.left() > 0) {
            QCOMPARE(canvas.pixelColor(expected.left() - 1, cy), QColor(Qt::black));
            QCOMPARE(canvas.pixelColor(expected.right() + 1, cy), QColor(Qt::black));
        }

        m_form->drawPreview(QImage()); // nothing to draw: the picture stays
        QCOMPARE(m_form->previewPicture->canvas().pixelColor(cx, cy), QColor(Qt::red));
    }

    void modalRunSurvivesTheTray()
    {
        // Hiding the dialog with the main window in the notification area does not end the
        // modal wait; showing it again does not restart the run.
        ProgressDialog& f = *m_form;
        int step = 0;
        QTimer script;
        script.setInterval(10);
        connect(&script, &QTimer::timeout, &f, [&] {
            if (step == 0 && f.startPauseButton->text() == "Pause") {
                f.hide();
                step = 1;
            } else if (step == 1) {
                f.show();
                step = 2;
            } else if (step == 2 && f.isVisible()) {
                f.startPauseButton->setText("Finish");
                QTest::mouseClick(f.startPauseButton, Qt::LeftButton);
                step = 3;
            }
        });
        script.start();
        f.showModalRun();
        script.stop();
        QCOMPARE(step, 3);
        QCOMPARE(m_engine->calls.filter("Start").size(), 1);
        QVERIFY(!f.isVisible());
        QVERIFY(m_host.mainEnabled);
    }

private:
    std::unique_ptr<test::FakeEngine> m_engine;
    RunState m_run;
    QStringList m_mergeTemp;
    QStringList m_mergeIds;
    HostLog m_host;
    std::unique_ptr<ProgressDialog> m_form;
};

QTEST_MAIN(TestProgressDialog)
#include "test_progress_dialog.moc"
