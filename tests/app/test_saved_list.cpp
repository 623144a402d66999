// The list survives a killed program: a real window process converts three files and is killed
// with SIGKILL while the second converts. The next start offers the list back as the preference
// says; restored, the converted task is Done with its output, the interrupted one Ready without
// its partial output, the third Ready. The run's log tells the converted task, and "Show Log"
// shows it.
#include "media_fixtures.h"

#include "app/main_window.h"
#include "app/startup.h"
#include "conversion/log_viewer.h"
#include "conversion/run_log.h"
#include "conversion/task_list_keeper.h"
#include "tasks/task_list_panel.h"
#include "widgets/message_box.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using quillon::SavedTaskList;
using quillon::TaskState;

namespace {

QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QList<TaskState> States(const SavedTaskList& list)
{
    QList<TaskState> states;
    for (const quillon::SavedTaskNode& node : list.tasks)
        states << node.record.State;
    return states;
}

} // namespace

class TestSavedList : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_root;
    QString m_program;
    QByteArray m_savedAtKill; // the saved list as the killed program left it
    QString m_doneOutput;
    QString m_partialOutput;
    QStringList m_messages;
    quillon::MessageResult m_answer = quillon::MessageResult::Ok;

    QString savedListFile() const { return m_program + "/TaskList.json"; }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        qputenv("HOME", QFile::encodeName(m_root.filePath("home")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_root.filePath("config")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_root.filePath("data")));
        qputenv("XDG_STATE_HOME", QFile::encodeName(m_root.filePath("state")));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_root.filePath("cache")));
        QApplication::setQuitOnLastWindowClosed(false);

        // A portable program folder as the build lays it out.
        const QString layout = QStringLiteral(QUILLON_LAYOUT_DIR);
        m_program = m_root.filePath("Quillon");
        QVERIFY(QDir().mkpath(m_program + "/data"));
        QVERIFY(QFile::link(layout + "/LibAV", m_program + "/LibAV"));
        for (const char* file : {"format.dat", "Complete.wav", "data/oldfilm.dat"})
            QVERIFY(QFile::copy(layout + '/' + file, m_program + '/' + file));
        for (const char* sub : {"Output", "Snapshot", "Merge"})
            QVERIFY(QDir().mkpath(m_program + '/' + sub));
        // One conversion at a time, so the first is Done when the second begins.
        QVERIFY(Write(m_program + "/Setup.ini",
                      "[Setup]\r\nUpdate=0\r\nSimultaneous=1\r\nSplitAudio=0\r\n"));

        quillon::setMessageHook(
            [this](quillon::MessageKind, const QString& text, quillon::MessageButtons) {
                m_messages << text;
                return m_answer;
            });
    }

    void cleanupTestCase() { quillon::setMessageHook(nullptr); }

    // The first start: killed while it converts the second file.
    void aKilledRunLeavesItsList()
    {
        const QString media = m_root.filePath("media");
        QVERIFY(QDir().mkpath(media));
        const QString first = quillon::test::makeTone(media, "first.wav", 1);
        const QString second =
            quillon::test::makeMedia(media, "second.wav",
                                     {"-f", "lavfi", "-i", "sine=frequency=330:duration=300", "-ac",
                                      "1", "-c:a", "pcm_s16le"});
        const QString third = quillon::test::makeTone(media, "third.wav", 1);
        QVERIFY(!first.isEmpty() && !second.isEmpty() && !third.isEmpty());

        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(QUILLON_LIST_RUN_HELPER), {m_program, first, second, third});
        QVERIFY(program.waitForStarted());
        QByteArray out;
        QTRY_VERIFY_WITH_TIMEOUT((out += program.readAllStandardOutput()).contains("paused\n"),
                                 60000);

        // The saved list shows the run as it stands before the kill.
        std::optional<SavedTaskList> saved;
        QTRY_VERIFY_WITH_TIMEOUT(
            (saved = quillon::readSavedTaskList(Read(savedListFile()), nullptr)) &&
                States(*saved) ==
                    QList<TaskState>({TaskState::Done, TaskState::Converting, TaskState::Ready}),
            10000);
        program.kill(); // SIGKILL: nothing of the program runs any more
        QVERIFY(program.waitForFinished());
        QCOMPARE(program.exitStatus(), QProcess::CrashExit);

        m_savedAtKill = Read(savedListFile());
        saved = quillon::readSavedTaskList(m_savedAtKill, nullptr);
        QVERIFY(saved);
        m_doneOutput = saved->tasks[0].output;
        QCOMPARE(saved->tasks[1].partialOutputs.size(), 1);
        m_partialOutput = saved->tasks[1].partialOutputs[0];
        QVERIFY(m_doneOutput.startsWith(m_program + "/Output/first_(new)"));
        QVERIFY(QFileInfo(m_doneOutput).size() > 0);
        // The file being written: the output's hidden part file.
        QVERIFY(m_partialOutput.startsWith(m_program + "/Output/.second_(new)"));
        QVERIFY(m_partialOutput.endsWith(".quillon-part"));
        QVERIFY(QFileInfo::exists(m_partialOutput));
        QVERIFY(!out.contains("message"));
    }

    // The next start, by the preference "RestoreList" and the answer to the question.
    void theNextStartOffersItBack_data()
    {
        QTest::addColumn<int>("choice"); // 0 ask, 1 always, 2 never
        QTest::addColumn<bool>("answerOk");
        QTest::addColumn<bool>("restored");
        QTest::newRow("asked, declined") << 0 << false << false;
        QTest::newRow("never asked") << 2 << true << false;
        QTest::newRow("always restored") << 1 << false << true;
        QTest::newRow("asked, restored") << 0 << true << true;
    }
    void theNextStartOffersItBack()
    {
        QFETCH(int, choice);
        QFETCH(bool, answerOk);
        QFETCH(bool, restored);
        QVERIFY(!m_savedAtKill.isEmpty());
        QVERIFY(Write(savedListFile(), m_savedAtKill));
        if (!QFileInfo::exists(m_partialOutput))
            QVERIFY(Write(m_partialOutput, "partial"));
        QVERIFY(Write(
            m_program + "/Setup.ini",
            QStringLiteral("[Setup]\r\nUpdate=0\r\nRestoreList=%1\r\n").arg(choice).toLatin1()));
        m_messages.clear();
        m_answer = answerOk ? quillon::MessageResult::Ok : quillon::MessageResult::Cancel;

        StartupOptions options;
        options.exeFolder = m_program + '/';
        auto windows = createAllWindows(options);
        QVERIFY(windows->mainWindow->startupOk());
        MainWindow& window = *windows->mainWindow;
        window.show();
        QTRY_VERIFY(window.savedList()->isStarted());
        QCOMPARE(m_messages, choice == 0
                                 ? QStringList{"Restore the list from the last time Quillon ran?"}
                                 : QStringList{});

        // Declined or not, the interrupted run's partial output is gone; the finished one stays.
        QVERIFY(!QFileInfo::exists(m_partialOutput));
        QVERIFY(QFileInfo(m_doneOutput).size() > 0);
        quillon::TaskModel& model = window.taskList()->model();
        if (!restored) {
            QCOMPARE(model.rowCount(), 0);
            const std::optional<SavedTaskList> now =
                quillon::readSavedTaskList(Read(savedListFile()), nullptr);
            QVERIFY(now && now->tasks.empty());
            return;
        }
        QCOMPARE(model.rowCount(), 3);
        const QStringList names{"first.wav", "second.wav", "third.wav"};
        const TaskState states[] = {TaskState::Done, TaskState::Ready, TaskState::Ready};
        for (int row = 0; row < 3; ++row) {
            const quillon::TaskRecord* task = model.record(model.index(row, 0));
            QCOMPARE(task->FileName, names[row]);
            QCOMPARE(task->State, states[row]);
            QCOMPARE(model.checkState(model.index(row, 0)), Qt::Checked);
        }
        QCOMPARE(window.savedList()->outputOf(model.record(model.index(0, 0))->TaskID),
                 m_doneOutput);
        // The restored list is saved again as it now stands.
        QTRY_COMPARE(States(*quillon::readSavedTaskList(Read(savedListFile()), nullptr)),
                     QList<TaskState>({TaskState::Done, TaskState::Ready, TaskState::Ready}));

        // The killed run's log tells the converted task; "Show Log" shows it.
        const QString log = quillon::latestLog(m_program + "/Logs");
        QVERIFY(!log.isEmpty());
        const QString text = QString::fromUtf8(Read(log));
        QVERIFY2(text.contains("first.wav\n  Source:   " + m_root.filePath("media/first.wav")),
                 qPrintable(text));
        QVERIFY(text.contains("  Output:   " + m_doneOutput + '\n'));
        QVERIFY(text.contains("  Result:   converted\n"));
        auto* showLog = window.findChild<QAction*>("showLogAction");
        QVERIFY(showLog);
        showLog->trigger();
        auto* viewer = window.findChild<LogViewer*>();
        QVERIFY(viewer && viewer->isVisible());
        QCOMPARE(viewer->file(), log);
        QCOMPARE(viewer->findChild<QPlainTextEdit*>("logText")->toPlainText(), text);
    }

    // A saved list that cannot be read is set aside with a message; the program starts empty.
    void aDamagedListIsSetAsideAtStart()
    {
        QVERIFY(Write(savedListFile(), m_savedAtKill.left(m_savedAtKill.size() / 3)));
        QVERIFY(Write(m_program + "/Setup.ini", "[Setup]\r\nUpdate=0\r\nRestoreList=1\r\n"));
        m_messages.clear();
        StartupOptions options;
        options.exeFolder = m_program + '/';
        auto windows = createAllWindows(options);
        QVERIFY(windows->mainWindow->startupOk());
        windows->mainWindow->show();
        QTRY_VERIFY(windows->mainWindow->savedList()->isStarted());
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(m_messages[0].startsWith("The list saved when Quillon last ran cannot be read"));
        const QString aside = windows->mainWindow->savedList()->setAsidePath();
        QVERIFY(m_messages[0].endsWith(aside));
        QCOMPARE(Read(aside), m_savedAtKill.left(m_savedAtKill.size() / 3));
        QCOMPARE(windows->mainWindow->taskList()->model().rowCount(), 0);
    }
};

QTEST_MAIN(TestSavedList)
#include "test_saved_list.moc"
