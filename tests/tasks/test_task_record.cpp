/*
 * Checks the task record helpers and the task tree model. It covers the estimated-size text worked
 * out from a duration and two bit rates, the fields a new task starts with, and the task id
 * counter. It also covers finding a task by id through nested nodes and which nodes get a check
 * box. Each test builds its own records and its own TaskModel, so no state is shared between
 * tests.
 */
#include "core/task_record.h"
#include "tasks/task_model.h"

#include <QTest>

using namespace quillon;

class TestTaskRecord : public QObject {
    Q_OBJECT
private slots:
    // The size is seconds times the audio plus video bit rate, divided by 8, shown in MB of
    // 1,000,000 bytes with two decimals. For example, 180 × 128000 / 8 = 2,880,000 bytes, which
    // shows as 2.88 MB, and the VBR row gives 240 × 190000 / 8 = 5.70 MB. A duration of zero or
    // below gives 0.00 MB whatever the rates are.
    void estimateSizeText_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<qint64>("audio");
        QTest::addColumn<qint64>("video");
        QTest::addColumn<QString>("text");
        QTest::newRow("3 min at 128 kbps") << 180.0 << qint64(128000) << qint64(0) << "2.88 MB";
        QTest::newRow("zero duration") << 0.0 << qint64(128000) << qint64(800000) << "0.00 MB";
        QTest::newRow("unknown duration") << -1e-6 << qint64(320000) << qint64(0) << "0.00 MB";
        // 60 × (128000 + 1000000) / 8 = 8,460,000 bytes, so 8.46 MB.
        QTest::newRow("audio and video") << 60.0 << qint64(128000) << qint64(1000000) << "8.46 MB";
        // 3600 × (192000 + 2000000) / 8 = 986,400,000 bytes, so 986.40 MB.
        QTest::newRow("hour of video")
            << 3600.0 << qint64(192000) << qint64(2000000) << "986.40 MB";
        // A VBR choice counts with the rate it aims at ("VBR ~190 kbps (V2)" as 190 kbps).
        QTest::newRow("4 min VBR ~190 kbps") << 240.0 << qint64(-190102) << qint64(0) << "5.70 MB";
        // Constant quality: no size is known before the file is made.
        QTest::newRow("constant quality")
            << 60.0 << qint64(128000) << qint64(-1023) << "Varies (CRF)";
        // -1 (a value never set) is no quality choice.
        QTest::newRow("video rate -1") << 60.0 << qint64(128000) << qint64(-1) << "0.96 MB";
    }
    void estimateSizeText()
    {
        QFETCH(double, seconds);
        QFETCH(qint64, audio);
        QFETCH(qint64, video);
        QFETCH(QString, text);
        // The call is qualified so that it reaches the free function and not this test slot, which
        // has the same name.
        QCOMPARE(quillon::estimateSizeText(seconds, audio, video), text);
    }

    void newTaskHasNoProfile()
    {
        // A new task keeps the id it is given and uses the source path as its output name. It has
        // "---" in place of a profile and a size, and -1 as its volume.
        const TaskRecord t = newTaskRecord("/m/a.mp3", "a.mp3", 7);
        QCOMPARE(t.TaskID, 7);
        QCOMPARE(t.ProfileIndex, -1);
        QCOMPARE(t.ProfileName, QStringLiteral("---"));
        QCOMPARE(t.State, TaskState::NoProfile);
        QCOMPARE(t.EstimatedSize, QStringLiteral("---"));
        QCOMPARE(t.Volume, -1);
        QCOMPARE(t.OutputName, QStringLiteral("/m/a.mp3"));
        QVERIFY(!t.ClipOn && !t.IsMerge);
    }

    void taskIdsAreNeverReused()
    {
        // A fresh counter starts at 0 and goes up by one on each call to next().
        TaskIdCounter ids;
        QCOMPARE(ids.next(), 0);
        QCOMPARE(ids.next(), 1);
        QCOMPARE(ids.next(), 2);
    }

    void findTaskNodeByIdWalksDepthFirst()
    {
        TaskModel model;
        // The third argument says whether the node has a check box. The merge member below is
        // appended under m with no box.
        const QModelIndex a = model.appendNode({}, newTaskRecord("/a", "a", 0), true);
        TaskRecord merge = newTaskRecord("/m", "Merge", 1);
        merge.IsMerge = true;
        const QModelIndex m = model.appendNode({}, merge, true);
        const QModelIndex member = model.appendNode(m, newTaskRecord("/b", "b", 2), false);
        const QModelIndex c = model.appendNode({}, newTaskRecord("/c", "c", 3), true);

        QCOMPARE(model.findTaskNodeByID(0), a);
        // The lookup goes down into the merge task's children, not just along the top-level rows.
        QCOMPARE(model.findTaskNodeByID(2), member);
        QCOMPARE(model.findTaskNodeByID(3), c);
        QVERIFY(!model.findTaskNodeByID(99).isValid());
        // topLevel climbs to the top-level ancestor, and level counts the depth: a member of a
        // merge task is at 1.
        QCOMPARE(model.topLevel(member), m);
        QCOMPARE(model.level(member), 1);

        model.removeNode(a);
        QVERIFY(!model.findTaskNodeByID(0).isValid());
        // Once row 0 is removed, the merge task moves up to row 0 and c moves to row 1. The lookup
        // finds c at its new row.
        QCOMPARE(model.findTaskNodeByID(3).row(), 1);
    }

    void checkBoxesOnlyWhereGiven()
    {
        TaskModel model;
        const QModelIndex t = model.appendNode({}, newTaskRecord("/a", "a", 0), true);
        // A node appended with false has no check state, and setData on that role fails for it.
        const QModelIndex detail = model.appendNode(t, TaskRecord{}, false);
        QCOMPARE(model.data(t, Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QVERIFY(!model.data(detail, Qt::CheckStateRole).isValid());
        QVERIFY(model.setData(t, Qt::Unchecked, Qt::CheckStateRole));
        QCOMPARE(model.checkState(t), Qt::Unchecked);
        QVERIFY(!model.setData(detail, Qt::Checked, Qt::CheckStateRole));
    }
};

// The model tests need no window, so they run without a GUI event loop.
QTEST_GUILESS_MAIN(TestTaskRecord)
#include "test_task_record.moc"
