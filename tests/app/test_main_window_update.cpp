/*
 * Builds the whole window set over a temporary program folder. Its Setup.ini points the update
 * host at a loopback HTTP server that answers the update file with "2.0", and both tests then
 * check the requests that reach that server and the messages they raise. The first test shows the
 * main window, waits for the request, and reads the stored date and date counter back through
 * Settings. The second presses the preferences button. The two tests share m_windows and
 * m_messages, so they must run in the order written: the second uses the windows the first created
 * and counts every message since the start.
 */
#include "../preferences/loopback_http_server.h"
#include "app/startup.h"
#include "core/ini_file.h"
#include "preferences/preferences_dialog.h"
#include "widgets/message_box.h"

#include <QDate>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// The main window's update check against a server of the test's own on 127.0.0.1: the
// schedule at the first show and "Update Now" in the preferences.
class TestMainWindowUpdate : public QObject {
    Q_OBJECT
private:
    // The program folder itself: Setup.ini, format.dat and the LibAV link are placed here, and
    // Settings reads back from it.
    QTemporaryDir m_dir;
    // Parented to the test object, which owns it; it is never deleted by hand.
    LoopbackHttpServer* m_server = nullptr;
    // Never cleared, so the second test also sees whatever the first test's automatic check
    // produced.
    QStringList m_messages;
    std::unique_ptr<WindowSet> m_windows;

    // Setup.ini must be on disk before createAllWindows, which takes the settings from exeFolder;
    // the folder is passed with a trailing slash.
    void startWith(const QByteArray& setupIni)
    {
        QFile setup(m_dir.filePath("Setup.ini"));
        QVERIFY(setup.open(QIODevice::WriteOnly));
        setup.write(setupIni);
        setup.close();
        StartupOptions options;
        options.exeFolder = m_dir.path() + "/";
        m_windows = createAllWindows(options);
        QVERIFY(m_windows->mainWindow->startupOk());
    }

private slots:
    void initTestCase()
    {
        for (const char* name :
             {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            qunsetenv(name);
        QVERIFY(m_dir.isValid());
        const QString layout = QStringLiteral(QUILLON_LAYOUT_DIR);
        // LibAV is linked from the build layout and not copied; format.dat is copied next to it.
        QVERIFY(QFile::link(layout + "/LibAV", m_dir.filePath("LibAV")));
        QVERIFY(QFile::copy(layout + "/format.dat", m_dir.filePath("format.dat")));
        m_server = new LoopbackHttpServer(this);
        // The path is the one the update check fetches below UpdateHost.
        m_server->setBody("/update/quillonpro/up.txt", "2.0\n");
        // The hook stands in for every message box: each text is recorded and answered Ok, so no
        // dialog waits for a click.
        quillon::setMessageHook(
            [this](quillon::MessageKind, const QString& text, quillon::MessageButtons) {
                m_messages << text;
                return quillon::MessageResult::Ok;
            });
    }

    void cleanupTestCase()
    {
        // The windows are destroyed while the hook is still set, so a message raised during
        // teardown is recorded and not shown.
        m_windows.reset();
        quillon::setMessageHook(nullptr);
    }

    void firstShowChecksOnScheduleSilently()
    {
        // "Every Day", last start long ago: the first show checks, and the automatic check
        // tells nothing when there is no newer version.
        startWith("[Setup]\r\nAutoupdate=0\r\nUpdateHost=" + m_server->baseUrl().toUtf8() + "\r\n");
        // The spy is made before show() so the request from the first show cannot be missed.
        QSignalSpy asked(m_server, &LoopbackHttpServer::requested);
        m_windows->mainWindow->show();
        QVERIFY(asked.wait(10000));
        // QTRY_COMPARE polls because the settings are written after the reply arrives, not when
        // the request is first seen.
        QTRY_COMPARE(quillon::Settings(m_dir.path() + "/").dateCount(), 0);
        QCOMPARE(quillon::Settings(m_dir.path() + "/").date(),
                 QDate::currentDate().toString("yyyy-MM-dd"));
        QCOMPARE(m_messages, QStringList());
        // A second show in the same run does not check again.
        const qsizetype before = m_server->requests().size();
        m_windows->mainWindow->hide();
        m_windows->mainWindow->show();
        // One pass of events lets a check queued by the second show send its request before the
        // count is compared.
        QCoreApplication::processEvents();
        QCOMPARE(m_server->requests().size(), before);
    }

    void updateNowInThePreferencesTellsTheResult()
    {
        PreferencesDialog* prefs = m_windows->dialogs.preferences;
        QVERIFY(prefs);
        prefs->show();
        const qsizetype before = m_server->requests().size();
        // The count is read right after the click with no wait, so the manual check must send its
        // request before click() returns.
        prefs->findChild<QPushButton*>("updateNowButton")->click();
        QVERIFY(m_server->requests().size() > before);
        // This is exactly one message over both tests: the automatic check added none, and the
        // manual one reports that there is nothing newer.
        QCOMPARE(m_messages, QStringList{"No updates available now!"});
        // After the check, the button is enabled again for another press.
        QVERIFY(prefs->findChild<QPushButton*>("updateNowButton")->isEnabled());
        prefs->hide();
    }
};

QTEST_MAIN(TestMainWindowUpdate)
#include "test_main_window_update.moc"
