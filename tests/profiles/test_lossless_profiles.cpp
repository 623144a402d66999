// "Original" sample rate, channels and bit depth: the lossless catalogue profiles start with
// them, the texts and readers take them both ways, quillon-cli's overrides read them, and a
// user profile keeps its bit depth under a key of its own that older files simply lack.
#include "core/ini_file.h"
#include "core/rate_modes.h"
#include "profiles/profile_apply.h"
#include "profiles/profile_catalogue.h"
#include "profiles/profile_text.h"
#include "profiles/quality_overrides.h"
#include "profiles/user_profiles.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace quillon;

// Every slot works on a copy of the shipped catalogue taken once in initTestCase; find() searches
// that copy by exact name, so each lookup below depends on initTestCase having filled m_profiles
// first.
class TestLosslessProfiles : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        const CatalogueResult catalogue =
            loadCatalogue(QStringLiteral(QUILLON_SOURCE_DIR "/resources/format.dat"));
        QVERIFY2(catalogue.ok(), qPrintable(catalogue.error));
        // The catalogue is a local here, so its profiles are copied into m_profiles;
        // userProfileBitDepth copies them again before appending saved profiles, leaving this list
        // as loaded.
        m_profiles = catalogue.profiles;
    }

    // Every audio profile with a lossless encoder keeps the source's rate and channels and
    // offers "Original" first; the depth is the source's, or 24 bits where the profile says so.
    void catalogueDefaults_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("bitDepth");
        // The five plain lossless profiles keep the source's depth, given as kKeepSourceAudio,
        // while the two 24-bit variants fix their depth at 24.
        QTest::newRow("FLAC") << "FLAC - Free Lossless Audio Codec" << kKeepSourceAudio;
        QTest::newRow("ALAC") << "M4A - Apple Lossless (ALAC)" << kKeepSourceAudio;
        QTest::newRow("WAV") << "WAV - Waveform Audio" << kKeepSourceAudio;
        QTest::newRow("AIFF") << "AIFF - Audio Interchange File Format" << kKeepSourceAudio;
        QTest::newRow("AU") << "AU - Sun Audio" << kKeepSourceAudio;
        QTest::newRow("FLAC 24") << "FLAC - Lossless Audio, 24-bit" << 24;
        QTest::newRow("WAV 24") << "WAV - Waveform Audio, 24-bit" << 24;
    }
    void catalogueDefaults()
    {
        QFETCH(QString, name);
        QFETCH(int, bitDepth);
        const Profile* p = find(name);
        QVERIFY2(p, qPrintable(name));
        // The marker is cast to int64_t because Sample_Rate is a 64-bit field, while Channels
        // compares as int.
        QCOMPARE(p->Sample_Rate, int64_t(kKeepSourceAudio));
        QCOMPARE(p->Channels, kKeepSourceAudio);
        QCOMPARE(p->BitDepth, bitDepth);
        // The prefix "Original, " checks both that Original is the first choice and that at least
        // one further choice follows it.
        QVERIFY(p->SampleRateList.startsWith(QLatin1String("Original, ")));
        QVERIFY(p->ChannelsList.startsWith(QLatin1String("Original, ")));
        QCOMPARE(sampleRateText(p->Sample_Rate), kOriginalText);
        QCOMPARE(channelsText(p->Channels), kOriginalText);
        // bitDepthChoices builds a ", "-joined depth list from the encoder list and the chosen
        // encoder; the text of the profile's default depth must be one of its entries.
        QVERIFY(bitDepthChoices(p->AudioEnclist, p->AudioEncoder)
                    .split(", ")
                    .contains(bitDepthText(p->BitDepth)));
    }

    // Lossy profiles keep their rates and offer no bit depth.
    void lossyProfilesUnchanged()
    {
        for (const Profile& p : m_profiles) {
            // Lossless profiles and profiles with no audio encoder list, such as a silent GIF, are
            // skipped; every other profile must name a positive rate and channel count and a depth
            // of 0.
            if (isLosslessEncoder(p.AudioEncoder) || p.AudioEnclist.isEmpty())
                continue;
            QVERIFY2(p.Sample_Rate > 0 && p.Channels > 0, qPrintable(p.Name));
            QCOMPARE(p.BitDepth, 0);
        }
        const Profile* mp3 = find(QStringLiteral("MP3 - MPEG Layer-3 Audio"));
        QVERIFY(mp3);
        // For a lossy encoder the depth list comes back empty, so no depth choice is offered.
        QVERIFY(bitDepthChoices(mp3->AudioEnclist, mp3->AudioEncoder).isEmpty());
    }

    // What the boxes show reads back to the same value.
    void textsRoundTrip()
    {
        // The Original text reads back as -2 in each reader, whatever fallback (44100, 2 or 0) is
        // passed as the second argument.
        QCOMPARE(readSampleRate(sampleRateText(kKeepSourceAudio), 44100), int64_t(-2));
        QCOMPARE(readChannels(channelsText(kKeepSourceAudio), 2), -2);
        QCOMPARE(readBitDepth(bitDepthText(kKeepSourceAudio), 0), -2);
        // Numeric texts carry the unit words the boxes show; when they parse, the -2 fallback is
        // not used.
        QCOMPARE(readSampleRate(QStringLiteral("96000 Hz"), -2), int64_t(96000));
        QCOMPARE(readChannels(QStringLiteral("1 Channel Mono"), -2), 1);
        QCOMPARE(readBitDepth(bitDepthText(16), 0), 16);
        QCOMPARE(readBitDepth(bitDepthText(24), 0), 24);
        QCOMPARE(readBitDepth(QStringLiteral("20 bit"), 24), 24); // not a choice: unchanged
        // The dialog's texts carry the choices into the task.
        TaskRecord task;
        task.Sample_Rate = 44100;
        task.Channels = 2;
        DialogTexts texts;
        texts.SampleRate = kOriginalText;
        texts.Channels = kOriginalText;
        texts.BitDepth = QStringLiteral("24 bit");
        // applyDialogTexts replaces the task's 44100 Hz and 2 channels with -2 from the Original
        // texts and sets the depth from "24 bit".
        applyDialogTexts(texts, task);
        QCOMPARE(task.Sample_Rate, int64_t(-2));
        QCOMPARE(task.Channels, -2);
        QCOMPARE(task.BitDepth, 24);
    }

    void overrides_data()
    {
        QTest::addColumn<QString>("sampleRate");
        QTest::addColumn<QString>("channels");
        QTest::addColumn<QString>("bitDepth");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("wantRate");
        QTest::addColumn<int>("wantChannels");
        QTest::addColumn<int>("wantBits");
        // Each row gives the three override texts, whether read() accepts them, and the rate,
        // channels and depth expected after applyTo on a task starting at 44100 Hz, 2 channels and
        // depth 0; the "24 bits" row shows that an empty text leaves its field as it was, and the
        // Original text is accepted in any letter case.
        QTest::newRow("Original") << "Original"
                                  << "Original"
                                  << "Original" << true << -2 << -2 << -2;
        QTest::newRow("any case") << "original"
                                  << "ORIGINAL"
                                  << "original" << true << -2 << -2 << -2;
        QTest::newRow("numbers") << "48000"
                                 << "1"
                                 << "16" << true << 48000 << 1 << 16;
        QTest::newRow("24 bits") << ""
                                 << ""
                                 << "24" << true << 44100 << 2 << 24;
        // Only the depth text is ever bad in these rows, so overrides() expects read() to report
        // BitDepth as the faulty field and hand back that text.
        QTest::newRow("bad depth") << ""
                                   << ""
                                   << "20" << false << 0 << 0 << 0;
        QTest::newRow("bad word") << ""
                                  << ""
                                  << "deep" << false << 0 << 0 << 0;
    }
    void overrides()
    {
        QFETCH(QString, sampleRate);
        QFETCH(QString, channels);
        QFETCH(QString, bitDepth);
        QFETCH(bool, ok);
        QualityOverrides::Texts texts;
        texts.sampleRate = sampleRate;
        texts.channels = channels;
        texts.bitDepth = bitDepth;
        QualityOverrides o;
        QualityOverrides::Field bad{};
        QString badText;
        QCOMPARE(o.read(texts, &bad, &badText), ok);
        if (!ok) {
            QCOMPARE(bad, QualityOverrides::Field::BitDepth);
            QCOMPARE(badText, bitDepth);
            return;
        }
        TaskRecord task;
        task.Sample_Rate = 44100;
        task.Channels = 2;
        task.BitDepth = 0;
        o.applyTo(task);
        // QTEST compares with the column of that name in the current row; Sample_Rate is narrowed
        // to int to match the int column.
        QTEST(int(task.Sample_Rate), "wantRate");
        QTEST(task.Channels, "wantChannels");
        QTEST(task.BitDepth ? task.BitDepth : 0, "wantBits");
    }

    // A saved profile keeps its depth under "Bit_Depth"; a section written before that key
    // existed reads as the encoder's own depth (-1), and its other values as they were.
    void userProfileBitDepth()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath("User.ini");
        ProfileList list = m_profiles;
        const int last = int(list.size()) - 1;
        const Profile* flac = find(QStringLiteral("FLAC - Free Lossless Audio Codec"));
        QVERIFY(flac);
        TaskRecord task;
        // The index is the FLAC profile's position in m_profiles, taken as the pointer's distance
        // from the start of the vector's storage.
        task.ProfileIndex = int(flac - m_profiles.data());
        // Assigning through the OutputParams base copies that part of the profile into the task,
        // so the task takes FLAC's settings, including its -2 sample rate.
        static_cast<OutputParams&>(task) = *flac;
        // 16 differs from the profile's source-keeping depth, so reading 16 back shows the depth
        // was written, not defaulted.
        task.BitDepth = 16;
        {
            // The store lives in its own scope so it is gone before IniFile and the second store
            // open the same file.
            UserProfileStore store(path);
            store.load(list, last);
            // save returns an index into list, and the profile stored there must carry the task's
            // depth of 16.
            const int saved = store.save(list, task, QStringLiteral("FLAC 16"));
            QCOMPARE(list[size_t(saved)].BitDepth, 16);
        }
        IniFile ini(path);
        // The first saved profile goes into section Save_1, with the depth under Bit_Depth and
        // FLAC's -2 rate under Sample_Rate.
        QCOMPARE(ini.readInteger("Save_1", "Bit_Depth", 0), 16);
        QCOMPARE(ini.readInteger("Save_1", "Sample_Rate", 0), -2);
        // Save_2 is written with no Bit_Depth key at all, as a section from before that key
        // existed would be.
        ini.writeSection("Save_2", {{"Index", QString::number(task.ProfileIndex)},
                                    {"Name", "Old"},
                                    {"categoryid", "2"},
                                    {"Sample_Rate", "44100"},
                                    {"Channels", "2"}});
        ProfileList again = m_profiles;
        UserProfileStore reader(path);
        reader.load(again, last);
        // The reader appends both sections after the catalogue's last index: last + 1 is Save_1
        // and last + 2 is Save_2, making last + 3 profiles in all.
        QCOMPARE(int(again.size()), last + 3);
        QCOMPARE(again[size_t(last + 1)].BitDepth, 16);
        QCOMPARE(again[size_t(last + 1)].Sample_Rate, int64_t(-2));
        // A missing Bit_Depth reads as -1, the encoder's own depth, which has no text to show in
        // the dialog.
        QCOMPARE(again[size_t(last + 2)].BitDepth, -1);
        QCOMPARE(again[size_t(last + 2)].Sample_Rate, int64_t(44100));
        QVERIFY(bitDepthText(again[size_t(last + 2)].BitDepth).isEmpty());
    }

private:
    // Linear search by exact name; the returned pointer points into m_profiles and is valid only
    // while that vector is not changed.
    const Profile* find(const QString& name) const
    {
        for (const Profile& p : m_profiles) {
            if (p.Name == name)
                return &p;
        }
        return nullptr;
    }

    ProfileList m_profiles;
};

QTEST_GUILESS_MAIN(TestLosslessProfiles)
#include "test_lossless_profiles.moc"
