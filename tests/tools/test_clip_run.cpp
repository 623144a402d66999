// The clip command on the real main window with the real engine, probe and player: the Clip
// button, the menu item and the popup's "Add Clip" open the dialog (never for a merge task), OK
// puts the "Clip" entry under the task, and a run converts exactly the range, with the clip's
// start applied after the input (Accuracy) or as a seek in the input (Speed).
#include "../conversion/run_fixture.h"
#include "app/main_window.h"
#include "conversion/conversion_controller.h"
#include "conversion/progress_dialog.h"
#include "media/media_impl.h"
#include "media_fixtures.h"
#include "player/preview_panel.h"
#include "preferences/preferences_dialog.h"
#include "tasks/task_list_panel.h"
#include "tools/clip_dialog.h"
#include "widgets/message_box.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

using namespace quillon;

namespace {

constexpr int kSampleRate = 44100;
// One audio frame: the longest the encoders of the catalogue use (MP3, 1152 samples).
constexpr qint64 kOneFrameUs = 1152LL * 1000000 / kSampleRate;

} // namespace

class TestClipRun : public QObject {
    Q_OBJECT

    TaskListPanel* tasks() const { return m_window->taskList(); }
    TaskModel& model() const { return m_window->taskList()->model(); }
    template <typename T> T* dialogChild(const char* name) const
    {
        return m_clip->findChild<T*>(QString::fromLatin1(name));
    }

    // Adds a file as a task that converts to a WAV file, and selects it.
    QModelIndex addWavTask(const QString& path)
    {
        tasks()->addFile(path);
        const QModelIndex task = model().index(model().rowCount() - 1, 0);
        TaskRecord* t = model().record(task);
        t->ProfileName = QStringLiteral("WAV - Test");
        t->ProfileIndex = 0;
        t->State = TaskState::Ready;
        t->FileExt = QStringLiteral(".wav");
        t->AudioEncoder = QStringLiteral("Default");
        t->VideoEncoder = QStringLiteral("Default");
        t->Width = t->Height = 0;
        t->Sample_Rate = kSampleRate;
        t->Channels = 2;
        t->Audio_Bitrate = 1411200;
        tasks()->view()->setCurrentIndex(task);
        tasks()->refresh();
        return task;
    }

    // Runs `command` (which shows the clip dialog modally); once the dialog has opened its file,
    // `inDialog` works in it and closes it. False when the dialog never showed.
    bool WithClipDialog(const std::function<void()>& command, const std::function<void()>& inDialog)
    {
        bool shown = false;
        QTimer poll;
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, this, [&] {
            if (shown || !m_clip->isVisible() ||
                dialogChild<QLabel>("durationLabel")->text() == QLatin1String("00:00:00.000"))
                return;
            shown = true;
            inDialog();
        });
        poll.start();
        command();
        poll.stop();
        return shown;
    }

    void typeRange(const QString& start, const QString& end)
    {
        dialogChild<QLineEdit>("startTimeEdit")->setText(start);
        QTest::mouseClick(dialogChild<QPushButton>("applyStartButton"), Qt::LeftButton);
        dialogChild<QLineEdit>("endTimeEdit")->setText(end);
        QTest::mouseClick(dialogChild<QPushButton>("applyEndButton"), Qt::LeftButton);
    }

    // Presses Run and waits for the finished run, then closes the progress dialog.
    bool RunToFinish()
    {
        bool finished = false;
        QTimer poll;
        poll.setInterval(20);
        QElapsedTimer clock;
        clock.start();
        connect(&poll, &QTimer::timeout, this, [&] {
            if (!m_progress->isVisible())
                return;
            QPushButton* startPause = m_progress->findChild<QPushButton*>("startPauseButton");
            if (startPause->text() == QLatin1String("Finish")) {
                finished = true;
                QTest::mouseClick(startPause, Qt::LeftButton);
            } else if (clock.elapsed() > 60000) {
                m_progress->closeRun(); // given up
            }
        });
        poll.start();
        m_window->conversion()->startRun();
        poll.stop();
        return finished;
    }

    QTemporaryDir m_media;
    QString m_tone;
    test::RealMediaModule m_module;
    std::unique_ptr<QTemporaryDir> m_exe;
    QString m_output;
    std::unique_ptr<MainWindow> m_window;
    ProgressDialog* m_progress = nullptr;
    PreferencesDialog* m_prefsDialog = nullptr;
    quillon::Preferences* m_prefs = nullptr;
    ClipDialog* m_clip = nullptr;

private slots:
    void initTestCase()
    {
        QVERIFY(m_media.isValid());
        m_tone = test::makeTone(m_media.path(), "tone.wav", 6);
        QVERIFY2(!m_tone.isEmpty(), "the ffmpeg tool makes the fixtures");
    }

    void init()
    {
        setMessageHook(
            [](MessageKind, const QString&, MessageButtons) { return MessageResult::Ok; });
        m_exe = std::make_unique<QTemporaryDir>();
        QVERIFY(m_exe->isValid());
        QVERIFY(test::prepareProgramFolder(m_exe->path(), m_tone));
        m_output = QDir(m_exe->path()).filePath("Output");

        test::RunWindow run =
            test::openRunWindow(m_exe->path(), m_module, [&](MainWindow& w, MainWindowDialogs& d) {
                d.clip = m_clip = new ClipDialog(&w);
            });
        QVERIFY(run.window);
        m_window = std::move(run.window);
        m_progress = run.progress;
        m_prefsDialog = run.preferencesDialog;
        m_prefs = run.preferences;
    }

    void cleanup()
    {
        m_window.reset();
        m_progress = nullptr;
        m_prefsDialog = nullptr;
        m_prefs = nullptr;
        m_clip = nullptr;
        setMessageHook(nullptr);
        m_exe.reset();
    }

    void clippedConversion_data()
    {
        QTest::addColumn<bool>("accuracy");
        QTest::newRow("Accuracy") << true;
        QTest::newRow("Speed") << false;
    }
    void clippedConversion()
    {
        QFETCH(bool, accuracy);
        m_prefsDialog->findChild<QRadioButton*>(accuracy ? "clipAccuracyRadio" : "clipSpeedRadio")
            ->setChecked(true);
        QCOMPARE(m_prefs->clipAccuracy(), accuracy);

        const QModelIndex task = addWavTask(m_tone);
        QAction* clipAction = tasks()->clipAction();
        QTRY_VERIFY(clipAction->isEnabled());
        QVERIFY(WithClipDialog([&] { clipAction->trigger(); },
                               [&] {
                                   typeRange(QStringLiteral("0:0:1.5"), QStringLiteral("0:0:4"));
                                   QTest::mouseClick(dialogChild<QPushButton>("okButton"),
                                                     Qt::LeftButton);
                               }));
        TaskRecord* t = model().record(task);
        QVERIFY(t->ClipOn);
        QCOMPARE(t->ClipStart, 1500000);
        QCOMPARE(t->ClipEnd, 4000000);
        const QModelIndex clip = model().index(0, 0, task);
        QCOMPARE(model().record(clip)->FileName, QStringLiteral("Clip"));
        QCOMPARE(model().rowCount(task), 1);
        QCOMPARE(model().rowCount(clip), 3);
        QCOMPARE(model().record(model().index(2, 0, clip))->FileName,
                 QStringLiteral("TotalTime = 00:00:02.500"));
        QVERIFY(tasks()->view()->isExpanded(clip));
        QCOMPARE(tasks()->selectedNodes(), QModelIndexList{clip});

        // The player went back to the preview.
        QVERIFY(!m_window->preview()->playerLent());

        QVERIFY(RunToFinish());
        const QString out = m_output + QStringLiteral("/tone_(new).wav");
        auto probe = media::createAvProbe();
        QVERIFY2(probe->open(out), qPrintable(probe->lastError()));
        QVERIFY2(qAbs(probe->durationUs() - 2500000) <= kOneFrameUs,
                 qPrintable(QString::number(probe->durationUs())));
        // Where the start went: after the input in Accuracy mode, into the input in Speed mode.
        const media::OutputOptions options = m_window->media().engine->outputOptions(0);
        QCOMPARE(options.StartTimeUs, accuracy ? 1500000 : -1);
        QCOMPARE(options.RecordingTimeUs, 2500000);
    }

    void everyEntryPointOpensTheDialogAndOkReplacesTheEntry()
    {
        const QModelIndex task = addWavTask(m_tone);
        // The button, the menu item and the popup's item each open it; each OK replaces the
        // entry of the one before.
        auto* button = tasks()->findChild<QPushButton*>("clipButton");
        QTRY_VERIFY(button->isEnabled());
        QMenu* popup = tasks()->popupMenuFor(task);
        QAction* addClip = nullptr;
        for (QAction* a : popup->actions())
            if (a->text() == QLatin1String("Add Clip"))
                addClip = a;
        QVERIFY(addClip && addClip->isEnabled());
        const std::function<void()> commands[] = {[&] { button->click(); },
                                                  [&] { tasks()->clipAction()->trigger(); },
                                                  [&] { addClip->trigger(); }};
        int second = 1;
        for (const auto& command : commands) {
            tasks()->view()->setCurrentIndex(task);
            QVERIFY(WithClipDialog(command, [&] {
                typeRange(QStringLiteral("0:0:0.5"), QStringLiteral("0:0:%1").arg(++second));
                QTest::mouseClick(dialogChild<QPushButton>("okButton"), Qt::LeftButton);
            }));
            QCOMPARE(model().rowCount(task), 1);
            QCOMPARE(model().record(model().index(1, 0, model().index(0, 0, task)))->FileName,
                     QStringLiteral("EndTime   = 00:00:0%1.000").arg(second));
        }

        // Cancel leaves the entry, though the task's times follow what the edits showed.
        tasks()->view()->setCurrentIndex(task);
        QVERIFY(WithClipDialog([&] { button->click(); },
                               [&] {
                                   typeRange(QStringLiteral("0:0:1"), QStringLiteral("0:0:5"));
                                   QTest::mouseClick(dialogChild<QPushButton>("cancelButton"),
                                                     Qt::LeftButton);
                               }));
        QCOMPARE(model().rowCount(task), 1);
        QCOMPARE(model().record(task)->ClipEnd, 5000000);
        QCOMPARE(model().record(model().index(1, 0, model().index(0, 0, task)))->FileName,
                 QStringLiteral("EndTime   = 00:00:04.000"));
    }

    void mergeTasksAreNeverTrimmed()
    {
        TaskRecord merge =
            newTaskRecord(m_tone, QStringLiteral("Merge"), tasks()->taskIds().next());
        merge.IsMerge = true;
        const QModelIndex task = model().appendNode({}, merge, true);
        tasks()->view()->setCurrentIndex(task);
        tasks()->refresh();
        QTRY_VERIFY(!tasks()->clipAction()->isEnabled());
        QVERIFY(!tasks()->findChild<QPushButton*>("clipButton")->isEnabled());
        // Even when asked directly, nothing opens: a dialog that showed would be turned away
        // by the timer and report it.
        QTimer::singleShot(0, m_clip, [this] {
            if (m_clip->isVisible())
                m_clip->reject();
        });
        QSignalSpy finished(m_clip, &QDialog::finished);
        emit tasks()->clipRequested();
        QCOMPARE(finished.count(), 0);
        QVERIFY(!model().record(task)->ClipOn);
    }
};

QTEST_MAIN(TestClipRun)
#include "test_clip_run.moc"
