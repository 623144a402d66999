// The saved task list: a list written and read back is the same list (plain, clipped and merged
// tasks, checks, states), a restored task of a library (added with its folder, or a CUE track)
// is named as before, a list saved before those fields loads, a damaged saved list is set aside
// and never restored, and restoring settles what a killed run left: interrupted tasks Ready
// without their partial outputs, Done tasks with their outputs. A run names its outputs on disk
// once as a pass begins, not once per task.
#include "conversion/conversion_run.h"
#include "conversion/options_builder.h"
#include "conversion/task_list_keeper.h"
#include "fake_engine.h"
#include "media/output_staging.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

using namespace quillon;

namespace {

TaskRecord Task(const QString& source, int id, TaskState state)
{
    TaskRecord t = newTaskRecord(source, QFileInfo(source).fileName(), id);
    t.State = state;
    t.ProfileName = QStringLiteral("MP3 - MPEG Layer-3 Audio");
    t.ProfileIndex = 0;
    t.FileExt = QStringLiteral(".mp3");
    t.Audio_Bitrate = 192000;
    t.Sample_Rate = 44100;
    t.Channels = 2;
    t.Duration = 183'250'000;
    t.Frame_Rate = 29.97;
    t.AudioEncoder = QStringLiteral("libmp3lame");
    t.StatusNote = QStringLiteral("note of %1").arg(id);
    return t;
}

// A list of a plain task, a clipped one with its detail lines, a merged task of two members,
// and an unchecked task.
void FillModel(TaskModel& model, TaskIdCounter& ids)
{
    model.appendNode({}, Task("/music/a.flac", ids.next(), TaskState::Done), true);
    TaskRecord clipped = Task("/music/b é.wav", ids.next(), TaskState::Ready);
    clipped.ClipOn = true;
    clipped.ClipStart = 1'500'000;
    clipped.ClipEnd = 9'000'000'000;
    const QModelIndex b = model.appendNode({}, clipped, true);
    TaskRecord clip = newTaskRecord({}, QStringLiteral("Clip"), clipped.TaskID);
    const QModelIndex clipNode = model.appendNode(b, clip, false);
    model.appendNode(clipNode, newTaskRecord({}, "StartTime = 00:00:01.500", clipped.TaskID),
                     false);
    TaskRecord merge = Task("", ids.next(), TaskState::Waiting);
    merge.IsMerge = true;
    merge.FileName = QStringLiteral("Merge_1");
    const QModelIndex m = model.appendNode({}, merge, true);
    model.appendNode(m, Task("/music/c.ogg", ids.next(), TaskState::None), false);
    model.appendNode(m, Task("/music/d.ogg", ids.next(), TaskState::None), false);
    model.appendNode({}, Task("/music/e.mp3", ids.next(), TaskState::Failed), true, Qt::Unchecked);
}

// The model's tree as text: every field that the list keeps, TaskIDs left out (a restore
// numbers afresh).
QString Dump(const TaskModel& model, const QModelIndex& parent = {}, int depth = 0)
{
    QString text;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex i = model.index(row, 0, parent);
        const TaskModel::Node* n = model.nodeAt(i);
        TaskRecord r = n->data;
        r.TaskID = 0;
        SavedTaskList one;
        one.tasks.push_back(SavedTaskNode{r, false, Qt::Unchecked, {}, {}, {}});
        const QByteArray fields = savedTaskListText(one);
        text += QString(depth * 2, ' ') + QString::number(n->hasCheckBox) +
                QString::number(int(n->check)) + QString::fromUtf8(fields) + '\n';
        text += Dump(model, i, depth + 1);
    }
    return text;
}

QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return {};
    return path;
}

// An engine that lets the test look at the disk as the run starts it.
class WatchedEngine : public test::FakeEngine {
public:
    std::function<void()> onStart;
    bool start(int maxConcurrent) override
    {
        if (onStart)
            onStart();
        return FakeEngine::start(maxConcurrent);
    }
};

} // namespace

class TestSavedTaskList : public QObject {
    Q_OBJECT
private slots:
    // Saved on every change, read back into a fresh list as it was, after tasks already there.
    void aSavedListComesBackWhole()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("data/TaskList.json");
        TaskModel model;
        TaskIdCounter ids;
        TaskListKeeper keeper(model, ids, file);
        keeper.start();
        QSignalSpy saved(&keeper, &TaskListKeeper::saved);
        FillModel(model, ids);
        QTRY_VERIFY(saved.count() >= 1);
        const int writes = saved.count();
        QVERIFY(writes < 5); // a burst of changes is written once or twice, not per change

        // A change of a record is saved too.
        model.record(model.index(0, 0))->StatusNote = QStringLiteral("changed");
        model.recordChanged(model.index(0, 0));
        QTRY_COMPARE(saved.count(), writes + 1);
        QVERIFY(Read(file).contains("changed"));
        QVERIFY(QDir(dir.filePath("data")).entryList(QDir::Files | QDir::Hidden) ==
                QStringList{"TaskList.json"}); // no temporary file left beside it

        TaskModel again;
        TaskIdCounter newIds;
        again.appendNode({}, Task("/music/already.mp3", newIds.next(), TaskState::Ready), true);
        TaskListKeeper reader(again, newIds, file);
        QCOMPARE(reader.look(), TaskListKeeper::Found::Unfinished);
        reader.restore();
        QCOMPARE(again.rowCount(), model.rowCount() + 1);
        // The merged task was waiting for its joining pass when the list was saved.
        model.record(model.index(2, 0))->State = TaskState::Ready;
        again.removeNode(again.index(0, 0));
        QCOMPARE(Dump(again), Dump(model));
        // Numbers are new and unique: the one task already there kept 0.
        QSet<int> numbers;
        for (int row = 0; row < again.rowCount(); ++row)
            numbers << again.record(again.index(row, 0))->TaskID;
        QCOMPARE(numbers.size(), again.rowCount());
        QVERIFY(!numbers.contains(0));
        QCOMPARE(newIds.peek(), 1 + 8); // every entry of the eight, detail lines too
    }

    // Text the list holds comes back as it was written, whatever characters it has; numbers
    // and flags keep their values.
    void awkwardValuesComeBackExactly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("length");
        QTest::addColumn<double>("rate");
        QTest::newRow("quotes and backslashes")
            << QStringLiteral(R"(/m/"live" \\share\a\"b\".wav)") << qint64(0) << 29.97;
        QTest::newRow("control characters")
            << QStringLiteral("line\nnext\ttab\r\x01\x1f end") << qint64(-1) << 0.0;
        QTest::newRow("letters beyond ASCII")
            << QStringLiteral("/musique/été/日本語 ♫ \U0001F3B5.flac") << qint64(183'250'000)
            << 23.976023976023978;
        QTest::newRow("empty text, large numbers") << QString() << qint64(1) << 1e-7;
        QTest::newRow("longest exact length")
            << QStringLiteral("/a.wav") << (qint64(1) << 53) << 120000.0 / 1001.0;
    }
    void awkwardValuesComeBackExactly()
    {
        QFETCH(QString, text);
        QFETCH(qint64, length);
        QFETCH(double, rate);
        TaskRecord record = Task(text, 7, TaskState::Failed);
        record.FileName = text;
        record.StatusNote = text;
        record.Duration = length;
        record.ClipEnd = -length;
        record.Frame_Rate = rate;
        record.HasVideo = true;
        SavedTaskList list;
        QStringList partial{text, "b"};
        partial.removeAll(QString()); // an empty name is no output
        list.tasks.push_back({record, true, Qt::Checked, text + "_(new).mp3", partial, {}});
        list.tasks[0].children.push_back({record, false, Qt::Unchecked, {}, {}, {}});

        const QByteArray bytes = savedTaskListText(list);
        QJsonParseError parse{};
        QJsonDocument::fromJson(bytes, &parse);
        QCOMPARE(parse.error, QJsonParseError::NoError);
        QString error;
        const std::optional<SavedTaskList> back = readSavedTaskList(bytes, &error);
        QVERIFY2(back, qPrintable(error));
        QCOMPARE(back->tasks.size(), size_t(1));
        const SavedTaskNode& node = back->tasks[0];
        for (const TaskRecord* r : {&node.record, &node.children.at(0).record}) {
            QCOMPARE(r->SourceFile, text);
            QCOMPARE(r->FileName, text);
            QCOMPARE(r->StatusNote, text);
            QCOMPARE(r->Duration, length);
            QCOMPARE(r->ClipEnd, -length);
            QCOMPARE(r->Frame_Rate, rate);
            QCOMPARE(r->State, TaskState::Failed);
            QVERIFY(r->HasVideo);
        }
        QCOMPARE(node.output, text + "_(new).mp3");
        QCOMPARE(node.partialOutputs, partial);
        QVERIFY(node.hasCheckBox && node.check == Qt::Checked);
        QVERIFY(!node.children[0].hasCheckBox);
        // Written twice, the same text: nothing in it depends on more than the list.
        QCOMPARE(savedTaskListText(*back), bytes);
    }

    // A run names the outputs of its pass on disk in one save as the pass begins, before the
    // engine writes any of them, and saves nothing more as its tasks start (once a task, a run
    // of many short files would write the whole list once per file). A task that ends leaves
    // the partial outputs; the rest stay named until the run is over.
    void aRunNamesItsOutputsOnceAsItBegins()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("out"));
        const QString file = dir.filePath("TaskList.json");
        constexpr int kTasks = 40;
        TaskModel model;
        TaskIdCounter ids;
        for (int i = 0; i < kTasks; ++i) {
            TaskRecord task =
                Task(dir.filePath(QStringLiteral("t%1.wav").arg(i)), ids.next(), TaskState::Ready);
            task.HasAudio = true;
            task.VideoEncoder = QStringLiteral("Default");
            model.appendNode({}, task, true);
        }
        WatchedEngine engine;
        ConversionRun run(engine);
        BuildContext context;
        context.outputFolder = dir.filePath("out");
        context.exeFolder = dir.path() + '/';
        run.setContext(context);
        run.setSimultaneous(2);
        // The list follows the run's states, as the window's controller makes it.
        connect(&run, &ConversionRun::taskStateChanged, this,
                [&](int id, TaskState state, const QString&) {
                    const QModelIndex node = model.findTaskNodeByID(id);
                    model.record(node)->State = state;
                    model.recordChanged(node);
                });
        TaskListKeeper keeper(model, ids, file);
        keeper.watchRun(&run);
        keeper.start();
        QSignalSpy saved(&keeper, &TaskListKeeper::saved);

        QVERIFY(run.prepare());
        for (int row = 0; row < kTasks; ++row)
            QCOMPARE(run.queueTask(*model.record(model.index(row, 0))), QString());
        const auto partialOf = [](const SavedTaskList& list) {
            QStringList partial;
            for (const SavedTaskNode& node : list.tasks)
                partial << node.partialOutputs.join('|');
            return partial;
        };
        // What a task writes is named: its output's part file.
        QStringList outputs;
        QStringList parts;
        for (const RunEntry& entry : run.entries()) {
            outputs << entry.output;
            parts << media::partFileName(entry.output);
        }
        QStringList atStart;
        engine.onStart = [&] {
            if (const std::optional<SavedTaskList> now = readSavedTaskList(Read(file), nullptr))
                atStart = partialOf(*now);
        };
        const int before = saved.count();
        QVERIFY(run.start());
        QCOMPARE(atStart, parts);
        QCOMPARE(saved.count(), before + 1);

        // Every task starts and the first half ends: no save of its own for any of them.
        for (int i = 0; i < kTasks; ++i)
            run.onEngineProgress(i, 0, 2'000'000);
        for (int i = 0; i < kTasks / 2; ++i)
            run.onEngineTaskEnded(test::taskConverted(i));
        run.pause();
        run.resume();
        QCOMPARE(saved.count(), before + 1);
        QVERIFY(keeper.saveNow());
        std::optional<SavedTaskList> now = readSavedTaskList(Read(file), nullptr);
        QVERIFY(now);
        QStringList expected = parts;
        for (int i = 0; i < kTasks / 2; ++i) {
            expected[i].clear();
            QCOMPARE(now->tasks[size_t(i)].output, outputs[i]);
            QCOMPARE(now->tasks[size_t(i)].record.State, TaskState::Done);
        }
        QCOMPARE(partialOf(*now), expected);

        for (int i = kTasks / 2; i < kTasks; ++i)
            run.onEngineTaskEnded(test::taskConverted(i));
        run.onEngineTaskEnded(test::listEnded());
        QCOMPARE(run.phase(), RunPhase::Finished);
        QTRY_VERIFY((now = readSavedTaskList(Read(file), nullptr)) &&
                    now->tasks.back().record.State == TaskState::Done);
        QCOMPARE(partialOf(*now), QStringList(kTasks, QString()));
        QVERIFY(!hasUnfinishedTasks(*now));
    }

    // What names an output from a pattern comes back with the task: the folder it was added
    // with, its tags, a CUE track's sheet and range.
    void aRestoredTaskIsNamedAsBefore_data()
    {
        QTest::addColumn<bool>("cueTrack");
        QTest::addColumn<QString>("expected"); // below the output folder
        QTest::newRow("added with its folder") << false << "Nora Vale/Quiet Rooms/01 First.mp3";
        QTest::newRow("a CUE track") << true << "Live/02 Long Road.mp3";
    }
    void aRestoredTaskIsNamedAsBefore()
    {
        QFETCH(bool, cueTrack);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        TaskRecord task = Task(cueTrack ? "/music/lib/Live/image.flac"
                                        : "/music/lib/Nora Vale/Quiet Rooms/01.flac",
                               0, TaskState::Ready);
        task.AddedRoot = QStringLiteral("/music/lib");
        if (cueTrack) {
            task.FileName = QStringLiteral("02 Long Road");
            task.CueSheet = QStringLiteral("/music/lib/Live/image.cue");
            task.ClipOn = true;
            task.ClipStart = 44'000'000;
            task.ClipEnd = 97'250'000;
            task.Tags = {{"title", "Long Road"}, {"track", "2"}, {"artist", "The Lanterns"}};
        } else {
            task.Tags = {{"title", "First"}, {"track", "1/9"}, {"album", "Quiet Rooms"}};
        }
        BuildContext context;
        context.outputFolder = dir.path();
        context.namePattern = QStringLiteral("<folder>/<track> <title>");
        const QString before = outputFileName(task, ".mp3", context);
        QCOMPARE(before, dir.filePath(expected));

        TaskModel model;
        TaskIdCounter ids;
        model.appendNode({}, task, true);
        const std::optional<SavedTaskList> read =
            readSavedTaskList(savedTaskListText(savedTaskListOf(model, {})), nullptr);
        QVERIFY(read);
        TaskModel again;
        TaskIdCounter newIds;
        appendSavedTasks(again, *read, newIds);
        const TaskRecord restored = *again.record(again.index(0, 0));
        QCOMPARE(restored.AddedRoot, task.AddedRoot);
        QCOMPARE(restored.Tags, task.Tags);
        QCOMPARE(restored.CueSheet, task.CueSheet);
        QCOMPARE(restored.ClipStart, task.ClipStart);
        QCOMPARE(restored.ClipEnd, task.ClipEnd);
        QCOMPARE(outputFileName(restored, ".mp3", context), before);
    }

    // A list saved before the library's fields were kept loads; its tasks have none of them.
    void anOlderListLoads()
    {
        const std::optional<SavedTaskList> read = readSavedTaskList(
            R"({"format": "quillon-task-list", "version": 1, "tasks": [{"record": )"
            R"({"SourceFile": "/music/a.flac", "FileName": "a.flac", "TaskID": 3,)"
            R"( "ProfileName": "MP3 - MPEG Layer-3 Audio", "ClipOn": false, "State": "Ready"},)"
            R"( "checkBox": true, "checked": true}]})",
            nullptr);
        QVERIFY(read);
        QCOMPARE(read->tasks.size(), size_t(1));
        const TaskRecord& r = read->tasks[0].record;
        QCOMPARE(r.SourceFile, QStringLiteral("/music/a.flac"));
        QVERIFY(r.AddedRoot.isEmpty() && r.Tags.isEmpty() && r.CueSheet.isEmpty());
    }

    // A list whose tasks are all Done is not offered again.
    void aFinishedListIsNotOffered()
    {
        QTemporaryDir dir;
        TaskModel model;
        TaskIdCounter ids;
        model.appendNode({}, Task("/music/a.flac", ids.next(), TaskState::Done), true);
        TaskListKeeper keeper(model, ids, dir.filePath("TaskList.json"));
        keeper.start();
        TaskModel again;
        TaskListKeeper reader(again, ids, dir.filePath("TaskList.json"));
        QCOMPARE(reader.look(), TaskListKeeper::Found::Nothing);
        QVERIFY(QFile::exists(dir.filePath("TaskList.json")));
    }

    void aDamagedListIsSetAside_data()
    {
        QTest::addColumn<QByteArray>("content");
        const QByteArray whole = [] {
            TaskModel model;
            TaskIdCounter ids;
            FillModel(model, ids);
            return savedTaskListText(savedTaskListOf(model, {}));
        }();
        QTest::newRow("cut off half way") << whole.left(whole.size() / 2);
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("binary noise") << QByteArray("\x00\xff\x13{[\x00", 6);
        QTest::newRow("another kind of JSON") << QByteArray(R"({"tasks": []})");
        QTest::newRow("a later version")
            << QByteArray(R"({"format": "quillon-task-list", "version": 7, "tasks": []})");
        QTest::newRow("a number where text belongs")
            << QByteArray(R"({"format": "quillon-task-list", "version": 1, "tasks": [)"
                          R"({"record": {"SourceFile": 12, "State": "Ready"}}]})");
        QTest::newRow("tags that are not text")
            << QByteArray(R"({"format": "quillon-task-list", "version": 1, "tasks": [)"
                          R"({"record": {"State": "Ready", "Tags": {"title": 5}}}]})");
        QTest::newRow("an unknown state")
            << QByteArray(R"({"format": "quillon-task-list", "version": 1, "tasks": [)"
                          R"({"record": {"SourceFile": "/a.wav", "State": "Sleeping"}}]})");
        QTest::newRow("tasks nested too deep")
            << QByteArray(R"({"format":"quillon-task-list","version":1,"tasks":[{"record":)"
                          R"({"State":""},"children":[{"record":{"State":""},"children":[)"
                          R"({"record":{"State":""},"children":[{"record":{"State":""}}]}]}]}]})");
    }
    void aDamagedListIsSetAside()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString file = Write(dir.filePath("TaskList.json"), content);
        QVERIFY(!file.isEmpty());
        TaskModel model;
        TaskIdCounter ids;
        TaskListKeeper keeper(model, ids, file);
        QCOMPARE(keeper.look(), TaskListKeeper::Found::Damaged);
        QVERIFY(!keeper.damage().isEmpty());
        QVERIFY(!QFile::exists(file));
        QCOMPARE(Read(keeper.setAsidePath()), content);
        keeper.restore(); // nothing to restore
        QCOMPARE(model.rowCount(), 0);
        // The next save writes a good list where the damaged one was.
        keeper.start();
        QVERIFY(readSavedTaskList(Read(file), nullptr).has_value());
        QVERIFY(QFile::exists(keeper.setAsidePath()));
    }

    // What a killed run leaves: the task that was converting and the merged task that waited
    // for its joining pass come back Ready without their partial files; the Done task keeps its
    // output, even where the saved file names it among the partial ones; sources are never
    // removed.
    void restoringSettlesAnInterruptedRun()
    {
        QTemporaryDir dir;
        const auto make = [&](const char* name) { return Write(dir.filePath(name), "data"); };
        const QString source = make("source.wav");
        const QString done = make("done_(new).mp3");
        const QString partial = make("partial_(new).mp3");
        const QString piece = make("Merge_Temp_(new).mp3");
        const QString elsewhere = make("not-ours.txt");

        SavedTaskList list;
        SavedTaskNode finished{Task(source, 0, TaskState::Done), true, Qt::Checked, done, {}, {}};
        SavedTaskNode converting{
            Task(source, 1, TaskState::Converting), true, Qt::Checked, {}, {partial}, {}};
        SavedTaskNode waiting{Task({}, 2, TaskState::Waiting), true, Qt::Checked, {},
                              {piece, done, source},           {}};
        SavedTaskNode failed{Task(source, 3, TaskState::Failed), true, Qt::Unchecked, {}, {}, {}};
        list.tasks = {finished, converting, waiting, failed};
        const QString file = Write(dir.filePath("TaskList.json"), savedTaskListText(list));

        TaskModel model;
        TaskIdCounter ids;
        TaskListKeeper keeper(model, ids, file);
        QCOMPARE(keeper.look(), TaskListKeeper::Found::Unfinished);
        keeper.restore();
        QCOMPARE(model.rowCount(), 4);
        const TaskState expected[] = {TaskState::Done, TaskState::Ready, TaskState::Ready,
                                      TaskState::Failed};
        for (int row = 0; row < 4; ++row)
            QCOMPARE(model.record(model.index(row, 0))->State, expected[row]);
        QCOMPARE(model.checkState(model.index(3, 0)), Qt::Unchecked);
        QVERIFY(!QFile::exists(partial));
        QVERIFY(!QFile::exists(piece));
        QVERIFY(QFile::exists(done));
        QVERIFY(QFile::exists(source));
        QVERIFY(QFile::exists(elsewhere));
        QCOMPARE(keeper.outputOf(model.record(model.index(0, 0))->TaskID), done);

        // Saved again, the Done task keeps its output and nothing is partial any more.
        keeper.start();
        const std::optional<SavedTaskList> again = readSavedTaskList(Read(file), nullptr);
        QVERIFY(again);
        QCOMPARE(again->tasks[0].output, done);
        for (const SavedTaskNode& node : again->tasks)
            QVERIFY(node.partialOutputs.isEmpty());
    }
};

QTEST_MAIN(TestSavedTaskList)
#include "test_saved_task_list.moc"
