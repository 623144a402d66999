// The conversion run without windows, over a scripted engine: task state sequences with one and
// two workers, pause, resume and stop, merge groups and their joining pass, refusals, the open
// run and the counts at the end.
#include "conversion/conversion_run.h"
#include "fake_engine.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace quillon;

namespace {

// A task of the list with an MP3 profile, numbered `id`, converting `source`.
TaskRecord Mp3Task(const QString& source, int id)
{
    // The task is Ready with a 44.1 kHz, stereo, 128 kbit/s MP3 profile. Its Duration of 2,000,000
    // equals the total that Play's progress reports pass.
    TaskRecord t = newTaskRecord(source, QFileInfo(source).fileName(), id);
    t.ProfileName = QStringLiteral("MP3 - Test");
    t.ProfileIndex = 0;
    t.State = TaskState::Ready;
    t.FileExt = QStringLiteral(".mp3");
    t.AudioEncoder = QStringLiteral("mp3");
    t.VideoEncoder = QStringLiteral("Default");
    t.Sample_Rate = 44100;
    t.Channels = 2;
    t.Audio_Bitrate = 128000;
    t.HasAudio = true;
    t.Duration = 2000000;
    return t;
}

// A merged video task named `name` with a profile of extension `ext`, video encoder
// `videoEncoder` and frame size `width` x `height` (-1 x -1: "Original").
TaskRecord VideoMergeTask(const QString& name, const QString& ext, const QString& videoEncoder,
                          int width, int height)
{
    // The id is always 5. A width and height of -1 select the "Original" size.
    TaskRecord t = newTaskRecord(name, QFileInfo(name).fileName(), 5);
    t.IsMerge = true;
    t.ProfileName = QStringLiteral("Video - Test");
    t.ProfileIndex = 0;
    t.State = TaskState::Ready;
    t.FileExt = ext;
    t.VideoEncoder = videoEncoder;
    t.AudioEncoder = QStringLiteral("Default");
    t.Width = width;
    t.Height = height;
    t.AspectRatio = QStringLiteral("Auto");
    t.HasVideo = t.HasAudio = true;
    return t;
}

// A member of a merged video, carrying its own source frame size and the same Duration as Mp3Task.
TaskRecord VideoMember(const QString& path, int id, int width, int height)
{
    TaskRecord t = newTaskRecord(path, QFileInfo(path).fileName(), id);
    t.HasVideo = t.HasAudio = true;
    t.SourceWidth = width;
    t.SourceHeight = height;
    t.Duration = 2000000;
    return t;
}

// Turns a state into the word stored in m_states, such as "Converting".
const char* Word(TaskState state)
{
    return taskStateWord(state);
}

} // namespace

// Drives ConversionRun against test::FakeEngine. Scripted engine reports replace real conversions,
// and each test reads back the calls the engine logged, the task states the run emitted and its
// signals.
class TestRunModel : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // QSignalSpy can only store arguments whose types are registered with the meta-type
        // system, so these types are registered once for all tests.
        qRegisterMetaType<RunPhase>();
        qRegisterMetaType<TaskState>();
        qRegisterMetaType<media::TaskEndInfo>();
    }

    void init()
    {
        // Every test gets a fresh temporary folder. It holds "out", the output folder, and
        // "Merge", where the merge tests expect their pieces.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QVERIFY(QDir(m_dir->path()).mkpath("out"));
        QVERIFY(QDir(m_dir->path()).mkpath("Merge"));
        m_engine = std::make_unique<test::FakeEngine>();
        // The run is built on a reference to the engine, so the engine is created first and, in
        // cleanup, destroyed after the run.
        m_run = std::make_unique<ConversionRun>(*m_engine);
        BuildContext context;
        context.outputFolder = m_dir->filePath("out");
        context.exeFolder = m_dir->path() + '/';
        m_run->setContext(context);
        // A zero interval lets the joining pass be set up on the next turn of the event loop. The
        // tests wait for it with QTRY_COMPARE.
        m_run->joinTimer().setInterval(0);
        m_states.clear();
        // Records every state change as "id:State" and keeps the latest note for each task id.
        connect(m_run.get(), &ConversionRun::taskStateChanged, this,
                [this](int id, TaskState state, const QString& note) {
                    m_states << QStringLiteral("%1:%2").arg(id).arg(Word(state));
                    m_notes[id] = note;
                });
    }
    void cleanup()
    {
        // The run goes first because it holds the engine it was given. The temporary folder, with
        // any output left in it, goes last.
        m_run.reset();
        m_engine.reset();
        m_dir.reset();
    }

    // Engine reports, in order: "p<i>" progress of engine task i, "f<i>" it finished, "x<i>" it
    // failed while converting, "r<i>" a worker refused it, "e" the end of the list.
    void stateSequences_data()
    {
        QTest::addColumn<int>("workers");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("states");
        QTest::addColumn<int>("converted");
        QTest::addColumn<int>("failed");
        // Tasks 10, 11 and 12 are queued in that order, so engine index 0 is task 10. A failure
        // while converting counts as failed, so one worker gives 2 converted and 1 failed.
        QTest::newRow("one worker")
            << 1 << "p0 p0 f0 p1 f1 p2 x2 e"
            << QStringList{"10:Converting", "10:Done",       "11:Converting",
                           "11:Done",       "12:Converting", "12:Failed"}
            << 2 << 1;
        // With two workers the states follow the report order, not the queue order: 11 is Done
        // before 10, and 12 starts after 11 is Done.
        QTest::newRow("two workers") << 2 << "p0 p1 p1 f1 p2 f0 p2 f2 e"
                                     << QStringList{"10:Converting", "11:Converting", "11:Done",
                                                    "12:Converting", "10:Done",       "12:Done"}
                                     << 3 << 0;
        // A refused task goes straight to Failed, never shows as Converting, and counts among the
        // failed.
        QTest::newRow("a task the worker refuses")
            << 2 << "r0 p1 p2 f2 f1 e"
            << QStringList{"10:Failed", "11:Converting", "12:Converting", "12:Done", "11:Done"} << 2
            << 1;
    }
    void stateSequences()
    {
        QFETCH(int, workers);
        QFETCH(QString, script);
        // The worker count set here is what the run passes to the engine's Start call, checked
        // below.
        m_run->setSimultaneous(workers);
        // prepare comes before queuing. queueTask returns an empty string when it accepts a task
        // and the reason when it refuses one.
        QVERIFY(m_run->prepare());
        for (int id : {10, 11, 12}) {
            TaskRecord t = Mp3Task(m_dir->filePath(QStringLiteral("t%1.wav").arg(id)), id);
            QCOMPARE(m_run->queueTask(t), QString());
        }
        QCOMPARE(m_run->queuedCount(), 3);
        QCOMPARE(m_run->entries()[1].taskId, 11);
        // The output is the output folder plus the source's base name, "_(new)" and the profile's
        // extension, so t11.wav becomes out/t11_(new).mp3.
        QCOMPARE(m_run->entries()[1].output, m_dir->filePath("out/t11_(new).mp3"));
        // The spies are attached after queuing, so only signals from the start on are counted.
        QSignalSpy phases(m_run.get(), &ConversionRun::phaseChanged);
        QSignalSpy finished(m_run.get(), &ConversionRun::finished);
        QSignalSpy ended(m_run.get(), &ConversionRun::taskEnded);
        QVERIFY(m_run->start());
        QCOMPARE(m_engine->calls.filter("Start"),
                 QStringList{QStringLiteral("Start %1").arg(workers)});
        QCOMPARE(m_run->phase(), RunPhase::Converting);
        Play(script);
        QTEST(m_states, "states");
        QCOMPARE(finished.size(), 1);
        QTEST(finished[0][0].toInt(), "converted");
        QTEST(finished[0][1].toInt(), "failed");
        QCOMPARE(m_run->phase(), RunPhase::Finished);
        // There are only two phase changes: Converting at start and Finished at the end of the
        // list.
        QCOMPARE(phases.size(), 2); // Converting, Finished
        QCOMPARE(ended.size(), 3);
        for (int i = 0; i < 3; ++i)
            QVERIFY(m_run->entries()[size_t(i)].ended);
        // Reports after the end change nothing.
        const QStringList states = m_states;
        // Once the run is Finished, more progress and another end of list must neither emit
        // finished again nor add states.
        m_engine->OnProgress(0, 5, 10);
        m_engine->OnTerminate(test::listEnded());
        QCOMPARE(finished.size(), 1);
        QCOMPARE(m_states, states);
    }

    // Pause and resume are gates on the engine; a stop ends the run without its end: no
    // finished(), no joining pass; closing the run puts unfinished tasks back to Ready.
    void pauseResumeStop_data()
    {
        QTest::addColumn<QString>("actions");
        QTest::addColumn<QStringList>("engineCalls");
        QTest::addColumn<QList<int>>("phases");
        QTest::addColumn<int>("finishedSignals");
        // The engine logs stop(true) as "Stop wait". A stop moves through Stopping to Finished but
        // never emits finished. Pausing twice or resuming twice still leaves a single Pause and a
        // single Resume in the engine calls.
        QTest::newRow("pause, resume, to the end")
            << "pause resume end" << QStringList{"Start 1", "Pause", "Resume"}
            << QList<int>{int(RunPhase::Converting), int(RunPhase::Paused),
                          int(RunPhase::Converting), int(RunPhase::Finished)}
            << 1;
        QTest::newRow("stop") << "stop end close" << QStringList{"Start 1", "Stop wait"}
                              << QList<int>{int(RunPhase::Converting), int(RunPhase::Stopping),
                                            int(RunPhase::Finished)}
                              << 0;
        QTest::newRow("stop while paused")
            << "pause stop end close" << QStringList{"Start 1", "Pause", "Stop wait"}
            << QList<int>{int(RunPhase::Converting), int(RunPhase::Paused), int(RunPhase::Stopping),
                          int(RunPhase::Finished)}
            << 0;
        QTest::newRow("a second pause and a resume without pause do nothing")
            << "pause pause resume resume end" << QStringList{"Start 1", "Pause", "Resume"}
            << QList<int>{int(RunPhase::Converting), int(RunPhase::Paused),
                          int(RunPhase::Converting), int(RunPhase::Finished)}
            << 1;
    }
    void pauseResumeStop()
    {
        QFETCH(QString, actions);
        QVERIFY(m_run->prepare());
        TaskRecord a = Mp3Task(m_dir->filePath("a.wav"), 1);
        TaskRecord b = Mp3Task(m_dir->filePath("b.wav"), 2);
        QCOMPARE(m_run->queueTask(a), QString());
        QCOMPARE(m_run->queueTask(b), QString());
        QList<int> phases;
        connect(m_run.get(), &ConversionRun::phaseChanged, this,
                [&](RunPhase phase) { phases << int(phase); });
        QSignalSpy finished(m_run.get(), &ConversionRun::finished);
        QVERIFY(m_run->start());
        // One progress report puts task 1 into Converting before the actions run, so a stop finds
        // it unfinished. Task 2 never starts.
        m_engine->OnProgress(0, 1000, 2000000);
        for (const QString& action : actions.split(' ')) {
            if (action == "pause")
                m_run->pause();
            else if (action == "resume")
                m_run->resume();
            else if (action == "stop")
                m_run->stop(true);
            else if (action == "close")
                m_run->close();
            else if (action == "end")
                EndOfList();
        }
        // Only Start, Pause, Resume and Stop calls are compared; every other logged call is
        // dropped.
        m_engine->calls.removeIf([](const QString& c) {
            return !c.startsWith("Start") && c != "Pause" && c != "Resume" && !c.startsWith("Stop");
        });
        QTEST(m_engine->calls, "engineCalls");
        QTEST(phases, "phases");
        QTEST(int(finished.size()), "finishedSignals");
        // The remaining checks apply only to rows that stop the run.
        if (!actions.contains("stop"))
            return;
        QVERIFY(!m_run->stopRequested());       // closing clears it for the next run
        QCOMPARE(m_states.last(), "1:Ready");   // it was converting when the run stopped
        QVERIFY(!m_states.contains("2:Ready")); // never touched by the run
        QVERIFY(!m_states.contains("1:Done"));
    }

    // A merged task: each member converts into a piece; the joining pass copies the pieces that
    // converted, in order, into one output; the merged task counts once.
    void mergeGroupsAndTheJoiningPass_data()
    {
        QTest::addColumn<QString>("firstPass");
        QTest::addColumn<QStringList>("joinInputs"); // the joining tasks' inputs, by piece
        QTest::addColumn<QStringList>("states");
        QTest::addColumn<int>("converted");
        QTest::addColumn<int>("failed");
        // Group 0 has pieces 0 and 1, and group 1 has piece 2. Each piece reports under its merged
        // task's id. A merged task waits once its pieces are through, then converts again in the
        // joining pass.
        QTest::newRow("every piece converts")
            << "p0 p1 f0 f1 p2 f2 e" << QStringList{"0+1", "2"}
            << QStringList{"5:Converting", "5:Converting", "5:Waiting",
                           "8:Converting", "8:Waiting",    "5:Converting",
                           "5:Done",       "8:Converting", "8:Done"}
            << 2 << 0;
        // Piece 0 fails and is left out of the join, which keeps only piece 1. Group 1's only
        // piece fails, so task 8 ends Failed and gets no joining task.
        QTest::newRow("a failed piece is left out, a group without pieces gets no join")
            << "p0 x0 p1 f1 p2 x2 e" << QStringList{"1"}
            << QStringList{"5:Converting", "5:Failed", "5:Converting", "5:Waiting",
                           "8:Converting", "8:Failed", "5:Converting", "5:Done"}
            << 1 << 1;
    }
    void mergeGroupsAndTheJoiningPass()
    {
        QFETCH(QString, firstPass);
        // Two workers, so both the first pass and the joining pass call Start 2.
        m_run->setSimultaneous(2);
        QVERIFY(m_run->prepare());
        // Merged tasks carry display names, not paths, and their output names are built from them.
        TaskRecord merged = Mp3Task("Merged Item 1", 5);
        merged.IsMerge = true;
        TaskRecord other = Mp3Task("Second", 8);
        other.IsMerge = true;
        // Of the three members, the test expects only m1 and m2 to become pieces; the unreadable
        // one is dropped.
        QList<TaskRecord> members{Mp3Task(m_dir->filePath("m1.wav"), 6),
                                  Mp3Task(m_dir->filePath("unreadable.wav"), 7),
                                  Mp3Task(m_dir->filePath("m2.wav"), 9)};
        TaskRecord effect = Mp3Task("Effect", 10);
        effect.FileName = "Effect";
        members << effect; // a detail line, not a member
        QVERIFY(m_run->queueMergeTask(merged, members));
        QVERIFY(m_run->queueMergeTask(other, {Mp3Task(m_dir->filePath("m3.wav"), 11)}));
        // Three queued entries: m1 and m2 under task 5, and m3 under task 8. Neither the
        // unreadable member nor the detail line is queued.
        QCOMPARE(m_run->queuedCount(), 3);
        QCOMPARE(m_run->mergeGroups().size(), size_t(2));
        const QStringList pieces = m_run->mergeGroups()[0].pieces;
        QCOMPARE(pieces.size(), 2);
        // Pieces go into the Merge folder made in init. The first is named Merge_Temp_(new).mp3.
        QCOMPARE(pieces[0], m_dir->filePath("Merge/Merge_Temp_(new).mp3"));
        QCOMPARE(m_run->entries()[1].source, "m2.wav");
        QCOMPARE(m_run->entries()[1].taskId, 5);
        QCOMPARE(m_run->entries()[2].taskId, 8);
        // Each piece is created as an empty file, so the check after close() can tell that the run
        // deleted them.
        for (const QString& piece : pieces)
            QVERIFY(QFile(piece).open(QIODevice::WriteOnly));

        QSignalSpy finished(m_run.get(), &ConversionRun::finished);
        QSignalSpy passEnded(m_run.get(), &ConversionRun::passEnded);
        QVERIFY(m_run->start());
        Play(firstPass);
        // The end of the first pass emits passEnded but not finished. The joining pass follows
        // through the zero-interval timer, hence the waiting compare.
        QCOMPARE(passEnded.size(), 1);
        QCOMPARE(finished.size(), 0);
        QTRY_COMPARE(m_run->phase(), RunPhase::Joining);
        QCOMPARE(m_engine->calls.filter("Start"), (QStringList{"Start 2", "Start 2"}));
        QVERIFY(!m_engine->preview); // the joining pass shows no pictures
        QStringList joins;
        for (const test::FakeEngine::Task& t : m_engine->tasks) {
            QStringList inputs;
            // Each join input is mapped back to its index among all pieces, which gives the "0+1"
            // form used in the data table.
            for (const media::InputOptions& in : t.inputs)
                inputs << QString::number(AllPieces().indexOf(in.FileName));
            joins << inputs.join('+');
            QVERIFY(t.output.JoinInputs);
            QCOMPARE(t.output.AudioCodec, "copy");
        }
        QTEST(joins, "joinInputs");
        // The joining output lands in the output folder under the merged task's name.
        QCOMPARE(m_engine->tasks[0].output.FileName,
                 m_dir->filePath("out/Merged Item 1_(new).mp3"));
        // Every joining task is reported done, and then the end of the list finishes the run.
        for (int i = 0; i < m_engine->tasksCount(); ++i) {
            m_engine->OnProgress(i, 1, 2);
            m_engine->OnTerminate(test::taskConverted(i));
        }
        EndOfList();
        QTEST(m_states, "states");
        QCOMPARE(finished.size(), 1);
        QTEST(finished[0][0].toInt(), "converted");
        QTEST(finished[0][1].toInt(), "failed");
        // Closing the run is what removes the piece files checked below.
        m_run->close();
        for (const QString& piece : pieces)
            QVERIFY2(!QFile::exists(piece), qPrintable(piece));
    }

    // Merged videos: a member of another size is letterboxed or pillarboxed into the first
    // member's size when the size is "Original"; the joining pass copies the pieces into every
    // container that holds them, keeps the pieces' display shape for an "Original" size, and
    // names the output after the merged task's whole name.
    void mergedVideos_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QString>("videoEncoder");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QStringList>("pieceShapes"); // "size pads aspect" of each piece
        QTest::addColumn<QString>("joinAspect");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("formatTag");
        // The first member, 640 x 360, keeps its size with no pads and no aspect. The second, 320
        // x 240, scaled to height 360 is 480 wide and is padded by (640 - 480) / 2 = 80 on each
        // side, with aspect 640 / 360 = 1.7777777777777777.
        const QStringList pillarbox{" 0,0,0,0 ", "480x360 0,0,80,80 1.7777777777777777"};
        QTest::newRow("WebM VP9 Original") << "Merged Item 1"
                                           << ".webm"
                                           << "libvpx-vp9" << -1 << -1 << pillarbox << ""
                                           << "Merged Item 1_(new).webm"
                                           << "";
        QTest::newRow("MP4 HEVC Original") << "Merged Item 1"
                                           << ".mp4"
                                           << "libx265" << -1 << -1 << pillarbox << ""
                                           << "Merged Item 1_(new).mp4"
                                           << "";
        QTest::newRow("MKV HEVC Original") << "Mix v1.5"
                                           << ".mkv"
                                           << "libx265" << -1 << -1 << pillarbox << ""
                                           << "Mix v1.5_(new).mkv"
                                           << "";
        // Slashes in the merged name become underscores: "a/b" gives a_b_(new).mkv, and "../up"
        // below gives .._up_(new).mkv.
        QTest::newRow("MKV AV1 Original") << "a/b"
                                          << ".mkv"
                                          << "libsvtav1" << -1 << -1 << pillarbox << ""
                                          << "a_b_(new).mkv"
                                          << "";
        // At a fixed 1280 x 720 the first member fills the frame. The second is scaled to 960 x
        // 720 with (1280 - 960) / 2 = 160 on each side, and the join keeps the 16:9 aspect.
        QTest::newRow("MKV H.264 fixed size")
            << "../up"
            << ".mkv"
            << "x264" << 1280 << 720
            << QStringList{"1280x720 0,0,0,0 1.7777777777777777",
                           "960x720 0,0,160,160 1.7777777777777777"}
            << "1.7777777777777777"
            << ".._up_(new).mkv"
            << "";
        // With the "fit" tag, a device size that the first member fits inside gives the same
        // shapes as "Original".
        QTest::newRow("device size the first member fits in")
            << "Phone"
            << ".mp4"
            << "x264" << 1920 << 1080 << pillarbox << ""
            << "Phone_(new).mp4"
            << "fit";
        // A device size smaller than the first member scales both members: 320 x 180, and 240 x
        // 180 with 40 on each side. The join aspect stays empty.
        QTest::newRow("device size smaller than the first member")
            << "Small"
            << ".mp4"
            << "x264" << 320 << 180
            << QStringList{"320x180 0,0,0,0 1.7777777777777777",
                           "240x180 0,0,40,40 1.7777777777777777"}
            << ""
            << "Small_(new).mp4"
            << "fit";
    }
    void mergedVideos()
    {
        QFETCH(QString, name);
        QFETCH(QString, ext);
        QFETCH(QString, videoEncoder);
        QFETCH(int, width);
        QFETCH(int, height);
        QVERIFY(m_run->prepare());
        TaskRecord merged = VideoMergeTask(name, ext, videoEncoder, width, height);
        QFETCH(QString, formatTag);
        merged.FormatTag = formatTag;
        QVERIFY(
            m_run->queueMergeTask(merged, {VideoMember(m_dir->filePath("wide.mp4"), 6, 640, 360),
                                           VideoMember(m_dir->filePath("old.avi"), 7, 320, 240)}));
        QCOMPARE(merged.SourceWidth, 0); // the list's record keeps what the list gave it
        QStringList shapes;
        // The shapes are read from the engine's first-pass tasks right after queuing, before the
        // run starts.
        for (const test::FakeEngine::Task& t : m_engine->tasks) {
            const media::OutputOptions& o = t.output;
            shapes << QStringLiteral("%1 %2,%3,%4,%5 %6")
                          .arg(o.FrameSize)
                          .arg(o.PadTop)
                          .arg(o.PadBottom)
                          .arg(o.PadLeft)
                          .arg(o.PadRight)
                          .arg(o.Aspect);
        }
        QTEST(shapes, "pieceShapes");
        // Saved now, because after the first pass the engine's task list holds only the joining
        // task.
        const QString firstPassVideo = m_engine->tasks[0].output.VideoCodec;

        QVERIFY(m_run->start());
        Play("p0 f0 p1 f1 e");
        QTRY_COMPARE(m_run->phase(), RunPhase::Joining);
        QCOMPARE(m_engine->tasksCount(), 1);
        const media::OutputOptions& join = m_engine->tasks[0].output;
        QVERIFY(join.JoinInputs);
        QCOMPARE(join.VideoCodec, QStringLiteral("copy"));
        QCOMPARE(join.AudioCodec, QStringLiteral("copy"));
        QCOMPARE(join.VideoPreset, QString());
        QTEST(join.Aspect, "joinAspect");
        QTEST(QFileInfo(join.FileName).fileName(), "output");
        QCOMPARE(QFileInfo(join.FileName).dir().path(), QDir(m_dir->filePath("out")).path());
        // The first pass encodes the video, and only the join copies it.
        QVERIFY(firstPassVideo != QLatin1String("copy"));
    }

    // A joining task that does not finish (the user stops the run during the joining pass)
    // leaves no output behind; one that finished keeps its output.
    void stopDuringTheJoiningPass_data()
    {
        QTest::addColumn<bool>("stop");
        QTest::newRow("stopped") << true;
        QTest::newRow("finished") << false;
    }
    void stopDuringTheJoiningPass()
    {
        QFETCH(bool, stop);
        QVERIFY(m_run->prepare());
        TaskRecord merged = Mp3Task("Merged Item 1", 5);
        merged.IsMerge = true;
        QVERIFY(m_run->queueMergeTask(merged, {Mp3Task(m_dir->filePath("m1.wav"), 6),
                                               Mp3Task(m_dir->filePath("m2.wav"), 7)}));
        QVERIFY(m_run->start());
        Play("p0 f0 p1 f1 e");
        QTRY_COMPARE(m_run->phase(), RunPhase::Joining);
        const QString output = m_engine->tasks[0].output.FileName;
        // The joining output is expected on disk as soon as the pass is set up, before it
        // finishes.
        QVERIFY(QFile::exists(output));
        m_engine->OnProgress(0, 1000000, 4000000);
        if (stop) {
            m_run->stop(true);
            media::TaskEndInfo stopped;
            stopped.TaskIndex = 0; // neither finished nor failed: stopped
            m_engine->OnTerminate(stopped);
            EndOfList();
            QVERIFY2(!QFile::exists(output), qPrintable(output));
        } else {
            m_engine->OnTerminate(test::taskConverted(0));
            EndOfList();
        }
        m_run->close();
        // After close, the output survives only when the joining task finished.
        QCOMPARE(QFile::exists(output), !stop);
    }

    // The joining pass's set-up: one engine task per merge group, its readable pieces as inputs
    // in order, the output copied into the output folder under the merged task's name.
    void joiningPassSetUp_data()
    {
        QTest::addColumn<QList<QStringList>>("pieces");
        QTest::addColumn<QString>("secondName");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("expectedTasks"); // inputs of each engine task, by "+"
        QTest::addColumn<QList<int>>("groups");         // the group of each engine task
        QTest::newRow("two merge tasks")
            << QList<QStringList>{{"p1", "p2"}, {"p3", "p4", "p5"}} << "Second"
            << int(JoinSetup::Queued) << QStringList{"p1+p2", "p3+p4+p5"} << QList<int>{0, 1};
        // Inputs whose names contain "unreadable" are expected to be dropped. A "failed" piece is
        // marked as not converted by the loop below and dropped too. The "refused" output name
        // fails the whole pass, leaving no task.
        QTest::newRow("an unreadable first piece is left out")
            << QList<QStringList>{{"unreadable1", "p2", "p3"}, {"p4", "unreadable5"}} << "Second"
            << int(JoinSetup::Queued) << QStringList{"p2+p3", "p4"} << QList<int>{0, 1};
        QTest::newRow("a merge task without readable pieces gets no task")
            << QList<QStringList>{{"unreadable1"}, {"p3", "p4"}} << "Second"
            << int(JoinSetup::Queued) << QStringList{"p3+p4"} << QList<int>{1};
        QTest::newRow("a piece that did not convert is left out")
            << QList<QStringList>{{"p1", "failed", "p2"}, {"failed"}} << "Second"
            << int(JoinSetup::Queued) << QStringList{"p1+p2"} << QList<int>{0};
        QTest::newRow("a refused output fails the pass")
            << QList<QStringList>{{"p1", "p2"}, {"p3", "p4"}} << "refused" << int(JoinSetup::Failed)
            << QStringList() << QList<int>();
    }
    void joiningPassSetUp()
    {
        QFETCH(QList<QStringList>, pieces);
        QFETCH(int, result);
        QFETCH(QString, secondName);
        // Builds two merge groups directly, without a run: ids 5 and 8, both Waiting as they would
        // be after a first pass.
        std::vector<MergeGroupRun> groups;
        for (const auto& [name, id] : {std::pair<QString, int>{"Merged Item 1", 5},
                                       std::pair<QString, int>{secondName, 8}}) {
            MergeGroupRun group;
            group.mergeTask = Mp3Task(name, id);
            group.mergeTask.IsMerge = true;
            group.mergeTask.State = TaskState::Waiting;
            // groups.size() is the index of the group being built, and value() gives an empty list
            // when the row has fewer groups.
            for (const QString& piece : pieces.value(int(groups.size()))) {
                group.pieces << piece;
                group.pieceConverted.push_back(piece != "failed");
            }
            groups.push_back(group);
        }
        TaskIdCounter counter;
        BuildContext context = m_run->context();

        // Still converting: nothing is touched, the timer tries again.
        std::vector<JoinTask> joins{{7, "x"}};
        m_engine->converting = true;
        QCOMPARE(setUpJoiningPass(*m_engine, groups, joins, counter, context), JoinSetup::Busy);
        QCOMPARE(joins.size(), size_t(1));
        m_engine->converting = false;

        // With the engine idle the set-up runs. A Failed result ends the row, since there is
        // nothing more to check.
        QCOMPARE(int(setUpJoiningPass(*m_engine, groups, joins, counter, context)), result);
        if (result == int(JoinSetup::Failed))
            return;
        QStringList tasks;
        for (const test::FakeEngine::Task& t : m_engine->tasks) {
            QStringList inputs;
            for (const media::InputOptions& in : t.inputs)
                inputs << in.FileName;
            tasks << inputs.join(QLatin1Char('+'));
            QVERIFY(t.hasOutput);
            QVERIFY(t.output.JoinInputs);
            QCOMPARE(t.output.AudioCodec, QStringLiteral("copy"));
            // Sample rate and bitrate come from the merged task's MP3 profile.
            QCOMPARE(t.output.SampleRate, 44100);
            QCOMPARE(t.output.AudioBitrate, int64_t(128000));
            QVERIFY(t.output.DisableVideo);
        }
        QTEST(tasks, "expectedTasks");
        QList<int> joined;
        for (const JoinTask& join : joins)
            joined << join.group;
        QTEST(joined, "groups");
        const QString firstName = QFileInfo(m_engine->tasks[0].output.FileName).fileName();
        // The name on the first engine task depends on whether group 0 got a task at all.
        QCOMPARE(firstName, joined[0] == 0 ? QStringLiteral("Merged Item 1_(new).mp3")
                                           : QStringLiteral("Second_(new).mp3"));
        // Each JoinTask records the same output path that its engine task was given.
        QCOMPARE(joins[0].output, m_engine->tasks[0].output.FileName);
        QCOMPARE(QFileInfo(m_engine->tasks[0].output.FileName).dir().path(),
                 QDir(m_dir->filePath("out")).path());
    }

    // Tasks the engine refuses stay out of the run with the reason; nothing of them is left in
    // the engine.
    void refusals_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("outputName");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("reason");
        // Rows: an unreadable input and an output named "refused" are refused, a profile named
        // "---" has no output format, and a 100000 x 100000 frame is refused with the size in the
        // reason.
        QTest::newRow("unreadable input") << "unreadable.wav"
                                          << "a" << 0 << "refused by the fake engine";
        QTest::newRow("refused output") << "a.wav"
                                        << "refused" << 0 << "refused by the fake engine";
        QTest::newRow("no output format") << "a.wav"
                                          << "a" << -1 << "the task has no output format";
        QTest::newRow("impossible frame size") << "a.wav"
                                               << "a" << 100000 << "100000x100000";
    }
    void refusals()
    {
        QFETCH(QString, source);
        QFETCH(QString, outputName);
        QFETCH(int, size);
        QVERIFY(m_run->prepare());
        TaskRecord t = Mp3Task(m_dir->filePath(source), 3);
        t.OutputName = m_dir->filePath(outputName);
        // size picks the case: -1 clears the profile, and a positive size makes a video task with
        // that frame.
        if (size < 0)
            t.ProfileName = "---";
        if (size > 0) {
            t.FileExt = ".mp4";
            t.HasVideo = true;
            t.SourceWidth = 160;
            t.SourceHeight = 120;
            t.Width = t.Height = size;
        }
        const QString got = m_run->queueTask(t);
        QFETCH(QString, reason);
        QVERIFY2(got.contains(reason), qPrintable(got));
        // A refused task leaves nothing in the engine and nothing queued.
        QCOMPARE(m_engine->tasksCount(), 0);
        QCOMPARE(m_run->queuedCount(), 0);
        // The test expects an unreadable input to be refused before the engine holds a task, so
        // there is nothing to remove. The other refusals add engine task 0 and must remove it
        // again.
        if (source.contains("unreadable"))
            QVERIFY(m_engine->calls.filter("RemoveTask").isEmpty());
        else
            QCOMPARE(m_engine->calls.filter("RemoveTask").first(), "RemoveTask 0");
    }

    // A merged task whose piece output is refused refuses the whole run; the joining pass that
    // cannot set an output up fails without converting anything.
    void refusedMerges()
    {
        QVERIFY(m_run->prepare());
        TaskRecord plain = Mp3Task(m_dir->filePath("a.wav"), 1);
        QCOMPARE(m_run->queueTask(plain), QString());
        TaskRecord merged = Mp3Task("refused merge", 2);
        merged.IsMerge = true;
        // The merged task's name makes its joining output refused, so only the plain task converts
        // and the merge stays Waiting.
        QVERIFY(m_run->queueMergeTask(merged, {Mp3Task(m_dir->filePath("m.wav"), 3)}));
        QCOMPARE(m_run->queuedCount(), 2);
        QSignalSpy refused(m_run.get(), &ConversionRun::joinRefused);
        QSignalSpy finished(m_run.get(), &ConversionRun::finished);
        QVERIFY(m_run->start());
        Play("p0 f0 p1 f1 e");
        // The refusal arrives through the join timer, so the test waits for it. finished is still
        // emitted once.
        QTRY_COMPARE(refused.size(), 1);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(m_engine->calls.filter("Start").size(), 1);
        QCOMPARE(m_engine->tasksCount(), 0);
        QCOMPARE(m_run->phase(), RunPhase::Finished);
        QCOMPARE(finished[0][0].toInt(), 1); // the plain task; the merge stays Waiting
        QCOMPARE(m_run->taskState(2), TaskState::Waiting);

        // Refused when the member's piece is refused: the caller takes the run back.
        m_run->close();
        QVERIFY(m_run->prepare());
        TaskRecord piecesRefused = Mp3Task("x", 4);
        piecesRefused.IsMerge = true;
        BuildContext context = m_run->context();
        // Pointing the merge folder at "refused" makes the piece's output refused, so
        // queueMergeTask returns false. discardQueued then clears whatever was queued.
        context.mergeFolder = m_dir->filePath("refused");
        m_run->setContext(context);
        QVERIFY(!m_run->queueMergeTask(piecesRefused, {Mp3Task(m_dir->filePath("m.wav"), 5)}));
        m_run->discardQueued();
        QCOMPARE(m_engine->tasksCount(), 0);
        QCOMPARE(m_run->queuedCount(), 0);
    }

    // An engine that does not start: every task fails with its reason and the run ends.
    void engineThatDoesNotStart()
    {
        QVERIFY(m_run->prepare());
        TaskRecord t = Mp3Task(m_dir->filePath("a.wav"), 1);
        QCOMPARE(m_run->queueTask(t), QString());
        // With the engine's start failing, start() returns false. The run fails each queued task
        // with the engine's reason and finishes with 1 failed.
        m_engine->startResult = false;
        QSignalSpy finished(m_run.get(), &ConversionRun::finished);
        QVERIFY(!m_run->start());
        QCOMPARE(m_states, QStringList{"1:Failed"});
        QCOMPARE(m_notes[1], "refused by the fake engine");
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished[0][1].toInt(), 1);
        QCOMPARE(m_run->phase(), RunPhase::Finished);
        QVERIFY(m_run->prepare()); // a new run may be prepared
    }

    // The open run: tasks join while it converts, and it ends after the list is closed.
    void openRun()
    {
        QVERIFY(m_run->prepare());
        // The open run is switched on before the first task is queued, and the engine logs it as
        // "Open on".
        QVERIFY(m_run->setOpenRun(true));
        TaskRecord a = Mp3Task(m_dir->filePath("a.wav"), 1);
        QCOMPARE(m_run->queueTask(a), QString());
        QVERIFY(m_run->start());
        m_engine->OnProgress(0, 1, 2);
        TaskRecord b = Mp3Task(m_dir->filePath("b.wav"), 2);
        // Queued while converting. The expected calls show Open, Start and FinishAdding in that
        // order.
        QCOMPARE(m_run->queueTask(b), QString()); // while converting
        m_run->finishAdding();
        QCOMPARE(m_engine->calls.filter(QRegularExpression("Open|Finish|Start")),
                 (QStringList{"Open on", "Start 1", "FinishAdding"}));
        QSignalSpy finished(m_run.get(), &ConversionRun::finished);
        Play("f0 p1 f1 e");
        QCOMPARE(finished.size(), 1);
        // Both tasks, the early one and the late one, count as converted.
        QCOMPARE(finished[0][0].toInt(), 2);
    }

    // Progress reaches the host for every report, a task's state only when it changes, and
    // pictures only while the run is live.
    void reportsWhileLive()
    {
        QVERIFY(m_run->prepare());
        TaskRecord a = Mp3Task(m_dir->filePath("a.wav"), 1);
        QCOMPARE(m_run->queueTask(a), QString());
        QSignalSpy progress(m_run.get(), &ConversionRun::taskProgress);
        QSignalSpy pictures(m_run.get(), &ConversionRun::previewPicture);
        QImage picture(4, 4, QImage::Format_RGB32);
        // Reports before start are dropped: neither the progress nor the picture reaches the host.
        m_engine->OnPreviewBitmap(0, picture); // before the start
        m_engine->OnProgress(0, 1, 2);
        QCOMPARE(progress.size(), 0);
        QVERIFY(m_run->start());
        m_engine->OnPreviewBitmap(0, picture);
        // Five reports, 100,000 apart, give five progress signals, the last at 500,000, but only
        // one state change.
        for (int i = 1; i <= 5; ++i)
            m_engine->OnProgress(0, i * 100000, 2000000);
        QCOMPARE(progress.size(), 5);
        QCOMPARE(progress.last()[1].toLongLong(), 500000);
        QCOMPARE(m_run->entries()[0].position, 500000);
        QCOMPARE(m_states, QStringList{"1:Converting"});
        QCOMPARE(pictures.size(), 1);
        // A failure's message becomes the task's note.
        m_engine->OnTerminate(test::taskFailed(0, "broken"));
        QCOMPARE(m_notes[1], "broken");
    }

private:
    // The pieces of every merge group, in order.
    QStringList AllPieces() const
    {
        QStringList all;
        for (const MergeGroupRun& g : m_run->mergeGroups())
            all << g.pieces;
        return all;
    }

    // The engine has converted its list (or stopped) and tells so.
    void EndOfList()
    {
        m_engine->converting = false;
        m_engine->OnTerminate(test::listEnded());
    }

    // Runs a report script. Each step is a letter followed by an engine task index, and every
    // progress report is 100,000 of 2,000,000.
    void Play(const QString& script)
    {
        for (const QString& step : script.split(' ', Qt::SkipEmptyParts)) {
            const int i = step.mid(1).toInt();
            switch (step[0].toLatin1()) {
            case 'p':
                m_engine->OnProgress(i, 100000, 2000000);
                break;
            case 'f':
                m_engine->OnTerminate(test::taskConverted(i));
                break;
            case 'x':
                m_engine->OnTerminate(test::taskFailed(i, "broken"));
                break;
            case 'r': {
                // The third argument marks the step as a worker refusal rather than a failure
                // during conversion.
                m_engine->OnTerminate(test::taskFailed(i, "unreadable", true));
                break;
            }
            case 'e':
                EndOfList();
                break;
            }
        }
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<test::FakeEngine> m_engine;
    std::unique_ptr<ConversionRun> m_run;
    QStringList m_states; // "id:State" in the order the run told them
    // The latest note the run gave for each task id.
    QHash<int, QString> m_notes;
};

// Runs the tests under a QCoreApplication. The .moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestRunModel)
#include "test_run_model.moc"
