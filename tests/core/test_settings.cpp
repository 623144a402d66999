/*
 * Tests Settings, which keeps program options in a Setup.ini inside the folder it is given,
 * together with the IniFile beneath it that reads and edits that file. Each slot makes its own
 * QTemporaryDir, so no file carries over from one case to the next. A Settings reads defaults
 * while the file is absent and writes each change through to the file at once, so a second
 * Settings on the same folder sees it. The notifiers are set on the IniFile class rather than on
 * one object, so every test that installs one sets it back to nullptr before checking, leaving no
 * lambda that holds a dead local.
 */
#include "core/settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

using quillon::IniFile;
using quillon::Settings;

class TestSettings : public QObject {
    Q_OBJECT
private slots:
    void defaultsOnFirstStart()
    {
        QTemporaryDir dir;
        // The folder path ends in a slash because Settings puts file names right after it: a
        // folder of /tmp/x gives /tmp/x/Output and /tmp/x/Complete.wav.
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
        // Recent slots run from 1 to 10, and an unset slot reads as -1.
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
        // The clip accuracy flag set to false is stored as ClipMode=0.
        QVERIFY(text.contains("ClipMode=0"));
        // A value with a space in it is written bare, with no quotes.
        QVERIFY(text.contains("OutputDir=/media/out dir"));
        // nothing but the file itself is left in the folder (no temporary files)
        QCOMPARE(QDir(exe).entryList(QDir::Files), QStringList{"Setup.ini"});
    }

    // Each row starts its file with a lower-case [setup] header and CR LF line ends. A value that
    // is not a number falls back to the default: true for ClipMode and 3 for ThreadMode.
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
        QCOMPARE(s.clipModeAccuracy(), clipAccuracy);
        QCOMPARE(s.threadMode(), threadMode);
    }

    // A change that cannot be stored is told once per file, naming the file and the reason;
    // the value read stays the file's.
    void unwritableFileIsToldOnce_data()
    {
        QTest::addColumn<bool>("folderInItsPlace");
        QTest::newRow("a folder named Setup.ini") << true;
        QTest::newRow("a read-only folder") << false;
    }
    void unwritableFileIsToldOnce()
    {
        QFETCH(bool, folderInItsPlace);
        // Root is not stopped by folder permissions, so the read-only row could not fail for it.
        if (!folderInItsPlace && ::geteuid() == 0)
            QSKIP("root writes into read-only folders");
        QTemporaryDir dir;
        const QString exe = dir.path() + "/";
        if (folderInItsPlace)
            QVERIFY(QDir(dir.path()).mkdir("Setup.ini"));
        else
            QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        QStringList told;
        IniFile::setUnwritableFileNotifier(
            [&told](const QString& file, const QString& reason) { told << file << reason; });
        Settings s(exe);
        s.setOutputDir("/elsewhere");
        s.setSound(false);
        s.setDefaultProfile(4);
        IniFile::setUnwritableFileNotifier(nullptr);
        // Write permission is given back so that QTemporaryDir can remove the folder.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Nothing was stored, so the default, built from the folder, still holds.
        QCOMPARE(s.outputDir(), dir.path() + "/Output");
        // Two entries come from a single call with file and reason, even though three setters
        // failed.
        QCOMPARE(told.size(), 2);
        QCOMPARE(told[0], exe + "Setup.ini");
        QVERIFY2(!told[1].isEmpty(), "no reason given");
        if (folderInItsPlace)
            QVERIFY2(told[1].contains("folder"), qPrintable(told[1]));
    }

    // A large file is read once for all its keys, and again only once it has changed.
    void largeFileIsReadOnce()
    {
        QTemporaryDir dir;
        const QString exe = dir.path() + "/";
        // The 100000 filler keys make each full parse of the file costly, so an extra read would
        // be plain to see.
        QByteArray content("[Setup]\nSound=0\nThreadMode=2\n[ProFiles]\nDefault=7\n[Filler]\n");
        for (int i = 0; i < 100000; ++i)
            content += "Key" + QByteArray::number(i) + "=some value of a key\n";
        {
            QFile file(exe + "Setup.ini");
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(content), content.size());
        }
        Settings s(exe);
        // The count is taken after construction, so only the reads made by the getters below are
        // counted.
        const quint64 before = IniFile::wholeFileReads();
        for (int i = 0; i < 200; ++i) {
            QVERIFY(!s.sound());
            QCOMPARE(s.threadMode(), 2);
            QCOMPARE(s.defaultProfile(), 7);
            // i % 10 + 1 cycles through slots 1 to 10, so keys missing from the file must also be
            // answered without reading it again.
            QCOMPARE(s.recent(i % 10 + 1), -1);
        }
        // Ini() gives the IniFile itself; a lower-case section and key still find [Filler] and
        // Key99999.
        QCOMPARE(s.Ini().readString("filler", "key99999", ""), "some value of a key");
        // More than 800 getter calls led to just one whole read of the file.
        QCOMPARE(IniFile::wholeFileReads() - before, quint64(1));

        // Another program changes the file: the next read sees it.
        {
            QFile file(exe + "Setup.ini");
            QVERIFY(file.open(QIODevice::Append));
            // The appended key sits in a second [Setup] block, and outputDir must find it there.
            file.write("[Setup]\nOutputDir=/changed\n");
        }
        QCOMPARE(s.outputDir(), "/changed");
        // A change of its own is taken without reading the file back.
        s.setThreadMode(4);
        QCOMPARE(s.threadMode(), 4);
        // The two reads are the first one and the one after the outside change; setThreadMode
        // added none.
        QCOMPARE(IniFile::wholeFileReads() - before, quint64(2));
    }

    void writeKeepsOtherSectionsAndKeys()
    {
        QTemporaryDir dir;
        IniFile ini(dir.path() + "/User.ini");
        QVERIFY(ini.writeSection("Save_1", {{"Index", "4"}, {"Name", "Mine"}}));
        QVERIFY(ini.writeString("Save_2", "Index", "-1"));
        // A section and key that differ only in letter case update the existing entry, so Name
        // reads Renamed.
        QVERIFY(ini.writeString("save_1", "NAME", "Renamed"));
        QCOMPARE(ini.readInteger("Save_1", "Index", -1), 4);
        QCOMPARE(ini.readString("Save_1", "Name", ""), QStringLiteral("Renamed"));
        QCOMPARE(ini.readInteger("Save_2", "Index", 0), -1);
        // eraseSection drops the section together with all its keys.
        QVERIFY(ini.eraseSection("Save_2"));
        QVERIFY(!ini.valueExists("Save_2", "Index"));
    }

    // A write edits the file in place: only the lines of the keys set change; comments, blank
    // lines, unknown sections and keys, spacing and the line ends stay as they are.
    void writeEditsOnlyItsKeys_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        // The file holds a comment line, spaces around =, a blank line, a line with no = and an
        // unknown section; of all these, only the Sound line may change.
        const QByteArray crlf = "; made by hand\r\n[Setup]\r\nOutputDir = /music\r\n"
                                "Sound=1\r\n\r\n[Plugins]\r\nFoo=bar baz\r\nloose line\r\n"
                                "[ProFiles]\r\nDefault=3\r\n";
        QTest::newRow("CR LF, replace")
            << crlf
            << QByteArray("; made by hand\r\n[Setup]\r\nOutputDir = /music\r\nSound=0\r\n\r\n"
                          "[Plugins]\r\nFoo=bar baz\r\nloose line\r\n[ProFiles]\r\nDefault=3\r\n");
        // A missing key is added after the last key of its section, before the blank line, and the
        // last line stays without a line end.
        QTest::newRow("LF, add to section, no final line end")
            << QByteArray("[setup]\nOutputDir=/music\n\n[x]\ny=1")
            << QByteArray("[setup]\nOutputDir=/music\nSound=0\n\n[x]\ny=1");
        // The last line gets an end in the file's own style, then come a blank line and the new
        // section.
        QTest::newRow("CR LF, new section after a last line without end")
            << QByteArray("[Other]\r\nk=v")
            << QByteArray("[Other]\r\nk=v\r\n\r\n[Setup]\r\nSound=0\r\n");
        // The UTF-8 mark at the start of the file is kept byte for byte.
        QTest::newRow("UTF-8 mark and names") << QByteArray("\xEF\xBB\xBF[Setup]\nSound=1\n")
                                              << QByteArray("\xEF\xBB\xBF[Setup]\nSound=0\n");
    }
    void writeEditsOnlyItsKeys()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QTemporaryDir dir;
        const QString exe = dir.path() + "/";
        QFile file(exe + "Setup.ini");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(before);
        file.close();
        Settings s(exe);
        s.setSound(false);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), after);
        QVERIFY(!s.sound());
    }

    // Nothing is written when the value does not change, a missing key holding its default
    // included: the file stays the very same file.
    void unchangedValuesAreNotWritten()
    {
        QTemporaryDir dir;
        const QString exe = dir.path() + "/";
        Settings s(exe);
        // Each value set here is already the default, so the file must stay absent.
        s.setSound(true);
        s.setThreadMode(3);
        s.setDate(Settings::kDefaultDate);
        s.setRecent(2, -1);
        QVERIFY(!QFile::exists(exe + "Setup.ini"));

        // The first real change is what creates the file.
        s.setThreadMode(1);
        struct stat before {};
        QCOMPARE(::stat(QFile::encodeName(exe + "Setup.ini").constData(), &before), 0);
        s.setThreadMode(1);
        // A value that differs only by a leading space counts as unchanged: the call returns true
        // and leaves the file alone.
        QVERIFY(s.Ini().writeString("setup", "threadmode", " 1"));
        struct stat after {};
        QCOMPARE(::stat(QFile::encodeName(exe + "Setup.ini").constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino); // a write would have replaced the file
    }

    // A file the reader cannot take apart completely is never written over: its readable keys
    // still count, a copy is kept beside it and the notifier hears of it once.
    void damagedFileIsNeverWritten_data()
    {
        QTest::addColumn<QByteArray>("content");
        // The NUL byte sits inside the Junk value, and the lines after it must still be read.
        QTest::newRow("NUL byte") << QByteArray("[Setup]\r\nSound=0\r\nJunk=a") + '\0' +
                                         QByteArray("b\r\n[ProFiles]\r\nDefault=7\r\n"
                                                    "Recent_1=12\r\n");
        QTest::newRow("binary line")
            << QByteArray("[Setup]\nSound=0\n\x01\x02\xff\xfe\x10\n[ProFiles]\nDefault=7\n"
                          "Recent_1=12\n");
        QTest::newRow("not UTF-8") << QByteArray("[Setup]\nSound=0\nName=caf\xe9\n[ProFiles]\n"
                                                 "Default=7\nRecent_1=12\n");
    }
    void damagedFileIsNeverWritten()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString exe = dir.path() + "/";
        const QString name = exe + "Setup.ini";
        {
            QFile file(name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(content), content.size());
        }
        QStringList told;
        IniFile::setDamagedFileNotifier(
            [&told](const QString& file, const QString& backup) { told << file << backup; });
        Settings s(exe);
        // isDamaged reports that the file could not be fully parsed, while the keys that could be
        // read are still served.
        QVERIFY(s.Ini().isDamaged());
        QVERIFY(!s.sound());
        QCOMPARE(s.defaultProfile(), 7);
        QCOMPARE(s.recent(1), 12);

        s.setSound(true);
        s.setDefaultProfile(2);
        s.setOutputDir("/x");
        IniFile::setDamagedFileNotifier(nullptr);

        QFile file(name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), content);
        // A single call names the file and its copy, Setup.ini.damaged, even though three setters
        // were refused.
        QCOMPARE(told, (QStringList{name, name + ".damaged"}));
        QFile backup(name + ".damaged");
        QVERIFY(backup.open(QIODevice::ReadOnly));
        QCOMPARE(backup.readAll(), content);
        // The refused set leaves the value read from the file in place.
        QCOMPARE(s.defaultProfile(), 7);
    }

    void updateCheckDefaultsToTheFolderKind()
    {
        QTemporaryDir dir;
        const QString exe = dir.path() + "/";
        // The second argument chooses the update default; with no argument, a writable folder
        // gives true.
        QVERIFY(Settings(exe, true).update());
        QVERIFY(!Settings(exe, false).update());
        QVERIFY(Settings(exe).update()); // a temporary folder is writable
        // The update host defaults to the build's setting (empty unless the build names one).
        QCOMPARE(Settings(exe).updateHost(), Settings::defaultUpdateHost());
        // A temporary Settings writes as soon as it is changed, so a fresh one made next reads the
        // stored host.
        Settings(exe).setUpdateHost(QStringLiteral("https://updates.example.org"));
        QCOMPARE(Settings(exe).updateHost(), QStringLiteral("https://updates.example.org"));
        // A value stored in the file wins over the false default of the folder kind.
        Settings(exe, false).setUpdate(true);
        QVERIFY(Settings(exe, false).update());
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
