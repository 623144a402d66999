#include "cli/cli_options.h"
#include "media/media_impl.h"
#include "media_fixtures.h"
#include "profiles/profile_catalogue.h"
#include "profiles/profile_menu_logic.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <filesystem>

using quillon::cli::CliOptions;
using quillon::cli::parseArguments;

// quillon-cli as a user runs it: the program copied into a temporary installation folder (with
// the build's LibAV and format.dat), converting fixtures made at test time.
class TestCli : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_install;
    QTemporaryDir m_media;
    QString m_tone;  // 3 s, 44.1 kHz stereo
    QString m_tone2; // 2 s
    QString m_video; // 2 s, 320x240 with sound

    QString Cli() const { return m_install.filePath("quillon-cli"); }

    // Runs quillon-cli on `inputs`, one file at a time, into `out`, until it says it converts;
    // `err` gathers what it writes to stderr. False when it never starts converting.
    bool StartConverting(QProcess& p, const QStringList& inputs, const QString& out,
                         QByteArray& err) const
    {
        p.start(Cli(), QStringList{"--profile", "0", "--jobs", "1", "--output", out} << inputs);
        return p.waitForStarted() && QTest::qWaitFor(
                                         [&] {
                                             p.waitForReadyRead(100);
                                             err += p.readAllStandardError();
                                             return err.contains("converting");
                                         },
                                         60000);
    }

    // Ctrl+C: the run ends with 130 and says so, and takes back every output it made (the
    // unfinished one and the empty ones).
    static void InterruptAndCheck(QProcess& p, QByteArray& err, const QString& out)
    {
        ::kill(pid_t(p.processId()), SIGINT);
        QVERIFY(p.waitForFinished(60000));
        err += p.readAllStandardError();
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 130); // 128 + SIGINT
        QVERIFY2(err.contains("interrupted"), err.constData());
        QCOMPARE(QDir(out).entryInfoList(QDir::Files | QDir::Hidden), QFileInfoList{});
    }

    struct Run {
        int status = -1;
        QString out;
        QString err;
    };
    Run RunCli(const QStringList& args) const
    {
        QProcess p;
        p.start(Cli(), args);
        Run r;
        if (!p.waitForFinished(120000))
            return r;
        r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
        r.err = QString::fromLocal8Bit(p.readAllStandardError());
        return r;
    }

    struct Facts {
        QString audioCodec;
        QString videoCodec;
        int sampleRate = -1;
        int channels = -1;
        int64_t durationUs = -1;
        int width = -1;
    };
    static Facts ProbeFile(const QString& path)
    {
        auto probe = quillon::media::createAvProbe();
        Facts f;
        if (!probe->open(path))
            return f;
        f.audioCodec = probe->audioCodecName();
        f.videoCodec = probe->videoCodecName();
        f.sampleRate = probe->audioSampleRate();
        f.channels = probe->audioChannels();
        f.durationUs = probe->durationUs();
        f.width = probe->videoWidth();
        return f;
    }

    QString NewOutputFolder(QTemporaryDir& dir) const { return dir.path(); }

private slots:
    void initTestCase()
    {
        const QString layout = QStringLiteral(QUILLON_LAYOUT_DIR);
        QVERIFY(QFile::copy(QStringLiteral(QUILLON_CLI), Cli()));
        QFile::setPermissions(Cli(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(QFile::link(layout + "/LibAV", m_install.filePath("LibAV")));
        QVERIFY(QFile::copy(layout + "/format.dat", m_install.filePath("format.dat")));
        QVERIFY(QDir(m_install.path()).mkpath("Merge"));
        QVERIFY(QDir(m_install.path()).mkpath("Output"));

        m_tone = quillon::test::makeTone(m_media.path(), "tone.wav", 3);
        m_tone2 = quillon::test::makeTone(m_media.path(), "second.wav", 2);
        m_video = quillon::test::makeVideo(m_media.path(), "clip.mp4", 2, 320, 240);
        QVERIFY(!m_tone.isEmpty() && !m_tone2.isEmpty() && !m_video.isEmpty());
    }

    void commandLineErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown option") << QStringList{"--fast"} << "unknown option --fast";
        QTest::newRow("no files") << QStringList{"--profile", "0"} << "no files";
        QTest::newRow("jobs not a number")
            << QStringList{"--profile", "0", "--jobs", "many", "a.wav"} << "--jobs";
        QTest::newRow("clip without end") << QStringList{"--clip", "00:00:01.000"} << "--clip";
        QTest::newRow("no-split without conversion")
            << QStringList{"--probe", "--no-split", "a.wav"} << "--no-split only applies";
        QTest::newRow("two modes") << QStringList{"--probe", "--list-profiles"} << "choose one";
    }
    void commandLineErrors()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const quillon::cli::ParseResult parsed = parseArguments(args);
        QVERIFY(!parsed.ok);
        QVERIFY2(parsed.error.contains(message), qPrintable(parsed.error));
        const Run run = RunCli(args);
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
    }

    // -v as the window takes it; the version goes to the standard output.
    void shortVersionOption_data()
    {
        QTest::addColumn<QString>("option");
        QTest::newRow("-v") << "-v";
        QTest::newRow("--version") << "--version";
    }
    void shortVersionOption()
    {
        QFETCH(QString, option);
        const Run run = RunCli({option});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, QString("quillon-cli 2.0\n"));
    }

    // --help and the built manual page are made from the option table: each lists every option
    // with its values, and the manual page is valid roff with no template marker left.
    void helpAndManualListEveryOption()
    {
        const Run help = RunCli({"--help"});
        QCOMPARE(help.status, 0);
        QFile manual(QStringLiteral(QUILLON_CLI_MANUAL));
        QVERIFY(manual.open(QIODevice::ReadOnly));
        const QString page = QString::fromUtf8(manual.readAll());
        QVERIFY(!page.contains("@OPTIONS@"));
        QVERIFY(page.contains(".SH EXIT STATUS"));
        // How a path holding a newline is written is told in both.
        QVERIFY2(help.out.contains("a newline as \\n"), qPrintable(help.out));
        QVERIFY(page.contains("a newline as \\fB\\en\\fR"));
        const auto roff = [](QString t) { return t.replace('-', "\\-"); };
        for (const quillon::cli::CliOption& option : quillon::cli::optionTable()) {
            QString usage = option.name;
            if (option.arguments)
                usage += QString(" ") + option.arguments;
            QVERIFY2(help.out.contains(usage), qPrintable(usage));
            QString manualUsage = "\\fB" + roff(option.name) + "\\fR";
            if (option.arguments)
                manualUsage += " \\fI" + roff(option.arguments) + "\\fR";
            QVERIFY2(page.contains(manualUsage), qPrintable(manualUsage));
        }
    }

    // Listing the profiles reads the catalogue only: it works without the media module.
    void listProfilesWithoutTheMediaModule()
    {
        QTemporaryDir bare;
        const QString cli = bare.filePath("quillon-cli");
        QVERIFY(QFile::copy(Cli(), cli));
        QFile::setPermissions(cli, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(QFile::copy(m_install.filePath("format.dat"), bare.filePath("format.dat")));
        QProcess p;
        p.start(cli, {"--list-profiles"});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
        QVERIFY2(out.contains("MP3 - MPEG Layer-3 Audio"), qPrintable(out));
        // Converting still needs it, and says so.
        p.start(cli, {"--profile", "0", m_tone});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), int(quillon::cli::kExitCannotRun));
        QVERIFY(p.readAllStandardError().contains("reinstall"));
    }

    // The profiles as the profile menu shows them: sound formats, picture formats, then
    // devices and the web; each with its index for --profile.
    void listProfilesInPickerOrder()
    {
        const Run run = RunCli({"--list-profiles"});
        QCOMPARE(run.status, 0);
        const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
        const quillon::CatalogueResult catalogue =
            quillon::loadCatalogue(m_install.filePath("format.dat"));
        QVERIFY(catalogue.ok());
        const std::vector<int> order = quillon::pickerOrder(catalogue.profiles, 1);
        QCOMPARE(lines.size(), qsizetype(order.size()));
        quillon::ProfileKind last = quillon::ProfileKind::Audio;
        for (int i = 0; i < lines.size(); ++i) {
            const QStringList cols = lines[i].split('\t');
            QCOMPARE(cols.size(), 3);
            const int index = cols[0].toInt();
            QCOMPARE(index, order[size_t(i)]);
            const quillon::Profile& p = catalogue.profiles[size_t(index)];
            QCOMPARE(cols[1], p.Name);
            QCOMPARE(cols[2], p.FileExt);
            QVERIFY(quillon::profileKind(p) >= last);
            last = quillon::profileKind(p);
        }
        QCOMPARE(last, quillon::ProfileKind::DeviceOrWeb);
    }

    void probeReportsAndFailures()
    {
        const Run run = RunCli({"--probe", m_tone, m_media.filePath("missing.mp3")});
        QCOMPARE(run.status, 1);
        QVERIFY(run.out.contains("File Name: " + m_tone));
        QVERIFY(run.out.contains("Duration: 00:00:03.000"));
        QVERIFY(run.out.contains("Audio: pcm_s16le,"));
        QVERIFY(run.err.contains("missing.mp3"));
    }

    void conversions_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("output"); // file name in the output folder
        QTest::addColumn<QString>("audioCodec");
        QTest::addColumn<int>("sampleRate");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("seconds"); // rounded duration
        QTest::newRow("profile by index") << QStringList{"--profile", "0"} << "tone"
                                          << "tone_(new).mp3"
                                          << "mp3" << 44100 << 2 << 3;
        QTest::newRow("profile by name, any case")
            << QStringList{"--profile", "flac - free lossless audio codec"} << "tone"
            << "tone_(new).flac"
            << "flac" << 44100 << 2 << 3;
        QTest::newRow("overrides read back")
            << QStringList{"--profile",  "0", "--sample-rate",   "22050",
                           "--channels", "1", "--audio-bitrate", "64"}
            << "tone"
            << "tone_(new).mp3"
            << "mp3" << 22050 << 1 << 3;
        QTest::newRow("clip") << QStringList{"--profile", "0", "--clip", "00:00:00.500",
                                             "00:00:01.500"}
                              << "tone"
                              << "tone_(new).mp3"
                              << "mp3" << 44100 << 2 << 1;
        QTest::newRow("loudness") << QStringList{"--profile", "0", "--loudness", "-16"} << "tone"
                                  << "tone_(new).mp3"
                                  << "mp3" << 44100 << 2 << 3;
        QTest::newRow("audio from a video") << QStringList{"--profile", "0"} << "video"
                                            << "clip_(new).mp3"
                                            << "mp3" << 44100 << 2 << 2;
    }
    void conversions()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, input);
        QFETCH(QString, output);
        QFETCH(QString, audioCodec);
        QFETCH(int, sampleRate);
        QFETCH(int, channels);
        QFETCH(int, seconds);
        QTemporaryDir out;
        args << "--output" << out.path() << (input == "tone" ? m_tone : m_video);
        const Run run = RunCli(args);
        QVERIFY2(run.status == 0, qPrintable(run.err));
        const QString file = QDir(out.path()).filePath(output);
        QCOMPARE(run.out.trimmed(), file);
        const Facts f = ProbeFile(file);
        QCOMPARE(f.audioCodec, audioCodec);
        QCOMPARE(f.sampleRate, sampleRate);
        QCOMPARE(f.channels, channels);
        QCOMPARE(qRound(f.durationUs / 1e6), seconds);
    }

    void unknownProfile()
    {
        const Run run = RunCli({"--profile", "No Such Profile", m_tone});
        QCOMPARE(run.status, 2);
        QVERIFY(run.err.contains("unknown profile"));
    }

    void videoProfile()
    {
        QTemporaryDir out;
        const Run run = RunCli({"--profile", "AVI - MPEG-4 Video", "--size", "160x120", "--output",
                                out.path(), m_video});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        const Facts f = ProbeFile(QDir(out.path()).filePath("clip_(new).avi"));
        QCOMPARE(f.videoCodec, QStringLiteral("mpeg4"));
        QCOMPARE(f.width, 160);
    }

    // The first picture of a video file, grey levels row by row (empty when it cannot be read).
    static QByteArray FirstPictureGrey(const QString& file)
    {
        QProcess p;
        p.start("ffmpeg", {"-v", "error", "-nostdin", "-i", file, "-frames:v", "1", "-f",
                           "rawvideo", "-pix_fmt", "gray", "-"});
        return p.waitForFinished(60000) && p.exitCode() == 0 ? p.readAllStandardOutput()
                                                             : QByteArray();
    }

    // Without a reason to read the sources first, the engine's worker is their only reader: it
    // fits a 4:3 picture into a 16:9 size between black bars, as the builder does when the
    // sources are read first (a name pattern reads them), and refuses a file without pictures
    // for a video profile.
    void videoSourcesReadByTheEngineAlone()
    {
        QTemporaryDir out;
        QTemporaryDir outRead;
        const QStringList args{"--profile", "MP4 - MPEG-4 H.264 Video", "--size", "320x180"};
        const Run run = RunCli(QStringList(args) << "--output" << out.path() << m_video << m_tone);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains("tone.wav: The file has no pictures"), qPrintable(run.err));
        QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList{"clip_(new).mp4"});
        const Run read = RunCli(QStringList(args) << "--pattern"
                                                  << "<name>_(new)"
                                                  << "--output" << outRead.path() << m_video);
        QVERIFY2(read.status == 0, qPrintable(read.err));
        const QByteArray grey = FirstPictureGrey(QDir(out.path()).filePath("clip_(new).mp4"));
        QCOMPARE(grey.size(), 320 * 180);
        QCOMPARE(grey, FirstPictureGrey(QDir(outRead.path()).filePath("clip_(new).mp4")));
        // 240 of the 320 columns hold the picture, 40 on each side are black.
        const auto meanOfColumns = [&](int from, int to) {
            qint64 sum = 0;
            for (int y = 0; y < 180; ++y)
                for (int x = from; x < to; ++x)
                    sum += uchar(grey[y * 320 + x]);
            return sum / (180 * (to - from));
        };
        QVERIFY(meanOfColumns(0, 36) < 24);
        QVERIFY(meanOfColumns(284, 320) < 24);
        QVERIFY(meanOfColumns(60, 260) > 40);
    }

    // "Original" keeps the source's size and rate; a constant quality is taken as the boxes
    // take it.
    void originalSizeAndRate()
    {
        QTemporaryDir out;
        const Run run = RunCli({"--profile", "Phone - MP4 1080p (iPhone, Android)", "--size",
                                "original", "--frame-rate", "Original", "--video-bitrate",
                                "Quality 28 (CRF)", "--output", out.path(), m_video});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        auto probe = quillon::media::createAvProbe();
        QVERIFY(probe->open(QDir(out.path()).filePath("clip_(new).mp4")));
        QCOMPARE(probe->videoWidth(), 320);
        QCOMPARE(probe->videoHeight(), 240);
        QCOMPARE(probe->videoFrameRateNum() / double(probe->videoFrameRateDen()), 25.0);
    }

    void badSizeAndRate_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("option");
        QTest::newRow("size -1x-1") << QStringList{"--size", "-1x-1"} << "--size";
        QTest::newRow("size word") << QStringList{"--size", "Source"} << "--size";
        QTest::newRow("rate word") << QStringList{"--frame-rate", "Native"} << "--frame-rate";
        QTest::newRow("quality out of range")
            << QStringList{"--video-bitrate", "Quality 123 (CRF)"} << "--video-bitrate";
    }
    void badSizeAndRate()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, option);
        QTemporaryDir out;
        const Run run = RunCli(QStringList{"--profile", "Phone - MP4 1080p (iPhone, Android)"}
                               << args << "--output" << out.path() << m_video);
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains(option), qPrintable(run.err));
    }

    void mergeOfTwoFiles()
    {
        QTemporaryDir out;
        const Run run =
            RunCli({"--profile", "0", "--merge", "Both", "--output", out.path(), m_tone, m_tone2});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        const QString file = QDir(out.path()).filePath("Both_(new).mp3");
        QCOMPARE(run.out.trimmed(), file);
        QCOMPARE(qRound(ProbeFile(file).durationUs / 1e6), 5);
        // the pieces are gone from the work folder
        QCOMPARE(QDir(m_install.filePath("Merge")).entryList(QDir::Files), QStringList());
    }

    void folderInputAndACorruptFile()
    {
        QTemporaryDir folder;
        QVERIFY(QFile::copy(m_tone, folder.filePath("one.wav")));
        QVERIFY(QFile::copy(m_tone2, folder.filePath("two.WAV")));
        quillon::test::writeFile(folder.path(), "notes.txt", "not media");
        quillon::test::writeFile(folder.path(), "broken.mp3", QByteArray(4096, '\x5a'));
        QTemporaryDir out;
        const Run run = RunCli({"--profile", "10", "--output", out.path(), folder.path()});
        QCOMPARE(run.status, 1);
        QVERIFY(run.err.contains("broken.mp3"));
        QStringList made = QDir(out.path()).entryList(QDir::Files, QDir::Name);
        QCOMPARE(made, (QStringList{"one_(new).wav", "two_(new).wav"}));
        // What the scan passed over is counted and named, not left unsaid.
        QVERIFY2(run.err.contains("Files passed over in the folders: 1") &&
                     run.err.contains("notes.txt"),
                 qPrintable(run.err));
    }

    // Names as the file system holds them: a name that is no UTF-8 converts from a folder and
    // named directly, and every converted path is one line of standard output (a newline and a
    // backslash in a name escaped).
    void namesAsBytes_data()
    {
        QTest::addColumn<QByteArray>("name"); // as printf(1) writes it
        QTest::addColumn<bool>("viaFolder");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("latin-1 byte, in a folder")
            << QByteArray("lat\\351n.wav") << true << QByteArray("lat\xe9n_(new).wav");
        QTest::newRow("latin-1 byte, named")
            << QByteArray("lat\\351n.wav") << false << QByteArray("lat\xe9n_(new).wav");
        QTest::newRow("newline") << QByteArray("two\\nlines.wav") << false
                                 << QByteArray("two\\nlines_(new).wav");
        QTest::newRow("backslash")
            << QByteArray("back\\\\slash.wav") << true << QByteArray("back\\\\slash_(new).wav");
    }
    void namesAsBytes()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, viaFolder);
        QFETCH(QByteArray, line);
        QTemporaryDir folder;
        QTemporaryDir out;
        // The shell makes the name from its bytes; QProcess would pass text.
        QProcess p;
        p.start("/bin/sh",
                {"-c",
                 "f=\"$(printf \"$4\")\"; cp \"$2\" \"$3/$f\" && "
                 "if [ \"$5\" = folder ]; then exec \"$0\" --profile 10 --output \"$1\" \"$3\"; "
                 "else exec \"$0\" --profile 10 --output \"$1\" \"$3/$f\"; fi",
                 Cli(), out.path(), m_tone, folder.path(), QString::fromLatin1(name),
                 viaFolder ? "folder" : "file"});
        QVERIFY(p.waitForFinished(120000));
        const QByteArray stdOut = p.readAllStandardOutput();
        const QByteArray stdErr = p.readAllStandardError();
        QCOMPARE(p.exitCode(), 0);
        QVERIFY2(stdErr.contains("1 converted, 0 failed"), stdErr.constData());
        QCOMPARE(stdOut, QFile::encodeName(out.path()) + '/' + line + '\n');
        const auto entries =
            std::filesystem::directory_iterator(QFile::encodeName(out.path()).toStdString());
        QCOMPARE(std::distance(begin(entries), end(entries)), 1); // QDir skips such names
        // QTemporaryDir removes by text: names that are no UTF-8 go by their bytes.
        for (const QString& tree : {folder.path(), out.path()})
            std::filesystem::remove_all(QFile::encodeName(tree).toStdString());
    }

    // The part file a killed run left is removed by the next run into the folder and does not
    // push its output to another name.
    void leftoversOfAKilledRunGo()
    {
        QTemporaryDir out;
        quillon::test::writeFile(out.path(), ".tone_(new).mp3.quillon-part", QByteArray(1000, 'x'));
        quillon::test::writeFile(out.path(), ".kept", "not ours");
        const Run run = RunCli({"--profile", "0", "--output", out.path(), m_tone});
        QCOMPARE(run.status, 0);
        QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 (QStringList{".kept", "tone_(new).mp3"}));
    }

    // Values the encoder cannot take are refused before anything runs, naming the value.
    void impossibleVideoValues_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("named");
        QTest::newRow("huge frame size")
            << QStringList{"--size", "100000x100000"} << "100000x100000";
        QTest::newRow("huge frame rate") << QStringList{"--frame-rate", "100000"} << "100000 fps";
    }
    void impossibleVideoValues()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, named);
        QTemporaryDir out;
        const Run run =
            RunCli(QStringList{"--profile", "AVI - MPEG-4 Video", "--output", out.path()}
                   << args << m_video);
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains(named), qPrintable(run.err));
        QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList());
    }

    // A damaged input and a clip past the end fail with their reasons; the good file converts
    // and the run exits 1.
    void damagedInputsFailTheRun()
    {
        QTemporaryDir folder;
        const QString mp4 = quillon::test::makeMedia(
            folder.path(), "whole.mp4",
            {"-f", "lavfi", "-i", "testsrc2=size=160x120:rate=25:duration=2", "-c:v", "libx264",
             "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-movflags", "+faststart"});
        QVERIFY(!mp4.isEmpty());
        QFile whole(mp4);
        QVERIFY(whole.open(QIODevice::ReadOnly));
        QByteArray bytes = whole.readAll();
        bytes.truncate(bytes.indexOf("mdat") + 8); // the index stays, the media data is gone
        const QString cut = quillon::test::writeFile(folder.path(), "cut.mp4", bytes);
        QTemporaryDir out;
        Run run = RunCli({"--profile", "0", "--output", out.path(), cut, m_tone});
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains("cut.mp4"), qPrintable(run.err));
        QVERIFY(run.err.contains("1 converted, 1 failed"));
        QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList{"tone_(new).mp3"});

        QTemporaryDir out2;
        run = RunCli({"--profile", "0", "--clip", "00:00:10.000", "00:00:11.000", "--output",
                      out2.path(), m_tone});
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains("beyond the end"), qPrintable(run.err));
        QCOMPARE(QDir(out2.path()).entryList(QDir::Files), QStringList());
    }

    // Ctrl+C ends the run: the queued outputs that never started leave no empty files behind.
    void interruptLeavesNoEmptyOutputs()
    {
        QTemporaryDir folder;
        // Long enough that the run is still on the first file when it is interrupted.
        const QString first = quillon::test::makeMedia(
            folder.path(), "long0.mp3",
            {"-f", "lavfi", "-i", "sine=duration=600", "-ac", "2", "-c:a", "libmp3lame"});
        QStringList inputs{first};
        for (int i = 1; i < 4; ++i) {
            inputs << folder.filePath(QStringLiteral("long%1.mp3").arg(i));
            QVERIFY(QFile::copy(first, inputs.last()));
        }
        QVERIFY(!inputs.contains(QString()));
        QTemporaryDir out;
        QProcess p;
        QByteArray err;
        QVERIFY(StartConverting(p, inputs, out.path(), err));
        // Each output exists under its hidden part name only, until it is complete.
        QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList{});
        QCOMPARE(
            QDir(out.path()).entryList(QDir::Files | QDir::Hidden).filter(".quillon-part").size(),
            4);
        InterruptAndCheck(p, err, out.path());
    }

    // A long list is converted while its tasks are still being made: the results keep the
    // list's order, and inputs that cannot be converted anywhere in it (unreadable, without the
    // picture a video profile needs) are each reported and counted while the rest convert.
    void longListsKeepTheirOrder_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QString>("jobs");
        QTest::addColumn<QString>("ext");
        QTest::newRow("sound profile, one job") << "0"
                                                << "1"
                                                << ".mp3";
        QTest::newRow("sound profile, two jobs") << "0"
                                                 << "2"
                                                 << ".mp3";
        QTest::newRow("video profile, two jobs") << "AVI - MPEG-4 Video"
                                                 << "2"
                                                 << ".avi";
    }
    void longListsKeepTheirOrder()
    {
        QFETCH(QString, profile);
        QFETCH(QString, jobs);
        QFETCH(QString, ext);
        const bool video = ext == ".avi";
        QTemporaryDir folder;
        QStringList inputs;
        QStringList expected; // outputs of the inputs that convert, in list order
        QStringList bad;
        QTemporaryDir out;
        const int count = video ? 8 : 24;
        for (int i = 0; i < count; ++i) {
            const QString name = QStringLiteral("f%1").arg(i, 2, 10, QLatin1Char('0'));
            if (i == count / 2) { // damaged, in the middle of the list
                inputs << quillon::test::writeFile(folder.path(), name + ".mp3",
                                                   QByteArray(4096, '\x5a'));
                bad << name + ".mp3";
                continue;
            }
            if (video && i == 1) { // sound only: the video profile does not fit it
                inputs << folder.filePath(name + ".wav");
                QVERIFY(QFile::copy(m_tone2, inputs.last()));
                bad << name + ".wav";
                continue;
            }
            inputs << folder.filePath(name + (video ? ".mp4" : ".wav"));
            QVERIFY(QFile::copy(video ? m_video : m_tone2, inputs.last()));
            expected << QDir(out.path()).filePath(name + "_(new)" + ext);
        }
        QStringList args{"--profile", profile, "--jobs", jobs, "--output", out.path()};
        if (video)
            args << "--size"
                 << "160x120";
        const Run run = RunCli(args << inputs);
        QCOMPARE(run.status, 1);
        QCOMPARE(run.out.split('\n', Qt::SkipEmptyParts), expected);
        for (const QString& name : bad)
            QVERIFY2(run.err.contains(name), qPrintable(run.err));
        QVERIFY2(
            run.err.contains(
                QStringLiteral("%1 converted, %2 failed").arg(expected.size()).arg(bad.size())),
            qPrintable(run.err));
        QStringList made;
        for (const QString& file : expected)
            made << QFileInfo(file).fileName();
        QCOMPARE(QDir(out.path()).entryList(QDir::Files, QDir::Name), made);
        for (const QString& file : {expected.first(), expected.last()})
            QVERIFY2(ProbeFile(file).durationUs > 1900000, qPrintable(file));
    }

    // Ctrl+C early in a long list, while its tasks are still being handed to the engine: no
    // output of the run is left, whether its task had started, was waiting or was being made.
    void interruptEarlyInALongList()
    {
        QTemporaryDir folder;
        QStringList inputs{quillon::test::makeMedia(
            folder.path(), "a_long.mp3",
            {"-f", "lavfi", "-i", "sine=duration=600", "-ac", "2", "-c:a", "libmp3lame"})};
        QVERIFY(!inputs.first().isEmpty());
        for (int i = 0; i < 300; ++i) {
            inputs << folder.filePath(QStringLiteral("b%1.wav").arg(i, 3, 10, QLatin1Char('0')));
            QVERIFY(QFile::copy(m_tone2, inputs.last()));
        }
        QTemporaryDir out;
        QProcess p;
        QByteArray err;
        QVERIFY(StartConverting(p, inputs, out.path(), err));
        InterruptAndCheck(p, err, out.path());
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(p.readAllStandardOutput(), QByteArray());
    }

    void parallelJobsGiveTheSameFiles()
    {
        QTemporaryDir one;
        QTemporaryDir two;
        const QStringList inputs{m_tone, m_tone2, m_video};
        const Run a =
            RunCli(QStringList{"--profile", "0", "--jobs", "1", "--output", one.path()} << inputs);
        const Run b =
            RunCli(QStringList{"--profile", "0", "--jobs", "2", "--output", two.path()} << inputs);
        QCOMPARE(a.status, 0);
        QCOMPARE(b.status, 0);
        const QStringList files = QDir(one.path()).entryList(QDir::Files, QDir::Name);
        QCOMPARE(files.size(), 3);
        QCOMPARE(QDir(two.path()).entryList(QDir::Files, QDir::Name), files);
        auto hash = [](const QString& path) {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
        };
        for (const QString& name : files)
            QCOMPARE(hash(QDir(two.path()).filePath(name)), hash(QDir(one.path()).filePath(name)));
    }
};

QTEST_GUILESS_MAIN(TestCli)
#include "test_cli.moc"
