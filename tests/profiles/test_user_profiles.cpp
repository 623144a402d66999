// User profiles in "User.ini" and the recent list in "Setup.ini".
#include "core/settings.h"
#include "profiles/user_profiles.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace quillon;

namespace {

// Three base profiles whose extensions and descriptions differ by position, so a profile loaded or
// saved over base i shows ".ext" followed by i and "Description " followed by i, proving which
// base it was copied from.
ProfileList Catalogue()
{
    ProfileList list;
    for (int i = 0; i < 3; ++i) {
        Profile f;
        f.Name = QStringLiteral("Catalogue %1").arg(i);
        f.FileExt = QStringLiteral(".ext%1").arg(i);
        f.Description = QStringLiteral("Description %1").arg(i);
        f.AudioBitrateList = QStringLiteral("128 kbps");
        f.IconName = QStringLiteral("ICONMP3");
        f.Category = 1;
        list.push_back(f);
    }
    return list;
}

// Writes every key a stored profile has into section "Save_" followed by n; Audio_Bitrate is 1000
// * n, so each section's value tells it apart (n = 3 writes "3000").
void StoreSection(IniFile& ini, int n, int index, const QString& name, const QString& frameRate)
{
    ini.writeSection(QStringLiteral("Save_%1").arg(n),
                     {{"Index", QString::number(index)},
                      {"Name", name},
                      {"categoryid", "2"},
                      {"Width", "0"},
                      {"Height", "0"},
                      {"Video_Bitrate", "0"},
                      {"Frame_Rate", frameRate},
                      {"Sample_Rate", "44100"},
                      {"Audio_Bitrate", QString::number(1000 * n)},
                      {"Channels", "2"},
                      {"Interpolation", "0"},
                      {"ResizeStyle", "0"},
                      {"Zoom", "0"},
                      {"AudioEncoder", "aac"},
                      {"VideoEncoder", ""},
                      {"Norm", "0"},
                      {"Formate", "0"}});
}

// Builds the menu's visible names. An entry whose profileIndex points at a profile with another
// name gets a "MISMATCH:" prefix, so a comparison with the plain expected names fails. An
// out-of-range profileIndex throws from at().
QStringList Names(const std::vector<UserProfileStore::MenuEntry>& entries, const ProfileList& list)
{
    QStringList names;
    for (const auto& e : entries) {
        // Every item applies the entry whose name it shows.
        if (list.at(e.profileIndex).Name != e.name)
            names << QStringLiteral("MISMATCH:") + e.name;
        else
            names << e.name;
    }
    return names;
}

} // namespace

class TestUserProfiles : public QObject {
    Q_OBJECT
private slots:
    // Fills all twenty slots, saves one more profile, and checks the memory list, the file layout
    // and the menu, both before and after a fresh load.
    void twentyStoredThenSave()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("User.ini");
        IniFile ini(path);
        // Index n % 3 cycles the bases 1, 2, 0, ... Only Save_1 gets a real frame rate, so reading
        // 23.976 back proves stored values replace the base's.
        for (int n = 1; n <= 20; ++n)
            StoreSection(ini, n, n % 3, QStringLiteral("P%1").arg(n), n == 1 ? "23.976" : "-1");

        // The loaded profiles are appended after the three catalogue entries in section order, so
        // Save_1 lands at 3 and Save_20 at 22.
        ProfileList list = Catalogue();
        UserProfileStore store(path);
        store.load(list, 2);
        QCOMPARE(list.size(), size_t(23));
        QCOMPARE(list[3].Name, QString("P1"));
        QCOMPARE(list[3].FileExt, QString(".ext1")); // base copied, values put over it
        QCOMPARE(list[3].Category, 2);
        QCOMPARE(list[3].Frame_Rate, 23.976);
        QCOMPARE(list[3].Audio_Bitrate, int64_t(1000));
        QCOMPARE(list[22].Name, QString("P20"));

        // ProfileIndex 1 picks "Catalogue 1" as the base, so the saved profile takes its extension
        // and description, while the task supplies the numeric and encoder fields.
        TaskRecord task = newTaskRecord("/a.wav", "a.wav", 0);
        task.ProfileIndex = 1;
        task.Width = 0;
        task.Frame_Rate = 29.97;
        task.Sample_Rate = 48000;
        task.Audio_Bitrate = 96500;
        task.Video_Bitrate = int64_t(5000000000); // stored as its low 32 bits
        task.Channels = 6;
        task.AudioEncoder = "aac";
        task.VideoEncoder = "Default";
        task.Norm = 1;
        task.Formate = 4;
        // save appends the new profile after the 23 already in the list and returns its position.
        const int index = store.save(list, task, "Mine");
        QCOMPARE(index, 23);
        QCOMPARE(list.size(), size_t(24));
        const Profile& saved = list[23];
        QCOMPARE(saved.Name, QString("Mine"));
        QCOMPARE(saved.Category, 2);
        QCOMPARE(saved.FileExt, QString(".ext1"));
        QCOMPARE(saved.Description, QString("Description 1"));
        QCOMPARE(saved.Sample_Rate, int64_t(48000));
        QCOMPARE(saved.Channels, 6);
        QCOMPARE(saved.Frame_Rate, 29.97);

        // "Save_1" holds the new profile with all its keys; everything moved one place down.
        QCOMPARE(ini.readInteger("Save_1", "Index", -9), 1);
        // The default -9 is never stored, so a missing key fails the comparison instead of passing
        // by chance.
        QCOMPARE(ini.readString("Save_1", "Name", ""), QString("Mine"));
        QCOMPARE(ini.readInteger("Save_1", "categoryid", -9), 2);
        QCOMPARE(ini.readString("Save_1", "Frame_Rate", ""), QString("29.97"));
        QCOMPARE(ini.readInteger("Save_1", "Audio_Bitrate", -9), 96500);
        QCOMPARE(ini.readInteger("Save_1", "Video_Bitrate", -9), int(int32_t(5000000000LL)));
        QCOMPARE(ini.readString("Save_1", "VideoEncoder", ""), QString("Default"));
        QCOMPARE(ini.readInteger("Save_1", "Norm", -9), 1);
        QCOMPARE(ini.readInteger("Save_1", "Formate", -9), 4);
        // Every old section moves one number down with its values (P1 keeps 23.976). With twenty
        // slots, P19 ends in Save_20 and P20 falls out of the file.
        QCOMPARE(ini.readString("Save_2", "Name", ""), QString("P1"));
        QCOMPARE(ini.readString("Save_2", "Frame_Rate", ""), QString("23.976"));
        QCOMPARE(ini.readString("Save_20", "Name", ""), QString("P19"));

        // The menu lists twenty entries, newest first. P20 is still in the memory list at 22 but
        // has no menu entry.
        QStringList expected{"Mine"};
        for (int n = 1; n <= 19; ++n)
            expected << QStringLiteral("P%1").arg(n);
        QCOMPARE(Names(store.menuEntries(), list), expected);

        // After a restart the stored profiles come back newest first.
        ProfileList again = Catalogue();
        // A second store reads the rewritten file: twenty sections again give 23 profiles, with
        // "Mine" first at 3.
        UserProfileStore restarted(path);
        restarted.load(again, 2);
        QCOMPARE(again.size(), size_t(23));
        QCOMPARE(again[3].Name, QString("Mine"));
        QCOMPARE(again[3].Frame_Rate, 29.97);
        QCOMPARE(again[3].Channels, 6);
        QCOMPARE(Names(restarted.menuEntries(), again), expected);
    }

    // Without a file, load adds nothing. The first save writes Save_1 and marks Save_2 to Save_20
    // with Index -1. The read default 0 differs from -1, so each of these sections must really
    // have been written.
    void saveIntoEmptyFileCreatesEmptySections()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("User.ini");
        ProfileList list = Catalogue();
        UserProfileStore store(path);
        store.load(list, 2);
        QCOMPARE(list.size(), size_t(3));
        TaskRecord task = newTaskRecord("/a.wav", "a.wav", 0);
        task.ProfileIndex = 0;
        QCOMPARE(store.save(list, task, ""), 3); // an empty name is accepted
        IniFile ini(path);
        for (int n = 2; n <= 20; ++n)
            QCOMPARE(ini.readInteger(QStringLiteral("Save_%1").arg(n), "Index", 0), -1);
        QCOMPARE(store.menuEntries().size(), size_t(1));
        QCOMPARE(store.menuEntries()[0].profileIndex, 3);
    }

    // Sections 1, 3, 5 and 8 to 20 are absent and Save_4 has Index -1, so only Save_2, Save_6 and
    // Save_7 load, in that order. Bases 99 and -5 do not exist, so those profiles start empty.
    // Save_6 takes base 0's fields, but every key it lacks reads as -1.
    void gapsMissingKeysAndUnknownBase()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("User.ini");
        IniFile ini(path);
        StoreSection(ini, 2, 99, "No base", "25");
        ini.writeSection("Save_4", {{"Index", "-1"}, {"Name", "empty"}});
        ini.writeSection("Save_6", {{"Index", "0"}, {"Name", "Sparse"}});
        ini.writeSection("Save_7", {{"Index", "-5"}, {"Name", "Negative base"}});
        ProfileList list = Catalogue();
        UserProfileStore store(path);
        store.load(list, 2);
        QCOMPARE(list.size(), size_t(6));
        QCOMPARE(list[3].Name, QString("No base"));
        QCOMPARE(list[3].FileExt, QString());
        QCOMPARE(list[3].AudioBitrateList, QString());
        QCOMPARE(list[4].Name, QString("Sparse"));
        QCOMPARE(list[4].FileExt, QString(".ext0"));
        QCOMPARE(list[4].Width, -1); // missing keys read as -1
        QCOMPARE(list[4].Frame_Rate, -1.0);
        QCOMPARE(list[4].Category, -1);
        QCOMPARE(list[4].AudioEncoder, QString());
        QCOMPARE(list[5].FileExt, QString());
    }

    // Each row gives the ten recent slots before (-1 is empty), the indexes pushed in order, and
    // the slots expected after. The rows expect every push to shift all slots down by one,
    // dropping the tenth, and to put the index first. A slot that then still holds the same index
    // becomes -1 without closing up. For example, {1, 2, 3} pushing 2 shifts to {_, 1, 2, 3}, puts
    // 2 first and blanks the old 2, giving {2, 1, -1, 3}.
    void recentList_data()
    {
        QTest::addColumn<QList<int>>("before");
        QTest::addColumn<QList<int>>("chosen");
        QTest::addColumn<QList<int>>("after");
        const QList<int> empty(10, -1);
        QTest::newRow("5, 7, 5 from empty")
            << empty << QList<int>{5, 7, 5} << QList<int>{5, 7, -1, -1, -1, -1, -1, -1, -1, -1};
        QTest::newRow("5, 7, 5 with older entries")
            << QList<int>{2, 3, -1, -1, -1, -1, -1, -1, -1, -1} << QList<int>{5, 7, 5}
            << QList<int>{5, 7, -1, 2, 3, -1, -1, -1, -1, -1};
        QTest::newRow("full list drops the tenth")
            << QList<int>{10, 11, 12, 13, 14, 15, 16, 17, 18, 19} << QList<int>{42}
            << QList<int>{42, 10, 11, 12, 13, 14, 15, 16, 17, 18};
        QTest::newRow("gap moves down, not closed up")
            << QList<int>{1, 2, 3, -1, -1, -1, -1, -1, -1, -1} << QList<int>{2}
            << QList<int>{2, 1, -1, 3, -1, -1, -1, -1, -1, -1};
    }
    // Slots are numbered 1 to 10. Besides the slots, the last pushed index must become the default
    // profile.
    void recentList()
    {
        QFETCH(QList<int>, before);
        QFETCH(QList<int>, chosen);
        QFETCH(QList<int>, after);
        QTemporaryDir dir;
        Settings settings(dir.path() + "/");
        for (int n = 1; n <= 10; ++n)
            settings.setRecent(n, before[n - 1]);
        for (int index : chosen)
            pushRecentProfile(settings, index);
        QList<int> result;
        for (int n = 1; n <= 10; ++n)
            result << settings.recent(n);
        QCOMPARE(result, after);
        QCOMPARE(settings.defaultProfile(), chosen.last());
    }

    // Against a three-profile catalogue, 99 is out of range and -1 and -7 are negative, so only 1,
    // 0 and 2 remain, kept in slot order.
    void recentEntriesSkipUnknownIndexes()
    {
        QTemporaryDir dir;
        Settings settings(dir.path() + "/");
        const QList<int> stored{1, 99, -1, 0, -7, 2, -1, -1, -1, -1};
        for (int n = 1; n <= 10; ++n)
            settings.setRecent(n, stored[n - 1]);
        const ProfileList list = Catalogue();
        QCOMPARE(recentProfiles(settings, list), (std::vector<int>{1, 0, 2}));
    }
};

QTEST_GUILESS_MAIN(TestUserProfiles)
#include "test_user_profiles.moc"
