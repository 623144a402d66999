// The merge dialog's bookkeeping, the Merge command's work on the list and the joining record,
// tested without windows.
#include "conversion/merge_join.h"
#include "conversion/options_builder.h"
#include "tools/merge_groups.h"
#include "tools/merge_tasks.h"

#include <QDir>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

using namespace quillon;

namespace {

// "avail=a,b groups=Merged Item 1(c,d) cur=0": the state in one line.
QString Render(const MergeGroups& g)
{
    // Available entries are listed by path in their current order, and the expected strings depend
    // on that order; for example, a split puts the freed files at the end.
    QStringList avail;
    for (const MergeEntry& e : g.available())
        avail << e.path;
    QStringList groups;
    for (const MergeGroup& group : g.groups()) {
        QStringList members;
        for (const MergeEntry& m : group.members)
            members << m.path;
        // Members are joined with commas inside parentheses and groups with semicolons, so a group
        // with an empty name renders as "(a,b)".
        groups << group.name + QLatin1Char('(') + members.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    // The first arg call fills %1 and %2 with the joined lists, and the second fills %3 with
    // currentGroup(), which the expected states show as -1 when no group is shown.
    return QStringLiteral("avail=%1 groups=%2 cur=%3")
        .arg(avail.join(QLatin1Char(',')), groups.join(QLatin1Char(';')))
        .arg(g.currentGroup());
}

// Splits "2,0" into {2, 0}, keeping the caller's order so the operation can be checked for
// reordering. An empty text gives an empty list because empty parts are dropped, and a non-number
// becomes 0 through toInt.
QList<int> Rows(const QString& text)
{
    QList<int> rows;
    for (const QString& r : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        rows << r.toInt();
    return rows;
}

// Runs "merge 0,2; !take 0; rename 0 New name" on `g`; a leading "!" expects the operation to
// be refused. Returns an error text, empty when every operation answered as expected.
QString RunScript(MergeGroups& g, const QString& script, int& counter, TaskIdCounter& ids)
{
    // Operations are separated by semicolons and trimmed, so "merge 0,1; add 0" runs "merge 0,1"
    // and then "add 0".
    for (QString op : script.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        op = op.trimmed();
        // The "!" is noted and then stripped, so the remaining text parses exactly like an
        // operation that is expected to succeed.
        const bool refused = op.startsWith(QLatin1Char('!'));
        if (refused)
            op.remove(0, 1);
        // The verb is the first word and the argument the second. Rename takes everything after
        // the row as the name, so a trimmed "rename 0 " ends up with an empty name.
        const QString verb = op.section(QLatin1Char(' '), 0, 0);
        const QString arg = op.section(QLatin1Char(' '), 1, 1);
        bool ok = false;
        // A merge counts as taken when it returns a non-negative group index; the other operations
        // answer with a bool.
        if (verb == QLatin1String("merge"))
            ok = g.merge(Rows(arg), counter, ids) >= 0;
        else if (verb == QLatin1String("choose"))
            ok = g.chooseGroup(arg.toInt());
        else if (verb == QLatin1String("split"))
            ok = g.split(arg.toInt());
        else if (verb == QLatin1String("add"))
            ok = g.addToCurrent(Rows(arg));
        else if (verb == QLatin1String("take"))
            ok = g.takeOut(arg.toInt());
        else if (verb == QLatin1String("up"))
            ok = g.moveUp(arg.toInt());
        else if (verb == QLatin1String("down"))
            ok = g.moveDown(arg.toInt());
        else if (verb == QLatin1String("rename"))
            ok = g.rename(arg.toInt(), op.section(QLatin1Char(' '), 2));
        else
            return QStringLiteral("unknown operation ") + op;
        // Equality here means a mismatch: either an operation expected to be refused was taken, or
        // an expected one failed. The script stops at the first mismatch, so later operations
        // never run on a state that is already wrong.
        if (ok == refused)
            return op + (refused ? QStringLiteral(" was taken") : QStringLiteral(" was refused"));
    }
    return {};
}

// A probe over a table of made-up files: duration in seconds, size of the picture.
struct FakeFile {
    // Duration in seconds; FakeProbe turns 1.5 into 1,500,000 in Duration.
    double seconds = 0;
    // -1 for width and height stands for a file without a picture; only a positive width sets
    // HasVideo.
    int width = -1;
    int height = -1;
};

// A path missing from the table yields nullopt, which is how a test models a file the probe cannot
// open. Found files get the last path segment as their file name and the given task number.
std::optional<TaskRecord> FakeProbe(const QMap<QString, FakeFile>& files, const QString& path,
                                    int taskId)
{
    if (!files.contains(path))
        return std::nullopt;
    const FakeFile f = files[path];
    TaskRecord t = newTaskRecord(path, path.section(QLatin1Char('/'), -1), taskId);
    t.Duration = int64_t(f.seconds * 1e6);
    // The fixed "probed" text lets the rebuild test tell a record made by the probe from one
    // carried over unchanged.
    t.DurationText = QStringLiteral("probed");
    t.HasAudio = true;
    t.HasVideo = f.width > 0;
    t.SourceWidth = f.width;
    t.SourceHeight = f.height;
    return t;
}

// Builds a plain record named after the last path segment: "/m/y.wav" gets "y.wav", and a name
// without a slash such as "Merged Item 1" is kept whole.
TaskRecord Task(const QString& path, int id)
{
    return newTaskRecord(path, path.section(QLatin1Char('/'), -1), id);
}

} // namespace

// Each private slot is one test; a slot ending in _data supplies the rows that QFETCH reads in the
// slot of the same name.
class TestMergeLogic : public QObject {
    Q_OBJECT

private slots:
    // The rows give the names in use, the counter passed in, the expected name and the counter
    // afterwards. In "skips several", counter 2 finds items 2 and 3 taken and settles on 4,
    // leaving the counter at 4. The "free" row shows that the counter is left at the number it
    // returned.
    void generatedNames_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("counter");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("counterAfter");
        QTest::newRow("free") << QStringList() << 1 << "Merged Item 1" << 1;
        QTest::newRow("counts on") << QStringList{"Merged Item 1"} << 4 << "Merged Item 4" << 4;
        QTest::newRow("skips a name in use")
            << QStringList{"Merged Item 3"} << 3 << "Merged Item 4" << 4;
        QTest::newRow("skips several")
            << QStringList{"Merged Item 2", "Merged Item 3", "x"} << 2 << "Merged Item 4" << 4;
        // Only an exact match blocks a number: a different case or a trailing space does not count
        // as the name in use.
        QTest::newRow("exact text only")
            << QStringList{"merged item 1", "Merged Item 1 "} << 1 << "Merged Item 1" << 1;
    }
    void generatedNames()
    {
        QFETCH(QStringList, names);
        QFETCH(int, counter);
        QFETCH(QString, name);
        // The counter is passed by reference, so its value is checked only after the call.
        QCOMPARE(nextMergedItemName(names, counter), name);
        QFETCH(int, counterAfter);
        QCOMPARE(counter, counterAfter);
    }

    // The rows give the file list, a script, the rendered state at the end, and the counter
    // afterwards. Each merge leaves the counter one past the number it used, so two merges
    // starting at 1 end at 3.
    void operations_data()
    {
        QTest::addColumn<QString>("files");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("counterAfter");
        // Rows 2 and 0 become a group of (a,c) in list order rather than in the order given, and b
        // stays available.
        QTest::newRow("merge takes list order") << "a,b,c"
                                                << "merge 2,0"
                                                << "avail=b groups=Merged Item 1(a,c) cur=0" << 2;
        // A single row, a repeated row and a row out of range are each refused, and the counter
        // stays at 1.
        QTest::newRow("merge needs two files") << "a,b,c"
                                               << "!merge 1; !merge 1,1; !merge 1,7"
                                               << "avail=a,b,c groups= cur=-1" << 1;
        QTest::newRow("two merges, adding goes to the second")
            << "a,b,c,d,e"
            << "merge 0,1; merge 0,1; add 0"
            << "avail= groups=Merged Item 1(a,b);Merged Item 2(c,d,e) cur=1" << 3;
        // Choosing group 0 makes it current, so the added file e joins the first group instead of
        // the last one made.
        QTest::newRow("choosing a group shows it")
            << "a,b,c,d,e"
            << "merge 0,1; merge 0,1; choose 0; add 0"
            << "avail= groups=Merged Item 1(a,b,e);Merged Item 2(c,d) cur=0" << 3;
        // The split group's members go back to the end of the available list after e, and no group
        // is shown afterwards.
        QTest::newRow("split of the first leaves the second")
            << "a,b,c,d,e"
            << "merge 0,1; merge 0,1; split 0"
            << "avail=e,a,b groups=Merged Item 2(c,d) cur=-1" << 3;
        QTest::newRow("adding needs a shown group") << "a,b,c,d"
                                                    << "merge 0,1; split 0; !add 0"
                                                    << "avail=c,d,a,b groups= cur=-1" << 2;
        // The second merge is named "Merged Item 2" because the counter kept its value across the
        // split.
        QTest::newRow("the counter is not reset by a split")
            << "a,b,c"
            << "merge 0,1; split 0; merge 0,1"
            << "avail=b groups=Merged Item 2(c,a) cur=0" << 3;
        // Taking a member out is refused when it would leave the group with fewer than two
        // members.
        QTest::newRow("a group keeps two members")
            << "a,b,c"
            << "merge 0,1; !take 0; !take 1"
            << "avail=c groups=Merged Item 1(a,b) cur=0" << 2;
        // With three members b can leave and joins the end of the available list after d. The last
        // two, a and c, can no longer be split up.
        QTest::newRow("taking out of three") << "a,b,c,d"
                                             << "merge 0,1,2; take 1; !take 0"
                                             << "avail=d,b groups=Merged Item 1(a,c) cur=0" << 2;
        // (a,b,c) becomes (a,c,b) after "up 2" and (c,a,b) after "down 0". Moving the top row up,
        // the bottom row down or a row past the end is refused.
        QTest::newRow("reordering") << "a,b,c"
                                    << "merge 0,1,2; up 2; !up 0; !down 2; down 0; !up 3"
                                    << "avail= groups=Merged Item 1(c,a,b) cur=0" << 2;
        // Renaming the group to "Merged Item 2" makes the next merge skip to 3, which leaves the
        // counter at 4.
        QTest::newRow("renamed to the next generated name")
            << "a,b,c,d"
            << "merge 0,1; rename 0 Merged Item 2; merge 0,1"
            << "avail= groups=Merged Item 2(a,b);Merged Item 3(c,d) cur=1" << 4;
        // Renaming to an empty name, or to a name another group already has, is accepted. Only a
        // group index past the two groups is refused.
        QTest::newRow("empty and duplicate names are taken")
            << "a,b,c,d"
            << "merge 0,1; merge 0,1; rename 0 ; rename 1 ; !rename 2 x"
            << "avail= groups=(a,b);(c,d) cur=1" << 3;
    }
    // Files get task numbers 1, 2, 3... in the order they are listed, and the later checks rely on
    // that.
    void operations()
    {
        QFETCH(QString, files);
        MergeGroups g;
        int id = 1;
        for (const QString& f : files.split(QLatin1Char(',')))
            g.addAvailable(f, id++);
        int counter = 1;
        TaskIdCounter ids;
        QFETCH(QString, script);
        const QString error = RunScript(g, script, counter, ids);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QFETCH(QString, state);
        QCOMPARE(Render(g), state);
        QFETCH(int, counterAfter);
        QCOMPARE(counter, counterAfter);
        // Every file is in exactly one place, with its number beside it.
        QMap<QString, int> seen;
        for (const MergeEntry& e : g.available())
            seen[e.path]++;
        for (const MergeGroup& group : g.groups()) {
            QVERIFY(group.members.size() >= 2);
            for (const MergeEntry& m : group.members)
                seen[m.path]++;
        }
        // The distinct paths must match the file count, each path must appear once, and each must
        // be one of the listed files, so no file is lost, doubled or invented.
        QCOMPARE(seen.size(), files.split(QLatin1Char(',')).size());
        for (auto it = seen.cbegin(); it != seen.cend(); ++it) {
            QCOMPARE(it.value(), 1);
            QVERIFY(files.split(QLatin1Char(',')).indexOf(it.key()) >= 0);
        }
        // Available entries keep the number given at addAvailable, even after passing through a
        // group and back.
        for (const MergeEntry& e : g.available())
            QCOMPARE(e.taskId, files.split(QLatin1Char(',')).indexOf(e.path) + 1);
    }

    // After seven next() calls, the test expects the two merges to take 7 and 8 and to leave 9 as
    // the next number, so each merge draws one number from ids for its group.
    void groupNumbersComeFromTheTaskCounter()
    {
        MergeGroups g;
        g.addAvailable(QStringLiteral("a"), 3);
        g.addAvailable(QStringLiteral("b"), 4);
        g.addAvailable(QStringLiteral("c"), 5);
        g.addAvailable(QStringLiteral("d"), 6);
        TaskIdCounter ids;
        for (int i = 0; i < 7; ++i)
            ids.next();
        int counter = 1;
        QCOMPARE(g.merge({0, 1}, counter, ids), 0);
        QCOMPARE(g.merge({0, 1}, counter, ids), 1);
        QCOMPARE(g.groups()[0].taskId, 7);
        QCOMPARE(g.groups()[1].taskId, 8);
        QCOMPARE(ids.peek(), 9);
        // Members keep their own task numbers. memberView matches the last group made, because a
        // merge makes its new group current.
        QCOMPARE(g.groups()[1].members, (QList<MergeEntry>{{"c", 5}, {"d", 6}}));
        QCOMPARE(g.memberView(), g.groups()[1].members);
    }

    // Top-level plain tasks become available entries and the children of a merge task become its
    // group's members. No group is shown, and the merge tasks' numbers and records are kept with
    // their settings, such as ProfileIndex.
    void snapshotOfTheList()
    {
        TaskModel model;
        model.appendNode({}, Task("/m/a.mp3", 1), true);
        TaskRecord merge = Task("Merged Item 1", 5);
        merge.IsMerge = true;
        merge.ProfileIndex = 3;
        const QModelIndex m = model.appendNode({}, merge, true);
        // Children are appended under the merge task's index, which is what makes them members
        // rather than available files.
        model.appendNode(m, Task("/m/x.wav", 6), false);
        model.appendNode(m, Task("/m/y.wav", 7), false);
        model.appendNode({}, Task("/m/b.mp3", 2), true);

        const std::optional<MergeSnapshot> s = snapshotForMerge(model);
        QVERIFY(s);
        QCOMPARE(Render(s->contents), QStringLiteral("avail=/m/a.mp3,/m/b.mp3 groups=Merged Item "
                                                     "1(/m/x.wav,/m/y.wav) cur=-1"));
        QCOMPARE(s->contents.available()[1].taskId, 2);
        QCOMPARE(s->contents.groups()[0].taskId, 5);
        QCOMPARE(s->contents.groups()[0].members[1].taskId, 7);
        QCOMPARE(s->mergeTaskIds, QList<int>{5});
        QCOMPARE(s->savedMergeTasks.size(), 1);
        QCOMPARE(s->savedMergeTasks[0].ProfileIndex, 3);

        // A merge task without a name ends the command.
        model.record(m)->SourceFile.clear();
        QVERIFY(!snapshotForMerge(model));
    }

    // Untouched tasks keep place, number and settings; files taken out of a group follow them
    // with the current profile; merge tasks come last, the old one with its own settings under
    // its new name, the new one with the current profile; members get new numbers.
    void rebuildAfterOk()
    {
        // The durations give the expected sums: y 4 + z 5 = 9 seconds for the old group once x
        // leaves, and a 3 + c 2 + v 6 = 11 seconds for the new one. The picture sizes come from z
        // (640x360) and v (320x240).
        const QMap<QString, FakeFile> files{{"/m/a.mp3", {3}},          {"/m/b.mp3", {1}},
                                            {"/m/c.mp3", {2}},          {"/m/v.mp4", {6, 320, 240}},
                                            {"/m/x.wav", {1.5}},        {"/m/y.wav", {4}},
                                            {"/m/z.mp4", {5, 640, 360}}};
        TaskModel model;
        TaskRecord a = Task("/m/a.mp3", 1);
        model.appendNode({}, a, true);
        TaskRecord b = Task("/m/b.mp3", 2);
        b.ProfileName = QStringLiteral("Old profile");
        b.Volume = 100;
        b.State = TaskState::Done;
        model.appendNode({}, b, true, Qt::Unchecked);
        model.appendNode({}, Task("/m/c.mp3", 3), true);
        model.appendNode({}, Task("/m/v.mp4", 4), true);
        TaskRecord merge = Task("Merged Item 1", 10);
        merge.IsMerge = true;
        merge.ProfileIndex = 3;
        merge.ProfileName = QStringLiteral("Its own");
        merge.Audio_Bitrate = 128000;
        merge.Volume = 200;
        merge.State = TaskState::Done;
        const QModelIndex m = model.appendNode({}, merge, true);
        model.appendNode(m, Task("/m/x.wav", 11), false);
        model.appendNode(m, Task("/m/y.wav", 12), false);
        model.appendNode(m, Task("/m/z.mp4", 13), false);

        std::optional<MergeSnapshot> snapshot = snapshotForMerge(model);
        QVERIFY(snapshot);
        // The contents are copied, so the edits below leave the snapshot as the record of the list
        // before the dialog.
        MergeGroups g = snapshot->contents;
        // Starting the counter at 2 is what names the new group "Merged Item 2".
        int counter = 2;
        TaskIdCounter ids;
        // After twenty next() calls the new group takes 20. Members are then renumbered 21 to 25,
        // the old group's y and z first and then a, c and v, ending with peek at 26.
        for (int i = 0; i < 20; ++i)
            ids.next();
        // a, c, v into a new group; x out of the old one, which is renamed.
        QVERIFY(g.chooseGroup(0));
        QVERIFY(g.takeOut(0));
        QVERIFY(g.rename(0, QStringLiteral("Renamed")));
        // The available list is now a, b, c, v, x, so rows 0, 2 and 3 are a, c and v. The returned
        // 1 is the new group's index after the old one.
        QCOMPARE(g.merge({0, 2, 3}, counter, ids), 1);
        QCOMPARE(g.groups()[1].taskId, 20);

        QList<int> applied;
        MergeRebuildHooks hooks;
        hooks.probe = [&](const QString& path, int id) { return FakeProbe(files, path, id); };
        // The hook records which tasks were given the current profile and marks them, so the
        // checks can tell them apart from records that kept their settings.
        hooks.applyCurrentProfile = [&](const QModelIndex& entry) {
            TaskRecord* t = model.record(entry);
            applied << t->TaskID;
            t->ProfileName = QStringLiteral("Current");
            t->State = TaskState::Ready;
        };
        rebuildListAfterMerge(model, g, *snapshot, ids, hooks);

        // Four rows remain: b untouched, x returned, the renamed old group and the new group. a, c
        // and v now live only inside the new group.
        QCOMPARE(model.rowCount(), 4);
        // Only the returned file x (11) and the new group (20) receive the current profile; the
        // renamed group keeps its own.
        QCOMPARE(applied, (QList<int>{11, 20}));
        // b untouched: same record, check box as it was.
        const TaskRecord* first = model.record(model.index(0, 0));
        QCOMPARE(first->TaskID, 2);
        QCOMPARE(first->Volume, 100);
        QCOMPARE(first->ProfileName, QStringLiteral("Old profile"));
        QCOMPARE(first->State, TaskState::Done);
        QCOMPARE(model.checkState(model.index(0, 0)), Qt::Unchecked);
        // x came back: probed, its old number, the current profile, checked.
        const TaskRecord* back = model.record(model.index(1, 0));
        QCOMPARE(back->TaskID, 11);
        QCOMPARE(back->SourceFile, QStringLiteral("/m/x.wav"));
        QCOMPARE(back->DurationText, QStringLiteral("probed"));
        QCOMPARE(back->Volume, -1);
        QVERIFY(!back->IsMerge);
        QCOMPARE(back->ProfileName, QStringLiteral("Current"));
        QCOMPARE(model.checkState(model.index(1, 0)), Qt::Checked);
        QCOMPARE(model.rowCount(model.index(1, 0)), 0);
        // The old merge task under its new name keeps its settings; its estimate follows the
        // members' summed duration.
        const QModelIndex renamed = model.index(2, 0);
        const TaskRecord* old = model.record(renamed);
        QCOMPARE(old->TaskID, 10);
        QVERIFY(old->IsMerge);
        QCOMPARE(old->SourceFile, QStringLiteral("Renamed"));
        QCOMPARE(old->OutputName, QStringLiteral("Renamed"));
        QCOMPARE(old->FileName, QStringLiteral("Renamed"));
        QCOMPARE(old->ProfileName, QStringLiteral("Its own"));
        QCOMPARE(old->Volume, 200);
        // The state is expected to be Ready here, even though the record was Done before the
        // rebuild.
        QCOMPARE(old->State, TaskState::Ready);
        QCOMPARE(old->Duration, int64_t(9'000'000));
        QCOMPARE(old->DurationText, QStringLiteral("00:00:09"));
        // The estimate is computed from the 9 summed seconds and the group's own 128000 audio
        // bitrate.
        QCOMPARE(old->EstimatedSize, estimateSizeText(9.0, 128000, 0));
        QVERIFY(old->HasVideo);
        QCOMPARE(old->SourceWidth, 640);
        QCOMPARE(old->SourceHeight, 360);
        QCOMPARE(model.rowCount(renamed), 2);
        const TaskRecord* y = model.record(model.index(0, 0, renamed));
        QCOMPARE(y->SourceFile, QStringLiteral("/m/y.wav"));
        QCOMPARE(y->FileName, QStringLiteral("y.wav"));
        QCOMPARE(y->TaskID, 21);
        // Members are expected as fresh records: no profile name, state None and volume -1,
        // whatever they held before.
        QCOMPARE(y->ProfileName, QString());
        QCOMPARE(y->State, TaskState::None);
        QCOMPARE(y->Volume, -1);
        QCOMPARE(model.record(model.index(1, 0, renamed))->TaskID, 22);
        // Member rows are placed unchecked, while top-level rows are checked.
        QCOMPARE(model.checkState(model.index(0, 0, renamed)), Qt::Unchecked);
        // The new group: the current profile, members a, c, v in that order; its picture size
        // from its own first member with video.
        const QModelIndex made = model.index(3, 0);
        const TaskRecord* fresh = model.record(made);
        QCOMPARE(fresh->TaskID, 20);
        QCOMPARE(fresh->SourceFile, QStringLiteral("Merged Item 2"));
        QVERIFY(fresh->IsMerge);
        QCOMPARE(fresh->ProfileName, QStringLiteral("Current"));
        QCOMPARE(fresh->Volume, -1);
        QCOMPARE(fresh->Duration, int64_t(11'000'000));
        QCOMPARE(fresh->DurationText, QStringLiteral("00:00:11"));
        QCOMPARE(fresh->SourceWidth, 320);
        QCOMPARE(fresh->SourceHeight, 240);
        QCOMPARE(model.checkState(made), Qt::Checked);
        QStringList members;
        for (int r = 0; r < model.rowCount(made); ++r)
            members << model.record(model.index(r, 0, made))->SourceFile;
        QCOMPARE(members, (QStringList{"/m/a.mp3", "/m/c.mp3", "/m/v.mp4"}));
        // v is the new group's third member and takes 25, the last of the five new member numbers.
        QCOMPARE(model.record(model.index(2, 0, made))->TaskID, 25);
        QCOMPARE(ids.peek(), 26);
    }

    // A group without any picture has a size of 0 x 0, and a file the probe cannot open any
    // more stays in the list.
    void rebuildWithAudioOnlyAndLostFiles()
    {
        TaskModel model;
        model.appendNode({}, Task("/m/a.mp3", 1), true);
        model.appendNode({}, Task("/m/gone.mp3", 2), true);
        // Both files start as available entries, and merging rows 0 and 1 puts them into one
        // group.
        std::optional<MergeSnapshot> snapshot = snapshotForMerge(model);
        MergeGroups g = snapshot->contents;
        int counter = 1;
        TaskIdCounter ids;
        ids.next();
        ids.next();
        g.merge({0, 1}, counter, ids);
        MergeRebuildHooks hooks;
        hooks.probe = [](const QString& path, int id) {
            // Only a.mp3 is in the probe's table, so gone.mp3 gets nullopt from the probe yet must
            // still appear as the second member.
            return FakeProbe({{"/m/a.mp3", {2}}}, path, id);
        };
        rebuildListAfterMerge(model, g, *snapshot, ids, hooks);
        QCOMPARE(model.rowCount(), 1);
        const QModelIndex made = model.index(0, 0);
        const TaskRecord* t = model.record(made);
        QCOMPARE(t->SourceWidth, 0);
        QCOMPARE(t->SourceHeight, 0);
        QVERIFY(!t->HasVideo);
        // The duration is a's 2 seconds alone, because the file that could not be probed adds
        // nothing.
        QCOMPARE(t->Duration, int64_t(2'000'000));
        // No applyCurrentProfile hook is set here, and the test expects "---" as the group's
        // profile name.
        QCOMPARE(t->ProfileName, QStringLiteral("---"));
        QCOMPARE(model.rowCount(made), 2);
        QCOMPARE(model.record(model.index(1, 0, made))->SourceFile, QStringLiteral("/m/gone.mp3"));
    }

    // Members of a merge task are converted into the working folder under "Merge_Temp" names;
    // a name taken by an earlier member moves on to the next number.
    void temporaryNames()
    {
        QTemporaryDir exe;
        QTemporaryDir work;
        // A "Merge" folder under the exe folder is where output goes while no working folder is
        // set.
        QVERIFY(QDir(exe.path()).mkdir(QStringLiteral("Merge")));
        TaskRecord merge = Task("Merged Item 1", 5);
        merge.IsMerge = true;
        BuildContext context;
        context.exeFolder = exe.path() + QLatin1Char('/');
        const QString inExe =
            QDir(exe.path()).filePath(QStringLiteral("Merge/Merge_Temp_(new).mp3"));
        // cleanPath removes the doubled separator produced by the trailing '/' on exeFolder, so
        // the paths compare as text.
        QCOMPARE(QDir::cleanPath(outputFileName(merge, ".mp3", context)), inExe);
        // Once a working folder is set, it replaces the exe folder's "Merge" subfolder.
        context.mergeFolder = work.path();
        const QString first = QDir(work.path()).filePath(QStringLiteral("Merge_Temp_(new).mp3"));
        QCOMPARE(QDir::cleanPath(outputFileName(merge, ".mp3", context)), first);
        // Creating the file makes the first name taken, so the next call moves on to "_(new_1)".
        QFile(first).open(QIODevice::WriteOnly);
        QCOMPARE(QDir::cleanPath(outputFileName(merge, ".mp3", context)),
                 QDir(work.path()).filePath(QStringLiteral("Merge_Temp_(new_1).mp3")));
    }

    void joinRecord()
    {
        TaskRecord merge = Task("Merged Item 1", 5);
        merge.IsMerge = true;
        merge.ProfileName = QStringLiteral("MP4 - H.264");
        merge.FileExt = QStringLiteral(".mp4");
        merge.FormatTag = QStringLiteral("mp4 ");
        merge.Width = 320;
        merge.Height = 240;
        merge.AspectRatio = QStringLiteral("4:3");
        merge.Video_Bitrate = 768000;
        merge.Frame_Rate = 25;
        merge.Sample_Rate = 44100;
        merge.Audio_Bitrate = 128000;
        merge.Channels = 2;
        merge.Interpolation = 1;
        merge.ResizeStyle = 2;
        merge.Zoom = 3;
        merge.Norm = 1;
        merge.Volume = 300;
        merge.Formate = 4;
        merge.AudioEncoder = QStringLiteral("aac");
        merge.VideoEncoder = QStringLiteral("x264");
        merge.ClipOn = true;
        merge.Duration = 9;
        merge.SourceWidth = 640;

        // The test expects the join record to take the given number and copy the output settings.
        // It stays Ready with aspect "1" and both encoders set to "copy", and it drops IsMerge and
        // ClipOn, so the "4:3" and encoder names in the source record are not carried over.
        const TaskRecord j = makeJoinTask(merge, 42);
        QCOMPARE(j.TaskID, 42);
        QCOMPARE(j.SourceFile, merge.SourceFile);
        QCOMPARE(j.OutputName, merge.OutputName);
        QCOMPARE(j.FileExt, merge.FileExt);
        QCOMPARE(j.FormatTag, merge.FormatTag);
        QCOMPARE(j.Width, 320);
        QCOMPARE(j.Height, 240);
        QCOMPARE(j.Video_Bitrate, int64_t(768000));
        QCOMPARE(j.Frame_Rate, 25.0);
        QCOMPARE(j.Sample_Rate, int64_t(44100));
        QCOMPARE(j.Audio_Bitrate, int64_t(128000));
        QCOMPARE(j.Channels, 2);
        QCOMPARE(j.Interpolation, 1);
        QCOMPARE(j.ResizeStyle, 2);
        QCOMPARE(j.Zoom, 3);
        QCOMPARE(j.Norm, 1);
        QCOMPARE(j.Volume, 300);
        QCOMPARE(j.Formate, 4);
        QCOMPARE(j.State, TaskState::Ready);
        QCOMPARE(j.AspectRatio, QStringLiteral("1"));
        QCOMPARE(j.AudioEncoder, QStringLiteral("copy"));
        QCOMPARE(j.VideoEncoder, QStringLiteral("copy"));
        QVERIFY(!j.IsMerge && !j.ClipOn);
        // Nothing else comes along: the profile name, source facts and times stay empty.
        QCOMPARE(j.ProfileName, QString());
        QCOMPARE(j.Duration, int64_t(0));
        QCOMPARE(j.SourceWidth, 0);
    }

    // The joining task's output: streams copied into the output folder under the merge task's
    // name. The pieces were made by the same container's rules, so the container holds their
    // codecs: no rule puts an encoder in place of "copy".
    void joinOutput_data()
    {
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QString>("profileName");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("audioCodec");
        QTest::addColumn<QString>("videoCodec");
        QTest::addColumn<QString>("aspect");
        QTest::newRow("mp3") << ".mp3"
                             << "MP3" << 0 << "copy"
                             << "copy"
                             << "1";
        QTest::newRow("mp4 video") << ".mp4"
                                   << "MP4" << 320 << "copy"
                                   << "copy"
                                   << "1.3333333333333333";
        QTest::newRow("wma") << ".wma"
                             << "WMA" << 0 << "copy"
                             << "copy"
                             << "1";
        QTest::newRow("mkv") << ".mkv"
                             << "MKV" << 320 << "copy"
                             << "copy"
                             << "1.3333333333333333";
        QTest::newRow("real video") << ".rm10"
                                    << "RM" << 320 << "copy"
                                    << "copy"
                                    << "1.3333333333333333";
    }
    void joinOutput()
    {
        QFETCH(QString, ext);
        QFETCH(int, width);
        QTemporaryDir out;
        TaskRecord merge = Task("Merged Item 1", 5);
        merge.IsMerge = true;
        QFETCH(QString, profileName);
        merge.ProfileName = profileName;
        merge.FileExt = ext;
        merge.Width = width;
        // Height is three quarters of width, so 320 gives 240 and an aspect of 320/240 =
        // 1.3333333333333333. A width of 0 gives an audio-only row with aspect "1" and video
        // disabled.
        merge.Height = width * 3 / 4;
        merge.Audio_Bitrate = 128000;
        TaskRecord j = makeJoinTask(merge, 9);
        BuildContext context;
        context.outputFolder = out.path();
        // Both flags are set for the final phase, and the options are expected to carry JoinInputs
        // through.
        context.finalPhase = true;
        context.joinInputs = true;
        const std::optional<media::OutputOptions> o = buildOutputOptions(j, context);
        QVERIFY(o);
        QVERIFY(o->JoinInputs);
        QCOMPARE(j.TaskID, 9); // the join task has the number it was given
        QFETCH(QString, audioCodec);
        QCOMPARE(o->AudioCodec, audioCodec);
        QFETCH(QString, videoCodec);
        QCOMPARE(o->VideoCodec, videoCodec);
        QFETCH(QString, aspect);
        QCOMPARE(o->Aspect, aspect);
        QCOMPARE(o->DisableVideo, width == 0);
        QVERIFY(!o->FrameHook);
        // The output lands directly in the output folder, and its name starts with the merge
        // task's name followed by "_(new)".
        QCOMPARE(QFileInfo(o->FileName).dir().path(), QDir(out.path()).path());
        QVERIFY(
            QFileInfo(o->FileName).fileName().startsWith(QStringLiteral("Merged Item 1_(new)")));
    }
};

// Runs every slot without creating a GUI application. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestMergeLogic)
#include "test_merge_logic.moc"
