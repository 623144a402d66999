/*
 * Runs the built program as a child process from a copy laid out in a temporary folder. HOME, the
 * XDG folders and TMPDIR point inside that folder, and the display is offscreen. initTestCase
 * builds the writable copy once. Answers connects to the program's single-instance socket under
 * that TMPDIR to tell when the program's message loop is running. The tests check exit codes and
 * output of --help, --version and an unknown option when no window can open. They check the exit
 * status after SIGTERM or SIGINT and that the socket stops answering afterwards. A read-only copy
 * must write only into the redirected config and cache folders.
 */
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

// The program as a user runs it, from a copy of the layout in a temporary folder: `--help` and
// `--version` need no window, SIGINT or SIGTERM end a running copy cleanly, and a read-only copy
// keeps the user's files in the user's folders.
class TestTermination : public QObject {
    Q_OBJECT
private:
    // One temporary tree for the whole class, removed with the test object; every test's program
    // copy, home and tmp live in it.
    QTemporaryDir m_root;
    QString m_program;

    QProcessEnvironment Environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets windows be created without a display, and SDL's dummy audio
        // driver needs no sound device.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("SDL_AUDIODRIVER", "dummy");
        // Redirecting HOME and the XDG folders keeps the program's settings and caches inside
        // m_root, where the read-only test looks for them.
        env.insert("HOME", m_root.filePath("home"));
        env.insert("XDG_CONFIG_HOME", m_root.filePath("home/.config"));
        env.insert("XDG_CACHE_HOME", m_root.filePath("home/.cache"));
        env.insert("TMPDIR", m_root.filePath("tmp")); // the single-instance name lives here
        return env;
    }

    // Asks the running copy to come to the front, as a second start does; true once it answered,
    // which it does from its message loop.
    bool Answers() const { return Answers(m_program); }
    bool Answers(const QString& program) const
    {
        QLocalSocket socket;
        // The socket path joins a fixed name with the user id, under the tmp folder that
        // Environment passes as TMPDIR.
        socket.connectToServer(m_root.filePath("tmp/Ostrel_Marrowby-%1").arg(::getuid()));
        // The short wait means no listener yet; the QTRY macros call Answers again until the
        // timeout.
        if (!socket.waitForConnected(200))
            return false;
        // The request names the executable by its percent-encoded path plus "/quillon" and ends
        // with an empty line; any non-empty reply line counts as an answer.
        socket.write(QUrl::toPercentEncoding(program + "/quillon") + "\n\n");
        socket.flush();
        return socket.waitForReadyRead(5000) && !socket.readLine().trimmed().isEmpty();
    }

private slots:
    void initTestCase()
    {
        const QString layout = QStringLiteral(QUILLON_LAYOUT_DIR);
        m_program = m_root.filePath("Quillon");
        // data must exist before data/oldfilm.dat is copied; home and tmp must exist before the
        // program uses them through Environment.
        QVERIFY(QDir().mkpath(m_program + "/data") && QDir().mkpath(m_root.filePath("home")) &&
                QDir().mkpath(m_root.filePath("tmp")));
        for (const char* dir : {"Output", "Snapshot", "Merge"})
            QVERIFY(QDir(m_program).mkpath(dir));
        QVERIFY(QFile::copy(layout + "/quillon", m_program + "/quillon"));
        // Owner read, write and execute are set on the copied binary so it can be started, and so
        // the copy stays writable for the temporary folder's removal.
        QFile::setPermissions(m_program + "/quillon",
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // LibAV is linked rather than copied into the layout.
        QVERIFY(QFile::link(layout + "/LibAV", m_program + "/LibAV"));
        for (const char* file : {"format.dat", "Complete.wav", "data/oldfilm.dat"})
            QVERIFY(QFile::copy(layout + "/" + file, m_program + "/" + file));
    }

    void helpAndVersionNeedNoWindow_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("text");
        QTest::newRow("help") << "--help"
                              << "Usage: quillon [FILE|FOLDER]...";
        QTest::newRow("version") << "--version"
                                 << "quillon 2.0";
        QTest::newRow("wrong option") << "--bogus"
                                      << "";
    }
    void helpAndVersionNeedNoWindow()
    {
        QFETCH(QString, option);
        QFETCH(QString, text);
        QProcess p;
        QProcessEnvironment env = Environment();
        // An unknown platform name makes any attempt to open a window fail, so the rows pass only
        // if options are handled before any GUI starts.
        env.insert("QT_QPA_PLATFORM", "no-such-platform"); // a window would fail to open
        p.setProcessEnvironment(env);
        p.start(m_program + "/quillon", {option});
        QVERIFY(p.waitForFinished(30000));
        if (text.isEmpty()) {
            // An unknown option must end with status 2 and name the option on standard error.
            QCOMPARE(p.exitCode(), 2);
            QVERIFY(p.readAllStandardError().contains("--bogus"));
        } else {
            QCOMPARE(p.exitCode(), 0);
            QVERIFY(QString::fromLocal8Bit(p.readAllStandardOutput()).startsWith(text));
        }
    }

    void aSignalEndsTheProgram_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::addColumn<int>("status");
        // 143 and 130 are 128 plus SIGTERM (15) and SIGINT (2). Together with NormalExit below,
        // they mean the program caught the signal and exited with that code itself.
        QTest::newRow("SIGTERM") << int(SIGTERM) << 143;
        QTest::newRow("SIGINT") << int(SIGINT) << 130;
    }
    void aSignalEndsTheProgram()
    {
        QFETCH(int, signalNumber);
        QFETCH(int, status);
        QProcess p;
        p.setProcessEnvironment(Environment());
        p.start(m_program + "/quillon");
        QVERIFY(p.waitForStarted());
        // Up to a minute for the socket to answer, i.e. for the message loop to run, before the
        // signal is sent.
        QTRY_VERIFY_WITH_TIMEOUT(Answers(), 60000);
        ::kill(static_cast<pid_t>(p.processId()), signalNumber);
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        // After this, the socket must no longer answer, showing the single-instance name was
        // released on exit.
        QCOMPARE(p.exitCode(), status);
        // The name is free again: the next start runs.
        QVERIFY(!Answers());
    }

    void aReadOnlyCopyWritesNothingBesideItself()
    {
        // A copy laid out as a package installs it: nobody may write into its folders.
        const QString layout = QStringLiteral(QUILLON_LAYOUT_DIR);
        // A separate copy rather than the writable layout from initTestCase, so that one stays
        // usable for the other tests.
        const QString copy = m_root.filePath("ReadOnly");
        QVERIFY(QDir().mkpath(copy + "/data"));
        for (const char* file : {"quillon", "format.dat", "Complete.wav", "data/oldfilm.dat"})
            QVERIFY(QFile::copy(layout + "/" + file, copy + "/" + file));
        QVERIFY(QFile::link(layout + "/LibAV", copy + "/LibAV"));
        // Read and execute only on the binary; setWritable switches the copy folder and its data
        // folder between 0555 and 0755.
        QFile::setPermissions(copy + "/quillon", QFile::ReadOwner | QFile::ExeOwner);
        const auto setWritable = [&copy](bool on) {
            for (const QString& dir : {copy + "/data", copy})
                ::chmod(QFile::encodeName(dir).constData(), on ? 0755 : 0555);
        };
        setWritable(false);
        const auto listing = [&copy] {
            QStringList entries;
            // Hidden entries and subdirectories are included, so a dot file or a file inside data
            // would also change the listing.
            QDirIterator it(copy, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                            QDirIterator::Subdirectories);
            while (it.hasNext())
                entries << it.next();
            entries.sort();
            return entries;
        };
        const QStringList before = listing();

        QProcess p;
        p.setProcessEnvironment(Environment());
        // A file argument, so the program has a file to take in at start.
        p.start(copy + "/quillon", {copy + "/Complete.wav"});
        QVERIFY(p.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(Answers(copy), 60000);
        // The settings and merge folders are the user's, made at start.
        QTRY_VERIFY(QFileInfo(m_root.filePath("home/.config/Quillon")).isDir());
        QVERIFY(QFileInfo(m_root.filePath("home/.cache/Quillon/Merge")).isDir());
        ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
        QVERIFY(p.waitForFinished(30000));
        // Write access is restored before the comparisons, so a failing QCOMPARE still lets the
        // temporary tree be removed.
        setWritable(true);
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 143);
        // Equal sorted listings mean nothing inside the copy was created, removed or renamed while
        // it ran.
        QCOMPARE(listing(), before);
    }
};

QTEST_GUILESS_MAIN(TestTermination)
#include "test_termination.moc"
