// Comma lists, the text forms of a task's values and their readers, menu item sizes and names.
#include "profiles/comma_list.h"
#include "profiles/profile_menu_logic.h"
#include "profiles/profile_text.h"

#include <QLocale>
#include <QtTest>

using namespace quillon;

class TestProfileLogic : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs a text with the list that splitCommaList must return, so one case covers both
    // the item count and the order.
    void commaList_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("plain") << "128 kbps, 192 kbps" << QStringList{"128 kbps", "192 kbps"};
        // Only the blanks before an item are dropped, and trailing blanks stay: "2 Channels Stereo
        // " keeps its last space and becomes a different string from "2 Channels Stereo".
        QTest::newRow("blanks inside and at end kept")
            << "2 Channels Stereo ,6 Channels " << QStringList{"2 Channels Stereo ", "6 Channels "};
        QTest::newRow("leading blanks and tabs skipped") << " \t a,\t\tb" << QStringList{"a", "b"};
        // A quoted item may hold commas, and a doubled quote inside quotes stands for one quote,
        // so three items come back and not five.
        QTest::newRow("quoted with comma and doubled quote")
            << R"("a, b", "say ""hi""",c)" << QStringList{"a, b", "say \"hi\"", "c"};
        // A final comma yields one more empty item. Empty or blank text, in the last two rows,
        // yields no items at all rather than one empty item.
        QTest::newRow("trailing comma adds empty item") << "a,b," << QStringList{"a", "b", ""};
        QTest::newRow("empty items kept") << "a,,b" << QStringList{"a", "", "b"};
        QTest::newRow("empty text") << "" << QStringList{};
        QTest::newRow("blank text") << "   " << QStringList{};
    }
    void commaList()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, items);
        QCOMPARE(splitCommaList(text), items);
    }

    void textForms()
    {
        // Whatever the locale, numbers use "." as the lists in format.dat do.
        QLocale::setDefault(QLocale(QLocale::German));
        // Width and height are joined by "*", the same form readSizeText reads back.
        QCOMPARE(sizeText(320, 240), QString("320*240"));
        // The remainder below 1000 is dropped, not rounded: 768999 bit/s is 768.999 kbps and shows
        // as 768, not 769.
        QCOMPARE(videoBitrateText(768999), QString("768 kbps"));
        QCOMPARE(frameRateText(29.97), QString("29.97 fps"));
        // A whole rate shows no decimals, and other rates show as many as they need: 23.976 keeps
        // all three.
        QCOMPARE(frameRateText(25.0), QString("25 fps"));
        QCOMPARE(frameRateText(23.976), QString("23.976 fps"));
        QCOMPARE(audioBitrateText(128000), QString("128 kbps"));
        // Audio rates keep a decimal where the division leaves one: 22500 / 1000 = 22.5, and
        // 1411200 / 1000 = 1411.2.
        QCOMPARE(audioBitrateText(22500), QString("22.5 kbps"));
        QCOMPARE(audioBitrateText(1411200), QString("1411.2 kbps"));
        QCOMPARE(sampleRateText(44100), QString("44100 Hz"));
        QCOMPARE(channelsText(1), QString("1 Channel Mono"));
        QCOMPARE(channelsText(2), QString("2 Channels Stereo"));
        QCOMPARE(channelsText(6), QString("6 Channels"));
        // Only 1, 2 and 6 channels have a name here; 4 comes back as the bare number.
        QCOMPARE(channelsText(4), QString("4"));
        QCOMPARE(encoderText(QString()), QString("Default"));
        QCOMPARE(encoderText("aac"), QString("aac"));
        // Choices that are no plain number.
        QCOMPARE(sizeText(-1, -1), QString("Original"));
        QCOMPARE(frameRateText(0), QString("Original"));
        // A constant quality is stored as -(1000 + level): -1023 is level 23.
        QCOMPARE(videoBitrateText(-1023), QString("Quality 23 (CRF)"));
        QCOMPARE(videoBitrateText(-1), QString("0 kbps")); // no quality: a missing value
        // The negative value packs rate, scale and level: 190 x 1000 + 1 x 100 + 2 = 190102, where
        // scale 1 gives "V" and level 2 gives "V2".
        QCOMPARE(audioBitrateText(-190102), QString("VBR ~190 kbps (V2)"));
        // 160 x 1000 + 2 x 100 + 5 = 160205, where scale 2 gives "q".
        QCOMPARE(audioBitrateText(-160205), QString("VBR ~160 kbps (q5)"));
        // Scale 0 and level 0 leave just the rate, with no bracketed level.
        QCOMPARE(audioBitrateText(-96000), QString("VBR ~96 kbps"));
        // Puts the C locale back so that the German default does not reach later slots.
        QLocale::setDefault(QLocale::c());
    }

    void audioBitrateReader_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("old");
        QTest::addColumn<qint64>("result");
        // old is the value the reader returns when the text holds no rate it accepts; readable
        // text replaces it.
        QTest::newRow("160 kbps") << "160 kbps" << qint64(128000) << qint64(160000);
        // Decimal kbps are scaled by 1000, so 96.5 gives 96500.
        QTest::newRow("96.5 kbps") << "96.5 kbps" << qint64(128000) << qint64(96500);
        QTest::newRow("12.2 kbps") << "12.2 kbps" << qint64(0) << qint64(12200);
        QTest::newRow("word") << "loud" << qint64(128000) << qint64(128000);
        // Only "." is a decimal point, whatever the locale, so "96,5" is unreadable and old 64000
        // comes back.
        QTest::newRow("comma decimal is no number")
            << "96,5 kbps" << qint64(64000) << qint64(64000);
        QTest::newRow("empty") << "" << qint64(128000) << qint64(128000);
        // VBR choices: -(kbps x 1000 + scale x 100 + level), scale 1 "V", 2 "q", 0 none.
        QTest::newRow("LAME V2") << "VBR ~190 kbps (V2)" << qint64(128000) << qint64(-190102);
        // 192 x 1000 + 2 x 100 + 6 = 192206, which reverses what audioBitrateText writes.
        QTest::newRow("Vorbis q6") << "VBR ~192 kbps (q6)" << qint64(0) << qint64(-192206);
        // A two-digit level still fits below the scale's hundreds: 500000 + 200 + 10 = 500210.
        QTest::newRow("Vorbis q10") << "VBR ~500 kbps (q10)" << qint64(0) << qint64(-500210);
        QTest::newRow("Opus aim") << "VBR ~96 kbps" << qint64(0) << qint64(-96000);
        // A level letter other than "V" or "q" makes the whole text unreadable, so old is kept.
        QTest::newRow("unknown level letter")
            << "VBR ~96 kbps (x2)" << qint64(64000) << qint64(64000);
        QTest::newRow("VBR without rate") << "VBR" << qint64(64000) << qint64(64000);
    }
    void audioBitrateReader()
    {
        QFETCH(QString, text);
        QFETCH(qint64, old);
        QFETCH(qint64, result);
        QCOMPARE(readAudioBitrate(text, old), result);
    }

    void videoBitrateReader_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("old");
        QTest::addColumn<qint64>("result");
        // Whole kbps times 1000: 768 becomes 768000.
        QTest::newRow("768 kbps") << "768 kbps" << qint64(1000) << qint64(768000);
        // Unreadable words don't keep old as it is: 768999 loses its remainder below 1000 and
        // becomes 768000. Empty text, two rows down, keeps 768999 exactly.
        QTest::newRow("word drops the remainder") << "fast" << qint64(768999) << qint64(768000);
        // The video reader takes only whole numbers, so "7.5" is not read; old 2000 is already
        // whole kbps and comes back unchanged.
        QTest::newRow("real is no whole number") << "7.5 kbps" << qint64(2000) << qint64(2000);
        QTest::newRow("empty keeps") << "" << qint64(768999) << qint64(768999);
        // The inverse of videoBitrateText: level 23 gives -(1000 + 23) = -1023.
        QTest::newRow("constant quality") << "Quality 23 (CRF)" << qint64(1000) << qint64(-1023);
        // Level 0 gives -1000, which stays distinct from -1, the value that means a missing
        // quality.
        QTest::newRow("constant quality 0") << "Quality 0 (CRF)" << qint64(1000) << qint64(-1000);
        // Without the "(CRF)" suffix the text counts as a word, so the remainder is dropped as it
        // is for "fast".
        QTest::newRow("quality without CRF is a word")
            << "Quality 23" << qint64(768999) << qint64(768000);
    }
    void videoBitrateReader()
    {
        QFETCH(QString, text);
        QFETCH(qint64, old);
        QFETCH(qint64, result);
        QCOMPARE(readVideoBitrate(text, old), result);
    }

    void otherReaders()
    {
        // The starting values 1 and 2 differ from every expected value, so each write shows up.
        int w = 1, h = 2;
        QVERIFY(readSizeText("640*480", &w, &h));
        QCOMPARE(w, 640);
        QCOMPARE(h, 480);
        // Each side of "*" is read on its own, and a side that is not a number keeps its old value
        // while the call still returns true.
        QVERIFY(readSizeText("x*360", &w, &h)); // a part that is no number keeps its value
        QCOMPARE(w, 640);
        QCOMPARE(h, 360);
        // Without "*" the call returns false and leaves both values as they were.
        QVERIFY(!readSizeText("640x480", &w, &h));
        QCOMPARE(w, 640);

        // "Original" reads back as -1 by -1, the pair that sizeText prints as "Original".
        QVERIFY(readSizeText("Original", &w, &h)); // the source's size
        QCOMPARE(w, -1);
        QCOMPARE(h, -1);
        // The match is case-sensitive: "original" is refused.
        QVERIFY(!readSizeText("original", &w, &h));

        // "Original" gives 0.0, the rate that frameRateText prints as "Original".
        QCOMPARE(readFrameRate("Original", 25), 0.0); // the source's rate
        QCOMPARE(readFrameRate("29.97 fps", 1), 29.97);
        // A unit with no number keeps the old value.
        QCOMPARE(readFrameRate("fps", 25), 25.0);
        QCOMPARE(readFrameRate("", 25), 25.0);
        QCOMPARE(readSampleRate("44100 Hz", 1), int64_t(44100));
        QCOMPARE(readSampleRate("Hz", 22050), int64_t(22050));
        QCOMPARE(readChannels("2 Channels Stereo", 0), 2);
        QCOMPARE(readChannels("6 Channels", 0), 6);
        // A channel text with no leading number keeps old 1.
        QCOMPARE(readChannels("Mono", 1), 1);
        // The "keep" wording maps to -1, while any number, 0 included, is taken as it stands.
        QCOMPARE(readVolume("Keep original volume"), -1);
        QCOMPARE(readVolume("200"), 200);
        QCOMPARE(readVolume("0"), 0);
    }

    void menuItemSizes_data()
    {
        QTest::addColumn<bool>("category");
        QTest::addColumn<int>("descriptionLength");
        QTest::addColumn<QSize>("size");
        // A category item is 130 x 25 whatever its description, here 200 characters.
        QTest::newRow("category") << true << 200 << QSize(130, 25);
        QTest::newRow("no description") << false << 0 << QSize(380, 27);
        // Width is always 380 for a profile item. Height is 27 + 17 x ceil(length / 63): 1 and 63
        // characters give one line, 27 + 17 = 44; 64 and 126 give two lines, 61; 127 gives three
        // lines, 78.
        QTest::newRow("1 char") << false << 1 << QSize(380, 44);
        QTest::newRow("63 chars") << false << 63 << QSize(380, 44);
        QTest::newRow("64 chars") << false << 64 << QSize(380, 61);
        QTest::newRow("126 chars") << false << 126 << QSize(380, 61);
        QTest::newRow("127 chars") << false << 127 << QSize(380, 78);
    }
    void menuItemSizes()
    {
        QFETCH(bool, category);
        QFETCH(int, descriptionLength);
        QFETCH(QSize, size);
        // The description is n copies of 'x', so only its length matters.
        QCOMPARE(menuItemSize(category, QString(descriptionLength, QLatin1Char('x'))), size);
    }

    void itemNames()
    {
        // Item names are a letter followed by the index, with no separator.
        QCOMPARE(profileItemName(QLatin1Char('H'), 12), QString("H12"));
        QCOMPARE(profileIndexOfItem("C0"), 0);
        QCOMPARE(profileIndexOfItem("U25"), 25);
        // A name with no number after its letter gives -1.
        QCOMPARE(profileIndexOfItem("R"), -1);
        QCOMPARE(categoryItemName(2), QString("R2"));
        QCOMPARE(categoryCaption(0), QString("Recent"));
        QCOMPARE(categoryCaption(1), QString("Common Audio"));
        QCOMPARE(categoryCaption(2), QString("User Defined"));
        // A match needs both the root name and the subitem to be equal; either one differing gives
        // false.
        QVERIFY(isLastChosen("R1", 3, "R1", 3));
        QVERIFY(!isLastChosen("R0", 3, "R1", 3));
        QVERIFY(!isLastChosen("R1", 2, "R1", 3));
        // Both the doubled and the single ampersand are removed and the spaces around them stay:
        // "R&&B & Soul" becomes "RB  Soul".
        QCOMPARE(withoutAmpersands("R&&B & Soul"), QString("RB  Soul"));
    }

    // "Common Audio" lists sound formats, then picture formats, then devices and the web, each
    // part in list order; "User Defined" keeps its own order.
    void pickerOrder()
    {
        // Sets only icon, width and category, so every other field keeps the Profile default.
        const auto make = [](const char* icon, int width, int category) {
            Profile p;
            p.IconName = icon;
            p.Width = width;
            p.Category = category;
            return p;
        };
        const ProfileList list{
            make("ICONIPHONE", 1920, 1), // 0 device
            make("ICONMP4", 1280, 1),    // 1 video
            make("ICONMP3", 0, 1),       // 2 audio
            make("ICONPODCAST", 0, 1),   // 3 device/web, though audio-only
            make("ICONMKV", -1, 1),      // 4 video keeping the source's size
            make("ICONWAV", 0, 1),       // 5 audio
            make("ICONIPHONE", 1920, 2), // 6 user
            make("ICONMP3", 0, 2),       // 7 user
        };
        // The podcast icon has width 0 like the audio entries, yet it is classed as device or web,
        // so width alone does not settle the kind.
        QCOMPARE(profileKind(list[3]), ProfileKind::DeviceOrWeb);
        // Width -1, the source's size, still counts as video.
        QCOMPARE(profileKind(list[4]), ProfileKind::Video);
        // Audio 2 and 5 come first, then video 1 and 4, then device or web 0 and 3, each group in
        // list order.
        QCOMPARE(quillon::pickerOrder(list, 1), (std::vector<int>{2, 5, 1, 4, 0, 3}));
        // Category 2 is not regrouped: 6 is a device and 7 is audio, yet they stay in list order.
        QCOMPARE(quillon::pickerOrder(list, 2), (std::vector<int>{6, 7}));
        // A category with no profiles gives an empty order.
        QCOMPARE(quillon::pickerOrder(list, 3), std::vector<int>{});
    }
};

// Runs the slots under a core application with no GUI, which is enough because none of them builds
// widgets.
QTEST_GUILESS_MAIN(TestProfileLogic)
#include "test_profile_logic.moc"
