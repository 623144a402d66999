// Sources go to the trash only after their output was verified: the run asks the engine to
// verify every output when the trash is on, moves a source to the freedesktop trash when its
// task finished (a failed verify ends it as failed), and keeps every other source.
#include "conversion/conversion_run.h"
#include "fake_engine.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace quillon;

namespace {

// Builds a Ready FLAC task for one source. The engine events below name tasks by position (0, 1),
// not by the ids 10 and 11 given here.
TaskRecord FlacTask(const QString& source, int id)
{
    TaskRecord t = newTaskRecord(source, QFileInfo(source).fileName(), id);
    t.ProfileName = QStringLiteral("FLAC - Test");
    t.ProfileIndex = 0;
    t.State = TaskState::Ready;
    t.FileExt = QStringLiteral(".flac");
    t.AudioEncoder = QStringLiteral("flac");
    t.HasAudio = true;
    t.Duration = 2000000;
    return t;
}

} // namespace

class TestTrashAfterVerify : public QObject {
    Q_OBJECT
private slots:
    // Registers the run's enums and the engine's end-info type with Qt's meta-type system, so
    // signals and QVariants can carry them.
    void initTestCase()
    {
        qRegisterMetaType<RunPhase>();
        qRegisterMetaType<TaskState>();
        qRegisterMetaType<media::TaskEndInfo>();
    }

    // "f<i>": engine task i finished (its verify passed); "x<i>": it failed (a failed verify
    // among the reasons).
    void trashOnlyAfterVerification_data()
    {
        QTest::addColumn<bool>("verify");
        QTest::addColumn<bool>("trash");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QList<bool>>("inTrash");
        QTest::addColumn<bool>("verifyAsked");
        // Verify is off in this row, yet every engine task must still carry verify=1, because
        // turning the trash on is enough to ask for it. Only task 0, which finished, reaches the
        // trash.
        QTest::newRow("trash: verified and failed")
            << false << true << "f0 x1" << QList<bool>{true, false} << true;
        // Tasks end in reverse order here and both still reach the trash, so moving a source does
        // not depend on the order tasks finish.
        QTest::newRow("trash with verify")
            << true << true << "f1 f0" << QList<bool>{true, true} << true;
        QTest::newRow("verify only")
            << true << false << "f0 f1" << QList<bool>{false, false} << true;
        // With both options off, no task carries verify=1 and every source stays where it was.
        QTest::newRow("neither") << false << false << "f0 f1" << QList<bool>{false, false} << false;
    }
    void trashOnlyAfterVerification()
    {
        QFETCH(bool, verify);
        QFETCH(bool, trash);
        QFETCH(QString, script);
        QFETCH(QList<bool>, inTrash);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Points the freedesktop trash into the temporary folder. A trashed file then lands in
        // data/Trash/files, with its .trashinfo in data/Trash/info, where the final checks look.
        qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
        QVERIFY(QDir(dir.path()).mkpath("out"));
        QVERIFY(QDir(dir.path()).mkpath("music"));
        test::FakeEngine engine;
        ConversionRun run(engine);
        BuildContext context;
        context.outputFolder = dir.filePath("out");
        context.exeFolder = dir.path() + '/';
        context.verifyOutputs = verify;
        context.trashSources = trash;
        run.setContext(context);
        QStringList sources;
        // The run is prepared before any task is queued and started only after. queueTask returns
        // an empty string when it accepts a task.
        QVERIFY(run.prepare());
        for (int i = 0; i < 2; ++i) {
            sources << dir.filePath(QStringLiteral("music/%1.flac").arg(i));
            QFile f(sources.last());
            // Each source gets 7 real bytes on disk, so a move can be seen by its path vanishing.
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write("samples") == 7);
            f.close();
            TaskRecord t = FlacTask(sources.last(), 10 + i);
            QCOMPARE(run.queueTask(t), QString());
        }
        QVERIFY(run.start());
        // Each engine task's extra options are split into CRLF lines. One of them must read
        // exactly verify=1 when the row's verifyAsked is set.
        for (const test::FakeEngine::Task& t : engine.tasks)
            QTEST(t.output.ExtraOptions.split("\r\n").contains("verify=1"), "verifyAsked");
        for (const QString& step : script.split(' ')) {
            // A step is a letter and a task position. For example, "x1" sends a failed end for
            // engine task 1, with the verification reason.
            const int i = step.mid(1).toInt();
            engine.OnTerminate(step[0] == 'f' ? test::taskConverted(i)
                                              : test::taskFailed(i, "Verification failed"));
        }
        // Clearing converting and sending the list end lets the run reach Finished. The trash
        // checks below rely on that phase.
        engine.converting = false;
        engine.OnTerminate(test::listEnded());
        QCOMPARE(run.phase(), RunPhase::Finished);
        for (int i = 0; i < 2; ++i) {
            const QString trashed = dir.filePath(QStringLiteral("data/Trash/files/%1.flac").arg(i));
            // A trashed source leaves its original path and gains a .trashinfo entry; a kept
            // source stays and gains none.
            QCOMPARE(QFile::exists(trashed), inTrash[i]);
            QCOMPARE(QFile::exists(sources[i]), !inTrash[i]);
            QCOMPARE(QFile::exists(
                         dir.filePath(QStringLiteral("data/Trash/info/%1.flac.trashinfo").arg(i))),
                     inTrash[i]);
        }
    }

    // A source that cannot go stays, and its task stays Done with a note saying why.
    void sourceThatCannotGo()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkpath("data"));
        QFile blocker(dir.filePath("data/Trash")); // a file where the trash folder would be
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
        QVERIFY(QDir(dir.path()).mkpath("out"));
        const QString source = dir.filePath("song.flac");
        QFile f(source);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        test::FakeEngine engine;
        ConversionRun run(engine);
        BuildContext context;
        context.outputFolder = dir.filePath("out");
        context.exeFolder = dir.path() + '/';
        context.trashSources = true;
        run.setContext(context);
        QString note;
        TaskState state = TaskState::None;
        // The slot keeps only the last state and note the run reported, which the checks read
        // after the engine event.
        connect(&run, &ConversionRun::taskStateChanged, this,
                [&](int, TaskState s, const QString& n) {
                    state = s;
                    note = n;
                });
        QVERIFY(run.prepare());
        TaskRecord t = FlacTask(source, 1);
        QCOMPARE(run.queueTask(t), QString());
        QVERIFY(run.start());
        // A converted end means the verify passed, so the run tries the trash; the file named
        // Trash makes that move fail.
        engine.OnTerminate(test::taskConverted(0));
        // Failing to trash does not turn the result into a failure: the task stays Done, and only
        // the note mentions the trash.
        QCOMPARE(state, TaskState::Done);
        QVERIFY2(note.contains(QLatin1String("trash")), qPrintable(note));
        QVERIFY(QFile::exists(source));
    }
};

QTEST_GUILESS_MAIN(TestTrashAfterVerify)
#include "test_trash_after_verify.moc"
