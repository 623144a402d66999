// The clip tool's plain logic: typed times, marker arithmetic and the "Clip" entry of a task.
#include "core/clip_time.h"
#include "tasks/task_model.h"
#include "tools/clip_entry.h"
#include "tools/clip_range.h"

#include <QtTest>

using quillon::ClipRange;
using PlayRange = quillon::ClipRange::PlayRange;

namespace {

// Times here are in microseconds: 5.5 s parses to 5500000, so one second is this many units.
constexpr qint64 kSecond = 1000000;

// A range over a file of 399 s: one pixel of the track is one second.
ClipRange Range399()
{
    ClipRange range;
    range.setDuration(399 * kSecond);
    // Reset after setDuration puts the markers at the two track ends, pixels 22 and 421.
    range.reset();
    return range;
}

// Collects the FileName of each child row of parent, in order; for a task's entries and a clip's
// lines this is the caption the tree shows.
QStringList Captions(const quillon::TaskModel& model, const QModelIndex& parent)
{
    QStringList out;
    for (int r = 0; r < model.rowCount(parent); ++r)
        out << model.record(model.index(r, 0, parent))->FileName;
    return out;
}

} // namespace

// Tests the clip time parser, ClipRange's pixel and time arithmetic and the task model's Clip
// entry without any widget; the track runs from pixel 22 to pixel 421, so it holds 399 pixels.
class TestClipLogic : public QObject {
    Q_OBJECT

private slots:
    void parseClipTime_data()
    {
        // Each row pairs a typed text with the microseconds it must parse to, and -1 marks a
        // refused text.
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("fraction of a second") << "00:00:05.5" << 5500000LL;
        // 1 h, 2 min and 3.25 s is 3600 + 120 + 3.25 = 3723.25 s, or 3723250000 us.
        QTest::newRow("whole time") << "01:02:03.250" << 3723250000LL;
        // Exactly three fields are needed; two or four are refused.
        QTest::newRow("two parts") << "00:05" << -1LL;
        QTest::newRow("four parts") << "1:2:3:4" << -1LL;
        // A negative field is refused, whichever field carries the sign.
        QTest::newRow("minus one") << "0:0:-1" << -1LL;
        QTest::newRow("minus two") << "0:0:-2" << -1LL;
        QTest::newRow("negative minutes") << "0:-5:10" << -1LL;
        QTest::newRow("negative fraction") << "0:0:-0.5" << -1LL;
        // Minutes and hours are not capped at 59 or 23, and an hour may have a fraction: 0.5 h is
        // 1800 s.
        QTest::newRow("90 minutes") << "0:90:0" << 5400000000LL;
        QTest::newRow("100 hours") << "100:0:0" << 360000000000LL;
        QTest::newRow("fraction of an hour") << "0.5:0:0" << 1800000000LL;
        // Runs of blanks separate fields like colons, and outer blanks are dropped: 0 h 1 min 30 s
        // is 90 s.
        QTest::newRow("blanks split too") << "  0 1 30  " << 90000000LL;
        QTest::newRow("empty") << "" << -1LL;
        QTest::newRow("only blanks") << "   " << -1LL;
        QTest::newRow("not a number") << "0:a:1" << -1LL;
        // Only a point marks a fraction; a comma makes the field unreadable.
        QTest::newRow("comma as separator") << "0:0:1,5" << -1LL;
        // A total too large for qint64 microseconds, or an infinite one, gives -1 instead of a
        // wrapped number.
        QTest::newRow("beyond 64 bits") << "9999999999:0:0" << -1LL;
        QTest::newRow("infinite") << "inf:0:0" << -1LL;
        // Each product is rounded half to even: 0.0000005 s is 0.5 us, 0.0000015 s 1.5 us.
        QTest::newRow("half a microsecond down") << "0:0:0.0000005" << 0LL;
        QTest::newRow("one and a half up") << "0:0:0.0000015" << 2LL;
    }
    void parseClipTime()
    {
        QFETCH(QString, text);
        QFETCH(qint64, expected);
        QCOMPARE(quillon::parseClipTime(text), expected);
    }

    void microsPerPixel_data()
    {
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<qint64>("q");
        // The expected value is the duration over the 399 track pixels, rounded to the nearest
        // microsecond: 399 s gives exactly 1 s per pixel.
        QTest::newRow("399 s") << 399 * kSecond << kSecond;
        // 180000000 / 399 = 451127.8, which rounds up to 451128.
        QTest::newRow("three minutes") << 180 * kSecond << 451128LL;
        // 598 / 399 = 1.4987 rounds to 1 and 599 / 399 = 1.5013 rounds to 2, so the division
        // rounds rather than truncates.
        QTest::newRow("just below a half") << 598LL << 1LL;
        QTest::newRow("just above a half") << 599LL << 2LL;
        // A zero or negative (unknown) duration gives 0 per pixel.
        QTest::newRow("zero") << 0LL << 0LL;
        QTest::newRow("unknown") << -1LL << 0LL;
    }
    void microsPerPixel()
    {
        QFETCH(qint64, duration);
        QFETCH(qint64, q);
        QCOMPARE(ClipRange::microsPerPixel(duration), q);
    }

    void playBarWidth_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("width");
        // Each expected width is the value less 7.5 percent of it, rounded half to even: 406 loses
        // 30.45, rounded to 30, leaving 376.
        QTest::newRow("empty") << 0 << 0;
        QTest::newRow("full") << 406 << 376;
        QTest::newRow("half rounds to even, down") << 60 << 56; // 4.5 -> 4
        QTest::newRow("half rounds to even, up") << 20 << 18;   // 1.5 -> 2
        QTest::newRow("below a half") << 100 << 92;             // 7.5 -> 8
    }
    void playBarWidth()
    {
        QFETCH(int, value);
        QFETCH(int, width);
        QCOMPARE(quillon::clipPlayBarWidth(value), width);
    }

    void resetCoversTheWholeFile()
    {
        ClipRange range;
        range.setDuration(180 * kSecond);
        QCOMPARE(range.reset(), PlayRange::Disable);
        QCOMPARE(range.startLeft(), 22);
        QCOMPARE(range.endLeft(), 421);
        // The bar starts 6 pixels right of the start marker.
        QCOMPARE(range.barLeft(), 28);
        QCOMPARE(range.barWidth(), 395);
        QCOMPARE(range.selStart(), 0);
        // The end is the 399 pixels times the rounded 451128 us per pixel, 180000072 us, slightly
        // past the file's 180000000 us.
        QCOMPARE(range.selEnd(), 399 * 451128LL);
        QCOMPARE(range.selLength(), 399 * 451128LL);

        // Reset after changes restores it all.
        range.stepStart(30);
        range.typeEnd(100 * kSecond, nullptr);
        QCOMPARE(range.reset(), PlayRange::Disable);
        QCOMPARE(range.startLeft(), 22);
        QCOMPARE(range.endLeft(), 421);
        QCOMPARE(range.barLeft(), 28);
        QCOMPARE(range.barWidth(), 395);
        QCOMPARE(range.selStart(), 0);
        QCOMPARE(range.selEnd(), 399 * 451128LL);
    }

    void dragMovesByTheCursorsWay()
    {
        ClipRange range = Range399();
        range.pressStart(500);
        // Ten pixels right of the press at 500 puts the start at 22 + 10 = 32, which is 10 s at 1
        // s per pixel.
        QCOMPARE(range.moveStart(510), PlayRange::Enable);
        QCOMPARE(range.startLeft(), 32);
        QCOMPARE(range.selStart(), 10 * kSecond);
        QCOMPARE(range.barLeft(), 38);
        // The bar is 5 pixels shorter than the gap between the markers: 421 - 32 - 5 = 384.
        QCOMPARE(range.barWidth(), 421 - 32 - 5);
        // The offset is still taken from the press at 500, so 505 brings the start back to 27.
        range.moveStart(505);
        QCOMPARE(range.startLeft(), 27);
        range.release();
        // Moves after the release do nothing.
        QCOMPARE(range.moveStart(600), PlayRange::Unchanged);
        QCOMPARE(range.startLeft(), 27);

        range.pressEnd(300);
        // Twenty-one pixels left of the press at 300 takes the end from 421 to 400, which is 378
        // s; the length is 378 - 5 = 373 s.
        QCOMPARE(range.moveEnd(279), PlayRange::Enable);
        QCOMPARE(range.endLeft(), 400);
        QCOMPARE(range.selEnd(), 378 * kSecond);
        QCOMPARE(range.selLength(), 373 * kSecond);
        QCOMPARE(range.barWidth(), 400 - 27 - 5);
    }

    // Each row makes an optional first move and then the tested one, each a separate press, move
    // and release from x = 1000, so the moves are relative and add up.
    void dragLimits_data()
    {
        QTest::addColumn<bool>("startMarker");
        QTest::addColumn<int>("firstStep"); // pixels, before the tested one
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("startLeft");
        QTest::addColumn<int>("endLeft");
        QTest::addColumn<int>("playRange"); // PlayRange
        // The start cannot pass pixel 22; back at the full range the result is Disable.
        QTest::newRow("start not left of 22")
            << true << 0 << -1 << 22 << 421 << int(PlayRange::Disable);
        // From 27 a move of -10 would land at 17; the whole move is refused, so the start stays at
        // 27 instead of stopping at 22.
        QTest::newRow("start jump past 22 is not taken")
            << true << 5 << -10 << 27 << 421 << int(PlayRange::Enable);
        // The start stops 7 pixels left of the end marker: 421 - 7 = 414.
        QTest::newRow("start stops 7 pixels before the end")
            << true << 0 << 1000 << 414 << 421 << int(PlayRange::Enable);
        QTest::newRow("start at the gap stays")
            << true << 392 << 1 << 414 << 421 << int(PlayRange::Enable);
        QTest::newRow("end not right of 421")
            << false << 0 << 1 << 22 << 421 << int(PlayRange::Disable);
        QTest::newRow("end stops 7 pixels after the start")
            << false << 0 << -1000 << 22 << 29 << int(PlayRange::Enable);
        // The end goes back and forth by 10; at 421, with the start at 22, the whole file is
        // selected again and the result is Disable.
        QTest::newRow("end back to 421")
            << false << -10 << 10 << 22 << 421 << int(PlayRange::Disable);
    }
    void dragLimits()
    {
        QFETCH(bool, startMarker);
        QFETCH(int, firstStep);
        QFETCH(int, step);
        QFETCH(int, playRange);
        ClipRange range = Range399();
        auto move = [&](int pixels) {
            if (startMarker) {
                range.pressStart(1000);
                const PlayRange r = range.moveStart(1000 + pixels);
                range.release();
                return r;
            }
            range.pressEnd(1000);
            const PlayRange r = range.moveEnd(1000 + pixels);
            range.release();
            return r;
        };
        if (firstStep != 0)
            move(firstStep);
        QCOMPARE(int(move(step)), playRange);
        QTEST(range.startLeft(), "startLeft");
        QTEST(range.endLeft(), "endLeft");
        // In each case the selection is the marker's offset from pixel 22 times 1 s.
        QCOMPARE(range.selStart(), qint64(range.startLeft() - 22) * kSecond);
        QCOMPARE(range.selEnd(), qint64(range.endLeft() - 22) * kSecond);
    }

    void keyStepsFollowTheDragRules()
    {
        ClipRange range = Range399();
        // Already at 22, a step left keeps the start and still reports Disable.
        QCOMPARE(range.stepStart(-1), PlayRange::Disable);
        QCOMPARE(range.startLeft(), 22);
        QCOMPARE(range.stepStart(1), PlayRange::Enable);
        QCOMPARE(range.startLeft(), 23);
        QCOMPARE(range.selStart(), kSecond);
        // At 421 a step right changes nothing and reports Unchanged.
        QCOMPARE(range.stepEnd(1), PlayRange::Unchanged);
        QCOMPARE(range.endLeft(), 421);
        range.stepEnd(-391);
        QCOMPARE(range.endLeft(), 30);
        // With the start at 23 the end may not go below 23 + 7 = 30, so this step is refused
        // though Enable is reported.
        QCOMPARE(range.stepEnd(-1), PlayRange::Enable);
        QCOMPARE(range.endLeft(), 30); // 7 pixels right of the start at 23
        // A start step to 24 would leave only 6 pixels, so the start stays at 23.
        QCOMPARE(range.stepStart(1), PlayRange::Enable);
        QCOMPARE(range.startLeft(), 23);
        QVERIFY(!range.dragging());
    }

    void typedTimes()
    {
        ClipRange range = Range399();
        PlayRange change = PlayRange::Unchanged;
        // typeStart takes the parsed value as it is, so a text that is no time arrives as -1.
        QVERIFY(range.typeStart(quillon::parseClipTime("00:00:05.5"), &change));
        QCOMPARE(range.selStart(), 5500000LL);
        QCOMPARE(range.startLeft(), 28); // 5.5 pixels, half to even
        QCOMPARE(change, PlayRange::Enable);

        // A start at the end, an end at the start, and a text that is no time are refused.
        QVERIFY(!range.typeStart(range.selEnd(), &change));
        QCOMPARE(range.selStart(), 5500000LL);
        QVERIFY(!range.typeStart(-1, &change));
        QVERIFY(!range.typeEnd(range.selStart(), &change));
        QCOMPARE(range.selEnd(), 399 * kSecond);

        // An end is not limited to the file; its marker stays at the end of the track.
        QVERIFY(range.typeEnd(1000 * kSecond, &change));
        QCOMPARE(range.selEnd(), 1000 * kSecond);
        QCOMPARE(range.endLeft(), 421);
        // The marker did not move, and the call reports Unchanged.
        QCOMPARE(change, PlayRange::Unchanged);
        // 200 s maps to pixel 22 + 200 = 222, and the bar's left is 28 + 6 = 34.
        QVERIFY(range.typeEnd(200 * kSecond, &change));
        QCOMPARE(range.endLeft(), 222);
        QCOMPARE(change, PlayRange::Enable);
        QCOMPARE(range.barLeft(), 34);
        QCOMPARE(range.barWidth(), 222 - 28 - 5);
        QCOMPARE(range.selLength(), 200 * kSecond - 5500000);

        // Typed times need no gap between the markers.
        QVERIFY(range.typeStart(199 * kSecond, &change));
        // 199 s puts the start at 221, one pixel left of the end, closer than the 7 pixels a drag
        // keeps.
        QCOMPARE(range.startLeft(), 221);

        // Back at 0 and the whole file: the range button goes off.
        range.typeStart(0, &change);
        range.typeEnd(399 * kSecond, &change);
        QCOMPARE(change, PlayRange::Disable);
    }

    void currentPosition()
    {
        ClipRange range = Range399();
        // 100 s maps to pixel 22 + 100 = 122.
        QVERIFY(range.startAtPosition(100 * kSecond));
        QCOMPARE(range.startLeft(), 122);
        QVERIFY(!range.startAtPosition(399 * kSecond)); // not before the end
        QVERIFY(range.endAtPosition(101 * kSecond));
        QCOMPARE(range.endLeft(), 123);
        QVERIFY(!range.endAtPosition(100 * kSecond)); // not after the start
        QCOMPARE(range.selStart(), 100 * kSecond);
        QCOMPARE(range.selEnd(), 101 * kSecond);
        // With the markers one pixel apart the bar has no width.
        QCOMPARE(range.barWidth(), 0);
    }

    void openingWithAClip()
    {
        ClipRange range;
        range.setDuration(399 * kSecond);
        // openClip sets both times without a reset first; 10 s and 12 s map to pixels 32 and 34
        // before the end marker is pushed right.
        range.openClip(10 * kSecond, 12 * kSecond);
        QCOMPARE(range.startLeft(), 32);
        QCOMPARE(range.endLeft(), 40); // less than 6 pixels right of the start: 6 more
        QCOMPARE(range.selStart(), 10 * kSecond);
        QCOMPARE(range.selEnd(), 12 * kSecond);
        // 100 s maps to 122, far enough from 32 that no push happens; the bar spans 122 - 32 - 5 =
        // 85 pixels.
        range.openClip(10 * kSecond, 100 * kSecond);
        QCOMPARE(range.endLeft(), 122);
        QCOMPARE(range.barLeft(), 38);
        QCOMPARE(range.barWidth(), 122 - 32 - 5);
    }

    void unknownDuration()
    {
        ClipRange range;
        range.setDuration(0);
        range.reset();
        QCOMPARE(range.selEnd(), 0);
        QCOMPARE(range.leftFor(0), 22);
        // With no pixel scale, any positive time is placed at the track end, 421.
        QCOMPARE(range.leftFor(5 * kSecond), 421);
    }

    void clipEntryIsReplacedNotDoubled()
    {
        quillon::TaskModel model;
        quillon::TaskRecord task;
        task.FileName = QStringLiteral("song.mp3");
        task.TaskID = 7;
        task.Audio_Bitrate = 128000;
        task.Duration = 60 * kSecond;
        // The task gets an Effect child first, so the test can see where the Clip entry goes among
        // existing children.
        const QModelIndex taskIndex = model.appendNode({}, task, true);
        quillon::TaskRecord other;
        other.FileName = QStringLiteral("Effect");
        other.TaskID = -1;
        model.appendNode(taskIndex, other, true);

        // Nothing set: the task stays as it is.
        QVERIFY(!quillon::storeClipEntry(model, taskIndex).isValid());
        QVERIFY(!model.record(taskIndex)->ClipOn);
        QCOMPARE(model.rowCount(taskIndex), 1);

        for (int pass = 0; pass < 2; ++pass) {
            // The pointer is read once per pass and still checked after storeClipEntry, so the
            // record must stay where it is.
            quillon::TaskRecord* record = model.record(taskIndex);
            record->ClipStart = (pass + 1) * kSecond;
            // Pass 0 selects 1 s to 3.5 s, 2.5 s long; pass 1 selects 2 s to 13.5 s, 11.5 s long.
            record->ClipEnd = 3500000 + pass * 10 * kSecond;
            const QModelIndex clip = quillon::storeClipEntry(model, taskIndex);
            QVERIFY(clip.isValid());
            QVERIFY(record->ClipOn);
            // The Clip entry comes after Effect, and on the second pass it is still the only Clip
            // row.
            QCOMPARE(Captions(model, taskIndex), (QStringList{"Effect", "Clip"}));
            QCOMPARE(model.parent(clip), taskIndex);
            QCOMPARE(model.checkState(clip), Qt::Checked);
            const QString total = pass == 0 ? "00:00:02.500" : "00:00:11.500";
            QCOMPARE(
                Captions(model, clip),
                (QStringList{"StartTime = " + QString(pass == 0 ? "00:00:01.000" : "00:00:02.000"),
                             "EndTime   = " + QString(pass == 0 ? "00:00:03.500" : "00:00:13.500"),
                             "TotalTime = " + total}));
            // 2.5 s at 16 kB/s is 0.04 MB, 11.5 s 0.18 MB.
            QCOMPARE(record->EstimatedSize, pass == 0 ? "0.04 MB" : "0.18 MB");
        }
        // The lines are captions, never found as a task.
        QCOMPARE(model.findTaskNodeByID(7), taskIndex);
        QCOMPARE(model.findTaskNodeByID(0), QModelIndex());
    }
};

// QTEST_GUILESS_MAIN creates only a QCoreApplication, enough for this test with no widgets.
QTEST_GUILESS_MAIN(TestClipLogic)
#include "test_clip_logic.moc"
