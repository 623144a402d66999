/*
 * Exercises Settings, which keeps program options in a Setup.ini file in the folder it is given,
 * and IniFile, the section and key store the file uses. A fresh folder must yield fixed defaults
 * without creating the file. Values set on one Settings object must be read back by a new one and
 * written as plain [Setup] lines, with no leftover files. Hand-written lines with CRLF endings and
 * keys in any letter case must parse, and a folder that can't be written must leave the getters at
 * their defaults. IniFile edits must leave unrelated sections and keys alone.
 */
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
        // The trailing slash matters: the expected paths below are this string with a file name
        // appended directly, e.g. exe + "Output".
        const QString exe = dir.path() + "/";
        Settings s(exe);
        QCOMPARE(s.outputDir(), exe + "Output");
        QCOMPARE(s.snapshotDir(), exe + "Snapshot");
        QCOMPARE(s.soundFile(), exe + "Complete.wav");
        QCOMPARE(s.snapshotCount(), 0);
        QCOMPARE(s.snapshotFormat(), 0);
        QCOMPARE(s.threadMode(), 3);
        QVERIFY(s.sound());
        QVERIFY(s.clipModeAccuracy());
        QVERIFY(s.update());
        QCOMPARE(s.autoupdate(), 1);
        QCOMPARE(s.date(), QStringLiteral("2010-02-02"));
        QCOMPARE(s.dateCount(), 0);
        QCOMPARE(s.defaultProfile(), 0);
        // Recent slots are numbered 1 to 10 here, and an unused slot reads as -1.
        for (int i = 1; i <= 10; ++i)
            QCOMPARE(s.recent(i), -1);
        QCOMPARE(s.lastClickRoot(), QString());
        QCOMPARE(s.lastClickSubitem(), -1);
        QVERIFY(!QFile::exists(exe + "Setup.ini")); // reading creates nothing
    }

    void roundTripsThroughTheFile()
    {
        QTemporaryDir dir;
        const QString exe = dir.path() + "/";
        {
            Settings s(exe);
            s.setOutputDir("/media/out dir");
            s.setClipModeAccuracy(false);
            s.setThreadMode(0);
            s.setSound(false);
            s.setRecent(3, 17);
            s.setLastClickRoot("C");
        }
        Settings again(exe);
        QCOMPARE(again.outputDir(), QStringLiteral("/media/out dir"));
        QVERIFY(!again.clipModeAccuracy());
        QCOMPARE(again.threadMode(), 0);
        QVERIFY(!again.sound());
        QCOMPARE(again.recent(3), 17);
        QCOMPARE(again.lastClickRoot(), QStringLiteral("C"));

        QFile f(exe + "Setup.ini");
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        QVERIFY(text.contains("[Setup]"));
        // A false clipModeAccuracy is stored under the key ClipMode as 0, the same line the "speed
        // mode" row below reads back as false.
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
        // Each row's bytes follow a "[setup]" header; 3 is the default threadMode, so rows that
        // omit ThreadMode or give it a non-number expect 3.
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
        // The header is the lower-case "[setup]" while Settings writes "[Setup]", so the file must
        // also be matched by section name without regard to case.
        f.write("[setup]\r\n" + line);
        f.close();
        Settings s(dir.path() + "/");
        QCOMPARE(s.clipModeAccuracy(), clipAccuracy);
        QCOMPARE(s.threadMode(), threadMode);
    }

    void writeToReadOnlyFolderIsSilent()
    {
        // Permission bits do not stop root, so the write would succeed and the check on the
        // default below would fail.
        if (::geteuid() == 0)
            QSKIP("root writes into read-only folders");
        QTemporaryDir dir;
        // Owner read and execute only: the folder can be listed and entered but Setup.ini can't be
        // created in it.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        Settings s(dir.path() + "/");
        s.setOutputDir("/elsewhere");
        QCOMPARE(s.outputDir(), dir.path() + "/Output");
        // Write permission is restored so that QTemporaryDir can delete the folder when it goes
        // out of scope.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void writeKeepsOtherSectionsAndKeys()
    {
        QTemporaryDir dir;
        IniFile ini(dir.path() + "/User.ini");
        QVERIFY(ini.writeSection("Save_1", {{"Index", "4"}, {"Name", "Mine"}}));
        QVERIFY(ini.writeString("Save_2", "Index", "-1"));
        // Section and key given in other letter case update the existing Save_1 Name rather than
        // adding a second entry, as the read on the next line shows.
        QVERIFY(ini.writeString("save_1", "NAME", "Renamed"));
        QCOMPARE(ini.readInteger("Save_1", "Index", -1), 4);
        QCOMPARE(ini.readString("Save_1", "Name", ""), QStringLiteral("Renamed"));
        QCOMPARE(ini.readInteger("Save_2", "Index", 0), -1);
        QVERIFY(ini.eraseSection("Save_2"));
        QVERIFY(!ini.valueExists("Save_2", "Index"));
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
