/*
 * Checks quillon-cli against a small library that initTestCase builds once below m_media: tagged
 * and untagged FLAC tones, a cover picture, and a three-second image split by a CUE sheet. Each
 * test runs the copied program through RunCli with the library or a single file as input. It takes
 * the program's stdout lines as the output paths. It then inspects the output folder with
 * FilesBelow, counts samples with WavFrames, or reads tags and streams from a separate `--probe`
 * run. Only existingOutputsOverTwoRuns touches the shared library, by moving one source's
 * modification time.
 */
#include "media_fixtures.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

// quillon-cli over a small music library: two artists, two albums with tags (one file without
// any, one title a file system refuses), a cover picture and a CUE image of three tracks. Output
// names from patterns, each existing-output policy over two runs, and CUE tracks cut to the
// sample.
class TestCliLibrary : public QObject {
    Q_OBJECT
private:
    // Install folder the program runs from: the executable, a LibAV link, format.dat, and the
    // Output and Merge folders.
    QTemporaryDir m_install;
    QTemporaryDir m_media;
    // Library root, the "lib" folder of m_media; every Tone path is relative to it.
    QString m_library;

    static constexpr int kWavProfile = 10; // "WAV - Waveform Audio", 44.1 kHz 16-bit stereo
    // Length of the image: 3 s at 44 100 Hz, so 132 300 frames.
    static constexpr int kImageSamples = 3 * 44100;

    // status is -1 when the run does not finish in time or crashes; outputs holds one entry per
    // non-empty stdout line.
    struct Result {
        int status = -1;
        QString err;
        QStringList outputs;
    };

    // Nothing is written to standard input. A program that fails to start makes waitForFinished
    // return false, so status stays -1; a run has 180 s.
    Result RunCli(const QStringList& arguments)
    {
        QProcess cli;
        cli.start(m_install.filePath("quillon-cli"), arguments);
        Result r;
        if (!cli.waitForFinished(180000))
            return r;
        r.status = cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
        r.err = QString::fromLocal8Bit(cli.readAllStandardError());
        r.outputs = QString::fromLocal8Bit(cli.readAllStandardOutput())
                        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return r;
    }

    // The files below `folder`, relative, sorted.
    static QStringList FilesBelow(const QString& folder)
    {
        QStringList files;
        // Hidden files are included and subfolders are searched. Sorting lets the result compare
        // with the expected lists, written in that order (space before '.', '.' before '_').
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(folder).relativeFilePath(it.next());
        files.sort();
        return files;
    }

    // Sample frames of a 16-bit stereo WAV file: the size of its "data" chunk over 4 bytes.
    static qint64 WavFrames(const QString& path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray bytes = f.readAll();
        // Chunks start after the 12-byte RIFF header. Each has a 4-byte id and a little-endian
        // 32-bit size, then its body padded to an even length.
        for (qsizetype at = 12; at + 8 <= bytes.size();) {
            const QByteArray id = bytes.mid(at, 4);
            const quint32 size = quint8(bytes[at + 4]) | quint8(bytes[at + 5]) << 8 |
                                 quint8(bytes[at + 6]) << 16 | quint32(quint8(bytes[at + 7])) << 24;
            if (id == "data")
                return size / 4;
            // A 26-byte chunk at 12 puts the next chunk at 12 + 8 + 26 = 46; a 27-byte chunk puts
            // it at 48, for the pad byte.
            at += 8 + size + (size & 1);
        }
        return -1;
    }

    // Writes a stereo 330 Hz sine of `seconds` at 44 100 Hz as FLAC at `relative` below the
    // library, tagged with each "key=value" of `tags`. Returns the path, or empty on failure.
    QString Tone(const QString& relative, double seconds, const QStringList& tags)
    {
        const QFileInfo info(QDir(m_library).filePath(relative));
        QDir().mkpath(info.path());
        QStringList args{
            "-f",  "lavfi",
            "-i",  QStringLiteral("sine=frequency=330:sample_rate=44100:duration=%1").arg(seconds),
            "-ac", "2"};
        for (const QString& tag : tags)
            args << "-metadata" << tag;
        args << "-c:a"
             << "flac";
        return quillon::test::makeMedia(info.path(), info.fileName(), args);
    }

private slots:
    // Installs the program as in the other CLI tests, then builds the library. Artist A/Album 1
    // gets two tagged tones and a 64x64 red cover. Artist B/Album 2 gets one tagged tone and one
    // without tags. Artist B/Live gets a 3 s image and its sheet.
    void initTestCase()
    {
        const QString layout = QStringLiteral(QUILLON_LAYOUT_DIR);
        QVERIFY(QFile::copy(QStringLiteral(QUILLON_CLI), m_install.filePath("quillon-cli")));
        QFile::setPermissions(m_install.filePath("quillon-cli"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(QFile::link(layout + "/LibAV", m_install.filePath("LibAV")));
        QVERIFY(QFile::copy(layout + "/format.dat", m_install.filePath("format.dat")));
        QVERIFY(QDir(m_install.path()).mkpath("Output"));
        QVERIFY(QDir(m_install.path()).mkpath("Merge"));

        m_library = m_media.filePath("lib");
        QVERIFY(!Tone("Artist A/Album 1/01.flac", 1,
                      {"artist=Artist A", "album=Album 1", "title=First", "track=1", "date=2001"})
                     .isEmpty());
        // The title holds ':' and '?', which the pattern test expects as '_'.
        QVERIFY(!Tone("Artist A/Album 1/02.flac", 1,
                      {"artist=Artist A", "album=Album 1", "title=Second: Part?", "track=2"})
                     .isEmpty());
        QVERIFY(!quillon::test::makeMedia(
                     m_library + "/Artist A/Album 1", "cover.jpg",
                     {"-f", "lavfi", "-i", "color=c=red:s=64x64", "-frames:v", "1"})
                     .isEmpty());
        QVERIFY(!Tone("Artist B/Album 2/01.flac", 1,
                      {"artist=Artist B", "album=Album 2", "title=Alpha", "track=1"})
                     .isEmpty());
        QVERIFY(!Tone("Artist B/Album 2/02.flac", 1, {}).isEmpty()); // no tags at all
        QVERIFY(!Tone("Artist B/Live/image.flac", 3, {}).isEmpty());
        // CUE times are minutes:seconds:frames at 75 frames a second. Track 2's INDEX 01 is 1 s in
        // (44 100 samples). Track 3's is 2 s + 15/75 s = 2.2 s (97 020 samples). Track 2's INDEX
        // 00 lies before its INDEX 01.
        QVERIFY(!quillon::test::writeFile(m_library + "/Artist B/Live", "image.cue",
                                          "PERFORMER \"The Band\"\n"
                                          "TITLE \"Live Set\"\n"
                                          "REM DATE 2020\n"
                                          "FILE \"image.wav\" WAVE\n"
                                          "  TRACK 01 AUDIO\n"
                                          "    TITLE \"Intro\"\n"
                                          "    INDEX 01 00:00:00\n"
                                          "  TRACK 02 AUDIO\n"
                                          "    TITLE \"Middle\"\n"
                                          "    INDEX 00 00:00:50\n"
                                          "    INDEX 01 00:01:00\n"
                                          "  TRACK 03 AUDIO\n"
                                          "    TITLE \"Finale\"\n"
                                          "    INDEX 01 00:02:15\n")
                     .isEmpty());
    }

    // Each row is a --pattern (empty means none is given) and the paths expected below the output
    // folder. Each row has seven: four album tones and three CUE tracks, with neither the image
    // nor the cover output on its own.
    void patternsPlaceTheOutputs_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("expected");
        // Where only artist is tagged, albumartist is filled from it, and the sheet supplies The
        // Band and Live Set. ':' and '?' become '_'. The untagged file gets Unknown Artist,
        // Unknown Album, track 00, and its file name as title.
        QTest::newRow("tags") << "<albumartist>/<album>/<track> <title>"
                              << QStringList{"Artist A/Album 1/01 First.wav",
                                             "Artist A/Album 1/02 Second_ Part_.wav",
                                             "Artist B/Album 2/01 Alpha.wav",
                                             "The Band/Live Set/01 Intro.wav",
                                             "The Band/Live Set/02 Middle.wav",
                                             "The Band/Live Set/03 Finale.wav",
                                             "Unknown Artist/Unknown Album/00 02.wav"};
        QTest::newRow("the tree kept")
            << "<folder>/<name>"
            << QStringList{"Artist A/Album 1/01.wav",    "Artist A/Album 1/02.wav",
                           "Artist B/Album 2/01.wav",    "Artist B/Album 2/02.wav",
                           "Artist B/Live/01 Intro.wav", "Artist B/Live/02 Middle.wav",
                           "Artist B/Live/03 Finale.wav"};
        // A flat <name> gives two 01.wav and two 02.wav; one of each keeps the name and the other
        // gets "_(new_1)".
        QTest::newRow("collisions resolved")
            << "<name>"
            << QStringList{"01 Intro.wav", "01.wav",         "01_(new_1).wav", "02 Middle.wav",
                           "02.wav",       "02_(new_1).wav", "03 Finale.wav"};
        // Without a pattern every name gains "_(new)", and the repeated ones gain "_(new_1)".
        QTest::newRow("no pattern")
            << "" << QStringList{"01 Intro_(new).wav",  "01_(new).wav", "01_(new_1).wav",
                                 "02 Middle_(new).wav", "02_(new).wav", "02_(new_1).wav",
                                 "03 Finale_(new).wav"};
    }
    void patternsPlaceTheOutputs()
    {
        QFETCH(QString, pattern);
        QFETCH(QStringList, expected);
        QTemporaryDir out;
        QStringList args{"--profile", QString::number(kWavProfile), "--output", out.path()};
        if (!pattern.isEmpty())
            args << "--pattern" << pattern;
        const Result r = RunCli(args << m_library);
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QCOMPARE(FilesBelow(out.path()), expected);
        QCOMPARE(r.outputs.size(), expected.size());
    }

    // The sheet's tracks are cut at its indexes to the sample: together they are the image.
    void cueTracksAddUpToTheImage()
    {
        QTemporaryDir out;
        const Result r =
            RunCli({"--profile", QString::number(kWavProfile), "--output", out.path(), "--pattern",
                    "<track> <title>", m_library + "/Artist B/Live/image.cue"});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        // From the sheet's INDEX 01 times: 44 100, then 97 020 - 44 100 = 52 920, then 132 300 -
        // 97 020 = 35 280 frames.
        const QList<qint64> expected{44100, 97020 - 44100, kImageSamples - 97020};
        QList<qint64> frames;
        for (const char* name : {"01 Intro.wav", "02 Middle.wav", "03 Finale.wav"})
            frames << WavFrames(out.filePath(name));
        QCOMPARE(frames, expected);
        // The sum equals the image, so no sample is lost or doubled at the cuts.
        QCOMPARE(frames[0] + frames[1] + frames[2], qint64(kImageSamples));

        // Tagged from the sheet.
        QProcess probe;
        // --probe prints tags as "key = value"; Middle is track 2's TITLE and The Band is the
        // sheet's PERFORMER.
        probe.start(m_install.filePath("quillon-cli"), {"--probe", out.filePath("02 Middle.wav")});
        QVERIFY(probe.waitForFinished(30000));
        const QString report = QString::fromLocal8Bit(probe.readAllStandardOutput());
        QVERIFY2(report.contains("title = Middle"), qPrintable(report));
        QVERIFY2(report.contains("artist = The Band"), qPrintable(report));
    }

    // A source without a picture takes its folder's cover where the container holds one.
    void coverPicturesFromTheFolder_data()
    {
        // profile is the --profile number; picture is text that the probe's single picture-stream
        // line must contain.
        QTest::addColumn<int>("profile");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("picture"); // what the probe reports of it, empty: none
        QTest::newRow("MP3") << 0 << QStringList{} << "mjpeg";
        QTest::newRow("MP3 scaled down") << 0 << QStringList{"--cover-size", "32"} << "32x32";
        QTest::newRow("Opus") << 12 << QStringList{} << "mjpeg";
        QTest::newRow("FLAC") << 6 << QStringList{} << "mjpeg";
        QTest::newRow("switched off") << 0 << QStringList{"--no-folder-cover"} << "";
        QTest::newRow("WAV holds none") << kWavProfile << QStringList{} << "";
    }
    // 01.flac has no picture of its own, and its folder holds the 64x64 cover.jpg.
    void coverPicturesFromTheFolder()
    {
        QFETCH(int, profile);
        QFETCH(QStringList, options);
        QFETCH(QString, picture);
        QTemporaryDir out;
        const Result r =
            RunCli(QStringList{"--profile", QString::number(profile), "--output", out.path()}
                   << options << m_library + "/Artist A/Album 1/01.flac");
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QCOMPARE(r.outputs.size(), 1);
        QProcess probe;
        probe.start(m_install.filePath("quillon-cli"), {"--probe", r.outputs[0]});
        QVERIFY(probe.waitForFinished(30000));
        const QString report = QString::fromLocal8Bit(probe.readAllStandardOutput());
        QStringList pictureLines;
        // Picture streams appear in the probe report as lines containing "Video: ".
        for (const QString& line : report.split('\n'))
            if (line.contains("Video: "))
                pictureLines << line;
        if (picture.isEmpty()) {
            QVERIFY2(pictureLines.isEmpty(), qPrintable(report));
        } else {
            QCOMPARE(pictureLines.size(), 1);
            QVERIFY2(pictureLines[0].contains(picture), qPrintable(report));
            // Without --cover-size the picture keeps the cover's 64x64.
            if (!options.contains("--cover-size"))
                QVERIFY2(pictureLines[0].contains("64x64"), qPrintable(report));
        }
    }

    // With ReplayGain each output carries its album's gain: the files of one folder and album
    // tag share it, as do a CUE sheet's tracks; an untagged file is not of its tagged
    // neighbour's album.
    void replayGainPerAlbum()
    {
        QTemporaryDir out;
        // The pattern keeps folders and adds track numbers, so all seven outputs get distinct
        // names.
        const Result r = RunCli({"--profile", "6", "--replaygain", "--output", out.path(),
                                 "--pattern", "<folder>/<track> <name>", m_library});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QCOMPARE(r.outputs.size(), 7);
        QMap<QString, QString> albumGain;
        QMap<QString, QString> trackGain;
        for (const QString& output : r.outputs) {
            QProcess probe;
            probe.start(m_install.filePath("quillon-cli"), {"--probe", output});
            QVERIFY(probe.waitForFinished(30000));
            const QString report = QString::fromLocal8Bit(probe.readAllStandardOutput());
            const QString name = QDir(out.path()).relativeFilePath(output);
            for (const QString& line : report.split('\n')) {
                // Each "key = value" line is split at the first " = ", and keys are compared in
                // upper case so tag case does not matter.
                const QString key = line.section(" = ", 0, 0).trimmed().toUpper();
                const QString value = line.section(" = ", 1).trimmed();
                if (key == "REPLAYGAIN_ALBUM_GAIN")
                    albumGain[name] = value;
                else if (key == "REPLAYGAIN_TRACK_GAIN")
                    trackGain[name] = value;
            }
            QVERIFY2(albumGain.contains(name) && trackGain.contains(name), qPrintable(report));
        }
        // Collects the distinct album gains below one folder prefix; a single value means those
        // files share one album gain.
        const auto albumOf = [&](const QString& folder) {
            QSet<QString> values;
            for (auto it = albumGain.cbegin(); it != albumGain.cend(); ++it)
                if (it.key().startsWith(folder))
                    values << it.value();
            return values;
        };
        QCOMPARE(albumOf("Artist A/Album 1/").size(), 1);
        QCOMPARE(albumOf("Artist B/Live/").size(), 1);
        // The untagged file is an album of its own: its album gain is its track gain (within
        // what two measurements of one sound differ by).
        const auto dB = [](const QString& text) { return text.section(' ', 0, 0).toDouble(); };
        int alone = 0;
        for (auto it = albumGain.cbegin(); it != albumGain.cend(); ++it) {
            // In Album 2 the tagged tone's name starts "01 " and the untagged one's does not, so
            // only the untagged file is picked.
            if (it.key().startsWith("Artist B/Album 2/") && !it.key().contains("01 ")) {
                ++alone;
                QVERIFY2(std::abs(dB(it.value()) - dB(trackGain.value(it.key()))) < 0.05,
                         qPrintable(it.value()));
            }
        }
        QCOMPARE(alone, 1);
    }

    // Per policy: outputs the second run converted and skipped, and the file count afterwards.
    // Rename keeps the seven old files beside seven new ones; update redoes only the one output
    // older than its source.
    void existingOutputsOverTwoRuns_data()
    {
        QTest::addColumn<QString>("policy");
        QTest::addColumn<int>("converted"); // by the second run
        QTest::addColumn<int>("skipped");
        QTest::addColumn<int>("files"); // below the output folder afterwards
        QTest::newRow("rename") << "rename" << 7 << 0 << 14;
        QTest::newRow("skip") << "skip" << 0 << 7 << 7;
        QTest::newRow("update") << "update" << 1 << 6 << 7;
        QTest::newRow("overwrite") << "overwrite" << 7 << 0 << 7;
    }
    void existingOutputsOverTwoRuns()
    {
        QFETCH(QString, policy);
        QFETCH(int, converted);
        QFETCH(int, skipped);
        QFETCH(int, files);
        QTemporaryDir out;
        const QStringList args{"--profile",  QString::number(kWavProfile),
                               "--output",   out.path(),
                               "--pattern",  "<folder>/<name>",
                               "--existing", policy,
                               m_library};
        const Result first = RunCli(args);
        QVERIFY2(first.status == 0, qPrintable(first.err));
        QCOMPARE(first.outputs.size(), 7);

        // One source changes after the first run: the outputs are older than it now.
        const QString changed = m_library + "/Artist A/Album 1/01.flac";
        const QString changedOutput = out.filePath("Artist A/Album 1/01.wav");
        QFile output(changedOutput);
        // setFileTime needs an open file; opening ReadWrite does not truncate it.
        QVERIFY(output.open(QIODevice::ReadWrite));
        const QDateTime past = QDateTime::currentDateTime().addSecs(-3600);
        QVERIFY(output.setFileTime(past, QFileDevice::FileModificationTime));
        output.close();
        QFile source(changed);
        QVERIFY(source.open(QIODevice::ReadWrite));
        QVERIFY(source.setFileTime(past.addSecs(60), QFileDevice::FileModificationTime));
        source.close();

        const Result second = RunCli(args);
        QVERIFY2(second.status == 0, qPrintable(second.err));
        QCOMPARE(second.outputs.size(), converted);
        // The second run's summary on stderr names skipped files only when there are some.
        const QString summary =
            skipped > 0
                ? QStringLiteral("%1 converted, %2 skipped, 0 failed").arg(converted).arg(skipped)
                : QStringLiteral("%1 converted, 0 failed").arg(converted);
        QVERIFY2(second.err.contains(summary), qPrintable(second.err));
        QCOMPARE(FilesBelow(out.path()).size(), files);
        // A replaced output is a whole new file under the old name.
        const bool replaced = policy == "update" || policy == "overwrite";
        // Rewritten outputs are newer than past + 120 s; under rename and skip this file keeps its
        // time from an hour back.
        QCOMPARE(QFileInfo(changedOutput).lastModified() > past.addSecs(120), replaced);
        // Under every policy this file is still a whole one-second output of 44 100 frames.
        QVERIFY(WavFrames(changedOutput) == 44100);
    }
};

QTEST_GUILESS_MAIN(TestCliLibrary)
#include "test_cli_library.moc"
