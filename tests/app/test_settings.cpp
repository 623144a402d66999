#include "app/settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

using quillon::IniFile;
using quillon::Settings;

class TestSettings : public QObject {
    Q_OBJECT
private slots:
    void defaultsOnFirstStart()
    {
        QTemporaryDir dir;
        const QString exe = dir.path() + "/";
        Settings s(exe);
        QCOMPARE(s.OutputDir(), exe + "Output");
        QCOMPARE(s.SnapshotDir(), exe + "Snapshot");
        QCOMPARE(s.SoundFile(), exe + "Complete.wav");
        QCOMPARE(s.SnapshotCount(), 0);
        QCOMPARE(s.SnapshotFormat(), 0);
        QCOMPARE(s.ThreadMode(), 3);
        QVERIFY(s.Sound());
        QVERIFY(s.ClipModeAccuracy());
        QVERIFY(s.Update());
        QCOMPARE(s.Autoupdate(), 1);
        QCOMPARE(s.Date(), QStringLiteral("2010-02-02"));
        QCOMPARE(s.DateCount(), 0);
        QCOMPARE(s.DefaultProfile(), 0);
        for (int i = 1; i <= 10; ++i)
            QCOMPARE(s.Recent(i), -1);
        QCOMPARE(s.LastClickRoot(), QString());
        QCOMPARE(s.LastClickSubitem(), -1);
        QVERIFY(!QFile::exists(exe + "Setup.ini")); // reading creates nothing
    }

    void roundTripsThroughTheFile()
    {
        QTemporaryDir dir;
        const QString exe = dir.path() + "/";
        {
            Settings s(exe);
            s.SetOutputDir("/media/out dir");
            s.SetClipModeAccuracy(false);
            s.SetThreadMode(0);
            s.SetSound(false);
            s.SetRecent(3, 17);
            s.SetLastClickRoot("C");
        }
        Settings again(exe);
        QCOMPARE(again.OutputDir(), QStringLiteral("/media/out dir"));
        QVERIFY(!again.ClipModeAccuracy());
        QCOMPARE(again.ThreadMode(), 0);
        QVERIFY(!again.Sound());
        QCOMPARE(again.Recent(3), 17);
        QCOMPARE(again.LastClickRoot(), QStringLiteral("C"));

        QFile f(exe + "Setup.ini");
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        QVERIFY(text.contains("[Setup]"));
        QVERIFY(text.contains("ClipMode=0"));
        QVERIFY(text.contains("OutputDir=/media/out dir"));
        // nothing but the file itself is left in the folder (no temporary files)
        QCOMPARE(QDir(exe).entryList(QDir::Files), QStringList{"Setup.ini"});
    }

    void readsValuesAsWindowsWritesThem_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("clipAccuracy");
        QTest::addColumn<int>("threadMode");
        QTest::newRow("speed mode") << QByteArray("ClipMode=0\r\n") << false << 3;
        QTest::newRow("any non-zero is true") << QByteArray("ClipMode=-7\r\n") << true << 3;
        QTest::newRow("non-numeric gives default")
            << QByteArray("ClipMode=yes\r\nThreadMode=fast\r\n") << true << 3;
        QTest::newRow("keys ignore letter case")
            << QByteArray("clipmode=0\r\nTHREADMODE=5\r\n") << false << 5;
    }
    void readsValuesAsWindowsWritesThem()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, clipAccuracy);
        QFETCH(int, threadMode);
        QTemporaryDir dir;
        QFile f(dir.path() + "/Setup.ini");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[setup]\r\n" + line);
        f.close();
        Settings s(dir.path() + "/");
        QCOMPARE(s.ClipModeAccuracy(), clipAccuracy);
        QCOMPARE(s.ThreadMode(), threadMode);
    }

    void writeToReadOnlyFolderIsSilent()
    {
        if (::geteuid() == 0)
            QSKIP("root writes into read-only folders");
        QTemporaryDir dir;
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        Settings s(dir.path() + "/");
        s.SetOutputDir("/elsewhere");
        QCOMPARE(s.OutputDir(), dir.path() + "/Output");
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void writeKeepsOtherSectionsAndKeys()
    {
        QTemporaryDir dir;
        IniFile ini(dir.path() + "/User.ini");
        QVERIFY(ini.WriteSection("Save_1", {{"Index", "4"}, {"Name", "Mine"}}));
        QVERIFY(ini.WriteString("Save_2", "Index", "-1"));
        QVERIFY(ini.WriteString("save_1", "NAME", "Renamed"));
        QCOMPARE(ini.ReadInteger("Save_1", "Index", -1), 4);
        QCOMPARE(ini.ReadString("Save_1", "Name", ""), QStringLiteral("Renamed"));
        QCOMPARE(ini.ReadInteger("Save_2", "Index", 0), -1);
        QVERIFY(ini.EraseSection("Save_2"));
        QVERIFY(!ini.ValueExists("Save_2", "Index"));
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
