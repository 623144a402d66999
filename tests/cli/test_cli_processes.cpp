#include "media_fixtures.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

// quillon-cli as its own process: stopped by Ctrl+C (SIGINT) or SIGTERM in the middle of a
// conversion it removes the unfinished output and ends with the shell's status for the signal;
// run from a read-only copy it keeps the user's files in the user's folders.
class TestCliProcesses : public QObject {
    Q_OBJECT
private:
    // The copied program with LibAV linked in, format.dat, and empty Output and Merge folders.
    QTemporaryDir m_install;
    QTemporaryDir m_media;
    QString m_long; // long enough to be still converting when the signal comes

private slots:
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
        // A 1800-second (30-minute) stereo tone, so the conversion is still running when the
        // signal is sent.
        m_long = quillon::test::makeMedia(
            m_media.path(), "long.flac",
            {"-f", "lavfi", "-i", "sine=frequency=440:duration=1800", "-ac", "2", "-c:a", "flac"});
        QVERIFY(!m_long.isEmpty());
    }

    void aSignalRemovesTheUnfinishedOutput_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::addColumn<int>("status");
        // The status is 128 plus the signal number: SIGINT is 2, giving 130.
        QTest::newRow("Ctrl+C") << int(SIGINT) << 130;
        // SIGTERM is 15, so 128 + 15 = 143.
        QTest::newRow("SIGTERM") << int(SIGTERM) << 143;
    }
    void aSignalRemovesTheUnfinishedOutput()
    {
        QFETCH(int, signalNumber);
        QFETCH(int, status);
        QTemporaryDir out;
        QProcess cli;
        cli.start(m_install.filePath("quillon-cli"),
                  {"--profile", "0", "--jobs", "1", "--output", out.path(), m_long});
        QVERIFY(cli.waitForStarted());
        // Without a terminal the program says when a file starts converting.
        QByteArray err;
        // Each read drains stderr, so the text is collected across retries before "converting" is
        // searched for. The check gives up after 60 s.
        QTRY_VERIFY_WITH_TIMEOUT((err += cli.readAllStandardError()).contains("converting"), 60000);
        // While it converts, the output exists only as a hidden ".quillon-part" file; the final
        // name appears only when the file is done.
        QVERIFY(QFile::exists(out.filePath(".long_(new).mp3.quillon-part")));
        QVERIFY(!QFile::exists(out.filePath("long_(new).mp3")));
        ::kill(static_cast<pid_t>(cli.processId()), signalNumber);
        QVERIFY(cli.waitForFinished(30000));
        err += cli.readAllStandardError();
        // Starts the real command-line program from copies of its folder and checks it from
        // outside: its exit code, stderr, stdout and the files left on disk. initTestCase prepares
        // a shared install folder and a long source that both signal rows reuse. The read-only
        // test builds its own program folder and a fake home, so its outputs cannot land in the
        // shared folders.
        QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
        QCOMPARE(cli.exitCode(), status);
        QVERIFY2(err.contains("interrupted"), err.constData());
        QVERIFY(cli.readAllStandardOutput().isEmpty()); // nothing was converted
        // QDir::Hidden is needed here, or a leftover dot-named part file would not be listed.
        QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
    }

    void aReadOnlyCopyConvertsIntoTheUsersFolders()
    {
        const QString layout = QStringLiteral(QUILLON_LAYOUT_DIR);
        QTemporaryDir root;
        const QString program = root.filePath("program");
        const QString home = root.filePath("home");
        // A separate root keeps the program folder and the fake home apart from the shared install
        // folder.
        QVERIFY(QDir().mkpath(program) && QDir().mkpath(home + "/Music"));
        QVERIFY(QFile::copy(QStringLiteral(QUILLON_CLI), program + "/quillon-cli"));
        QVERIFY(QFile::link(layout + "/LibAV", program + "/LibAV"));
        QVERIFY(QFile::copy(layout + "/format.dat", program + "/format.dat"));
        const QString tone = quillon::test::makeTone(m_media.path(), "tone.wav", 1);
        QVERIFY(!tone.isEmpty());
        QFile::setPermissions(program + "/quillon-cli", QFile::ReadOwner | QFile::ExeOwner |
                                                            QFile::ReadOther | QFile::ExeOther);
        // With the write bits removed from both the program and its folder, nothing can be written
        // beside the program.
        QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                           QFile::ExeOther);

        QProcess cli;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // HOME and the XDG folders point into the temporary home, so the default output and cache
        // folders resolve there.
        env.insert("HOME", home);
        env.insert("XDG_CONFIG_HOME", home + "/.config");
        env.insert("XDG_CACHE_HOME", home + "/.cache");
        cli.setProcessEnvironment(env);
        // Defaults only: the profile, and no output folder.
        cli.start(program + "/quillon-cli", {"--profile", "0", tone});
        QVERIFY(cli.waitForFinished(120000));
        // Write access is restored before any check. A failing check returns early, and the
        // temporary folder must still be removable.
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY2(cli.exitCode() == 0, cli.readAllStandardError().constData());
        QCOMPARE(QString::fromLocal8Bit(cli.readAllStandardOutput()).trimmed(),
                 home + "/Music/tone_(new).mp3");
        QVERIFY(QFileInfo(home + "/Music/tone_(new).mp3").size() > 0);
        // The Merge folder goes under the cache folder, because the program folder cannot take it.
        QVERIFY(QFileInfo(home + "/.cache/Quillon/Merge").isDir());
        // The program folder holds exactly the three entries copied into it: nothing was added.
        QCOMPARE(QDir(program).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList({"format.dat", "LibAV", "quillon-cli"}));
    }
};

QTEST_GUILESS_MAIN(TestCliProcesses)
#include "test_cli_processes.moc"
