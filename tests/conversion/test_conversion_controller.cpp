// The window's controller of a run with the progress dialog and a scripted engine, without the
// main window: the dialog shows the run, its buttons and the tray's items drive it, the list's
// tasks follow its states, refusals are told, progress is shown at most ten times a second.
#include "conversion/conversion_controller.h"
#include "conversion/progress_dialog.h"
#include "conversion/progress_text.h"
#include "core/preferences.h"
#include "core/settings.h"
#include "fake_engine.h"
#include "mp3_profile.h"
#include "widgets/message_box.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

using namespace quillon;

namespace {

// The window around the run: a plain widget that records what the run asks of it.
class FakeShell : public ConversionShell {
public:
    QWidget window;
    bool enabled = true;
    bool inTray = false;
    int toTray = 0;
    int closed = 0;
    QWidget* shellWindow() override { return &window; }
    void setShellEnabled(bool on) override { enabled = on; }
    bool isInTray() const override { return inTray; }
    void hideToTray() override { ++toTray; }
    void closeShell() override { ++closed; }
};

} // namespace

class TestConversionController : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir(m_dir->path()).mkpath("out"));
        QVERIFY(QDir(m_dir->path()).mkpath("Merge"));
        m_media = std::make_unique<media::MediaSet>();
        m_media->engine = std::make_unique<test::FakeEngine>();
        m_tasks = std::make_unique<TaskModel>();
        m_shell = std::make_unique<FakeShell>();
        m_controller = std::make_unique<ConversionController>(*m_media, *m_tasks, *m_shell,
                                                              m_dir->path() + '/');
        m_form = new ProgressDialog(&m_shell->window);
        m_controller->setDialogs(m_form, nullptr);
        m_controller->setOutputFolder(m_dir->filePath("out"));
        m_messages.clear();
        m_answer = MessageResult::Ok;
        setMessageHook([this](MessageKind, const QString& text, MessageButtons) {
            m_messages << text;
            return m_answer;
        });
    }
    void cleanup()
    {
        setMessageHook(nullptr);
        m_controller.reset();
        m_shell.reset(); // owns the dialog
        m_tasks.reset();
        m_media.reset();
        m_dir.reset();
    }

    // A whole run of two tasks, one at a time: the first line, the gauges, the list's states,
    // the tray, the end and the closing.
    void wholeRun()
    {
        const int a = AddTask("a.wav");
        const int b = AddTask("b.wav");
        QSignalSpy tray(m_controller.get(), &ConversionController::trayProgressChanged);
        QSignalSpy finished(m_controller.get(), &ConversionController::queueFinished);
        QStringList seen;
        Run([&](int step) {
            switch (step) {
            case 0:
                seen << Engine().calls.filter("Start").join(',') << Caption()
                     << Text("currentFileLabel") << QString::number(m_shell->enabled)
                     << m_controller->trayPauseAction()->text()
                     << QString::number(m_controller->trayPauseAction()->isEnabled());
                Engine().OnProgress(0, 1000000, 2000000);
                break;
            case 1:
                seen << Gauge("currentGauge")->text() << Gauge("totalGauge")->text()
                     << taskStateWord(State(a));
                Engine().OnTerminate(test::taskConverted(0));
                seen << Gauge("currentGauge")->text() << taskStateWord(State(a));
                Engine().OnProgress(1, 600000, 2000000);
                seen << Text("currentFileLabel") << Gauge("totalGauge")->text();
                Engine().OnTerminate(test::taskConverted(1));
                EndOfList();
                break;
            case 2:
                seen << Caption() << Gauge("totalGauge")->text();
                QTest::mouseClick(Button("startPauseButton"), Qt::LeftButton); // "Finish"
                break;
            }
        });
        const QString out = m_dir->filePath("out");
        QCOMPARE(
            seen,
            (QStringList{"Start 1", "Pause", shortenedCaption(1, 2, out + "/a_(new).mp3"), "0",
                         "Pause", "1", "50 %", "25 %", "Converting", "100 %", "Done",
                         shortenedCaption(2, 2, out + "/b_(new).mp3"), "65 %", "Finish", "100 %"}));
        QCOMPARE(taskStateWord(State(b)), "Done");
        QVERIFY(m_shell->enabled);
        QVERIFY(!m_form->isVisible());
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished[0][0].toInt(), 2);
        QCOMPARE(tray.last()[0].toInt(), 10);
        QCOMPARE(tray.last()[1].toString(), "100 % Processed");
        QVERIFY(!m_controller->trayPauseAction()->isEnabled());
        QVERIFY(m_messages.isEmpty());
    }

    // The dialog's button and the tray's item pause and resume the same run; their captions
    // and the clock agree.
    void pauseAndResume_data()
    {
        QTest::addColumn<bool>("fromTray");
        QTest::newRow("dialog button") << false;
        QTest::newRow("tray item") << true;
    }
    void pauseAndResume()
    {
        QFETCH(bool, fromTray);
        AddTask("a.wav");
        QStringList seen;
        Run([&](int step) {
            const auto press = [&] {
                if (fromTray)
                    m_controller->trayPauseAction()->trigger();
                else
                    QTest::mouseClick(Button("startPauseButton"), Qt::LeftButton);
            };
            if (step == 0) {
                press();
                seen << Caption() << m_controller->trayPauseAction()->text()
                     << QString::number(Engine().paused) << QString::number(Clock()->isActive());
                press();
                seen << Caption() << m_controller->trayPauseAction()->text()
                     << QString::number(Engine().paused) << QString::number(Clock()->isActive());
                Engine().OnTerminate(test::taskConverted(0));
                EndOfList();
                return;
            }
            QTest::mouseClick(Button("startPauseButton"), Qt::LeftButton);
        });
        QCOMPARE(seen, (QStringList{"Resume", "Resume", "1", "0", "Pause", "Pause", "0", "1"}));
    }

    // Cancel (and Escape) ask first; a stop closes the dialog at once, removes the merge
    // pieces, and the tasks that were converting are Ready again.
    void stopQuestion_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("escape");
        QTest::newRow("cancel: the run goes on") << false << false;
        QTest::newRow("ok: stop and close") << true << false;
        QTest::newRow("escape, ok") << true << true;
    }
    void stopQuestion()
    {
        QFETCH(bool, answer);
        QFETCH(bool, escape);
        const int merged = AddMerge({"m1.wav", "m2.wav"});
        QStringList pieces;
        bool visibleAfterAnswer = false;
        QStringList goesOn; // after a declined question
        Run([&](int step) {
            if (step == 0) {
                for (const test::FakeEngine::Task& t : Engine().tasks)
                    pieces << t.output.FileName;
                Engine().OnProgress(0, 1, 2);
                m_answer = answer ? MessageResult::Ok : MessageResult::Cancel;
                if (escape)
                    QTest::keyClick(m_form, Qt::Key_Escape);
                else
                    QTest::mouseClick(Button("cancelButton"), Qt::LeftButton);
                visibleAfterAnswer = m_form->isVisible();
                if (!answer) {
                    goesOn << Caption() << QString::number(Clock()->isActive())
                           << QString::number(Button("backgroundButton")->isEnabled());
                    Engine().OnTerminate(test::taskConverted(0));
                    Engine().OnTerminate(test::taskConverted(1));
                    EndOfList(); // the joining pass follows
                }
                return;
            }
            if (m_controller->run()->phase() == RunPhase::Joining && Engine().converting) {
                Engine().OnTerminate(test::taskConverted(0));
                EndOfList();
            }
            if (m_controller->run()->phase() == RunPhase::Finished)
                QTest::mouseClick(Button("startPauseButton"), Qt::LeftButton);
        });
        QCOMPARE(goesOn, answer ? QStringList() : (QStringList{"Pause", "1", "0"}));
        QCOMPARE(m_messages.first(), ProgressDialog::stopQuestion());
        QCOMPARE(visibleAfterAnswer, !answer);
        QCOMPARE(pieces.size(), 2);
        QVERIFY(m_shell->enabled);
        for (const QString& piece : pieces)
            QVERIFY2(!QFile::exists(piece), qPrintable(piece));
        if (answer) {
            QCOMPARE(Engine().calls.filter("Stop").join(','), "Stop wait");
            QCOMPARE(taskStateWord(State(merged)), "Ready");
            QCOMPARE(m_controller->run()->phase(), RunPhase::Finished);
        } else {
            QVERIFY(Engine().calls.filter("Stop").isEmpty());
            QCOMPARE(Engine().calls.filter("Start").size(), 2); // the joining pass ran
        }
    }

    void backgroundAndPreview()
    {
        AddTask("a.wav");
        QList<bool> preview;
        Run([&](int step) {
            if (step == 0) {
                preview << Engine().preview;
                QTest::mouseClick(m_form->findChild<QWidget*>("showPreviewCheck"), Qt::LeftButton);
                preview << Engine().preview;
                QTest::mouseClick(Button("backgroundButton"), Qt::LeftButton);
                Engine().OnTerminate(test::taskConverted(0));
                EndOfList();
                return;
            }
            QTest::mouseClick(Button("startPauseButton"), Qt::LeftButton);
        });
        QCOMPARE(preview, (QList<bool>{true, false}));
        QCOMPARE(m_shell->toTray, 1);
    }

    // Many reports of one task reach the dialog and the tray at most ten times a second; the
    // last one is shown all the same, and a task's length unknown keeps the animation.
    void progressIsThrottled()
    {
        AddTask("a.wav");
        QSignalSpy tray(m_controller.get(), &ConversionController::trayProgressChanged);
        qsizetype shownAtOnce = -1;
        QStringList shown;
        Run([&](int step) {
            if (step == 0) {
                tray.clear();
                for (int i = 1; i <= 50; ++i)
                    Engine().OnProgress(0, i * 10000, 1000000);
                shownAtOnce = tray.size();
            } else if (shown.isEmpty() && Gauge("currentGauge")->text() == "50 %") {
                shown << Gauge("currentGauge")->text();
                Engine().OnProgress(0, 600000, 0); // the total went unknown
            } else if (shown.size() == 1 &&
                       ProgressDialog::gaugeText(Gauge("currentGauge")).startsWith("Converting")) {
                shown << "Converting";
                Engine().OnTerminate(test::taskConverted(0));
                EndOfList();
            } else if (m_controller->run()->phase() == RunPhase::Finished) {
                QTest::mouseClick(Button("startPauseButton"), Qt::LeftButton);
            }
        });
        QCOMPARE(shownAtOnce, 1); // the first report; the others wait for their turn
        QCOMPARE(shown, (QStringList{"50 %", "Converting"}));
    }

    // Several at once, a burst of task ends reaches the dialog and the tray as one update at
    // most, not one each (a run of many short files ends tasks faster than anyone reads them);
    // the list takes every state, is drawn again while the run goes on (not only when it ends),
    // and the end of the run shows the whole.
    void parallelEndsAreThrottled()
    {
        Settings settings(m_dir->path() + '/');
        Preferences preferences(settings);
        preferences.setSimultaneous(2);
        m_controller->setDialogs(m_form, &preferences);
        QList<int> ids;
        for (int i = 0; i < 8; ++i)
            ids << AddTask(QStringLiteral("t%1.wav").arg(i));
        QSignalSpy tray(m_controller.get(), &ConversionController::trayProgressChanged);
        QSignalSpy drawn(m_controller.get(), &ConversionController::listRefreshNeeded);
        qsizetype shownAtOnce = -1;
        bool drawnDuringRun = false;
        Run([&](int step) {
            if (step == 0) {
                for (int i = 0; i < ids.size(); ++i)
                    Engine().OnProgress(i, 1000000, 2000000);
                tray.clear();
                drawn.clear();
                for (int i = 0; i < ids.size() - 1; ++i)
                    Engine().OnTerminate(test::taskConverted(i));
                shownAtOnce = tray.size();
            } else if (!drawnDuringRun && !drawn.isEmpty()) {
                drawnDuringRun = m_controller->run()->phase() == RunPhase::Converting;
                Engine().OnTerminate(test::taskConverted(int(ids.size()) - 1));
                EndOfList();
            } else if (step > 100 && !drawnDuringRun) {
                QFAIL("the list was not drawn again while the run went on");
            } else if (m_controller->run()->phase() == RunPhase::Finished) {
                QTest::mouseClick(Button("startPauseButton"), Qt::LeftButton);
            }
        });
        QVERIFY2(shownAtOnce >= 0 && shownAtOnce <= 1, qPrintable(QString::number(shownAtOnce)));
        QVERIFY(drawnDuringRun);
        for (const int id : std::as_const(ids))
            QCOMPARE(State(id), TaskState::Done);
        QCOMPARE(tray.last()[0].toInt(), 10);
        m_controller.reset(); // before the preferences it reads
    }

    // Files the engine refuses stay out of the run with their reason; none left: no run.
    void refusals_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("runs");
        QTest::newRow("one of two") << QStringList{"a.wav", "unreadable.wav"}
                                    << "1 of 2 files cannot be converted:\nunreadable.wav: "
                                       "refused by the fake engine"
                                    << true;
        QTest::newRow("all") << QStringList{"unreadable.wav"}
                             << "                    Error ID=01                    \n"
                                "unreadable.wav: refused by the fake engine"
                             << false;
    }
    void refusals()
    {
        QFETCH(QStringList, files);
        QFETCH(bool, runs);
        QList<int> ids;
        for (const QString& file : files)
            ids << AddTask(file);
        bool ran = false;
        if (runs) {
            Run([&](int) {
                ran = true;
                Engine().OnTerminate(test::taskConverted(0));
                EndOfList();
                QTest::mouseClick(Button("startPauseButton"), Qt::LeftButton);
            });
        } else {
            m_controller->startRun(); // returns at once: no dialog
        }
        QCOMPARE(ran, runs);
        QTEST(m_messages.value(0), "message");
        const QModelIndex refused = m_tasks->findTaskNodeByID(ids.last());
        QCOMPARE(m_tasks->record(refused)->StatusNote, "refused by the fake engine");
        QCOMPARE(taskStateWord(m_tasks->record(refused)->State), "Ready");
    }

    // A worker's refusal and failures on the way: no message while the run goes on; the
    // failure line names the latest, each task keeps its reason, and the run's end lists them
    // all in one message, with the engine's reason rather than a guess at the profile.
    void failuresDuringTheRun()
    {
        const int a = AddTask("a.wav");
        const int b = AddTask("b.wav");
        QList<int> others;
        for (int i = 0; i < 20; ++i)
            others << AddTask(QStringLiteral("c%1.wav").arg(i));
        qsizetype messagesDuringRun = -1;
        QString failureLine;
        Run([&](int step) {
            if (step == 0) {
                Engine().OnTerminate(test::taskFailed(0, "cannot be read", true));
                failureLine = m_form->findChild<QLabel*>("failureLabel")->toolTip();
                Engine().OnTerminate(
                    test::taskFailed(1, "Cannot write the output: No space left on device"));
                for (int i = 0; i < others.size(); ++i)
                    Engine().OnTerminate(test::taskFailed(2 + i, "damaged"));
                messagesDuringRun = m_messages.size();
                EndOfList();
                return;
            }
            QTest::mouseClick(Button("startPauseButton"), Qt::LeftButton);
        });
        QCOMPARE(messagesDuringRun, 0);
        QCOMPARE(failureLine, "a.wav could not be converted: cannot be read");
        QCOMPARE(m_messages.size(), 1);
        const QStringList summary = m_messages[0].split('\n');
        QCOMPARE(summary.size(), 23);
        QCOMPARE(summary[0], "22 of 22 files cannot be converted:");
        QCOMPARE(summary[1], "a.wav: cannot be read");
        QCOMPARE(summary[2], "b.wav: Cannot write the output: No space left on device");
        QCOMPARE(summary[22], "c19.wav: damaged");
        QVERIFY(!m_messages[0].contains("profile"));
        QCOMPARE(taskStateWord(State(a)), "Failed");
        QCOMPARE(taskStateWord(State(b)), "Failed");
        QCOMPARE(m_tasks->record(m_tasks->findTaskNodeByID(b))->StatusNote,
                 "Cannot write the output: No space left on device");
    }

    // Several conversions at once of tasks that end between two reports: the counter of the
    // first line follows the tasks that started rather than staying at the first. An end waits
    // for its turn with the reports, so each caption is read once the dialog has shown it (the
    // tray is told with the dialog).
    void parallelCounterAdvances()
    {
        Settings settings(m_dir->path() + '/');
        Preferences preferences(settings);
        preferences.setSimultaneous(2);
        preferences.setSoundOn(false);
        if (preferences.simultaneous() < 2)
            QSKIP("one core: one conversion at a time");
        m_controller->setDialogs(m_form, &preferences);
        QStringList names{"a.wav", "b.wav", "c.wav", "d.wav"};
        for (const QString& name : names)
            AddTask(name);
        QStringList captions;
        QSignalSpy shown(m_controller.get(), &ConversionController::trayProgressChanged);
        int ended = 0;
        Run([&](int) {
            if (ended <= 3 && captions.size() < ended) {
                if (shown.isEmpty())
                    return; // the end's update is still waiting for its turn
                captions << Text("currentFileLabel");
            }
            if (ended < 3) {
                Engine().OnProgress(ended, 2000000, 2000000);
                shown.clear();
                Engine().OnTerminate(test::taskConverted(ended));
                ++ended;
                return;
            }
            if (ended == 3) {
                Engine().OnProgress(3, 2000000, 2000000);
                Engine().OnTerminate(test::taskConverted(3));
                EndOfList();
                ++ended;
                return;
            }
            QTest::mouseClick(Button("startPauseButton"), Qt::LeftButton);
        });
        m_controller->setDialogs(m_form, nullptr);
        const QString out = m_dir->filePath("out");
        QCOMPARE(captions, (QStringList{shortenedCaption(1, 4, out + "/a_(new).mp3"),
                                        shortenedCaption(2, 4, out + "/b_(new).mp3"),
                                        shortenedCaption(3, 4, out + "/c_(new).mp3")}));
    }

private:
    test::FakeEngine& Engine() const { return static_cast<test::FakeEngine&>(*m_media->engine); }

    static QString shortenedCaption(int i, int n, const QString& file)
    {
        return shortenCaption(QStringLiteral("Current Clip [%1/%2]: %3").arg(i).arg(n).arg(file));
    }

    TaskRecord Mp3Task(const QString& name)
    {
        const QString source = m_dir->filePath(name);
        TaskRecord t = newTaskRecord(source, name, m_ids.next());
        test::ApplyMp3Profile(t);
        t.HasAudio = true;
        t.Duration = 2000000;
        return t;
    }
    int AddTask(const QString& name)
    {
        const TaskRecord t = Mp3Task(name);
        m_tasks->appendNode(QModelIndex(), t, true, Qt::Checked);
        return t.TaskID;
    }
    int AddMerge(const QStringList& members)
    {
        TaskRecord merge = Mp3Task("Merged Item 1");
        merge.IsMerge = true;
        const QModelIndex group = m_tasks->appendNode(QModelIndex(), merge, true, Qt::Checked);
        for (const QString& name : members) {
            TaskRecord member = Mp3Task(name);
            member.State = TaskState::None;
            m_tasks->appendNode(group, member, false, Qt::Unchecked);
        }
        return merge.TaskID;
    }
    TaskState State(int id) const
    {
        const TaskRecord* t = m_tasks->record(m_tasks->findTaskNodeByID(id));
        return t ? t->State : TaskState::None;
    }

    // The engine has converted its list and tells so.
    void EndOfList()
    {
        Engine().converting = false;
        Engine().OnTerminate(test::listEnded());
    }

    // Presses Run; while the dialog shows, `step` runs every 10 ms with its call count (0, 1,
    // ...) and closes the dialog in the end. A failed check or ten seconds close it by force.
    void Run(const std::function<void(int step)>& step)
    {
        QTimer poll;
        poll.setInterval(10);
        int count = 0;
        connect(&poll, &QTimer::timeout, m_form, [&] {
            if (!m_form->isVisible())
                return;
            if (QTest::currentTestFailed() || count > 1000) {
                m_form->closeRun();
                return;
            }
            step(count++);
        });
        poll.start();
        m_controller->startRun();
        poll.stop();
        QVERIFY2(count <= 1000, "the dialog did not close");
    }

    QPushButton* Button(const char* name) const { return m_form->findChild<QPushButton*>(name); }
    QProgressBar* Gauge(const char* name) const { return m_form->findChild<QProgressBar*>(name); }
    QString Text(const char* name) const { return m_form->findChild<QLabel*>(name)->text(); }
    QString Caption() const { return Button("startPauseButton")->text(); }
    QTimer* Clock() const { return m_form->findChild<QTimer*>("clockTimer"); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<media::MediaSet> m_media;
    std::unique_ptr<TaskModel> m_tasks;
    std::unique_ptr<FakeShell> m_shell;
    std::unique_ptr<ConversionController> m_controller;
    ProgressDialog* m_form = nullptr; // child of the shell's window
    TaskIdCounter m_ids;
    QStringList m_messages;
    MessageResult m_answer = MessageResult::Ok;
};

QTEST_MAIN(TestConversionController)
#include "test_conversion_controller.moc"
