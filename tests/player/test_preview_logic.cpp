// Slider arithmetic and snapshot names of the preview.
#include "player/preview_logic.h"

#include <QDir>
#include <QTest>

using namespace quillon;

// Checks the preview's pure helpers with no widgets or media: slider-to-bar widths, the slider and
// seek conversions, and snapshot file names.
class TestPreviewLogic : public QObject {
    Q_OBJECT
private slots:
    void playBarWidth_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("width");
        // Each trailing comment is what the value loses: 100 loses 11 and gives 89, and 5 loses
        // 0.55, which rounds to 1 and gives 4.
        QTest::newRow("empty") << 0 << 0;
        QTest::newRow("full") << 270 << 240;
        QTest::newRow("rounds down") << 4 << 4;      // 0.44
        QTest::newRow("rounds up") << 5 << 4;        // 0.55
        QTest::newRow("hundred") << 100 << 89;       // 11
        // 16.5 is exactly half and rounds to the even 16, so 150 gives 134 rather than 133.
        QTest::newRow("half to even") << 150 << 134; // 16.5 -> 16
    }
    void playBarWidth()
    {
        QFETCH(int, value);
        QFETCH(int, width);
        QCOMPARE(quillon::playBarWidth(value), width);
    }

    void sliderArithmetic()
    {
        const qint64 tenMinutes = qint64(600) * 1000000;
        QCOMPARE(sliderValueFor(tenMinutes / 2, tenMinutes, 270), 135);
        QCOMPARE(sliderValueFor(tenMinutes, tenMinutes, 270), 270);
        // A zero duration gives 0 instead of a division by zero.
        QCOMPARE(sliderValueFor(1, 0, 270), 0);
        // 64-bit product first: a long file does not overflow.
        const qint64 day = qint64(86400) * 1000000;
        // (86,400,000,000 − 1) × 270 is about 2.3e13, which needs 64 bits, and 269.99… truncates
        // to 269.
        QCOMPARE(sliderValueFor(day - 1, day, 270), 269);
        QCOMPARE(seekPositionFor(tenMinutes, 135, 270), tenMinutes / 2);
        // 1000 × 1 / 270 is 3.7, kept as 3 microseconds.
        QCOMPARE(seekPositionFor(1000, 1, 270), qint64(3)); // truncated
    }

    void snapshotNames_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("file");
        const QString sep = QDir::separator();
        QTest::newRow("jpeg") << "/shots"
                              << "/m/holiday.avi" << 3 << 0 << "/shots" + sep + "holiday_3.JPG";
        // A trailing separator on the folder is not doubled.
        QTest::newRow("folder ends in separator")
            << "/shots/"
            << "/m/movie.avi" << 1 << 5 << "/shots/movie_1.PNG";
        QTest::newRow("only the last extension goes")
            << "/s"
            << "/m/a.b.mkv" << 2 << 3 << "/s" + sep + "a.b_2.TIFF";
        // Format 6 is past the table, so no extension follows the number.
        QTest::newRow("unknown format") << "/s"
                                        << "/m/x.avi" << 1 << 6 << "/s" + sep + "x_1";
    }
    void snapshotNames()
    {
        QFETCH(QString, folder);
        QFETCH(QString, opened);
        QFETCH(int, number);
        QFETCH(int, format);
        QFETCH(QString, file);
        QCOMPARE(snapshotFileName(folder, opened, number, snapshotExtension(format)), file);
    }

    void snapshotExtensions()
    {
        const QStringList expected{".JPG", ".BMP", ".TGA", ".TIFF", ".GIF", ".PNG"};
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(snapshotExtension(i), expected[i]);
        // A negative index also gives an empty extension.
        QVERIFY(snapshotExtension(-1).isEmpty());
    }
};

// Runs on a core application, since nothing here needs widgets.
QTEST_GUILESS_MAIN(TestPreviewLogic)
#include "test_preview_logic.moc"
