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
    void commaList_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("plain") << "128 kbps, 192 kbps" << QStringList{"128 kbps", "192 kbps"};
        QTest::newRow("blanks inside and at end kept")
            << "2 Channels Stereo ,6 Channels " << QStringList{"2 Channels Stereo ", "6 Channels "};
        QTest::newRow("leading blanks and tabs skipped") << " \t a,\t\tb" << QStringList{"a", "b"};
        QTest::newRow("quoted with comma and doubled quote")
            << R"("a, b", "say ""hi""",c)" << QStringList{"a, b", "say \"hi\"", "c"};
        QTest::newRow("trailing comma adds empty item") << "a,b," << QStringList{"a", "b", ""};
        QTest::newRow("empty items kept") << "a,,b" << QStringList{"a", "", "b"};
        QTest::newRow("empty text") << "" << QStringList{};
        QTest::newRow("blank text") << "   " << QStringList{};
    }
    void commaList()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, items);
        QCOMPARE(SplitCommaList(text), items);
    }

    void textForms()
    {
        // Whatever the locale, numbers use "." as the lists in format.dat do.
        QLocale::setDefault(QLocale(QLocale::German));
        QCOMPARE(SizeText(320, 240), QString("320*240"));
        QCOMPARE(VideoBitrateText(768999), QString("768 kbps"));
        QCOMPARE(FrameRateText(29.97), QString("29.97 fps"));
        QCOMPARE(FrameRateText(25.0), QString("25 fps"));
        QCOMPARE(FrameRateText(23.976), QString("23.976 fps"));
        QCOMPARE(AudioBitrateText(128000), QString("128 kbps"));
        QCOMPARE(AudioBitrateText(22500), QString("22.5 kbps"));
        QCOMPARE(AudioBitrateText(1411200), QString("1411.2 kbps"));
        QCOMPARE(SampleRateText(44100), QString("44100 Hz"));
        QCOMPARE(ChannelsText(1), QString("1 Channel Mono"));
        QCOMPARE(ChannelsText(2), QString("2 Channels Stereo"));
        QCOMPARE(ChannelsText(6), QString("6 Channels"));
        QCOMPARE(ChannelsText(4), QString("4"));
        QCOMPARE(EncoderText(QString()), QString("Default"));
        QCOMPARE(EncoderText("aac"), QString("aac"));
        QLocale::setDefault(QLocale::c());
    }

    void audioBitrateReader_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("old");
        QTest::addColumn<qint64>("result");
        QTest::newRow("160 kbps") << "160 kbps" << qint64(128000) << qint64(160000);
        QTest::newRow("96.5 kbps") << "96.5 kbps" << qint64(128000) << qint64(96500);
        QTest::newRow("12.2 kbps") << "12.2 kbps" << qint64(0) << qint64(12200);
        QTest::newRow("word") << "loud" << qint64(128000) << qint64(128000);
        QTest::newRow("comma decimal is no number")
            << "96,5 kbps" << qint64(64000) << qint64(64000);
        QTest::newRow("empty") << "" << qint64(128000) << qint64(128000);
    }
    void audioBitrateReader()
    {
        QFETCH(QString, text);
        QFETCH(qint64, old);
        QFETCH(qint64, result);
        QCOMPARE(ReadAudioBitrate(text, old), result);
    }

    void videoBitrateReader_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("old");
        QTest::addColumn<qint64>("result");
        QTest::newRow("768 kbps") << "768 kbps" << qint64(1000) << qint64(768000);
        QTest::newRow("word drops the remainder") << "fast" << qint64(768999) << qint64(768000);
        QTest::newRow("real is no whole number") << "7.5 kbps" << qint64(2000) << qint64(2000);
        QTest::newRow("empty keeps") << "" << qint64(768999) << qint64(768999);
    }
    void videoBitrateReader()
    {
        QFETCH(QString, text);
        QFETCH(qint64, old);
        QFETCH(qint64, result);
        QCOMPARE(ReadVideoBitrate(text, old), result);
    }

    void otherReaders()
    {
        int w = 1, h = 2;
        QVERIFY(ReadSizeText("640*480", &w, &h));
        QCOMPARE(w, 640);
        QCOMPARE(h, 480);
        QVERIFY(ReadSizeText("x*360", &w, &h)); // a part that is no number keeps its value
        QCOMPARE(w, 640);
        QCOMPARE(h, 360);
        QVERIFY(!ReadSizeText("640x480", &w, &h));
        QCOMPARE(w, 640);

        QCOMPARE(ReadFrameRate("29.97 fps", 1), 29.97);
        QCOMPARE(ReadFrameRate("fps", 25), 25.0);
        QCOMPARE(ReadFrameRate("", 25), 25.0);
        QCOMPARE(ReadSampleRate("44100 Hz", 1), int64_t(44100));
        QCOMPARE(ReadSampleRate("Hz", 22050), int64_t(22050));
        QCOMPARE(ReadChannels("2 Channels Stereo", 0), 2);
        QCOMPARE(ReadChannels("6 Channels", 0), 6);
        QCOMPARE(ReadChannels("Mono", 1), 1);
        QCOMPARE(ReadVolume("Keep original volume"), -1);
        QCOMPARE(ReadVolume("200"), 200);
        QCOMPARE(ReadVolume("0"), 0);
    }

    void menuItemSizes_data()
    {
        QTest::addColumn<bool>("category");
        QTest::addColumn<int>("descriptionLength");
        QTest::addColumn<QSize>("size");
        QTest::newRow("category") << true << 200 << QSize(130, 25);
        QTest::newRow("no description") << false << 0 << QSize(380, 27);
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
        QCOMPARE(MenuItemSize(category, QString(descriptionLength, QLatin1Char('x'))), size);
    }

    void itemNames()
    {
        QCOMPARE(ProfileItemName(QLatin1Char('H'), 12), QString("H12"));
        QCOMPARE(ProfileIndexOfItem("C0"), 0);
        QCOMPARE(ProfileIndexOfItem("U25"), 25);
        QCOMPARE(ProfileIndexOfItem("R"), -1);
        QCOMPARE(CategoryItemName(2), QString("R2"));
        QCOMPARE(CategoryCaption(0), QString("Recent"));
        QCOMPARE(CategoryCaption(1), QString("Common Audio"));
        QCOMPARE(CategoryCaption(2), QString("User Defined"));
        QVERIFY(IsLastChosen("R1", 3, "R1", 3));
        QVERIFY(!IsLastChosen("R0", 3, "R1", 3));
        QVERIFY(!IsLastChosen("R1", 2, "R1", 3));
        QCOMPARE(WithoutAmpersands("R&&B & Soul"), QString("RB  Soul"));
    }
};

QTEST_GUILESS_MAIN(TestProfileLogic)
#include "test_profile_logic.moc"
