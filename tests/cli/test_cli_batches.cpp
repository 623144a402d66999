// quillon-cli in batches shared out by a script or a scheduler: inputs from --files-from (lines
// or NUL-terminated), two --shard runs side by side converting every input exactly once,
// --json lines parsed back, the --log of a run with a good, a refused and a broken file, and the
// exit statuses.
#include "cli/cli_options.h"
#include "media_fixtures.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using quillon::cli::parseArguments;

namespace {

// Returns the whole contents of the file at `path`. A file that cannot be opened and an empty file
// both give an empty array, so the caller's later checks fail rather than the test stopping here.
QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The JSON lines of a --json run; a line that is not one JSON object fails the test.
QList<QJsonObject> JsonLines(const QByteArray& out)
{
    QList<QJsonObject> objects;
    // Splitting on '\n' leaves an empty piece after the final newline, which the check below
    // skips, as it does any blank line.
    for (const QByteArray& line : out.split('\n')) {
        if (line.isEmpty())
            continue;
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(line, &error);
        if (error.error != QJsonParseError::NoError || !document.isObject()) {
            qWarning("not a JSON object: %s", line.constData());
            // The objects already gathered are dropped too, so the caller's isEmpty check fails
            // and the warning shows the offending line.
            return {};
        }
        objects << document.object();
    }
    return objects;
}

// Returns the objects whose "event" string equals `event`, in output order. An object without that
// field reads as an empty string, so it matches no named event.
QList<QJsonObject> Events(const QList<QJsonObject>& lines, const QString& event)
{
    QList<QJsonObject> found;
    for (const QJsonObject& o : lines)
        if (o.value("event").toString() == event)
            found << o;
    return found;
}

} // namespace

// Runs a private copy of quillon-cli, installed into m_install by initTestCase, as a child
// process. It checks the exit status, the output folder, the stdout lines and the log. The
// command-line error cases also call parseArguments in process, so the parser and the binary are
// compared.
class TestCliBatches : public QObject {
    Q_OBJECT
private:
    // Install folder the copied program runs from: the executable, a LibAV link, format.dat, and
    // empty Merge and Output folders.
    QTemporaryDir m_install;
    QTemporaryDir m_media;
    // Half-second mono 16-bit WAV made once in initTestCase; it is the source of every library
    // MakeLibrary builds and the good file of the mixed run.
    QString m_tone;

    QString Cli() const { return m_install.filePath("quillon-cli"); }

    // status stays -1 when the program does not start, does not finish within the timeout, or ends
    // by a crash, so it never equals an expected exit code.
    struct Run {
        int status = -1;
        QByteArray out;
        QByteArray err;
    };
    // Starts the program, feeds `input` to its standard input, then waits up to 120 s; stdout and
    // stderr are read only after it has finished.
    Run RunCli(const QStringList& args, const QByteArray& input = {}) const
    {
        QProcess p;
        p.start(Cli(), args);
        Run r;
        if (!p.waitForStarted())
            return r;
        p.write(input);
        // Closing the channel even when `input` is empty gives the child end-of-file, so a run
        // reading `--files-from -` stops instead of waiting out the timeout.
        p.closeWriteChannel();
        if (!p.waitForFinished(120000))
            return r;
        r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = p.readAllStandardOutput();
        r.err = p.readAllStandardError();
        return r;
    }

    // `count` short tones in a folder "library" (and one below it), named so that their order
    // by path differs from the order they are listed in.
    QStringList MakeLibrary(const QString& root, int count) const
    {
        QStringList files;
        // QFile::copy makes no folders, so both levels are made before any copy.
        QDir().mkpath(root + "/library/disc 2");
        for (int i = 0; i < count; ++i) {
            // Every third file goes below "disc 2" with a non-ASCII name, and the rest are
            // numbered downwards. For count 4 this lists t4, t3, "disc 2/2 é", t1, so listing
            // order and path order differ.
            const QString name = i % 3 == 2 ? QStringLiteral("library/disc 2/%1 é.wav").arg(i)
                                            : QStringLiteral("library/t%1.wav").arg(count - i);
            // The first failed copy empties the result, which every caller checks with isEmpty.
            if (!QFile::copy(m_tone, root + '/' + name))
                return {};
            files << name;
        }
        return files;
    }

private slots:
    // Builds the install layout the program is run from and makes the shared tone; a failed step
    // here stops every test of the case.
    void initTestCase()
    {
        const QString layout = QStringLiteral(QUILLON_LAYOUT_DIR);
        QVERIFY(QFile::copy(QStringLiteral(QUILLON_CLI), Cli()));
        // Owner read, write and execute are set so the copy can be started as a program.
        QFile::setPermissions(Cli(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(QFile::link(layout + "/LibAV", m_install.filePath("LibAV")));
        QVERIFY(QFile::copy(layout + "/format.dat", m_install.filePath("format.dat")));
        QVERIFY(QDir(m_install.path()).mkpath("Merge"));
        QVERIFY(QDir(m_install.path()).mkpath("Output"));
        // Generator arguments: a 440 Hz sine of 0.5 s, one channel, 16-bit PCM. An empty path
        // means it failed.
        m_tone = quillon::test::makeMedia(m_media.path(), "tone.wav",
                                          {"-f", "lavfi", "-i", "sine=frequency=440:duration=0.5",
                                           "-ac", "1", "-c:a", "pcm_s16le"});
        QVERIFY(!m_tone.isEmpty());
    }

    // Each row is a command line the parser must refuse, with a fragment of the expected message.
    // The shard rows expect K between 1 and N, with the count given.
    void shardAndListErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        const QStringList convert{"--profile", "0"};
        QTest::newRow("shard zero") << convert + QStringList{"--shard", "0/2", "a.wav"} << "K/N";
        QTest::newRow("shard past its count")
            << convert + QStringList{"--shard", "3/2", "a.wav"} << "K/N";
        QTest::newRow("shard without count")
            << convert + QStringList{"--shard", "2", "a.wav"} << "K/N";
        QTest::newRow("json without conversion")
            << QStringList{"--probe", "--json", "a.wav"} << "--json only applies";
        QTest::newRow("files-from without a file")
            << convert + QStringList{"--files-from"} << "--files-from needs a value";
    }
    // The same arguments go to parseArguments and to the built program: the parser's error must
    // contain the fragment, and the program must exit with kExitCommandLine.
    void shardAndListErrors()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const quillon::cli::ParseResult parsed = parseArguments(args);
        QVERIFY(!parsed.ok);
        QVERIFY2(parsed.error.contains(message), qPrintable(parsed.error));
        QCOMPARE(RunCli(args).status, int(quillon::cli::kExitCommandLine));
    }

    // A list that cannot be read, a log that cannot be written: status 3, nothing converted.
    void cannotRunHere_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("missing list") << QStringList{"--files-from", "/nonexistent/list.txt"};
        QTest::newRow("log in a missing folder")
            << QStringList{"--log", "/nonexistent/folder/run.log", m_tone};
    }
    void cannotRunHere()
    {
        QFETCH(QStringList, args);
        QTemporaryDir out;
        // The row's arguments follow a profile and an empty output folder. Exiting with
        // kExitCannotRun while that folder stays empty shows the run stopped before converting,
        // even in the log row, which gives m_tone as an input.
        const Run run = RunCli(QStringList{"--profile", "0", "--output", out.path()} << args);
        QCOMPARE(run.status, int(quillon::cli::kExitCannotRun));
        QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList());
    }

    // Lines or NUL-terminated names, from a file or the standard input, beside the command
    // line's own inputs; names with spaces and non-ASCII letters come through.
    void filesFromAList_data()
    {
        QTest::addColumn<bool>("nullSeparated");
        QTest::addColumn<bool>("standardInput");
        QTest::newRow("lines in a file") << false << false;
        QTest::newRow("NUL-terminated from standard input") << true << true;
    }
    void filesFromAList()
    {
        QFETCH(bool, nullSeparated);
        QFETCH(bool, standardInput);
        QTemporaryDir root;
        // Four library files: the first goes on the command line and the other three come from the
        // list, so four converted files and four stdout lines are expected.
        const QStringList files = MakeLibrary(root.path(), 4);
        QVERIFY(!files.isEmpty());
        QByteArray list;
        for (const QString& file : files.mid(1))
            list += QFile::encodeName(root.filePath(file)) + (nullSeparated ? '\0' : '\n');
        if (!nullSeparated)
            list += "\r\n\n"; // empty lines are skipped
        // The list file is written in both rows; the standard-input row passes "-" instead and
        // sends the same bytes through RunCli.
        const QString listFile = quillon::test::writeFile(root.path(), "batch.list", list);
        QTemporaryDir out;
        QStringList args{"--profile", "0", "--output", out.path(), root.filePath(files[0])};
        args << "--files-from" << (standardInput ? QStringLiteral("-") : listFile);
        if (nullSeparated)
            args << "--null";
        const Run run = RunCli(args, standardInput ? list : QByteArray());
        QVERIFY2(run.status == 0, run.err.constData());
        QCOMPARE(QDir(out.path()).entryList(QDir::Files).size(), 4);
        QCOMPARE(run.out.count('\n'), 4);
    }

    // Two shares converted side by side into one folder: together every input exactly once,
    // apart no input twice. The shares are taken from the inputs in the order of their paths,
    // whatever the order they were given in.
    void twoSharesSideBySide()
    {
        QTemporaryDir root;
        // Seven files, listed in this order: t7, t6, "disc 2/2 é", t4, t3, "disc 2/5 é", t1.
        const QStringList files = MakeLibrary(root.path(), 7);
        QVERIFY(!files.isEmpty());
        QTemporaryDir out;
        // Both processes are started before either is waited on, so the two shares write into
        // `out` at the same time.
        QProcess shares[2];
        for (int k = 0; k < 2; ++k) {
            shares[k].setWorkingDirectory(root.path());
            // The second share is given the inputs in another order: a folder and files.
            const QStringList inputs =
                k == 0 ? QStringList{"library"} : QStringList{files[6], files[0], "library/disc 2",
                                                              files[1], files[3], files[4]};
            // Share 1 gets the library folder; share 2 gets the same seven as five files and the
            // "disc 2" folder. --json gives the result lines read back below.
            QStringList args{"--profile", "0", "--output", out.path(), "--jobs", "1", "--json"};
            // K runs from 1. Under a plain string order the sorted paths are the two "disc 2"
            // files, then t1, t3, t4, t6, t7. Share 1 takes the 1st, 3rd, 5th and 7th (2 é, t1,
            // t4, t7), and share 2 takes the other three.
            args << "--shard" << QStringLiteral("%1/2").arg(k + 1) << inputs;
            shares[k].start(Cli(), args);
        }
        QSet<QString> converted[2];
        for (int k = 0; k < 2; ++k) {
            QVERIFY(shares[k].waitForFinished(120000));
            QCOMPARE(shares[k].exitCode(), 0);
            const QList<QJsonObject> lines = JsonLines(shares[k].readAllStandardOutput());
            QVERIFY(!lines.isEmpty());
            for (const QJsonObject& result : Events(lines, "result")) {
                QCOMPARE(result.value("status").toString(), QStringLiteral("converted"));
                // Sources are made relative to root so they compare with MakeLibrary's names.
                converted[k]
                    << QDir(root.path()).relativeFilePath(result.value("source").toString());
            }
        }
        QVERIFY((converted[0] & converted[1]).isEmpty());
        QCOMPARE(converted[0] + converted[1], QSet<QString>(files.begin(), files.end()));
        QCOMPARE(converted[0].size(), 4); // every second of the sorted seven, from the first
        // Seven files in the shared folder shows neither share replaced the other's outputs.
        QCOMPARE(QDir(out.path()).entryList(QDir::Files).size(), 7);
        for (const QString& name : QDir(out.path()).entryList(QDir::Files))
            QVERIFY2(!name.contains("_(new_"), qPrintable(name)); // no file made twice
    }

    // --json's lines parsed back, and the log of the same run: a good file, a refused one and
    // a broken one that converts in part with a warning.
    void jsonAndLogOfAMixedRun()
    {
        QTemporaryDir dir;
        const QString good = m_tone;
        // Three inputs: the shared tone, a text file named .wav, and the first half of the bytes
        // of a 4 s FLAC, which cuts its stream off part way.
        const QString refused = quillon::test::writeFile(dir.path(), "refused.wav", "not media");
        const QString whole = quillon::test::makeMedia(
            dir.path(), "whole.flac",
            {"-f", "lavfi", "-i", "sine=frequency=440:duration=4", "-c:a", "flac"});
        QVERIFY(!whole.isEmpty());
        const QByteArray flac = Read(whole);
        const QString broken =
            quillon::test::writeFile(dir.path(), "broken.flac", flac.left(flac.size() / 2));
        const QString log = dir.filePath("run.log");
        QTemporaryDir out;
        // --json and --log in one run, so the stdout lines and the log describe the same
        // conversions.
        const Run run = RunCli({"--profile", "0", "--output", out.path(), "--json", "--log", log,
                                "--jobs", "1", good, refused, broken});
        // The refused file alone makes the status kExitSomeFailed; the broken file still counts as
        // converted.
        QCOMPARE(run.status, int(quillon::cli::kExitSomeFailed));

        const QList<QJsonObject> lines = JsonLines(run.out);
        QVERIFY2(!lines.isEmpty(), run.out.constData());
        for (const QJsonObject& line : lines)
            QVERIFY(line.contains("event"));
        QHash<QString, QJsonObject> results;
        for (const QJsonObject& result : Events(lines, "result"))
            results.insert(QFileInfo(result.value("source").toString()).fileName(), result);
        QCOMPARE(results.size(), 3);
        QCOMPARE(results["tone.wav"].value("status").toString(), QStringLiteral("converted"));
        QVERIFY(QFileInfo(results["tone.wav"].value("output").toString()).size() > 0);
        QVERIFY(!results["tone.wav"].contains("warning"));
        QVERIFY(results["refused.wav"].value("status").toString() != "converted");
        QVERIFY(!results["refused.wav"].value("reason").toString().isEmpty());
        QCOMPARE(results["broken.flac"].value("status").toString(), QStringLiteral("converted"));
        QVERIFY2(results["broken.flac"].value("warning").toString().contains("breaks off"),
                 qPrintable(results["broken.flac"].value("warning").toString()));
        const QList<QJsonObject> starts = Events(lines, "start");
        QVERIFY(!starts.isEmpty());
        QCOMPARE(starts[0].value("profile").toString(), QStringLiteral("MP3 - MPEG Layer-3 Audio"));
        for (const QJsonObject& progress : Events(lines, "progress")) {
            const double percent = progress.value("percent").toDouble();
            // A percent is either -1 or within 0 to 100.
            QVERIFY(percent == -1 || (percent >= 0 && percent <= 100));
            QVERIFY(progress.value("position").toDouble() >= 0);
        }
        const QList<QJsonObject> summary = Events(lines, "summary");
        QCOMPARE(summary.size(), 1);
        // The summary is the final line, after every result.
        QCOMPARE(lines.last(), summary[0]);
        QCOMPARE(summary[0].value("converted").toInt(), 2);
        QCOMPARE(summary[0].value("failed").toInt(), 1);
        QCOMPARE(summary[0].value("status").toInt(), 1);

        // The log: one block per file with its source, output, profile, settings, times,
        // result and reason, warning; the summary at the end.
        const QString text = QString::fromUtf8(Read(log));
        QVERIFY2(text.startsWith("Quillon run log\nStarted: "), qPrintable(text));
        QVERIFY(text.contains("Program: quillon-cli\nProfile: MP3 - MPEG Layer-3 Audio\n"));
        const qsizetype goodAt = text.indexOf("tone.wav\n  Source:   " + good + '\n');
        QVERIFY2(goodAt >= 0, qPrintable(text));
        // A block runs from its name to the next blank line; if none follows, the negative length
        // makes mid take the rest of the text.
        const QString goodBlock = text.mid(goodAt, text.indexOf("\n\n", goodAt) - goodAt);
        QVERIFY(
            goodBlock.contains("\n  Output:   " + results["tone.wav"].value("output").toString()));
        QVERIFY(goodBlock.contains("\n  Profile:  MP3 - MPEG Layer-3 Audio\n"));
        QVERIFY(goodBlock.contains("\n  Settings: acodec=libmp3lame ab=128000 ar=44100 ac=2"));
        QVERIFY(goodBlock.contains("\n  Started:  "));
        QVERIFY(goodBlock.contains("\n  Ended:    "));
        // Ending on the Result line means the good file has no Warning line.
        QVERIFY(goodBlock.endsWith("\n  Result:   converted"));
        const qsizetype refusedAt = text.indexOf("refused.wav\n  Source:   " + refused + '\n');
        QVERIFY2(refusedAt >= 0, qPrintable(text));
        const QString refusedBlock =
            text.mid(refusedAt, text.indexOf("\n\n", refusedAt) - refusedAt);
        QVERIFY2(refusedBlock.contains(QRegularExpression("\n  Result:   (refused|failed): .+")),
                 qPrintable(refusedBlock));
        const qsizetype brokenAt = text.indexOf("broken.flac\n  Source:   " + broken + '\n');
        QVERIFY2(brokenAt >= 0, qPrintable(text));
        const QString brokenBlock = text.mid(brokenAt, text.indexOf("\n\n", brokenAt) - brokenAt);
        QVERIFY(brokenBlock.contains("\n  Result:   converted\n  Warning:  "));
        QVERIFY(brokenBlock.contains("breaks off"));
        // The refused file may be counted as refused or as failed, matching the two results
        // allowed above; either way the summary line ends the file.
        QVERIFY2(text.contains(QRegularExpression("\nEnded: [^\n]+\n2 converted, 0 failed, 1 "
                                                  "refused\n$")) ||
                     text.contains(QRegularExpression("\nEnded: [^\n]+\n2 converted, 1 failed, 0 "
                                                      "refused\n$")),
                 qPrintable(text));
    }
};

QTEST_MAIN(TestCliBatches)
#include "test_cli_batches.moc"
