/*
 * Tests the Preferences model over Settings and its Setup.ini file. For each preference it checks
 * the default, the [Setup] key and text it is stored as, the changed signal, and what a second
 * model on the same folder reads back. ValueOf and Set route each Key to its typed getter and
 * setter, so one data-driven test covers every key. Expanded, Bytes and Raw let rows state
 * defaults relative to the program folder and compare whole file bytes or a single stored text.
 * Other slots cover: out-of-range values, loading without writing, installed and portable folders,
 * a file that is never written, and restoring defaults through setValues.
 */
#include "core/ini_file.h"
#include "core/preferences.h"
#include "core/settings.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <algorithm>

using quillon::IniFile;
using quillon::Preferences;
using quillon::Settings;
using Key = quillon::Preferences::Key;

namespace {

// Reads one preference as a QVariant so rows can compare it directly: indexes and counts come back
// as ints, flags as bools, paths and patterns as strings.
QVariant ValueOf(const Preferences& p, Key key)
{
    switch (key) {
    case Key::AfterDone:
        return p.afterDoneIndex();
    case Key::ThreadPriority:
        return p.threadPriorityIndex();
    case Key::SnapshotFolder:
        return p.snapshotFolder();
    case Key::SnapshotFormat:
        return p.snapshotFormatIndex();
    case Key::SnapshotCount:
        return p.snapshotCount();
    case Key::SoundFile:
        return p.soundFile();
    case Key::SoundOn:
        return p.soundOn();
    case Key::ClipAccuracy:
        return p.clipAccuracy();
    case Key::UpdateCheck:
        return p.updateCheck();
    case Key::UpdateInterval:
        return p.updateIntervalIndex();
    case Key::Loudness:
        return p.loudnessIndex();
    case Key::IncludeSubFolders:
        return p.includeSubFolders();
    case Key::Simultaneous:
        return p.simultaneous();
    case Key::SplitAudio:
        return p.splitAudio();
    case Key::RestoreList:
        return p.restoreListIndex();
    case Key::LogsKept:
        return p.logsKept();
    case Key::NamePattern:
        return p.namePattern();
    case Key::BesideSource:
        return p.besideSource();
    case Key::ExistingOutput:
        return p.existingOutputIndex();
    case Key::FolderCovers:
        return p.folderCovers();
    case Key::CoverMaxSize:
        return p.coverMaxSize();
    }
    // Reached only for a Key value not listed above; it yields an invalid QVariant.
    return {};
}

// Writes one preference through its typed setter, converting the row's QVariant to that setter's
// type.
void Set(Preferences& p, Key key, const QVariant& value)
{
    switch (key) {
    case Key::AfterDone:
        return p.setAfterDoneIndex(value.toInt());
    case Key::ThreadPriority:
        return p.setThreadPriorityIndex(value.toInt());
    case Key::SnapshotFolder:
        return p.setSnapshotFolder(value.toString());
    case Key::SnapshotFormat:
        return p.setSnapshotFormatIndex(value.toInt());
    case Key::SnapshotCount:
        return p.setSnapshotCount(value.toInt());
    case Key::SoundFile:
        return p.setSoundFile(value.toString());
    case Key::SoundOn:
        return p.setSoundOn(value.toBool());
    case Key::ClipAccuracy:
        return p.setClipAccuracy(value.toBool());
    case Key::UpdateCheck:
        return p.setUpdateCheck(value.toBool());
    case Key::UpdateInterval:
        return p.setUpdateIntervalIndex(value.toInt());
    case Key::Loudness:
        return p.setLoudnessIndex(value.toInt());
    case Key::IncludeSubFolders:
        return p.setIncludeSubFolders(value.toBool());
    case Key::Simultaneous:
        return p.setSimultaneous(value.toInt());
    case Key::SplitAudio:
        return p.setSplitAudio(value.toBool());
    case Key::RestoreList:
        return p.setRestoreListIndex(value.toInt());
    case Key::LogsKept:
        return p.setLogsKept(value.toInt());
    case Key::NamePattern:
        return p.setNamePattern(value.toString());
    case Key::BesideSource:
        return p.setBesideSource(value.toBool());
    case Key::ExistingOutput:
        return p.setExistingOutputIndex(value.toInt());
    case Key::FolderCovers:
        return p.setFolderCovers(value.toBool());
    case Key::CoverMaxSize:
        return p.setCoverMaxSize(value.toInt());
    }
}

// "{exe}" in a text stands for the program folder (with its separator).
QVariant Expanded(const QVariant& value, const QString& exe)
{
    if (value.typeId() != QMetaType::QString)
        return value;
    // Non-string values pass through unchanged. In a string, every {exe} is replaced; for example,
    // "{exe}Snapshot" with exe "/tmp/x/" gives "/tmp/x/Snapshot".
    return QVariant(value.toString().replace(QLatin1String("{exe}"), exe));
}

QByteArray Bytes(const QString& file)
{
    QFile f(file);
    // A missing or unreadable file gives a fixed marker, so before and after still compare equal
    // when no file was ever written.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
}

QString Raw(const QString& folder, const QString& key)
{
    // Reads one key from the [Setup] section, giving "<missing>" when the key is absent, so "never
    // written" differs from any stored text.
    return IniFile(folder + "Setup.ini").readString("Setup", key, "<missing>");
}

int Cores()
{
    // The core count is held to at least 1, the floor that the simultaneous default and limit are
    // compared against.
    return std::max(1, QThread::idealThreadCount());
}

} // namespace

class TestPreferencesModel : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // A damaged "Setup.ini" is told about once; the test needs no message.
        IniFile::setDamagedFileNotifier([](const QString&, const QString&) {});
    }

    // Every preference: its default on a first start, the key and text it is stored as, the
    // change signal, and what a new start reads back.
    void everyPreference_data()
    {
        QTest::addColumn<Key>("key");
        QTest::addColumn<QString>("iniKey"); // empty: never stored
        QTest::addColumn<QVariant>("fallback");
        QTest::addColumn<QVariant>("changed");
        QTest::addColumn<QString>("stored");

        // The simultaneous default is the core count held to 4: for example, 4 on an 8-core
        // machine and 2 on two cores.
        const int simultaneous = std::min(4, Cores());
        QTest::newRow("after done")
            << Key::AfterDone << QString() << QVariant(0) << QVariant(5) << QString();
        QTest::newRow("thread priority")
            << Key::ThreadPriority << "ThreadMode" << QVariant(3) << QVariant(0) << "0";
        QTest::newRow("snapshot folder")
            << Key::SnapshotFolder << "Snapshot" << QVariant("{exe}Snapshot")
            << QVariant("/media/shots") << "/media/shots";
        QTest::newRow("snapshot format")
            << Key::SnapshotFormat << "Snapshot_format" << QVariant(0) << QVariant(5) << "5";
        QTest::newRow("snapshot count")
            << Key::SnapshotCount << "Snapshot_count" << QVariant(0) << QVariant(12) << "12";
        QTest::newRow("sound file")
            << Key::SoundFile << "SoundFile" << QVariant("{exe}Complete.wav")
            << QVariant("/media/a ding.wav") << "/media/a ding.wav";
        QTest::newRow("sound on") << Key::SoundOn << "Sound" << QVariant(true) << QVariant(false)
                                  << "0";
        QTest::newRow("clip accuracy")
            << Key::ClipAccuracy << "ClipMode" << QVariant(true) << QVariant(false) << "0";
        QTest::newRow("update check")
            << Key::UpdateCheck << "Update" << QVariant(true) << QVariant(false) << "0";
        QTest::newRow("update interval")
            << Key::UpdateInterval << "Autoupdate" << QVariant(1) << QVariant(2) << "2";
        QTest::newRow("loudness") << Key::Loudness << "Loudness" << QVariant(0) << QVariant(3)
                                  << "3";
        QTest::newRow("include sub-folders")
            << Key::IncludeSubFolders << "SubFolders" << QVariant(true) << QVariant(false) << "0";
        // On one core the default is already 1, the row's changed value, so setting it would emit
        // no signal. The row is left out there.
        if (simultaneous > 1)
            QTest::newRow("simultaneous") << Key::Simultaneous << "Simultaneous"
                                          << QVariant(simultaneous) << QVariant(1) << "1";
        QTest::newRow("split audio")
            << Key::SplitAudio << "SplitAudio" << QVariant(true) << QVariant(false) << "0";
        QTest::newRow("restore the list")
            << Key::RestoreList << "RestoreList" << QVariant(0) << QVariant(2) << "2";
        QTest::newRow("logs kept")
            << Key::LogsKept << "LogsKept" << QVariant(20) << QVariant(5) << "5";
        QTest::newRow("name pattern") << Key::NamePattern << "NamePattern" << QVariant(QString())
                                      << QVariant("<albumartist>/<album>/<track> <title>")
                                      << "<albumartist>/<album>/<track> <title>";
        QTest::newRow("beside source")
            << Key::BesideSource << "BesideSource" << QVariant(false) << QVariant(true) << "1";
        QTest::newRow("existing output")
            << Key::ExistingOutput << "ExistingOutput" << QVariant(0) << QVariant(2) << "2";
        QTest::newRow("folder covers")
            << Key::FolderCovers << "FolderCovers" << QVariant(true) << QVariant(false) << "0";
        QTest::newRow("cover size")
            << Key::CoverMaxSize << "CoverMaxSize" << QVariant(0) << QVariant(500) << "500";
    }
    void everyPreference()
    {
        QFETCH(Key, key);
        QFETCH(QString, iniKey);
        QFETCH(QVariant, fallback);
        QFETCH(QVariant, changed);
        QFETCH(QString, stored);
        QTemporaryDir dir;
        const QString exe = dir.path() + "/";
        const QString file = exe + "Setup.ini";
        // String defaults are listed with {exe} and compared only after expanding it to this run's
        // folder.
        const QVariant expectedDefault = Expanded(fallback, exe);
        {
            // The inner scope destroys the first model before a second one reads the same folder.
            Preferences p{Settings(exe, true)};
            QCOMPARE(ValueOf(p, key), expectedDefault);
            QVERIFY(!QFile::exists(file)); // reading creates nothing

            QSignalSpy spy(&p, &Preferences::changed);
            Set(p, key, changed);
            QCOMPARE(ValueOf(p, key), changed);
            // Exactly one changed signal, whose first argument is the key that changed.
            QCOMPARE(spy.count(), 1);
            QCOMPARE(spy.first().first().value<Key>(), key);
            // The after-done choice has no key, so changing it still leaves the folder without
            // Setup.ini.
            if (iniKey.isEmpty()) {
                QVERIFY(!QFile::exists(file));
            } else {
                QCOMPARE(Raw(exe, iniKey), stored);
                // The first write creates the file starting with its [Setup] section header.
                QVERIFY(Bytes(file).startsWith("[Setup]"));
            }

            // The same value again: no signal, no write.
            const QByteArray before = Bytes(file);
            Set(p, key, changed);
            QCOMPARE(spy.count(), 1);
            QCOMPARE(Bytes(file), before);

            // Back to the default: signalled, stored as the default's text.
            Set(p, key, expectedDefault);
            QCOMPARE(spy.count(), 2);
            QCOMPARE(ValueOf(p, key), expectedDefault);
            // Set the changed value once more, so the file holds it for the next start.
            Set(p, key, changed);
        }
        // A new start reads what was stored; the after-done choice starts at "No Action".
        Preferences again{Settings(exe, true)};
        // Stored keys come back changed. The unstored after-done choice is back at its default of
        // 0.
        QCOMPARE(ValueOf(again, key), iniKey.isEmpty() ? expectedDefault : changed);
    }

    // A hand-edited value outside its list gives the key's default; an index outside its list
    // is refused by the setter, which then neither writes nor signals.
    void valuesOutsideTheirRange_data()
    {
        QTest::addColumn<Key>("key");
        QTest::addColumn<QString>("iniKey");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("refused");
        QTest::newRow("priority") << Key::ThreadPriority << "ThreadMode"
                                  << "9" << 3 << 6;
        QTest::newRow("format") << Key::SnapshotFormat << "Snapshot_format"
                                << "-2" << 0 << -1;
        // Non-numeric text also falls back, here to interval 1.
        QTest::newRow("interval") << Key::UpdateInterval << "Autoupdate"
                                  << "abc" << 1 << 3;
        QTest::newRow("loudness") << Key::Loudness << "Loudness"
                                  << "4" << 0 << 4;
        // Cores()+1 can never run: the hand edit reads as the default min(4, cores), and setting
        // it is held at the core count.
        QTest::newRow("simultaneous")
            << Key::Simultaneous << "Simultaneous" << QString::number(Cores() + 1)
            << std::min(4, Cores()) << Cores() + 1;
        // The after-done row seeds nothing; the setter refuses its index 6.
        QTest::newRow("after done") << Key::AfterDone << ""
                                    << "" << 0 << 6;
        QTest::newRow("restore the list") << Key::RestoreList << "RestoreList"
                                          << "3" << 0 << -1;
        // "0" logs kept is out of range and reads as the default 20; 1000 exceeds the maximum.
        QTest::newRow("logs kept") << Key::LogsKept << "LogsKept"
                                   << "0" << 20 << 1000;
        QTest::newRow("existing output") << Key::ExistingOutput << "ExistingOutput"
                                         << "7" << 0 << 4;
    }
    void valuesOutsideTheirRange()
    {
        QFETCH(Key, key);
        QFETCH(QString, iniKey);
        QFETCH(QString, text);
        QFETCH(int, expected);
        QFETCH(int, refused);
        QTemporaryDir dir;
        const QString exe = dir.path() + "/";
        // Rows that have a key seed Setup.ini with the hand-edited text before the model loads.
        if (!iniKey.isEmpty())
            QVERIFY(IniFile(exe + "Setup.ini").writeString("Setup", iniKey, text));
        // Records the bytes after seeding, or the no-file marker, so a refused set can be shown to
        // change nothing.
        const QByteArray before = Bytes(exe + "Setup.ini");
        Preferences p{Settings(exe, true)};
        QCOMPARE(ValueOf(p, key).toInt(), expected);
        QSignalSpy spy(&p, &Preferences::changed);
        Set(p, key, refused);
        if (key == Key::Simultaneous) {
            // A count the machine cannot run is held at the processor cores.
            QCOMPARE(p.simultaneous(), Cores());
        } else if (key == Key::LogsKept) {
            // A logs count above the maximum is held at Settings::kMaxLogsKept rather than
            // refused.
            QCOMPARE(p.logsKept(), Settings::kMaxLogsKept);
        } else {
            // Every other key keeps the value read at load, emits no signal and leaves the file
            // byte for byte.
            QCOMPARE(ValueOf(p, key).toInt(), expected);
            QCOMPARE(spy.count(), 0);
            QCOMPARE(Bytes(exe + "Setup.ini"), before);
        }
    }

    // Creating the model at every start leaves "Setup.ini" as it is, spacing and all.
    void creatingWritesNothing()
    {
        QTemporaryDir dir;
        const QString exe = dir.path() + "/";
        // The spaced "ThreadMode = 5" and the out-of-range "Autoupdate=7" show that loading keeps
        // the file exactly as written.
        const QByteArray content("[Setup]\r\nSound=0\r\nThreadMode = 5\r\nAutoupdate=7\r\n");
        {
            QFile file(exe + "Setup.ini");
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        Preferences p{Settings(exe, true)};
        QVERIFY(!p.soundOn());
        QCOMPARE(p.threadPriorityIndex(), 5);
        // 7 is not an interval choice, so the model reports the default 1 while the file still
        // says 7.
        QCOMPARE(p.updateIntervalIndex(), 1);
        QCOMPARE(Bytes(exe + "Setup.ini"), content);
        // Putting the same values back (Cancel) rewrites only the key whose text was not one of
        // its choices, in place.
        p.setValues(p.values());
        QCOMPARE(Bytes(exe + "Setup.ini"),
                 QByteArray("[Setup]\r\nSound=0\r\nThreadMode = 5\r\nAutoupdate=1\r\n"));
    }

    // An installed copy (a program folder the user cannot write) keeps "Setup.ini" in the
    // user's folder and does not check for updates unless told to; a portable one does.
    void installedAndPortableCopies_data()
    {
        QTest::addColumn<bool>("writable");
        QTest::newRow("portable") << true;
        QTest::newRow("installed") << false;
    }
    void installedAndPortableCopies()
    {
        QFETCH(bool, writable);
        QTemporaryDir program;
        QTemporaryDir user;
        // Places separates the program folder from the folder that holds Setup.ini and gives the
        // default snapshot folder. programFolderWritable tells a portable copy from an installed
        // one.
        Settings::Places places;
        places.exeFolder = program.path() + "/";
        places.settingsFolder = user.path() + "/";
        places.outputFolder = user.path() + "/Music";
        places.snapshotFolder = user.path() + "/Pictures";
        places.programFolderWritable = writable;
        Preferences p{Settings(places)};
        QCOMPARE(p.updateCheck(), writable);
        QCOMPARE(p.snapshotFolder(), places.snapshotFolder);
        // The sound file default stays in the program folder for both kinds of copy.
        QCOMPARE(p.soundFile(), places.exeFolder + "Complete.wav");
        p.setSnapshotCount(3);
        // Setting the opposite of the default forces the key to be written: "1" for an installed
        // copy, "0" for a portable one.
        p.setUpdateCheck(!writable);
        QCOMPARE(Raw(places.settingsFolder, "Snapshot_count"), QStringLiteral("3"));
        QCOMPARE(Raw(places.settingsFolder, "Update"), QString(writable ? "0" : "1"));
        // Both writes went to settingsFolder; the program folder never receives Setup.ini.
        QVERIFY(!QFile::exists(places.exeFolder + "Setup.ini"));
        // "Default" turns the check on only where the copy can update itself.
        QCOMPARE(p.defaults().updateCheck, writable);
        QCOMPARE(p.defaults().snapshotFolder, places.snapshotFolder);
    }

    // A "Setup.ini" that cannot be written: the change holds for this run all the same.
    void aValueThatCannotBeStoredStillHolds()
    {
        QTemporaryDir dir;
        const QString exe = dir.path() + "/";
        const QByteArray damaged("[Setup]\r\nSound=1\r\nBad=\x01\r\n");
        {
            QFile file(exe + "Setup.ini");
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(damaged);
        }
        // As the last check shows, the file keeps its bytes through both setters. The model still
        // holds the new values in memory and signals each change.
        Preferences p{Settings(exe, true)};
        QSignalSpy spy(&p, &Preferences::changed);
        p.setSoundOn(false);
        p.setSnapshotCount(4);
        QVERIFY(!p.soundOn());
        QCOMPARE(p.snapshotCount(), 4);
        // Two changes give two signals, even though neither reached the file.
        QCOMPARE(spy.count(), 2);
        QCOMPARE(Bytes(exe + "Setup.ini"), damaged);
    }

    // "Default": every value back to its default except the snapshot count; setValues signals
    // each key that changed, in the order of the values.
    void defaultsAndSetValues()
    {
        QTemporaryDir dir;
        const QString exe = dir.path() + "/";
        Preferences p{Settings(exe, false)};
        // Four values are moved off their defaults, alongside the snapshot count that Default must
        // keep at 7.
        p.setSnapshotCount(7);
        p.setSoundOn(false);
        p.setAfterDoneIndex(4);
        p.setUpdateCheck(true); // a read-only copy's default is off
        p.setLoudnessIndex(2);
        QSignalSpy spy(&p, &Preferences::changed);
        p.setValues(p.defaults());
        QList<Key> keys;
        // Collects the Key from the first argument of each changed signal, in arrival order.
        for (const QList<QVariant>& signal : spy)
            keys << signal.first().value<Key>();
        // Only keys that differed from their defaults signal, in the order of the values; the
        // snapshot count is not among them.
        QCOMPARE(keys, (QList<Key>{Key::AfterDone, Key::SoundOn, Key::UpdateCheck, Key::Loudness}));
        QCOMPARE(p.snapshotCount(), 7);
        QVERIFY(p.values() == p.defaults());
        // The keys that changed are rewritten with their default text: Sound "1", Update "0",
        // Loudness "0".
        QCOMPARE(Raw(exe, "Sound"), QStringLiteral("1"));
        QCOMPARE(Raw(exe, "Update"), QStringLiteral("0"));
        QCOMPARE(Raw(exe, "Loudness"), QStringLiteral("0"));
        QCOMPARE(Raw(exe, "ThreadMode"), QStringLiteral("<missing>")); // already the default
    }
};

// Runs the slots under a core application with no GUI.
QTEST_GUILESS_MAIN(TestPreferencesModel)
#include "test_preferences_model.moc"
