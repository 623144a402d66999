/*
 * Runs the whole update in one test. A loopback HTTP server serves the version file and two
 * downloads, and UpdateChecker and UpdateDialog fetch them into the staging folder. The built
 * Upgrade program puts them in place after the converter ends, then starts the converter again.
 * The converter is the small program from QUILLON_STAND_IN, copied in as quillon: with --hold it
 * runs until its standard input closes, and without arguments it writes a "restarted" file beside
 * itself. The application ender records state just before the converter ends, proving nothing it
 * used was replaced earlier.
 */
#include "../preferences/loopback_http_server.h"
#include "core/settings.h"
#include "preferences/update_checker.h"
#include "preferences/update_dialog.h"
#include "test_files.h"
#include "widgets/message_box.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The whole update against a server of the test's own on 127.0.0.1: "up.txt" announces a new
// media module and a new data file; they are downloaded into the staging folder while the
// (stand-in) converter runs, the real upgrade program waits for it to end, puts them in place,
// lists the new ones in "Uninstall.txt" and starts the converter again.
class TestUpdateEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        for (const char* name :
             {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            qunsetenv(name);
    }

    void newVersionIsDownloadedStagedAppliedAndStarted()
    {
        QTemporaryDir dir;
        // A program folder holding the built Upgrade, the converter copy, an old module and an
        // Uninstall.txt that lists them.
        const QString program = dir.path() + "/Quillon";
        QVERIFY(QDir().mkpath(program));
        QVERIFY(QFile::copy(QStringLiteral(QUILLON_LAYOUT_DIR "/Upgrade"), program + "/Upgrade"));
        QVERIFY(QFile::copy(QStringLiteral(QUILLON_STAND_IN), program + "/quillon"));
        const QString module = program + "/LibAV/libquillon_media.so";
        QVERIFY(quillon::test::makeFile(module, "old module"));
        QVERIFY(quillon::test::makeFile(program + "/Uninstall.txt",
                                        ("Marrowby Uninstall\n" + module + "\n" + program +
                                         "/Uninstall.txt\n<SDIR>" + program + "/LibAV\n<SDIR>" +
                                         program + "\n")
                                            .toUtf8()));

        LoopbackHttpServer server;
        // 11 bytes repeated 500 times gives 5500 bytes, unlike the old module, so a partial or old
        // file fails the comparison below.
        const QByteArray newModule = QByteArray("new module ").repeated(500);
        server.setBody("/dl/libquillon_media.so", newModule);
        server.setBody("/dl/fresh.dat", "fresh data");
        // Each download URL is followed by a line naming its target folder after a backslash,
        // LibAV and data2, matching where the files are checked below.
        server.setBody("/update/quillonpro/up.txt",
                       "2.1\nQuillon 2.1\n<download>\n" + server.baseUrl().toUtf8() +
                           "/dl/libquillon_media.so\nxxxxxxxx\\LibAV\n" +
                           server.baseUrl().toUtf8() + "/dl/fresh.dat\nxxxxxxxx\\data2\n<end>\n");

        QProcess converter;
        converter.start(program + "/quillon", {"--hold"});
        QVERIFY(converter.waitForStarted());

        quillon::Settings settings(program + "/");
        settings.setUpdateHost(server.baseUrl());
        UpdateDialog dialog(settings);
        dialog.setProgramFileName("quillon");
        QByteArray moduleWhenEnding;
        bool stagedWhenEnding = false;
        // Called where the dialog ends the application: it records the module and staging state at
        // that moment, then closes the converter's input so it exits.
        dialog.setApplicationEnder([&] {
            moduleWhenEnding = quillon::test::fileBytes(module);
            stagedWhenEnding = QFile::exists(dialog.stagingFolder() + "/LibAV/libquillon_media.so");
            converter.closeWriteChannel(); // the converter ends
        });
        QStringList messages;
        // Every message box is answered Ok and its text recorded; the hook is cleared again once
        // the check returns.
        quillon::setMessageHook(
            [&](quillon::MessageKind, const QString& text, quillon::MessageButtons) {
                messages << text;
                return quillon::MessageResult::Ok;
            });
        UpdateChecker checker(settings, &dialog, nullptr);
        // The messages are compared right after this call, so the check, the downloads and the
        // dialog run to their end within it.
        checker.check(false);
        quillon::setMessageHook(nullptr);

        QCOMPARE(messages, (QStringList{"Quillon 2.1\n", "Downloading finished, the software will "
                                                         "restart to complete update."}));
        // Nothing the running program uses was touched before it ended.
        QCOMPARE(moduleWhenEnding, QByteArray("old module"));
        QVERIFY(stagedWhenEnding);
        QVERIFY(converter.waitForFinished(5000));

        // Upgrade runs as its own process, so the test waits up to 20 seconds for the marker file
        // of the restarted converter.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(program + "/restarted"), 20000);
        QCOMPARE(quillon::test::fileBytes(module), newModule);
        QCOMPARE(quillon::test::fileBytes(program + "/data2/fresh.dat"), QByteArray("fresh data"));
        QVERIFY(!QFileInfo::exists(dialog.stagingFolder()));
        QVERIFY(!QFileInfo::exists(program + "/Update.dat"));
        const QStringList list =
            QString::fromUtf8(quillon::test::fileBytes(program + "/Uninstall.txt")).split('\n');
        QVERIFY(list.contains(program + "/data2/fresh.dat"));
        QVERIFY(list.contains("<SDIR>" + program + "/data2"));
        // The new file's line comes before the existing folder lines, so an uninstall removes it
        // before trying those folders.
        QVERIFY(list.indexOf(program + "/data2/fresh.dat") <
                list.indexOf("<SDIR>" + program + "/LibAV"));
    }
};

QTEST_MAIN(TestUpdateEndToEnd)
#include "test_update_end_to_end.moc"
