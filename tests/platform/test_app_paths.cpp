/*
 * Checks how the program chooses between portable and installed mode, and which folders each mode
 * uses. Portable mode applies only when the program folder is writable and holds no Uninstall.txt.
 * Otherwise settings, cache, data and logs go below the XDG folders of a temporary home.
 * initTestCase must run first: it points HOME and the XDG variables into m_home and sets the
 * application name. Every expected user path in the later tests is built from m_home plus the
 * "Quillon" subfolder that this name produces.
 */
#include "platform/app_paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using quillon::platform::AppFolders;

// The portable-or-installed decision and the folders of each mode, with the user's folders of a
// test home (HOME and the XDG variables pointed into a temporary folder).
class TestAppPaths : public QObject {
    Q_OBJECT
private:
    // Lives as long as the test object, so the home that the environment variables point into
    // exists for every test function.
    QTemporaryDir m_home;

    // Read-only clears every write bit but keeps read and execute, so the folder can still be
    // entered and listed. Writable restores owner read, write and execute, which the temporary
    // folder needs to delete its contents afterwards.
    static void SetReadOnly(const QString& folder, bool readOnly)
    {
        QFile::setPermissions(folder, readOnly
                                          ? QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther
                                          : QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

private slots:
    void initTestCase()
    {
        qputenv("HOME", QFile::encodeName(m_home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath("config")));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_home.filePath("cache")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath("data")));
        qputenv("XDG_STATE_HOME", QFile::encodeName(m_home.filePath("state")));
        // Without these variables the runner's own music and picture folders cannot leak into the
        // output and snapshot expectations of musicAndPicturesOrElseHome.
        qunsetenv("XDG_MUSIC_DIR");
        qunsetenv("XDG_PICTURES_DIR");
        QCoreApplication::setApplicationName("Quillon");
        // With no organization name, the expected user paths have no organization level:
        // config/Quillon/ sits directly below the config home.
        QCoreApplication::setOrganizationName(QString());
    }

    void aProgramFolderDecidesTheMode_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<bool>("portable");
        // Only the first row is portable: a read-only folder or an Uninstall.txt each force the
        // user's folders, whatever the other column says.
        QTest::newRow("writable: beside the executable") << false << false << true;
        QTest::newRow("read-only: the user's folders") << true << false << false;
        QTest::newRow("laid out by the install step") << false << true << false;
        QTest::newRow("read-only and installed") << true << true << false;
    }
    void aProgramFolderDecidesTheMode()
    {
        QFETCH(bool, readOnly);
        QFETCH(bool, installed);
        QFETCH(bool, portable);
        QTemporaryDir dir;
        const QString program = dir.filePath("Quillon");
        QVERIFY(QDir().mkpath(program));
        // Uninstall.txt marks a folder laid out by the install step; its mere presence is enough.
        if (installed)
            QVERIFY(QFile(program + "/Uninstall.txt").open(QIODevice::WriteOnly));
        SetReadOnly(program, readOnly);
        // The writability probe must agree with the permissions just set, since the mode decision
        // rests on it.
        QCOMPARE(quillon::platform::isUserWritableFolder(program), !readOnly);
        const AppFolders f = quillon::platform::appFoldersFor(program);
        // Write access comes back as soon as the folders are read, so the assertions below run on
        // a folder that QTemporaryDir can remove.
        SetReadOnly(program, false);

        QCOMPARE(f.portable, portable);
        // Folder fields that hold other files end with a slash, while outputFolder and
        // snapshotFolder do not. Note "Logs/" in portable mode against "logs/" in user mode.
        QCOMPARE(f.programFolder, program + "/");
        if (portable) {
            QCOMPARE(f.settingsFolder, program + "/");
            QCOMPARE(f.setupIni(), program + "/Setup.ini");
            QCOMPARE(f.userIni(), program + "/User.ini");
            QCOMPARE(f.outputFolder, program + "/Output");
            QCOMPARE(f.snapshotFolder, program + "/Snapshot");
            QCOMPARE(f.mergeFolder, program + "/Merge/");
            QCOMPARE(f.dataFolder, program + "/");
            QCOMPARE(f.logFolder, program + "/Logs/");
        } else {
            // In user mode each kind of folder has its own XDG home: settings and Setup.ini in
            // config, Merge in cache, data in data, logs in state.
            QCOMPARE(f.settingsFolder, m_home.filePath("config/Quillon/"));
            QCOMPARE(f.setupIni(), m_home.filePath("config/Quillon/Setup.ini"));
            QCOMPARE(f.mergeFolder, m_home.filePath("cache/Quillon/Merge/"));
            QCOMPARE(f.dataFolder, m_home.filePath("data/Quillon/"));
            QCOMPARE(f.logFolder, m_home.filePath("state/Quillon/logs/"));
            QVERIFY(!f.outputFolder.startsWith(program));
            // In user mode the folders are not created by appFoldersFor; createUserFolders makes
            // them, and the isDir checks confirm it.
            QVERIFY(quillon::platform::createUserFolders(f));
            QVERIFY(QFileInfo(f.settingsFolder).isDir());
            QVERIFY(QFileInfo(f.mergeFolder).isDir());
            QVERIFY(QFileInfo(f.dataFolder).isDir());
        }
    }

    void logsWithoutAStateHomeGoBelowHome()
    {
        const QByteArray state = qgetenv("XDG_STATE_HOME");
        // A relative XDG_STATE_HOME is ignored, so logs fall back to HOME/.local/state. The old
        // value is saved and put back before the comparison, so a failure cannot leave it changed
        // for later tests.
        qputenv("XDG_STATE_HOME", "relative/is/ignored");
        const AppFolders f = quillon::platform::userFolders(m_home.filePath("Quillon"));
        qputenv("XDG_STATE_HOME", state);
        QCOMPARE(f.logFolder, m_home.filePath(".local/state/Quillon/logs/"));
    }

    void musicAndPicturesOrElseHome()
    {
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath("Quillon")));
        QVERIFY(QFile(dir.filePath("Quillon/Uninstall.txt")).open(QIODevice::WriteOnly));
        AppFolders f = quillon::platform::appFoldersFor(dir.filePath("Quillon"));
        // With no Music or Pictures folder in the home, both fall back to the home itself.
        // cleanPath strips any trailing slash from the expected path.
        QCOMPARE(f.outputFolder, QDir::cleanPath(m_home.path()));
        QCOMPARE(f.snapshotFolder, QDir::cleanPath(m_home.path()));

        QVERIFY(QDir().mkpath(m_home.filePath("Music")));
        QVERIFY(QDir().mkpath(m_home.filePath("Pictures")));
        f = quillon::platform::appFoldersFor(dir.filePath("Quillon"));
        QCOMPARE(f.outputFolder, m_home.filePath("Music"));
        QCOMPARE(f.snapshotFolder, m_home.filePath("Pictures"));
        // The home is shared by all test functions, so the folders made here are removed again.
        QDir(m_home.filePath("Music")).removeRecursively();
        QDir(m_home.filePath("Pictures")).removeRecursively();
    }

    void aMissingFolderIsNotWritable()
    {
        QTemporaryDir dir;
        QVERIFY(!quillon::platform::isUserWritableFolder(dir.filePath("missing")));
        // A folder that does not exist counts as not writable, so it can never give portable mode.
        QVERIFY(!quillon::platform::appFoldersFor(dir.filePath("missing")).portable);
    }
};

QTEST_GUILESS_MAIN(TestAppPaths)
#include "test_app_paths.moc"
