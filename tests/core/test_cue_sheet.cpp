/*
 * Feeds CUE text to parseCueSheet and checks the sheet tags, image file and start frame it yields
 * for each track. It then checks cueTrackTags, which adds a track's own tags to the sheet's and a
 * number over the track count. Data-driven slots check three more things: broken sheets report not
 * ok; frame counts convert to microseconds at 75 frames a second; and findCueImage locates the
 * image in the sheet's folder despite letter case, a changed extension or a Windows path.
 */
#include "core/cue_sheet.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// CUE sheets: commands, tags, track times, and finding the image.
class TestCueSheet : public QObject {
    Q_OBJECT
private slots:
    void readsTracks()
    {
        // The sheet mixes CRLF line ends, lower-case commands and an unquoted multi-word title in
        // track 3, and all of it must parse.
        const QByteArray text = "\xEF\xBB\xBF"
                                "REM GENRE \"Folk Rock\"\r\n"
                                "REM DATE 1999\r\n"
                                "PERFORMER \"The Band\"\r\n"
                                "TITLE \"Live \xC3\xA0 Paris\"\r\n"
                                "FILE \"image.wav\" WAVE\r\n"
                                "  TRACK 01 AUDIO\r\n"
                                "    TITLE \"Intro\"\r\n"
                                "    INDEX 00 00:00:00\r\n"
                                "    INDEX 01 00:00:32\r\n"
                                "  TRACK 02 AUDIO\r\n"
                                "    TITLE \"Second Song\"\r\n"
                                "    PERFORMER \"Guest\"\r\n"
                                "    INDEX 00 00:02:10\r\n"
                                "    INDEX 01 00:02:40\r\n"
                                "  track 03 audio\r\n"
                                "    title Bare words here\r\n"
                                "    index 01 01:00:74\r\n";
        const quillon::CueSheet sheet = quillon::parseCueSheet(text);
        QVERIFY2(sheet.ok(), qPrintable(sheet.error));
        QCOMPARE(sheet.tracks.size(), 3);
        // The sheet-level TITLE becomes album and PERFORMER becomes album_artist, while the REM
        // GENRE and DATE lines give genre and date.
        QCOMPARE(sheet.tags.value("album"), QString::fromUtf8("Live \xC3\xA0 Paris"));
        QCOMPARE(sheet.tags.value("album_artist"), QString("The Band"));
        QCOMPARE(sheet.tags.value("genre"), QString("Folk Rock"));
        QCOMPARE(sheet.tags.value("date"), QString("1999"));
        QCOMPARE(sheet.tracks[0].file, QString("image.wav"));
        QCOMPARE(sheet.tracks[0].startFrames, qint64(0)); // the first gap goes with the first track
        // Starts come from INDEX 01 in mm:ss:ff at 75 frames a second. 00:02:40 is 2*75+40 = 190
        // frames, and 01:00:74 below is 60*75+74 = 4574.
        QCOMPARE(sheet.tracks[1].startFrames, qint64(2 * 75 + 40));
        QCOMPARE(sheet.tracks[2].startFrames, qint64(60 * 75 + 74));
        QCOMPARE(sheet.tracks[2].tags.value("title"), QString("Bare words here"));

        // Index 1 is the second track. Its own PERFORMER becomes artist, the sheet performer fills
        // album_artist, and track reads its number over the count of 3.
        const QMap<QString, QString> second = quillon::cueTrackTags(sheet, 1);
        QCOMPARE(second.value("title"), QString("Second Song"));
        QCOMPARE(second.value("artist"), QString("Guest"));
        QCOMPARE(second.value("album_artist"), QString("The Band"));
        QCOMPARE(second.value("track"), QString("2/3"));
        // The first track has no performer of its own, so its artist falls back to the sheet's.
        QCOMPARE(quillon::cueTrackTags(sheet, 0).value("artist"), QString("The Band"));
    }

    void refusesBrokenSheets_data()
    {
        QTest::addColumn<QByteArray>("text");
        // A sheet needs at least one track, and a FILE line before any TRACK.
        QTest::newRow("no tracks") << QByteArray("TITLE x\nFILE \"a.wav\" WAVE\n");
        QTest::newRow("track before file") << QByteArray("TRACK 01 AUDIO\nINDEX 01 00:00:00\n");
        // Track 2 has only INDEX 00, so it has no start time.
        QTest::newRow("no index 01")
            << QByteArray("FILE a.wav WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n"
                          "TRACK 02 AUDIO\nINDEX 00 00:01:00\n");
        // In 0:75:00 the seconds field is 75, which a time cannot hold.
        QTest::newRow("bad time") << QByteArray(
            "FILE a.wav WAVE\nTRACK 01 AUDIO\nINDEX 01 0:75:00\n");
        // Track 3 starts at 4:00, before track 2's 5:00, so the starts go backwards.
        QTest::newRow("going back")
            << QByteArray("FILE a.wav WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n"
                          "TRACK 02 AUDIO\nINDEX 01 00:05:00\nTRACK 03 AUDIO\nINDEX 01 00:04:00\n");
    }
    void refusesBrokenSheets()
    {
        QFETCH(QByteArray, text);
        QVERIFY(!quillon::parseCueSheet(text).ok());
    }

    void framesToMicroseconds_data()
    {
        QTest::addColumn<qint64>("frames");
        QTest::addColumn<qint64>("micros");
        QTest::newRow("zero") << qint64(0) << qint64(0);
        // One frame is 1000000/75 = 13333.3 us, rounded down to 13333. Two frames are 26666.7 us,
        // rounded up to 26667.
        QTest::newRow("one frame rounds") << qint64(1) << qint64(13333);
        QTest::newRow("two frames round up") << qint64(2) << qint64(26667);
        QTest::newRow("a second") << qint64(75) << qint64(1000000);
        QTest::newRow("an hour") << qint64(75 * 3600) << qint64(3600000000LL);
    }
    void framesToMicroseconds()
    {
        QFETCH(qint64, frames);
        QFETCH(qint64, micros);
        QCOMPARE(quillon::cueFramesToUs(frames), micros);
    }

    void findsTheImage_data()
    {
        QTest::addColumn<QString>("present");
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("found");
        QTest::newRow("as named") << "disc.flac"
                                  << "disc.flac"
                                  << "disc.flac";
        QTest::newRow("other letter case") << "Disc.FLAC"
                                           << "disc.flac"
                                           << "Disc.FLAC";
        QTest::newRow("compressed since") << "disc.flac"
                                          << "disc.wav"
                                          << "disc.flac";
        // Only the file name at the end of a Windows path is searched for.
        QTest::newRow("windows path") << "disc.wav"
                                      << "C:\\rips\\disc.wav"
                                      << "disc.wav";
        QTest::newRow("missing") << "other.flac"
                                 << "disc.wav"
                                 << "";
    }
    void findsTheImage()
    {
        QFETCH(QString, present);
        QFETCH(QString, named);
        QFETCH(QString, found);
        QTemporaryDir dir;
        // Only the image is created. The .cue path passed below does not need to exist; it just
        // gives the folder to search.
        QFile image(dir.filePath(present));
        QVERIFY(image.open(QIODevice::WriteOnly));
        image.close();
        const QString result = quillon::findCueImage(dir.filePath("disc.cue"), named);
        // A found image comes back as a path in that folder, with the name as it is on disk. A
        // miss gives a null string.
        QCOMPARE(result, found.isEmpty() ? QString() : QDir(dir.path()).filePath(found));
    }
};

QTEST_GUILESS_MAIN(TestCueSheet)
#include "test_cue_sheet.moc"
