/*
 * Tests the update check from start to finish against a LoopbackHttpServer on 127.0.0.1. init
 * gives each test a fresh program folder and server, then builds an UpdateDialog and an
 * UpdateChecker over Settings that point at the server. A message hook records each message and
 * answers it from m_answers. The program starter and application ender only record their calls, so
 * nothing is actually started or closed, and the link opener only records URLs. Tests set
 * responses per path, call check or checkOnSchedule, and then compare the messages, the paths
 * requested, the files in the program and staging folders, and "Update.dat". Results are read
 * right after check returns, so the check finishes within the call.
 */
#include "core/settings.h"
#include "loopback_http_server.h"
#include "preferences/preferences_dialog.h"
#include "preferences/update_checker.h"
#include "preferences/update_dialog.h"
#include "widgets/message_box.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using quillon::MessageButtons;
using quillon::MessageKind;
using quillon::MessageResult;
using quillon::Settings;

// Declaring these types lets them be data-table columns through QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(LoopbackHttpServer::Response)
Q_DECLARE_METATYPE(quillon::MessageResult)

namespace {

// The manifest's path on the update host; in checkOutcomes it must be the only path requested.
const QByteArray kManifestPath = "/update/quillonpro/up.txt";
// The exact texts the messages are compared with.
const QString kNetworkError = "Can not updating, please check your network connection!";
const QString kNoUpdates = "No updates available now!";
const QString kServerUnavailable = "Server is unavailable, please try again later!";
const QString kDownloadError = "Downloading error! Please try again later.";
const QString kFinished = "Downloading finished, the software will restart to complete update.";
const QString kCancelQuestion = "In updating process, are you sure to exit?";

// One captured message: its kind, its text and its buttons.
struct Shown {
    MessageKind kind;
    QString text;
    MessageButtons buttons;
};

// Deterministic bytes: byte i is seed + 7·i, wrapped to a char, so seed 'a' gives 'a', 'h', 'o',
// and so on. Different seeds give different bodies, so files that were mixed up fail the
// comparison.
QByteArray Pattern(int size, char seed)
{
    QByteArray data(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        data[i] = static_cast<char>(seed + i * 7);
    return data;
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    // "<missing>" for a file that cannot be opened, so an absent file never equals an empty or
    // real body.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

// The whole check against a server of the test's own on 127.0.0.1: the check, its messages,
// the download dialog, "Update.dat" and the start of the upgrade program.
class TestUpdateCheck : public QObject {
    Q_OBJECT
private:
    // All of these are rebuilt or cleared for each test by init and cleanup.
    QTemporaryDir* m_dir = nullptr;
    QString m_exe;
    LoopbackHttpServer* m_server = nullptr;
    QList<Shown> m_shown;
    QList<MessageResult> m_answers; // answers to the next messages; Ok once they run out
    // Each program passed to the starter, in order.
    QStringList m_started;
    // How many times the application was asked to end.
    int m_ended = 0;
    QList<QUrl> m_opened;
    UpdateDialog* m_dialog = nullptr;
    UpdateChecker* m_checker = nullptr;

    // Only the texts, in the order shown, for compact comparisons.
    QStringList shownTexts() const
    {
        QStringList texts;
        for (const Shown& s : m_shown)
            texts << s.text;
        return texts;
    }

    // Replaces the dialog and the checker, deleting the old ones first; deleting null on the first
    // call does nothing. writable is passed through to Settings, and the update host is pointed at
    // the test server before the dialog and the checker read the settings.
    void build(std::optional<bool> writable = std::nullopt)
    {
        delete m_checker;
        delete m_dialog;
        Settings settings(m_exe, writable);
        settings.setUpdateHost(m_server->baseUrl());
        m_dialog = new UpdateDialog(settings);
        m_dialog->setProgramStarter([this](const QString& program) {
            m_started << program;
            // true tells the dialog that the start succeeded.
            return true;
        });
        m_dialog->setApplicationEnder([this] { ++m_ended; });
        m_checker = new UpdateChecker(settings, m_dialog, nullptr);
        m_checker->setLinkOpener([this](const QUrl& page) { m_opened << page; });
    }

    // An absolute URL on the test server for a path.
    QString fileUrl(const QByteArray& path) const { return m_server->baseUrl() + path; }
    // The folder inside the program folder where downloads wait.
    QString staging() const { return m_exe + ".update-staging"; }

private slots:
    void initTestCase()
    {
        // Nothing may leave the machine: no proxy from the environment.
        for (const char* name :
             {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            qunsetenv(name);
    }

    // Runs before each test: a new folder and server, empty records, and a hook that answers Ok
    // once m_answers is empty.
    void init()
    {
        m_dir = new QTemporaryDir;
        m_exe = m_dir->path() + "/";
        m_server = new LoopbackHttpServer;
        m_shown.clear();
        m_answers.clear();
        m_started.clear();
        m_ended = 0;
        m_opened.clear();
        quillon::setMessageHook([this](MessageKind kind, const QString& text, MessageButtons b) {
            m_shown.append({kind, text, b});
            return m_answers.isEmpty() ? MessageResult::Ok : m_answers.takeFirst();
        });
        build();
    }

    // The hook is removed first so no message during teardown reaches this object. The checker
    // goes before the dialog it was built with, and the server before the folder.
    void cleanup()
    {
        quillon::setMessageHook(nullptr);
        delete m_checker;
        m_checker = nullptr;
        delete m_dialog;
        m_dialog = nullptr;
        delete m_server;
        delete m_dir;
    }

    // Messages of the check that ends before any download; `manual` is the preferences dialog
    // showing. Empty `told`: nothing is shown.
    void checkOutcomes_data()
    {
        // upTxt is the manifest body, withLength says whether Content-Length is sent, manual is
        // the check's argument, told is the expected message and kind its kind (0 and unused when
        // told is empty).
        QTest::addColumn<QByteArray>("upTxt");
        QTest::addColumn<bool>("withLength");
        QTest::addColumn<bool>("manual");
        QTest::addColumn<QString>("told");
        QTest::addColumn<int>("kind");
        // Rows treat "2.0" as the running version; an older or equal version only tells "no
        // updates" on a manual check.
        const QByteArray same = "2.0\nNothing new.\n<download>\n<end>\n";
        QTest::newRow("same version, manual")
            << same << true << true << kNoUpdates << int(MessageKind::Information);
        QTest::newRow("same version, automatic") << same << true << false << QString() << 0;
        QTest::newRow("older version") << QByteArray("1.9\nx\n<download>\n<end>\n") << true << true
                                       << kNoUpdates << int(MessageKind::Information);
        // A version line ending in CR is not taken as newer.
        QTest::newRow("version line ends in CR")
            << QByteArray("2.1\r\nNew!\r\n<download>\r\n<end>\r\n") << true << true << kNoUpdates
            << int(MessageKind::Information);
        // Without Content-Length the manifest is refused: an error on a manual check, silence on
        // an automatic one.
        QTest::newRow("no Content-Length, manual")
            << QByteArray("2.1\nNew!\n<download>\n<end>\n") << false << true << kNetworkError
            << int(MessageKind::Error);
        QTest::newRow("no Content-Length, automatic")
            << QByteArray("2.1\nNew!\n<download>\n<end>\n") << false << false << QString() << 0;
        // A newer version without a <download> section shows nothing, even on a manual check.
        QTest::newRow("newer without <download> is silent")
            << QByteArray("2.1\nNew!\n") << true << true << QString() << 0;
        // A <link> that is not a web address is refused with a warning and never opened.
        QTest::newRow("link that is no web page")
            << QByteArray("2.1\nNew <link>file:///etc/passwd\n<download>\n") << true << false
            << kServerUnavailable << int(MessageKind::Warning);
        // From here on, each download entry is refused as a whole before anything is fetched, with
        // the same warning.
        QTest::newRow("download target outside the program folder")
            << QByteArray(
                   "2.1\nNew\n<download>\nhttp://127.0.0.1:1/evil.so\n12345678\\..\\..\\lib\n"
                   "<end>\n")
            << true << false << kServerUnavailable << int(MessageKind::Warning);
        QTest::newRow("download file name with a separator")
            << QByteArray("2.1\nNew\n<download>\nhttp://127.0.0.1:1/a\\..\\..\\x\n12345678\n"
                          "<end>\n")
            << true << false << kServerUnavailable << int(MessageKind::Warning);
        QTest::newRow("upgrade program over plain http")
            << QByteArray("2.1\nNew\n<download>\nhttp://127.0.0.1:1/Upgrade\n12345678\n<end>\n")
            << true << false << kServerUnavailable << int(MessageKind::Warning);
        QTest::newRow("download over http from elsewhere")
            << QByteArray("2.1\nNew\n<download>\nhttp://updates.example.org/LibAV.so\n12345678\n"
                          "<end>\n")
            << true << false << kServerUnavailable << int(MessageKind::Warning);
        QTest::newRow("download address that is no web address")
            << QByteArray("2.1\nNew\n<download>\nfile:///etc/passwd\n12345678\n<end>\n") << true
            << false << kServerUnavailable << int(MessageKind::Warning);
    }
    void checkOutcomes()
    {
        QFETCH(QByteArray, upTxt);
        QFETCH(bool, withLength);
        QFETCH(bool, manual);
        QFETCH(QString, told);
        QFETCH(int, kind);
        // The response is built from the body; sendLength decides whether Content-Length is sent.
        LoopbackHttpServer::Response response{upTxt};
        response.sendLength = withLength;
        m_server->setResponse(kManifestPath, response);
        // The spy is attached before check so both busy changes are counted.
        QSignalSpy busy(m_checker, &UpdateChecker::busyChanged);
        m_checker->check(manual);
        if (told.isEmpty()) {
            QCOMPARE(shownTexts(), QStringList());
        } else {
            QCOMPARE(shownTexts(), QStringList{told});
            QCOMPARE(int(m_shown[0].kind), kind);
        }
        QVERIFY(m_opened.isEmpty());
        QVERIFY(m_started.isEmpty());
        QVERIFY(!QFile::exists(m_exe + "Update.dat"));
        // This is where the first download row's target would land if it were followed.
        QVERIFY(!QFileInfo::exists(m_dir->path() + "/../lib/evil.so"));
        // Only up.txt was asked for, and "Update Now" is enabled again.
        for (const QByteArray& path : m_server->requests())
            QCOMPARE(path, kManifestPath);
        // Exactly two busy changes, on and then off, so "Update Now" is enabled again afterwards.
        QCOMPARE(busy.size(), 2);
        QCOMPARE(busy.last().first().toBool(), false);
        // No busy cursor is left behind.
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void noServerIsANetworkError()
    {
        // A port nobody listens on.
        QTcpServer closed;
        // Port 0 lets the system pick a free port; closing it right away leaves a port with
        // nothing listening, so the connection is refused.
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        const quint16 port = closed.serverPort();
        closed.close();
        Settings settings(m_exe);
        settings.setUpdateHost(QStringLiteral("http://127.0.0.1:%1").arg(port));
        // A separate checker with the unreachable host, sharing the test's dialog.
        UpdateChecker checker(settings, m_dialog, nullptr);
        checker.check(true);
        QCOMPARE(shownTexts(), QStringList{kNetworkError});
        m_shown.clear();
        // An automatic check with the same failure shows nothing.
        checker.check(false);
        QCOMPARE(shownTexts(), QStringList());
    }

    void requestIsAPlainGet()
    {
        m_server->setBody(kManifestPath, "2.0\n");
        m_checker->check(true);
        // The raw header lines of the last request, one per line, for exact matching.
        const QStringList headers =
            QString::fromLatin1(m_server->headersOfLastRequest().join('\n')).split('\n');
        // The User-Agent is the file name of the running program.
        QVERIFY(headers.contains("User-Agent: " +
                                 QFileInfo(QCoreApplication::applicationFilePath()).fileName()));
        // No gzip encoding is asked for, so the body arrives as sent.
        QVERIFY(!headers.filter("Accept-Encoding: gzip", Qt::CaseInsensitive).size());
    }

    void linkOpensTheBrowserAfterOk_data()
    {
        QTest::addColumn<MessageResult>("answer");
        QTest::addColumn<bool>("writable");
        QTest::newRow("ok") << MessageResult::Ok << true;
        QTest::newRow("cancel") << MessageResult::Cancel << true;
        QTest::newRow("installed copy, ok") << MessageResult::Ok << false;
    }
    void linkOpensTheBrowserAfterOk()
    {
        QFETCH(MessageResult, answer);
        QFETCH(bool, writable);
        // Rebuilds the dialog and checker so the row's writable setting applies.
        build(writable);
        m_server->setBody(kManifestPath,
                          "2.1\nQuillon 2.1 is out.\n<link>https://www.quillon.example/2.1\n"
                          "<download>\nhttp://127.0.0.1:1/x\n12345678\n<end>\n");
        m_answers << answer;
        m_checker->check(false);
        // With a <link>, the message is the description followed by a blank line.
        QCOMPARE(shownTexts(), QStringList{"Quillon 2.1 is out.\n\n"});
        QCOMPARE(m_shown[0].buttons, MessageButtons::OkCancel);
        // Only Ok opens the link; Cancel closes the message without opening anything.
        QCOMPARE(m_opened, answer == MessageResult::Ok
                               ? QList<QUrl>{QUrl("https://www.quillon.example/2.1")}
                               : QList<QUrl>{});
        // The manifest is requested twice and the download entry never is, in every row.
        QCOMPARE(m_server->requests(), (QList<QByteArray>{kManifestPath, kManifestPath}));
        QVERIFY(m_started.isEmpty());
    }

    void installedCopyTellsButDownloadsNothing()
    {
        // A copy that is not writable.
        build(false);
        m_server->setBody("/f.bin", "data");
        m_server->setBody(kManifestPath, "2.2\nNew files.\n<download>\n" +
                                             fileUrl("/f.bin").toUtf8() + "\n12345678\n<end>\n");
        m_checker->check(false);
        QCOMPARE(m_shown.size(), 1);
        QVERIFY(m_shown[0].text.startsWith("New files.\n"));
        QVERIFY(m_shown[0].text.contains("cannot update itself"));
        // The message names the program folder in native separators.
        QVERIFY(m_shown[0].text.contains(QDir::toNativeSeparators(m_exe)));
        QVERIFY(!m_shown[0].text.contains("package"));
        QCOMPARE(m_shown[0].buttons, MessageButtons::Ok);
        // The file is never requested, so nothing is downloaded.
        QVERIFY(!m_server->requests().contains("/f.bin"));
        QVERIFY(!QFile::exists(m_exe + "f.bin"));
        QVERIFY(m_started.isEmpty());
    }

    // The files wait in the staging folder; the installed ones stay as they are until the
    // upgrade program puts the staged ones in place.
    void downloadsIntoTheStagingFolderAndStartsTheUpgrade()
    {
        // Distinct seeds so that the two bodies cannot be confused.
        const QByteArray codec = Pattern(5000, 'a');
        const QByteArray readme = Pattern(1024, 'b');
        // An installed file that must keep its content throughout.
        QVERIFY(QDir().mkpath(m_exe + "LibAV"));
        QFile installed(m_exe + "LibAV/avcodec.dll");
        QVERIFY(installed.open(QIODevice::WriteOnly));
        installed.write("installed");
        installed.close();
        m_server->setBody("/dl/avcodec.dll", codec);
        m_server->setBody("/dl/readme.txt", readme);
        // The part of a target line after the backslash names a subfolder in staging:
        // "xxxxxxxx\LibAV" puts avcodec.dll in staging/LibAV, and the readme goes to the staging
        // root.
        m_server->setBody(kManifestPath,
                          "2.1\nQuillon 2.1 fixes things.\n<download>\n" +
                              fileUrl("/dl/avcodec.dll").toUtf8() + "\nxxxxxxxx\\LibAV\n" +
                              fileUrl("/dl/readme.txt").toUtf8() + "\nyyyyyyyy\n<end>\n");
        // Set beforehand so that the reset to 0 below is visible.
        Settings(m_exe).setDateCount(5);
        QStringList counters;
        // Records the counter and gauge texts at the moment the download dialog closes.
        connect(m_dialog, &QDialog::finished, this, [this, &counters] {
            counters << m_dialog->counterText() << m_dialog->gaugeText();
        });
        m_checker->check(true);

        // The update's message comes first, then kFinished after the downloads.
        QCOMPARE(shownTexts(), (QStringList{"Quillon 2.1 fixes things.\n", kFinished}));
        // The installed files are untouched; the new ones wait in staging.
        QCOMPARE(ReadFile(m_exe + "LibAV/avcodec.dll"), QByteArray("installed"));
        QVERIFY(!QFile::exists(m_exe + "readme.txt"));
        QCOMPARE(ReadFile(staging() + "/LibAV/avcodec.dll"), codec);
        QCOMPARE(ReadFile(staging() + "/readme.txt"), readme);
        const QString exeName = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        // "Update.dat" holds the program's file name and then each staged path, one per line,
        // encoded as UTF-8.
        QCOMPARE(ReadFile(m_exe + "Update.dat"),
                 (exeName + "\n" + staging() + "/LibAV/avcodec.dll\n" + staging() + "/readme.txt\n")
                     .toUtf8());
        // The upgrade program in the program folder is started, and then the application is asked
        // to end once.
        QCOMPARE(m_started, QStringList{m_exe + "Upgrade"});
        QCOMPARE(m_ended, 1);
        QCOMPARE(counters, (QStringList{"[2/2]", "100 %"}));
        Settings after(m_exe);
        // A completed update resets the date count to 0 and stores today in yyyy-MM-dd form.
        QCOMPARE(after.dateCount(), 0);
        QCOMPARE(after.date(), QDate::currentDate().toString("yyyy-MM-dd"));
        QVERIFY(!m_dialog->isVisible());
    }

    // A download that fails stops the update: its message, no "Update.dat", no upgrade, and the
    // installed files exactly as they were (nothing of the update is left).
    void failedDownloads_data()
    {
        QTest::addColumn<LoopbackHttpServer::Response>("response");
        QTest::addColumn<QString>("told");
        const QByteArray body = Pattern(6000, 'c');
        // Announces 10000 bytes, sends 6000 and closes: a short body gives kDownloadError. Missing
        // Content-Length and 404 both give kNetworkError.
        LoopbackHttpServer::Response shortOne{body};
        shortOne.announcedLength = 10000;
        shortOne.sendFirst = 6000;
        shortOne.closeAfterFirst = true;
        QTest::newRow("short of Content-Length") << shortOne << kDownloadError;
        LoopbackHttpServer::Response noLength{body};
        noLength.sendLength = false;
        QTest::newRow("no Content-Length") << noLength << kNetworkError;
        LoopbackHttpServer::Response notFound{"gone", 404};
        QTest::newRow("not found") << notFound << kNetworkError;
    }
    void failedDownloads()
    {
        QFETCH(LoopbackHttpServer::Response, response);
        QFETCH(QString, told);
        QFile installed(m_exe + "second.bin");
        QVERIFY(installed.open(QIODevice::WriteOnly));
        installed.write("installed");
        installed.close();
        // The first file downloads fine, so the test shows that it is removed again when the
        // second one fails.
        m_server->setBody("/dl/first.bin", "first");
        m_server->setResponse("/dl/second.bin", response);
        m_server->setBody(kManifestPath, "2.1\nNew.\n<download>\n" +
                                             fileUrl("/dl/first.bin").toUtf8() + "\n12345678\n" +
                                             fileUrl("/dl/second.bin").toUtf8() +
                                             "\n12345678\n<end>\n");
        m_checker->check(false);
        QCOMPARE(shownTexts(), (QStringList{"New.\n", told}));
        // The failure message is an error.
        QCOMPARE(int(m_shown[1].kind), int(MessageKind::Error));
        QVERIFY(!QFile::exists(m_exe + "first.bin"));
        QCOMPARE(ReadFile(m_exe + "second.bin"), QByteArray("installed"));
        // The staging folder is removed entirely.
        QVERIFY(!QFileInfo::exists(staging()));
        QVERIFY(!QFile::exists(m_exe + "Update.dat"));
        QVERIFY(m_started.isEmpty());
        QCOMPARE(m_ended, 0);
        QVERIFY(!m_dialog->isVisible());
    }

    // Cancel while a file is on its way: before its first byte at once, after it with the
    // question; answering the question with Cancel lets the download go on.
    void cancel_data()
    {
        // firstBytes is how much of the body the server sends before holding the rest.
        QTest::addColumn<int>("firstBytes");
        QTest::addColumn<QList<MessageResult>>("answers");
        QTest::addColumn<bool>("question");
        QTest::addColumn<bool>("completes");
        QTest::newRow("before the first byte") << 0 << QList<MessageResult>{} << false << false;
        QTest::newRow("after the first byte, confirmed")
            << 3000 << QList<MessageResult>{MessageResult::Ok} << true << false;
        QTest::newRow("after the first byte, declined")
            << 3000 << QList<MessageResult>{MessageResult::Cancel} << true << true;
    }
    void cancel()
    {
        QFETCH(int, firstBytes);
        QFETCH(QList<MessageResult>, answers);
        QFETCH(bool, question);
        QFETCH(bool, completes);
        const QByteArray body = Pattern(8000, 'd');
        QFile installed(m_exe + "big.bin");
        QVERIFY(installed.open(QIODevice::WriteOnly));
        installed.write("installed");
        installed.close();
        LoopbackHttpServer::Response held{body};
        // The server sends firstBytes bytes and then holds the connection.
        held.sendFirst = firstBytes;
        m_server->setResponse("/dl/big.bin", held);
        m_server->setBody(kManifestPath, "2.1\nNew.\n<download>\n" +
                                             fileUrl("/dl/big.bin").toUtf8() +
                                             "\n12345678\n<end>\n");
        // The size request is held too and dropped by the client; the download is the second.
        int heldCount = 0;
        // clicked makes sure Cancel is pressed only once.
        bool clicked = false;
        // The timer fires while check() is still running, because the check finishes within the
        // call.
        QTimer poll;
        poll.setInterval(5);
        connect(&poll, &QTimer::timeout, this, [&] {
            // Waits until both held requests have arrived and the gauge has reached firstBytes;
            // with 0 the click comes as soon as the second request is held.
            if (clicked || heldCount < 2 || m_dialog->gaugeValue() < firstBytes)
                return;
            clicked = true;
            // Clears the update's message so only the messages caused by Cancel remain.
            m_shown.clear();
            m_answers = answers;
            m_dialog->findChild<QPushButton*>("cancelButton")->click();
            // A declined question leaves the download running, so the held bytes are released to
            // let it finish.
            if (completes)
                m_server->releaseHeld();
        });
        connect(m_server, &LoopbackHttpServer::held, this, [&] { ++heldCount; });
        poll.start();
        // Queued before the check, for the update's message; the poll replaces it later with the
        // row's answers.
        m_answers << MessageResult::Ok; // the update's message
        m_checker->check(false);

        QVERIFY(clicked);
        // Declined: question, then kFinished. Confirmed: the question only. Before the first byte:
        // nothing at all.
        const QStringList expected = completes  ? QStringList{kCancelQuestion, kFinished}
                                     : question ? QStringList{kCancelQuestion}
                                                : QStringList{};
        QCOMPARE(shownTexts(), expected);
        QCOMPARE(QFile::exists(m_exe + "Update.dat"), completes);
        QCOMPARE(m_started.size(), completes ? 1 : 0);
        // The installed file is never touched; a cancelled run leaves nothing of the update.
        QCOMPARE(ReadFile(m_exe + "big.bin"), QByteArray("installed"));
        // Only a completed run leaves the body, and the staging folder, behind.
        QCOMPARE(ReadFile(staging() + "/big.bin"), completes ? body : QByteArray("<missing>"));
        QCOMPARE(QFileInfo::exists(staging()), completes);
        QVERIFY(!m_dialog->isVisible());
    }

    // The automatic check at the first show of the main window, over simulated days of use.
    void scheduledCheck_data()
    {
        // interval uses the dialog's index (0 every day, 1 every week), days are the day offsets
        // of each start, and checksOn is the start that checks.
        QTest::addColumn<int>("interval");
        QTest::addColumn<bool>("checkOn");
        QTest::addColumn<QList<int>>("days");
        QTest::addColumn<int>("checksOn"); // the start (0-based) that checks; -1: none
        // A weekly check runs at the seventh start on separate days: offsets 0 to 6 make start 6
        // the one that checks.
        QTest::newRow("every week") << 1 << true << QList<int>{0, 1, 2, 3, 4, 5, 6} << 6;
        // A second start on the same day does not count as a new day, so the check moves to start
        // 7, which is day 6.
        QTest::newRow("every week, a day twice")
            << 1 << true << QList<int>{0, 1, 1, 2, 3, 4, 5, 6} << 7;
        QTest::newRow("every day, first start") << 0 << true << QList<int>{0} << 0;
        QTest::newRow("check off") << 0 << false << QList<int>{0, 1, 2} << -1;
    }
    void scheduledCheck()
    {
        QFETCH(int, interval);
        QFETCH(bool, checkOn);
        QFETCH(QList<int>, days);
        QFETCH(int, checksOn);
        m_server->setBody(kManifestPath,
                          "2.3\nNews <link>https://www.quillon.example/n\n<download>\n");
        const QDate first(2026, 5, 1);
        for (int i = 0; i < days.size(); ++i) {
            const qsizetype before = m_server->requests().size();
            // Returns whether this start checked; the request count must grow only on that start.
            const bool ran =
                m_checker->checkOnSchedule(first.addDays(days[i]), checkOn, interval, false);
            QCOMPARE(ran, i == checksOn);
            QCOMPARE(m_server->requests().size() > before, i == checksOn);
        }
        // The newer manifest has a link, which the default Ok answer opens once per check.
        QCOMPARE(m_opened.size(), checksOn >= 0 ? 1 : 0);
        // In every row the checking start is the last one, or the check is off, so the expected
        // count is 0; a row with starts after the check would expect 1.
        QCOMPARE(Settings(m_exe).dateCount(), checksOn == days.size() - 1 || !checkOn ? 0 : 1);
    }

    // "Update Now" in the preferences runs the check as the manual one, disabled meanwhile.
    void updateNowFromThePreferences()
    {
        // The same version, so the check ends with kNoUpdates.
        m_server->setBody(kManifestPath, "2.0\n");
        quillon::Preferences model{Settings(m_exe)};
        PreferencesDialog preferences(model);
        // The check is manual while the preferences dialog is visible.
        connect(&preferences, &PreferencesDialog::updateNowRequested, m_checker,
                [&] { m_checker->check(preferences.isVisible()); });
        // The checker's busy state drives the dialog's "check running" state, which disables the
        // button.
        connect(m_checker, &UpdateChecker::busyChanged, &preferences,
                &PreferencesDialog::setUpdateCheckRunning);
        auto* button = preferences.findChild<QPushButton*>("updateNowButton");
        QVERIFY(button);
        QList<bool> enabledWhileAsked;
        // Records whether the button is enabled at each request that reaches the server.
        connect(m_server, &LoopbackHttpServer::requested, this,
                [&] { enabledWhileAsked << button->isEnabled(); });
        preferences.show();
        button->click();
        QCOMPARE(shownTexts(), QStringList{kNoUpdates});
        // Both requests arrived while the button was disabled.
        QCOMPARE(enabledWhileAsked, (QList<bool>{false, false}));
        QVERIFY(button->isEnabled());
    }

    void dialogShowsItsCountAndStartsByItself()
    {
        m_server->setBody("/dl/a", "A");
        // The second target line puts the same file into the subfolder B of staging.
        m_dialog->setDownloads({fileUrl("/dl/a"), fileUrl("/dl/a")}, {"12345678", "12345678\\B"});
        QSignalSpy finished(m_dialog, &QDialog::finished);
        m_dialog->show();
        // Right after show, the dialog is on the first of two files at 0 %.
        QCOMPARE(m_dialog->counterText(), QStringLiteral("[1/2]"));
        QCOMPARE(m_dialog->gaugeText(), QStringLiteral("0 %"));
        // The downloads start on their own after show; the wait allows up to ten seconds for them
        // to finish.
        QVERIFY(finished.wait(10000));
        QCOMPARE(ReadFile(staging() + "/B/a"), QByteArray("A"));
        QCOMPARE(m_started.size(), 1);
    }

    // A symbolic link in the program folder on a download's way is refused before anything is
    // fetched: nothing lands outside the folder and no link's target is written.
    void linksOnTheWayAreRefused_data()
    {
        QTest::addColumn<QByteArray>("targetLine");
        // In the first row, the link points at the outside folder itself; in the second, at a file
        // in it.
        QTest::addColumn<QString>("link");       // made in the program folder
        QTest::addColumn<QString>("linkTarget"); // below the outside folder
        QTest::newRow("a folder that is a link") << QByteArray("12345678\\LibAV") << "LibAV"
                                                 << "";
        QTest::newRow("the file is a link") << QByteArray("12345678") << "module.so"
                                            << "/victim";
    }
    void linksOnTheWayAreRefused()
    {
        QFETCH(QByteArray, targetLine);
        QFETCH(QString, link);
        QFETCH(QString, linkTarget);
        QTemporaryDir outside;
        QFile victim(outside.path() + "/victim");
        QVERIFY(victim.open(QIODevice::WriteOnly));
        victim.write("victim");
        victim.close();
        // Creates the symbolic link in the program folder before the check.
        QVERIFY(QFile::link(outside.path() + linkTarget, m_exe + link));
        m_server->setBody("/dl/module.so", "payload");
        m_server->setBody(kManifestPath, "2.1\nNew.\n<download>\n" +
                                             fileUrl("/dl/module.so").toUtf8() + "\n" + targetLine +
                                             "\n<end>\n");
        m_checker->check(false);
        QCOMPARE(shownTexts(), QStringList{kServerUnavailable});
        // The refusal happens before the download is requested.
        QVERIFY(!m_server->requests().contains("/dl/module.so"));
        // The file outside keeps its content, and nothing new appears beside it.
        QCOMPARE(ReadFile(outside.path() + "/victim"), QByteArray("victim"));
        QVERIFY(!QFileInfo::exists(outside.path() + "/module.so"));
        QVERIFY(m_started.isEmpty());
    }

    // A copy without an update server checks nothing, on schedule or on demand, and leaves the
    // schedule's keys alone.
    void noUpdateServerNoCheck()
    {
        Settings settings(m_exe);
        QFile setup(m_exe + "Setup.ini");
        QVERIFY(setup.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // An empty UpdateHost means there is no update server.
        setup.write("[Setup]\r\nUpdateHost=\r\n");
        setup.close();
        UpdateChecker checker(settings, m_dialog, nullptr);
        QVERIFY(!checker.hasUpdateServer());
        QSignalSpy busy(&checker, &UpdateChecker::busyChanged);
        checker.check(true);
        // Returns false even on a day and setting that would otherwise check.
        QVERIFY(!checker.checkOnSchedule(QDate(2026, 5, 1), true, 0, false));
        QCOMPARE(shownTexts(), QStringList());
        QCOMPARE(busy.size(), 0);
        QVERIFY(m_server->requests().isEmpty());
        // No "Date" key is written.
        QCOMPARE(settings.Ini().readString("Setup", "Date", "<none>"), QString("<none>"));
    }
};

// Creates the application object and runs every private slot as a test.
QTEST_MAIN(TestUpdateCheck)
#include "test_update_check.moc"
