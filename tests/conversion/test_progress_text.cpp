// Caption shortening, remaining-time texts, gauge percentages and the after-done plan.
#include "conversion/after_done.h"
#include "conversion/progress_text.h"

#include <QtTest>
#include <cmath>

using namespace quillon;

// Qt Test case for the progress helpers. Each *_data slot fills a table, and QtTest runs every row
// through the slot of the same name without the suffix. QTEST compares a value with the column
// named in the current row.
class TestProgressText : public QObject {
    Q_OBJECT
private slots:
    // Rows pair a caption and its path separator with the shortened caption expected. In the
    // backslash row, keeping Music would give 20 + 46 = 66 characters, over the 65 the test
    // asserts, so Music goes too. The slash row keeps Music at 63 characters.
    void shortenCaption_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("expected");
        QTest::newRow("backslash folders, one per pass")
            << "Current Clip [1/3]: C:\\Users\\someone\\Music\\Collections\\Live "
               "Recordings\\2009\\concert_part_one.mp3"
            << "\\"
            << "Current Clip [1/3]: C:\\Users\\someone\\..\\concert_part_one.mp3";
        QTest::newRow("slash folders stop once short enough")
            << "Current Clip [1/3]: /home/someone/Music/Collections/Live "
               "Recordings/2009/concert_part_one.mp3"
            << "/"
            << "Current Clip [1/3]: /home/someone/Music/../concert_part_one.mp3";
        QTest::newRow("short text unchanged")
            << "Current Clip [2/2]: /home/someone/Music/short.mp3"
            << "/"
            << "Current Clip [2/2]: /home/someone/Music/short.mp3";
        // "Current Clip [1/1]: /data/" has 26 characters, so 37 more make 63, which must come back
        // untouched.
        QTest::newRow("63 characters unchanged")
            << "Current Clip [1/1]: /data/" + QString(37, 'x') << "/"
            << "Current Clip [1/1]: /data/" + QString(37, 'x');
        // The expected result drops "u", ".cache" and "media" together and puts ".." straight
        // after "/home/".
        QTest::newRow("hidden folder is skipped as a start")
            << "Current Clip [1/1]: /home/u/.cache/media/" + QString(30, 'n') + ".mp3"
            << "/"
            << "Current Clip [1/1]: /home/../" + QString(30, 'n') + ".mp3";
        // With no folder left to drop, the name itself is cut. 21 characters of prefix plus 42
        // letters plus ".." make exactly 65, and the "[1/3]" counter stays intact.
        QTest::newRow("long name is cut, clip counter kept")
            << "Current Clip [1/3]: /" + QString(70, 'a') + ".mp3"
            << "/"
            << "Current Clip [1/3]: /" + QString(42, 'a') + "..";
    }
    void shortenCaption()
    {
        QFETCH(QString, text);
        QFETCH(QString, separator);
        // The separator column holds a single character, passed on as a QChar.
        const QString result = quillon::shortenCaption(text, separator.at(0));
        QTEST(result, "expected");
        // Every row, shortened or not, must fit in 65 characters.
        QVERIFY(result.size() <= 65);
    }

    // Several tasks at once: their numbers as a range or a list, then their file names.
    void runningTasksCaption_data()
    {
        QTest::addColumn<QList<int>>("indexes");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("expected");
        // Indexes are zero-based, so 2 and 3 print as 3–4 (an en dash) out of 14. Only the file
        // names appear, not their folders.
        QTest::newRow("neighbours make a range")
            << QList<int>{2, 3} << QStringList{"/out/a_(new).mp3", "/out/b_(new).mp3"}
            << QString::fromUtf8("[3\u2013"
                                 "4/14] a_(new).mp3, b_(new).mp3");
        // Once the numbers are not all neighbours, each is listed singly, even 3 and 4, which
        // would otherwise form a range.
        QTest::newRow("a gap lists each number")
            << QList<int>{0, 2, 3} << QStringList{"/o/x.flac", "/o/y.flac", "/o/z.flac"}
            << "[1, 3, 4/14] x.flac, y.flac, z.flac";
    }
    void runningTasksCaption()
    {
        QFETCH(QList<int>, indexes);
        QFETCH(QStringList, files);
        QTEST(quillon::runningTasksCaption(indexes, 14, files), "expected");
    }

    // The total gauge weighs each task by its length.
    void weightedPercent_data()
    {
        QTest::addColumn<QList<double>>("weights");
        QTest::addColumn<QList<double>>("fractions");
        QTest::addColumn<int>("expected");
        // Weights 3 and 1 sum to 4, and 3 × 0.5 / 4 = 0.375, which shows as 38. The next row gives
        // 1 × 1 / 4 = 25.
        QTest::newRow("long task half done") << QList<double>{3, 1} << QList<double>{0.5, 0} << 38;
        QTest::newRow("short task done") << QList<double>{3, 1} << QList<double>{0, 1} << 25;
        QTest::newRow("all done") << QList<double>{2, 5} << QList<double>{1, 1} << 100;
        // A fraction of 1.5 is taken as 1, so (1 × 1 + 0) / 2 gives 50.
        QTest::newRow("beyond the end counts as done")
            << QList<double>{1, 1} << QList<double>{1.5, 0} << 50;
        // Empty lists must give 0 rather than divide by a zero total weight.
        QTest::newRow("nothing weighs") << QList<double>{} << QList<double>{} << 0;
    }
    void weightedPercent()
    {
        QFETCH(QList<double>, weights);
        QFETCH(QList<double>, fractions);
        QTEST(quillon::weightedPercent(weights, fractions), "expected");
    }

    void remaining_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<qint64>("elapsed");
        QTest::addColumn<double>("previous");
        QTest::addColumn<QString>("expected");
        // With nothing done the estimate is infinite (see the isinf check below), and it prints as
        // question marks.
        QTest::newRow("nothing done yet") << 0 << qint64(5000000) << 0.0 << "??:??:??";
        // 25 of 100 done after 10,000,000 µs leaves 10,000,000 × 75 / 25 = 30,000,000 µs, which is
        // 30 seconds.
        QTest::newRow("quarter done") << 25 << qint64(10000000) << 0.0 << "00:00:30";
        // At 100 the previous estimate of 7,000,000 µs is returned as it is.
        QTest::newRow("done keeps the last value")
            << 100 << qint64(10000000) << 7000000.0 << "00:00:07";
        QTest::newRow("negative previous") << 100 << qint64(1000000) << -1.0 << "??:??:??";
    }
    void remaining()
    {
        QFETCH(int, value);
        QFETCH(qint64, elapsed);
        QFETCH(double, previous);
        // nextRemainingMicros takes the total, the value reached, the elapsed microseconds and the
        // previous estimate. remainingText formats its result as hh:mm:ss.
        QTEST(remainingText(nextRemainingMicros(100, value, elapsed, previous)), "expected");
    }

    void remainingRoundsHalfToEven()
    {
        // With total 3 and value 2, the remaining time is elapsed × 1 / 2. Elapsed 1, 3 and 5 give
        // 0.5, 1.5 and 2.5, which round to the even neighbours 0, 2 and 2.
        QCOMPARE(nextRemainingMicros(3, 2, 1, 0), 0.0); // 0.5
        QCOMPARE(nextRemainingMicros(3, 2, 3, 0), 2.0); // 1.5
        QCOMPARE(nextRemainingMicros(3, 2, 5, 0), 2.0); // 2.5
        // A value of 0 must give infinity, not a division error.
        QVERIFY(std::isinf(nextRemainingMicros(100, 0, 1000000, 0)));
    }

    void percentages_data()
    {
        QTest::addColumn<qint64>("position");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<int>("task");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("overall");
        QTest::addColumn<int>("trayImage");
        // Overall is (task × 100 + current) / count, so (0 + 100) / 2 = 50 and (100 + 50) / 2 =
        // 75. In every row the expected tray image is the overall percent divided by ten with the
        // remainder dropped, so 75 gives 7.
        QTest::newRow("first of two, done")
            << qint64(1000) << qint64(1000) << 0 << 2 << 100 << 50 << 5;
        QTest::newRow("second of two, half")
            << qint64(500) << qint64(1000) << 1 << 2 << 50 << 75 << 7;
        // 125 / 1000 is 12.5 and 135 / 1000 is 13.5. A half rounds to the even neighbour, giving
        // 12 and 14.
        QTest::newRow("12.5 rounds to 12")
            << qint64(125) << qint64(1000) << 0 << 1 << 12 << 12 << 1;
        QTest::newRow("13.5 rounds to 14")
            << qint64(135) << qint64(1000) << 0 << 1 << 14 << 14 << 1;
        // 25 / 2 is 12.5, which also rounds to the even 12.
        QTest::newRow("overall half rounds to even")
            << qint64(250) << qint64(1000) << 0 << 2 << 25 << 12 << 1;
        QTest::newRow("third of three, done")
            << qint64(9) << qint64(9) << 2 << 3 << 100 << 100 << 10;
        // A position past the total is held at 100 for both the task and the whole.
        QTest::newRow("position past the total")
            << qint64(1100) << qint64(1000) << 0 << 1 << 100 << 100 << 10;
    }
    void percentages()
    {
        QFETCH(qint64, position);
        QFETCH(qint64, total);
        QFETCH(int, task);
        QFETCH(int, count);
        const int p = progressPercent(position, total);
        QTEST(p, "current");
        const int q = overallPercent(p, task, count);
        QTEST(q, "overall");
        QTEST(trayImageIndex(q), "trayImage");
    }

    void unknownTotalGivesNoPercent()
    {
        // A zero or negative total yields -1 instead of a percent.
        QCOMPARE(progressPercent(500, 0), -1);
        QCOMPARE(progressPercent(500, -1), -1);
    }

    void animation()
    {
        // The dot phase runs from 1 to 4, with 4 showing no dots, then wraps back to 1. The creep
        // value climbs by one up to 98 and then restarts at 1.
        QCOMPARE(convertingText(1), "Converting.");
        QCOMPARE(convertingText(2), "Converting..");
        QCOMPARE(convertingText(3), "Converting...");
        QCOMPARE(convertingText(4), "Converting");
        QCOMPARE(nextDotPhase(3), 4);
        QCOMPARE(nextDotPhase(4), 1);
        QCOMPARE(nextCreepValue(0), 1);
        QCOMPARE(nextCreepValue(97), 98);
        QCOMPARE(nextCreepValue(98), 1);
    }

    void trayHint()
    {
        // The hint puts caption, elapsed time, remaining time and percent on four lines, with no
        // space after the colons.
        QCOMPARE(quillon::trayHint("Current Clip [1/2]: a.mp3", "00:00:03", "00:00:09", 25),
                 "Current Clip [1/2]: a.mp3\nElapsed time:00:00:03\nRemaining time:00:00:09\n25 "
                 "% Processed");
        // The clip index is zero-based, so 1 of 2 shows as [2/2]. The full path is kept.
        QCOMPARE(currentClipCaption(1, 2, "/o/b_(new).mp3"), "Current Clip [2/2]: /o/b_(new).mp3");
    }

    void afterDone_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("close");
        QTest::addColumn<bool>("open");
        QTest::addColumn<bool>("timer");
        QTest::addColumn<bool>("shutdown");
        QTest::addColumn<bool>("reboot");
        // Choices 0 to 5 map to fixed plans. Choices 6 and -1 fall outside that range and plan
        // nothing.
        QTest::newRow("no action") << 0 << false << false << false << false << false;
        // Exiting sets both closeDialog and startCloseTimer. Restart and shut down both set
        // shutdown, and only restart also sets reboot.
        QTest::newRow("exit") << 1 << true << false << true << false << false;
        QTest::newRow("open folder") << 2 << false << true << false << false << false;
        QTest::newRow("exit and open") << 3 << true << true << true << false << false;
        QTest::newRow("restart") << 4 << false << false << false << true << true;
        QTest::newRow("shut down") << 5 << false << false << false << true << false;
        QTest::newRow("out of range") << 6 << false << false << false << false << false;
        QTest::newRow("none selected") << -1 << false << false << false << false << false;
    }
    void afterDone()
    {
        QFETCH(int, choice);
        const AfterDonePlan plan = planAfterDone(choice);
        QTEST(plan.closeDialog, "close");
        QTEST(plan.openOutputFolder, "open");
        QTEST(plan.startCloseTimer, "timer");
        QTEST(plan.shutdown, "shutdown");
        QTEST(plan.reboot, "reboot");
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, with no windows. The .moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestProgressText)
#include "test_progress_text.moc"
