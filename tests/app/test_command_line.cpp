/*
 * A table test of parseCommandLine. Each row gives the arguments and the expected ok, help,
 * version and file list. Files come back as absolute paths resolved against the working folder
 * "/work/here", in the order given.
 */
#include "app/command_line.h"

#include <QTest>

// `quillon [--help|--version] [FILE|FOLDER]...`
class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void arguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("help");
        QTest::addColumn<bool>("version");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("nothing") << QStringList() << true << false << false << QStringList();
        QTest::newRow("help") << QStringList{"--help"} << true << true << false << QStringList();
        QTest::newRow("short help") << QStringList{"-h"} << true << true << false << QStringList();
        QTest::newRow("version") << QStringList{"--version"} << true << false << true
                                 << QStringList();
        // "../up/c.wav" resolves to "/work/up/c.wav", and "folder/" loses its trailing slash.
        QTest::newRow("files in order")
            << QStringList{"b.mp3", "/music/a.flac", "../up/c.wav", "folder/"} << true << false
            << false
            << QStringList{"/work/here/b.mp3", "/music/a.flac", "/work/up/c.wav",
                           "/work/here/folder"};
        // After "--", words that look like options are files, and a lone "-" is a file as well.
        QTest::newRow("a file named like an option")
            << QStringList{"--", "--help", "-"} << true << false << false
            << QStringList{"/work/here/--help", "/work/here/-"};
        QTest::newRow("unknown option")
            << QStringList{"--frobnicate", "a.mp3"} << false << false << false << QStringList();
    }
    void arguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, ok);
        QFETCH(bool, help);
        QFETCH(bool, version);
        QFETCH(QStringList, files);
        const quillon::CommandLine c = quillon::parseCommandLine(arguments, "/work/here");
        QCOMPARE(c.ok, ok);
        // A failed parse is checked only for an error that names the unknown option; the other
        // fields are not compared.
        if (!ok) {
            QVERIFY(c.error.contains("--frobnicate"));
            return;
        }
        QCOMPARE(c.help, help);
        QCOMPARE(c.version, version);
        QCOMPARE(c.files, files);
    }
};

// The GUI-less main fits this test, which creates no widgets.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
