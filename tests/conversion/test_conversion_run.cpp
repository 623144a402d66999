// Whole runs on the main window with the real engine on tiny generated media: progress captions
// and gauges, list states, outputs probed back, a failing task, stop, pause, refusals,
// after-done actions and the hand-over to the merge pass.
#include "app/desktop_notifier.h"
#include "app/main_window.h"
#include "conversion/conversion_controller.h"
#include "conversion/progress_dialog.h"
#include "conversion/progress_text.h"
#include "media/media_impl.h"
#include "media_fixtures.h"
#include "mp3_profile.h"
#include "platform/system_shutdown.h"
#include "preferences/preferences_dialog.h"
#include "run_fixture.h"
#include "tasks/task_list_panel.h"
#include "widgets/message_box.h"

#include <QAction>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QtTest>

using namespace quillon;
using quillon::test::ApplyMp3Profile;

namespace {

// Tallies shared with the fakes below, which the window builds itself and so cannot hand back to
// the test; init resets the whole struct with Counters{} before every test.
struct Counters {
    int sounds = 0;
    QStringList soundFiles;
    QList<bool> shutdowns; // reboot flags
};
// A global because CountingSound and RecordingShutdown are created by the module and the platform
// service without any handle back to the test object.
Counters g_counters;

// Stands in for the completion sound. It records each requested file name in order in g_counters,
// and its stop does nothing.
class CountingSound : public media::SoundPlayer {
public:
    // Reports success so the caller treats the sound as started; twoCheckedTasksAndOneUnchecked
    // expects one call per finished task.
    bool playAsync(const QString& fileName) override
    {
        ++g_counters.sounds;
        g_counters.soundFiles << fileName;
        return true;
    }
    void stopSound() override {}
};

// The real engine, probe and player; the completion sound is counted instead of played.
class TestModule : public test::RealMediaModule {
public:
    // Every player this module makes is a new CountingSound, and all of them count into the same
    // g_counters.
    std::unique_ptr<media::SoundPlayer> createSoundPlayer() override
    {
        return std::make_unique<CountingSound>();
    }
};

// Installed for the whole test case in initTestCase. It records the reboot flag of each request
// and does nothing else; afterDone turns true into "reboot" and false into "off".
class RecordingShutdown : public platform::SystemShutdown {
public:
    void shutdown(bool reboot) override { g_counters.shutdowns << reboot; }
};

// Receives the desktop's "open" of local files and folders instead of a file manager.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // URLs in order of arrival, cleared by init. afterDone expects at most one entry, the output
    // folder.
    QList<QUrl> opened;
public slots:
    // Must stay a slot called "open": initTestCase registers this object and that method name with
    // QDesktopServices::setUrlHandler, which invokes it by name.
    void open(const QUrl& url) { opened << url; }
};

// Keeps the notices the window would give the desktop.
class RecordingNotifier : public DesktopNotifier {
public:
    // The list is not owned. Each notice is appended as "title: text", the form
    // failureReasonAndEndOfQueueNotice compares against.
    explicit RecordingNotifier(QStringList* notices) : m_notices(notices) {}
    void notify(const QString& title, const QString& text) override
    {
        *m_notices << title + ": " + text;
    }

private:
    QStringList* m_notices;
};

// One message box call caught by the hook. The buttons offered are not kept.
struct Message {
    MessageKind kind;
    QString text;
};

} // namespace

// QtTest runs initTestCase once, then init, a test slot and cleanup for each test, and finally
// cleanupTestCase. A row of a _data slot runs its test with a fresh window.
class TestConversionRun : public QObject {
    Q_OBJECT
private slots:
    // Sets up process-wide replacements before any window exists and makes the fixtures once.
    // m_tone lasts 2 seconds, which the probe check in the first test relies on. m_longTone lasts
    // 300, so a run is still busy with it when a test acts mid-conversion.
    void initTestCase()
    {
        platform::setSystemShutdownService(std::make_unique<RecordingShutdown>());
        // From here on, QDesktopServices::openUrl on a file URL calls m_urls.open instead of the
        // desktop's handler.
        QDesktopServices::setUrlHandler("file", &m_urls, "open");
        QVERIFY(m_media.isValid());
        m_tone = test::makeTone(m_media.path(), "tone.wav", 2);
        // The message explains the usual reason the fixture is empty, and the whole case stops
        // here.
        QVERIFY2(!m_tone.isEmpty(), "the ffmpeg tool makes the fixtures");
        m_longTone = test::makeTone(m_media.path(), "long.wav", 300);
        QVERIFY(!m_longTone.isEmpty());
    }
    // Undoes initTestCase. The handler is unset so QDesktopServices no longer points at m_urls,
    // which dies with this object.
    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler("file");
        platform::setSystemShutdownService(nullptr);
    }

    // Gives every test a clean slate. The hook records each message box and answers m_answer (Ok
    // unless a test changes it), so no modal box ever waits for a user.
    void init()
    {
        g_counters = Counters{};
        m_messages.clear();
        m_answer = MessageResult::Ok;
        m_urls.opened.clear();
        setMessageHook([this](MessageKind kind, const QString& text, MessageButtons) {
            m_messages.push_back({kind, text});
            return m_answer;
        });

        // A fresh program folder per test, filled by prepareProgramFolder using m_tone. m_output
        // is its "Output" folder, which the tests treat as the default place for converted files.
        m_exe = std::make_unique<QTemporaryDir>();
        QVERIFY(m_exe->isValid());
        QVERIFY(test::prepareProgramFolder(m_exe->path(), m_tone));
        m_output = m_exe->filePath("Output");

        // openRunWindow hands back the window together with its progress dialog and preferences.
        // Only the window is owned here; the other two are raw pointers into it.
        test::RunWindow run = test::openRunWindow(m_exe->path(), m_module);
        QVERIFY(run.window);
        m_window = std::move(run.window);
        m_progress = run.progress;
        m_prefs = run.preferences;
        m_prefs->setSimultaneous(1); // one conversion at a time unless a test asks for more
        m_messages.clear();          // anything the start-up said is not this test's concern
    }

    // Stops the controller's close timer and the run's join timer, which a test can leave active
    // when it fails part-way, before the window goes.
    void cleanup()
    {
        if (m_window) {
            m_window->conversion()->closeTimer().stop();
            m_window->conversion()->run()->joinTimer().stop();
        }
        // The raw pointers are cleared first because they point at children of the window being
        // destroyed.
        m_progress = nullptr;
        m_prefs = nullptr;
        m_window.reset(); // owns the dialogs
        // The hook is removed only after the window, so any message during teardown is still
        // answered. The program folder is removed last.
        setMessageHook(nullptr);
        m_exe.reset();
    }

    // Only checked tasks are queued, so the captions count to 2 rather than 3. The overall gauge
    // reads 50 after the first of two and 100 after the second.
    void twoCheckedTasksAndOneUnchecked()
    {
        const int a = addTask(Copy(m_tone, "a.wav"));
        const int b = addTask(Copy(m_tone, "b.wav"));
        const int c = addTask(Copy(m_tone, "c.wav"), Qt::Unchecked);

        QStringList captions;
        QList<int> overallWhenFinished;
        QStringList statesWhenFirstFinished;
        // The progress observer adds the file caption only when it changes, giving one entry per
        // file. The end observer samples the overall gauge at each finished task and, when task 0
        // finishes, the states of a and b.
        Observe(
            [&](int, int64_t, int64_t) {
                const QString caption = Label("currentFileLabel")->text();
                if (captions.isEmpty() || captions.last() != caption)
                    captions << caption;
            },
            [&](const media::TaskEndInfo& info) {
                if (info.Finished)
                    overallWhenFinished << Gauge("totalGauge")->value();
                if (info.Finished && info.TaskIndex == 0)
                    statesWhenFirstFinished << State(a) << State(b);
            });
        RunToFinish();

        // Each expected caption goes through shortenCaption, the same shortening the dialog
        // applies. Output names carry the profile's _(new) suffix and the .mp3 extension.
        QCOMPARE(captions,
                 (QStringList{shortenCaption("Current Clip [1/2]: " + m_output + "/a_(new).mp3"),
                              shortenCaption("Current Clip [2/2]: " + m_output + "/b_(new).mp3")}));
        QCOMPARE(overallWhenFinished, (QList<int>{50, 100}));
        QCOMPARE(statesWhenFirstFinished, (QStringList{"Done", "Ready"}));
        QCOMPARE(State(a), "Done");
        QCOMPARE(State(b), "Done");
        QCOMPARE(State(c), "Ready");
        // One sound per finished task, and each sound is the program folder's Complete.wav.
        QCOMPARE(g_counters.sounds, 2);
        QCOMPARE(g_counters.soundFiles.first(), m_exe->filePath("Complete.wav"));
        QVERIFY(m_messages.isEmpty());
        QVERIFY(!QFile::exists(m_output + "/c_(new).mp3"));
        // Every output is read back by a fresh probe: MP3, 22050 Hz, mono and no video, with a
        // length within 0.2 s of the 2 s source, i.e. between 1 800 000 and 2 200 000 µs.
        for (const char* name : {"a_(new).mp3", "b_(new).mp3"}) {
            auto probe = media::createAvProbe();
            QVERIFY2(probe->open(m_output + '/' + QLatin1String(name)),
                     qPrintable(probe->lastError()));
            QCOMPARE(probe->audioCodecName(), "mp3");
            QCOMPARE(probe->audioSampleRate(), 22050);
            QCOMPARE(probe->audioChannels(), 1);
            QCOMPARE(probe->videoStreamCount(), 0);
            QVERIFY(qAbs(probe->durationUs() - 2000000) < 200000);
        }
        // After the run the phase is Finished, the tray's pause entry is disabled and the tray
        // tooltip reads full progress.
        QCOMPARE(m_window->conversion()->run()->phase(), RunPhase::Finished);
        QVERIFY(!m_window->conversion()->trayPauseAction()->isEnabled());
        QVERIFY(m_window->findChild<QSystemTrayIcon*>("trayIcon")->toolTip() == "100 % Processed");
    }

    // Task a uses the long tone, so task 0 is still converting when the observer deletes the
    // second source. That happens after queueing and before the worker sets up task 1.
    void failingTaskWarnsAndTheRunGoesOn()
    {
        const QString first = Copy(m_longTone, "a.wav");
        const int a = addTask(first);
        const QString doomed = Copy(m_tone, "doomed.wav");
        const int b = addTask(doomed);
        const int c = addTask(Copy(m_tone, "c.wav"));
        // The second file disappears after it was queued, while the first one converts.
        Observe([&](int index, int64_t, int64_t) {
            // Runs on every progress event of task 0; after the first, QFile::remove finds nothing
            // and returns false.
            if (index == 0)
                QFile::remove(doomed);
        });
        RunToFinish();

        // The worker refuses it when it comes to set it up: one message at the end names it.
        QCOMPARE(m_messages.size(), 1);
        // A single warning gathers every failure, counted as failures out of all queued tasks: "1
        // of 3".
        QCOMPARE(m_messages[0].kind, MessageKind::Warning);
        QVERIFY2(m_messages[0].text.startsWith("1 of 3 files cannot be converted:\ndoomed.wav: "),
                 qPrintable(m_messages[0].text));
        QCOMPARE(State(a), "Done");
        QCOMPARE(State(b), "Failed");
        // The engine's reason is kept on the task and ends the message.
        TaskModel& model = m_window->taskList()->model();
        // The engine's reason is stored as the task's StatusNote. The message ends with it, and
        // the failed task's tooltip is exactly it.
        const QModelIndex failed = model.findTaskNodeByID(b);
        const QString reason = model.record(failed)->StatusNote;
        QVERIFY(!reason.isEmpty());
        QVERIFY(m_messages[0].text.endsWith(": " + reason));
        QCOMPARE(model.data(failed, Qt::ToolTipRole).toString(), reason);
        // A task that did not fail keeps its path as its tooltip, no failure note.
        const QString tip = model.data(model.findTaskNodeByID(a), Qt::ToolTipRole).toString();
        // The healthy task's tooltip starts with its source path in native separators.
        QVERIFY2(tip.startsWith(QDir::toNativeSeparators(first)) && !tip.contains(reason),
                 qPrintable(tip));
        QCOMPARE(State(c), "Done");
        QVERIFY(QFile::exists(m_output + "/c_(new).mp3"));
        QVERIFY(!QFile::exists(m_output + "/doomed_(new).mp3")); // a failed output is removed
        // Two sounds for the two tasks that ended Done; the failed one plays none.
        QCOMPARE(g_counters.sounds, 2);
    }

    // Two conversions at once give the same files as one at a time (FLAC and WAV are made the
    // same way every time), every task ends Done and the list keeps its order.
    void parallelRunMatchesSerialRun()
    {
        // One task's source with the encoder and extension it is forced to. FLAC and 16-bit PCM
        // are chosen so that byte-for-byte comparison between passes holds.
        struct Source {
            QString file;
            const char* encoder;
            const char* ext;
        };
        const QList<Source> sources{{Copy(m_longTone, "a.wav"), "flac", ".flac"},
                                    {Copy(m_tone, "b.wav"), "pcm_s16le", ".wav"},
                                    {Copy(m_longTone, "c.wav"), "pcm_s16le", ".wav"},
                                    {Copy(m_tone, "d.wav"), "flac", ".flac"}};
        // Each task keeps the MP3 profile from addTask, then has its audio settings overridden in
        // the model to 44100 Hz stereo with the source's encoder.
        QList<int> ids;
        for (const Source& source : sources) {
            const int id = addTask(source.file);
            TaskRecord* t = Record(id);
            t->AudioEncoder = source.encoder;
            t->FileExt = source.ext;
            t->Sample_Rate = 44100;
            t->Channels = 2;
            ids << id;
        }
        // outputs[pass] maps file name to bytes. mostAtOnce[pass] is the peak number of tasks seen
        // in Converting at any progress event.
        QMap<QString, QByteArray> outputs[2];
        int mostAtOnce[2] = {0, 0};
        // Pass 0 converts one at a time into "one", pass 1 two at a time into "two". Separate
        // folders keep the two sets of same-named outputs apart.
        for (int pass : {0, 1}) {
            const QString folder = m_output + (pass ? "/two" : "/one");
            QVERIFY(QDir().mkpath(folder));
            m_window->findChild<QLineEdit*>("outputFolderEdit")->setText(folder);
            m_prefs->setSimultaneous(pass + 1);
            // Pass 0 leaves every task Done, so all are set back to Ready before pass 1 can
            // convert them again.
            for (int id : ids)
                Record(id)->State = TaskState::Ready;
            Observe([&](int, int64_t, int64_t) {
                int converting = 0;
                for (int id : ids)
                    converting += State(id) == "Converting";
                mostAtOnce[pass] = std::max(mostAtOnce[pass], converting);
            });
            RunToFinish();
            QStringList states;
            for (int id : ids)
                states << State(id);
            QCOMPARE(states, QStringList(ids.size(), "Done"));
            for (const QString& name : QDir(folder).entryList(QDir::Files)) {
                QFile file(folder + '/' + name);
                QVERIFY(file.open(QIODevice::ReadOnly));
                outputs[pass][name] = file.readAll();
            }
        }
        // QMap keeps its keys sorted, so the list is alphabetical whatever order the files
        // finished in.
        QCOMPARE(outputs[0].keys(),
                 (QStringList{"a_(new).flac", "b_(new).wav", "c_(new).wav", "d_(new).flac"}));
        QCOMPARE(outputs[1].keys(), outputs[0].keys());
        for (const QString& name : outputs[0].keys()) {
            // The size floor stops two empty or stub files from passing the equality check.
            QVERIFY2(outputs[0][name].size() > 1000, qPrintable(name));
            QVERIFY2(outputs[1][name] == outputs[0][name], qPrintable(name));
        }
        // Only the serial peak is asserted; the parallel pass is judged by its identical output.
        QCOMPARE(mostAtOnce[0], 1); // one at a time means one
        QVERIFY(m_messages.isEmpty());
    }

    // A failed task: the progress dialog names the file and the engine's reason on a line of
    // its own, and the end of the queue is told through the desktop only while the window is
    // out of sight.
    void failureReasonAndEndOfQueueNotice_data()
    {
        // The window either stays active or is minimised. Only the minimised row expects a desktop
        // notice summing up the queue.
        QTest::addColumn<bool>("minimised");
        QTest::addColumn<QStringList>("notices");
        QTest::newRow("window in front") << false << QStringList();
        QTest::newRow("window minimised")
            << true << QStringList{"Conversion finished: 1 file converted, 1 failed."};
    }
    void failureReasonAndEndOfQueueNotice()
    {
        QFETCH(bool, minimised);
        QFETCH(QStringList, notices);
        QStringList given;
        // Replaces the window's notifier so notices land in `given` instead of on the desktop.
        m_window->setNotifier(std::make_unique<RecordingNotifier>(&given));
        addTask(Copy(m_tone, "a.wav"));
        addTask(Copy(m_tone, "b.wav"));
        if (minimised)
            m_window->showMinimized();
        else
            QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        // The engine's end of the second task arrives as a failure with the engine's reason.
        const QString reason = "Invalid data found when processing input";
        // Wraps the engine's end-of-task handler. A copy of the original runs every time, but task
        // 1's normal finish is turned into an exception with a fixed reason, so the failure path
        // sees a known text without a broken input.
        media::ConversionEngine* engine = m_window->media().engine.get();
        auto original = engine->OnTerminate;
        engine->OnTerminate = [original, reason](const media::TaskEndInfo& info) {
            media::TaskEndInfo changed = info;
            if (info.TaskIndex == 1 && info.Finished) {
                changed.Finished = false;
                changed.Exception = true;
                changed.ErrorText = reason;
            }
            original(changed);
        };
        QString lineWhenWarned;
        // Replaces init's hook for this test: when the warning appears, it records the failure
        // line's tooltip if that line is visible, and it answers Ok without adding to m_messages.
        setMessageHook([&](MessageKind, const QString&, MessageButtons) {
            if (!Label("failureLabel")->isHidden())
                lineWhenWarned = Label("failureLabel")->toolTip();
            return MessageResult::Ok;
        });
        RunToFinish();
        // The tooltip holds the full line, while the label text is only required to start with it,
        // since it may be shortened. The label must sit above the Start/Pause button.
        QCOMPARE(lineWhenWarned, "b.wav could not be converted: " + reason);
        QVERIFY(Label("failureLabel")->text().startsWith("b.wav could not be converted: "));
        QVERIFY(Label("failureLabel")->geometry().bottom() < Button("startPauseButton")->y());
        QCOMPARE(given, notices);
    }

    // The program ends on a signal mid-run (what the window does then): the converted output
    // stays, the one under way is removed rather than kept as a stop would keep it, and no
    // part file is left.
    void aSignalRemovesTheUnfinishedOutputs()
    {
        // Task b uses the long tone, so it is still converting when the run is abandoned.
        const int a = addTask(Copy(m_tone, "a.wav"));
        const int b = addTask(Copy(m_longTone, "long.wav"));
        addTask(Copy(m_tone, "c.wav"));
        bool abandoned = false;
        Observe([&](int index, int64_t, int64_t) {
            if (index == 1 && !abandoned) {
                abandoned = true;
                // Queued so that the abandon and the close run from the event loop after this
                // progress handler returns, not inside the engine's callback.
                QMetaObject::invokeMethod(
                    Form(),
                    [this] {
                        m_window->conversion()->abandonRun();
                        Form()->closeRun(); // the signal's exit ends the dialog's loop
                    },
                    Qt::QueuedConnection);
            }
        });
        RunUntilClosed();

        QVERIFY(abandoned);
        QVERIFY(m_messages.empty());
        QCOMPARE(State(a), "Done");
        // Task b goes back to Ready. Only a's output remains; QDir::Hidden is included so a
        // leftover dot-named part file would also show up.
        QCOMPARE(State(b), "Ready");
        QVERIFY(!m_window->media().engine->isConverting());
        QCOMPARE(QDir(m_output).entryList(QDir::Files | QDir::Hidden), QStringList{"a_(new).mp3"});
    }

    void stopFromTheDialog()
    {
        const int a = addTask(Copy(m_tone, "a.wav"));
        const int b = addTask(Copy(m_longTone, "long.wav"));
        // Index 1 is the "exit" choice in afterDone's rows; after a stop the close timer has to
        // stay idle, as checked below.
        m_prefs->setAfterDoneIndex(1); // "Exit" must not follow a stop
        bool asked = false;
        Observe([&](int index, int64_t, int64_t) {
            if (index == 1 && !asked) {
                asked = true;
                // A queued click on Cancel. The confirmation it raises is answered Ok by init's
                // hook, so the stop goes ahead, and it is the single message expected.
                QMetaObject::invokeMethod(
                    Form(), [this] { QTest::mouseClick(Button("cancelButton"), Qt::LeftButton); },
                    Qt::QueuedConnection);
            }
        });
        RunUntilClosed();

        QVERIFY(asked);
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(m_messages[0].text.startsWith("Are you sure to stop converting?"));
        QCOMPARE(State(a), "Done");
        QCOMPARE(State(b), "Ready");
        QVERIFY(!m_window->conversion()->closeTimer().isActive());
        // Unlike an abandoned run, a stop keeps the partial output under its final name and leaves
        // no hidden ".quillon-part" file.
        QVERIFY(QFile::exists(m_output + "/long_(new).mp3")); // the partial file stays
        QVERIFY(!QFile::exists(m_output + "/.long_(new).mp3.quillon-part"));
        QCOMPARE(m_window->conversion()->run()->phase(), RunPhase::Finished);
        QVERIFY(!m_window->media().engine->isConverting());
        QVERIFY(!m_window->conversion()->run()->stopRequested());
    }

    // "Background" without a notification area (none on the offscreen platform, nor under a
    // bare window manager) minimises the window and the dialog instead of hiding them: both
    // stay reachable from the task bar while the run goes on.
    void backgroundWithoutATrayMinimises()
    {
        // A precondition: with a notification area present the button would take a different path,
        // so the test fails here instead.
        QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
        const int a = addTask(Copy(m_longTone, "long.wav"));
        bool pressed = false;
        bool minimised = false;
        Observe([&](int, int64_t, int64_t) {
            if (pressed)
                return;
            pressed = true;
            // Everything happens inside one queued call. Click Background, check that window and
            // dialog are both shown yet minimised while the engine keeps converting, restore the
            // window, then Cancel, which the hook confirms.
            QMetaObject::invokeMethod(
                Form(),
                [&] {
                    QTest::mouseClick(Button("backgroundButton"), Qt::LeftButton);
                    minimised = m_window->isVisible() && m_window->isMinimized() &&
                                Form()->isVisible() && Form()->isMinimized() &&
                                m_window->media().engine->isConverting();
                    m_window->showNormal();
                    QTest::mouseClick(Button("cancelButton"), Qt::LeftButton); // and stop
                },
                Qt::QueuedConnection);
        });
        RunUntilClosed();
        QVERIFY(pressed);
        QVERIFY(minimised);
        // Minimising is not a move to the tray, and the stopped task returns to Ready.
        QVERIFY(!m_window->isInTray());
        QCOMPARE(State(a), "Ready");
    }

    // Pauses and resumes from the tray in one queued call. While paused, both captions must read
    // "Resume", the engine must report paused and the dialog clock must stop; after resuming, the
    // button reads "Pause" and the clock runs.
    void pauseFromTheTrayStopsTheClock()
    {
        const int a = addTask(Copy(m_longTone, "long.wav"));
        bool paused = false;
        // Starts true so the final check also fails if the queued call never ran.
        bool clockRanWhilePaused = true;
        bool captionsAgreed = false;
        bool enginePaused = false;
        Observe([&](int, int64_t, int64_t) {
            // Acts on the first progress event only.
            if (paused)
                return;
            paused = true;
            QMetaObject::invokeMethod(
                m_window.get(),
                [&] {
                    m_window->conversion()->trayPauseAction()->trigger();
                    captionsAgreed =
                        m_window->conversion()->trayPauseAction()->text() == "Resume" &&
                        Button("startPauseButton")->text() == "Resume";
                    enginePaused = m_window->media().engine->isPaused();
                    clockRanWhilePaused = Clock()->isActive();
                    m_window->conversion()->trayPauseAction()->trigger(); // resume
                    captionsAgreed = captionsAgreed &&
                                     Button("startPauseButton")->text() == "Pause" &&
                                     Clock()->isActive();
                },
                Qt::QueuedConnection);
        });
        RunToFinish();
        QVERIFY(paused);
        QVERIFY(captionsAgreed);
        QVERIFY(enginePaused);
        QVERIFY(!clockRanWhilePaused);
        QCOMPARE(State(a), "Done");
    }

    // A batch survives files the engine refuses: they stay out of the run with their reason on
    // the task and in one message; when none is left the run does not start.
    void refusal_data()
    {
        // Which of the two sources is deleted before the run. The second is unreadable in both
        // rows.
        QTest::addColumn<bool>("firstReadable");
        QTest::addColumn<bool>("secondReadable");
        QTest::newRow("one of two unreadable") << true << false;
        QTest::newRow("both unreadable") << false << false;
    }
    void refusal()
    {
        QFETCH(bool, firstReadable);
        QFETCH(bool, secondReadable);
        const QString first = Copy(m_tone, "a.wav");
        const QString second = Copy(m_tone, "b.wav");
        const int a = addTask(first);
        const int b = addTask(second);
        if (!firstReadable)
            QFile::remove(first);
        if (!secondReadable)
            QFile::remove(second);
        // With both refused, startRun returns without showing the dialog, so it is called
        // directly; RunUntil would wait for a dialog that never appears.
        const int refused = int(!firstReadable) + int(!secondReadable);
        if (refused == 2) {
            m_window->conversion()->startRun(); // returns at once: no dialog
            QCOMPARE(m_messages.size(), 1);
            // The message begins with this padded header line, copied verbatim, then names each
            // refused file with its reason.
            QVERIFY(m_messages[0].text.startsWith(
                "                    Error ID=01                    \n"));
            QVERIFY(m_messages[0].text.contains("a.wav: "));
            QVERIFY(m_messages[0].text.contains("b.wav: "));
            QVERIFY(!Form()->isVisible());
            QCOMPARE(m_window->media().engine->tasksCount(), 0);
            QCOMPARE(m_window->conversion()->run()->phase(), RunPhase::Idle);
        } else {
            RunToFinish();
            QVERIFY(!m_messages.isEmpty());
            QVERIFY2(m_messages[0].text.startsWith("1 of 2 files cannot be converted:\nb.wav: "),
                     qPrintable(m_messages[0].text));
            QCOMPARE(State(a), "Done");
            QVERIFY(QFile::exists(m_output + "/a_(new).mp3"));
        }
        // In both rows the refused b stays Ready, not Failed, with a note saying why. No file
        // starting with b_ is written, temporary ones included.
        QCOMPARE(State(b), "Ready");
        QVERIFY(!Note(b).isEmpty());
        QVERIFY(!QFile::exists(m_output + "/b_(new).mp3"));
        QCOMPARE(QDir(m_output).entryList(QDir::Files).filter("b_"), QStringList{});
    }

    // A frame size the video encoder cannot take keeps its task out of the run, with the size
    // named; the other task converts.
    void impossibleFrameSizeIsNamed()
    {
        // A 1 s, 160x120 clip. Its task is then forced to ask for 100000x100000 MP4 video, which
        // the encoder refuses at set-up.
        const QString movie = test::makeVideo(m_media.path(), "movie.mp4", 1, 160, 120);
        QVERIFY(!movie.isEmpty());
        const int a = addTask(Copy(m_tone, "a.wav"));
        const int v = addTask(movie);
        TaskModel& model = m_window->taskList()->model();
        // A pointer into the model, so these edits change the queued task itself before the run.
        TaskRecord* t = model.record(model.findTaskNodeByID(v));
        t->FileExt = ".mp4";
        t->HasVideo = true;
        t->Width = 100000;
        t->Height = 100000;
        RunToFinish();
        QVERIFY(!m_messages.isEmpty());
        QVERIFY2(m_messages[0].text.startsWith("1 of 2 files cannot be converted:\nmovie.mp4: "),
                 qPrintable(m_messages[0].text));
        QVERIFY2(m_messages[0].text.contains("100000x100000"), qPrintable(m_messages[0].text));
        QVERIFY(Note(v).contains("100000x100000"));
        QCOMPARE(State(a), "Done");
        QCOMPARE(State(v), "Ready");
    }

    void missingOutputFolder_data()
    {
        QTest::addColumn<bool>("creatable");
        QTest::newRow("made before the run") << true;
        QTest::newRow("cannot be made") << false;
    }
    void missingOutputFolder()
    {
        QFETCH(bool, creatable);
        const int a = addTask(Copy(m_tone, "a.wav"));
        // A two-level folder that does not exist yet; the run has to create it.
        QString folder = m_exe->filePath("new folder/inside");
        if (!creatable) {
            // In the failing row a plain file named blocker takes the place a folder would need,
            // so "blocker/inside" cannot be made. The QFile closes at the end of the block and the
            // file stays.
            QFile blocker(m_exe->filePath("blocker"));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            folder = m_exe->filePath("blocker/inside");
        }
        m_window->findChild<QLineEdit*>("outputFolderEdit")->setText(folder);
        if (creatable) {
            RunToFinish();
            QVERIFY(m_messages.isEmpty());
            QCOMPARE(State(a), "Done");
            QVERIFY(QFile::exists(folder + "/a_(new).mp3"));
        } else {
            // A refusal before the run: startRun returns without a dialog, with one message naming
            // the folder in native separators and nothing handed to the engine.
            m_window->conversion()->startRun();
            QCOMPARE(m_messages.size(), 1);
            QVERIFY(m_messages[0].text.contains(QDir::toNativeSeparators(folder)));
            QCOMPARE(State(a), "Ready");
            QCOMPARE(m_window->media().engine->tasksCount(), 0);
        }
    }

    // QVERIFY on the removal proves the program folder had the file. Without it, startRun refuses
    // with the reinstall message and shows no dialog.
    void installationCheck()
    {
        addTask(Copy(m_tone, "a.wav"));
        QVERIFY(QFile::remove(m_exe->filePath("data/oldfilm.dat")));
        m_window->conversion()->startRun();
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(m_messages[0].text, "Can not find required files, please reinstall!");
        QVERIFY(!Form()->isVisible());
    }

    // Each row gives the after-done index, whether the dialog closes with no click, whether the
    // close timer is left running, whether the output folder is opened, and the shutdown requests
    // as a comma-joined string.
    void afterDone_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("closesItself");
        QTest::addColumn<bool>("closeTimer");
        QTest::addColumn<bool>("opensFolder");
        QTest::addColumn<QString>("shutdowns");
        QTest::newRow("no action") << 0 << false << false << false << "";
        QTest::newRow("exit") << 1 << true << true << false << "";
        QTest::newRow("open folder") << 2 << false << false << true << "";
        QTest::newRow("exit and open folder") << 3 << true << true << true << "";
        QTest::newRow("restart") << 4 << false << false << false << "reboot";
        QTest::newRow("shut down") << 5 << false << false << false << "off";
    }
    // QTEST compares a value with the current row's column of that name.
    void afterDone()
    {
        QFETCH(int, choice);
        QFETCH(bool, closesItself);
        addTask(Copy(m_tone, "a.wav"));
        m_prefs->setAfterDoneIndex(choice);
        bool closedByItself = false;
        // Without a click from the test, the dialog closes only for the exit choices.
        RunUntilClosed(&closedByItself);
        QCOMPARE(closedByItself, closesItself);
        QTEST(m_window->conversion()->closeTimer().isActive(), "closeTimer");
        // Stopped right after it is checked.
        m_window->conversion()->closeTimer().stop();
        QFETCH(bool, opensFolder);
        QCOMPARE(m_urls.opened.size(), opensFolder ? 1 : 0);
        // Canonical paths are compared because the URL's local path and m_output may differ in
        // form while naming the same folder.
        if (opensFolder)
            QCOMPARE(QDir(m_urls.opened[0].toLocalFile()).canonicalPath(),
                     QDir(m_output).canonicalPath());
        QStringList shutdowns;
        // Each recorded request becomes "reboot" or "off". With none recorded, the joined string
        // is empty.
        for (bool reboot : g_counters.shutdowns)
            shutdowns << (reboot ? "reboot" : "off");
        QTEST(shutdowns.join(','), "shutdowns");
    }

    // Builds a merge group: a checked parent marked IsMerge with the MP3 profile, and two
    // unchecked members with no profile, state None and audio. The first pass converts the members
    // into pieces for the group.
    void mergeMembersAreQueuedForTheJoiningPass()
    {
        TaskRecord merge =
            newTaskRecord("Merged Item 1", "Merged Item 1", m_window->taskList()->taskIds().next());
        ApplyMp3Profile(merge);
        merge.IsMerge = true;
        const QModelIndex group =
            m_window->taskList()->model().appendNode(QModelIndex(), merge, true);
        for (const char* name : {"m1.wav", "m2.wav"}) {
            const QString path = Copy(m_tone, name);
            TaskRecord member = newTaskRecord(path, name, m_window->taskList()->taskIds().next());
            member.ProfileName.clear();
            member.State = TaskState::None;
            member.HasAudio = true;
            m_window->taskList()->model().appendNode(group, member, false, Qt::Unchecked);
        }
        QStringList statesAfterMembers;
        // No progress observer; at each finished member it records the group's state, expected to
        // be Waiting both times.
        Observe(nullptr, [&](const media::TaskEndInfo& info) {
            if (info.Finished)
                statesAfterMembers << State(merge.TaskID);
        });
        QStringList mergeTempAtEnd;
        bool mergeTimerStarted = false;
        ConversionRun* run = m_window->conversion()->run();
        // The joining pass is not this test's subject: end the run once the first pass is over.
        RunUntil([&] {
            // The join timer starting marks the end of the first pass. The step stops it so
            // joining never begins, keeps a copy of the group's piece list, then cancels the run.
            if (!run->joinTimer().isActive())
                return false;
            run->joinTimer().stop();
            mergeTimerStarted = true;
            mergeTempAtEnd = run->mergeGroups().at(0).pieces;
            QTest::mouseClick(Button("cancelButton"), Qt::LeftButton);
            return true;
        });
        QVERIFY(mergeTimerStarted);
        QCOMPARE(statesAfterMembers, (QStringList{"Waiting", "Waiting"}));
        const QString temp = m_exe->filePath("Merge/Merge_Temp_(new)");
        // The second piece inserts "_1" before the closing bracket: chopping ")" from
        // ".../Merge_Temp_(new)" and appending "_1).mp3" gives ".../Merge_Temp_(new_1).mp3".
        QCOMPARE(mergeTempAtEnd, (QStringList{temp + ".mp3", temp.chopped(1) + "_1).mp3"}));
        // Once the dialog closes, the piece list is emptied and both piece files are gone, and the
        // group is Ready again.
        QCOMPARE(run->mergeGroups().at(0).pieces, QStringList{}); // gone when the dialog closed
        QVERIFY(!QFile::exists(mergeTempAtEnd[0]));
        QVERIFY(!QFile::exists(mergeTempAtEnd[1]));
        QCOMPARE(State(merge.TaskID), "Ready");
    }

private:
    // The progress dialog taken from the window in init; null after cleanup.
    ProgressDialog* Form() const { return m_progress; }
    // The progress dialog's controls, by name.
    QLabel* Label(const char* name) const { return Form()->findChild<QLabel*>(name); }
    QProgressBar* Gauge(const char* name) const { return Form()->findChild<QProgressBar*>(name); }
    QPushButton* Button(const char* name) const { return Form()->findChild<QPushButton*>(name); }
    // The dialog's elapsed-time timer; whether it is active shows if the clock is running.
    QTimer* Clock() const { return Form()->findChild<QTimer*>("clockTimer"); }

    // Copies a fixture into the program folder under a new name. A stale copy is removed first
    // because QFile::copy does not overwrite. Returns an empty string when the copy fails.
    QString Copy(const QString& from, const QString& name)
    {
        const QString to = m_exe->filePath(name);
        QFile::remove(to);
        if (!QFile::copy(from, to))
            return {};
        return to;
    }

    // Appends a top-level task with the next free id and the MP3 profile. Duration is set to 2 000
    // 000 µs even for long-tone sources. The returned id is how tests find the task again.
    int addTask(const QString& path, Qt::CheckState check = Qt::Checked)
    {
        TaskRecord t =
            newTaskRecord(path, QFileInfo(path).fileName(), m_window->taskList()->taskIds().next());
        ApplyMp3Profile(t);
        t.HasAudio = true;
        t.Duration = 2000000;
        m_window->taskList()->model().appendNode(QModelIndex(), t, true, check);
        return t.TaskID;
    }

    // A mutable pointer into the model, so writes take effect in the queue directly.
    TaskRecord* Record(int taskId)
    {
        TaskModel& model = m_window->taskList()->model();
        return model.record(model.findTaskNodeByID(taskId));
    }

    // Empty when no task has that id.
    QString Note(int taskId) const
    {
        const TaskRecord* t = m_window->taskList()->model().record(
            m_window->taskList()->model().findTaskNodeByID(taskId));
        return t ? t->StatusNote : QString();
    }

    QString State(int taskId) const
    {
        const TaskRecord* t = m_window->taskList()->model().record(
            m_window->taskList()->model().findTaskNodeByID(taskId));
        return t ? QString::fromLatin1(taskStateWord(t->State)) : QStringLiteral("<none>");
    }

    // Wraps the engine's events with observers that run after the program's own handlers.
    void Observe(std::function<void(int, int64_t, int64_t)> progress,
                 std::function<void(const media::TaskEndInfo&)> terminate = nullptr)
    {
        // Either observer may be null: the merge test passes only an end-of-task observer.
        test::observeEngine(m_window->media().engine.get(), std::move(progress),
                            std::move(terminate));
    }

    // Presses Run; `step` runs every 20 ms while the modal dialog is up and returns true once
    // it has closed the dialog. Gives up (and fails) after a minute.
    void RunUntil(const std::function<bool()>& step)
    {
        const bool inTime = test::runUntil(
            Form(), [this] { m_window->conversion()->startRun(); }, step);
        // runUntil returns false when time ran out; in either case the dialog has to be hidden
        // afterwards.
        QVERIFY2(inTime, "the run did not end in time");
        QVERIFY(!Form()->isVisible());
    }

    // Runs until the dialog shows "Finish", checks the finished dialog and closes it.
    void RunToFinish()
    {
        // At the moment "Finish" appears, every one of these must hold: both gauges at 100 with
        // "100 %" text, Cancel and Background disabled, the clock stopped and no time remaining.
        // Clicking Finish then closes the dialog.
        bool finished = false;
        RunUntil([&] {
            if (Button("startPauseButton")->text() != "Finish")
                return false;
            finished =
                Gauge("currentGauge")->value() == 100 && Gauge("totalGauge")->value() == 100 &&
                Gauge("currentGauge")->text() == "100 %" &&
                Gauge("totalGauge")->text() == "100 %" && !Button("cancelButton")->isEnabled() &&
                !Clock()->isActive() && Label("remainingLabel")->text() == "00:00:00" &&
                !Button("backgroundButton")->isEnabled();
            QTest::mouseClick(Button("startPauseButton"), Qt::LeftButton);
            return true;
        });
        QVERIFY2(finished, "the dialog shows the finished run");
    }

    // Runs until the dialog closes by itself (stop, after-done); a dialog left at "Finish" is
    // closed here with *closedByItself false.
    void RunUntilClosed(bool* closedByItself = nullptr)
    {
        // Assumed true until the dialog is found still open after pending events have run.
        if (closedByItself)
            *closedByItself = true;
        RunUntil([&] {
            if (Button("startPauseButton")->text() != "Finish")
                return false;
            // Leave the after-done action its turn before deciding it kept the dialog open.
            QCoreApplication::processEvents();
            if (!Form()->isVisible())
                return true;
            if (closedByItself)
                *closedByItself = false;
            // A dialog still at "Finish" is closed by the test, and the flag records that.
            QTest::mouseClick(Button("startPauseButton"), Qt::LeftButton);
            return true;
        });
    }

    // Members are destroyed in reverse order, so m_module and m_urls outlive m_window. m_media
    // holds the fixtures for every test, while m_exe is replaced per test.
    TestModule m_module;
    UrlCatcher m_urls;
    QTemporaryDir m_media;
    QString m_tone;
    QString m_longTone;
    std::unique_ptr<QTemporaryDir> m_exe;
    QString m_output;
    std::unique_ptr<MainWindow> m_window;
    ProgressDialog* m_progress = nullptr;    // child of m_window
    quillon::Preferences* m_prefs = nullptr; // m_window's
    QList<Message> m_messages;
    // What init's hook answers to every message box.
    MessageResult m_answer = MessageResult::Ok;
};

// Creates the application object and runs every test slot of the class.
QTEST_MAIN(TestConversionRun)
#include "test_conversion_run.moc"
