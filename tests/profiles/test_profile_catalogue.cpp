// The catalogue reader on small catalogues written at run time.
#include "profiles/profile_catalogue.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace quillon;

namespace {

// One record in the catalogue's line layout, exposing only the parts the tests vary; the defaults
// describe an MP3 profile with width 0 and no optional lines.
struct Rec {
    // The reader takes the head's five quoted values by position as id, extension, tag, icon and
    // category, not by attribute name, as the a to e heads further down show.
    QString head = QStringLiteral("<Profile id=\"7\" ext=\".mp3\" tag=\"\" icon=\"ICONMP3\" "
                                  "category=\"1\">");
    QString name = QStringLiteral("MP3");
    QStringList encoderLines; // lines after ChannelsList (optional list lines)
    QString width = QStringLiteral("0");
    // The frame rate is written in thousandths of a frame per second: 29970 reads as 29.97.
    QString frameRate = QStringLiteral("0");
    QStringList trailingOptional; // lines after Zoom
};

// Builds the record in the fixed line order the reader expects; fields are taken by position, so
// an added or missing line shifts every later field, as the blank-line row in broken_data shows.
QStringList RecordLines(const Rec& r)
{
    QStringList l;
    l << r.head << "<Name>" + r.name + "</Name>"
      << "<Group>x</Group>"
      << "<Description>Plays anywhere.</Description>"
      << "<SizeList>320*240, 640*480</SizeList>"
      << "<FrameRateList>25 fps</FrameRateList>"
      << "<VideoBitrateList></VideoBitrateList>"
      << "<AudioBitrateList>128 kbps, 192 kbps</AudioBitrateList>"
      << "<SampleRateList>44100 Hz</SampleRateList>"
      << "<ChannelsList>2 Channels Stereo</ChannelsList>";
    // Optional encoder list lines sit between ChannelsList and the Defaults tag.
    l << r.encoderLines;
    l << "<Defaults>"
      << "<Width>" + r.width + "</Width>"
      << "<KeepAspect>1</KeepAspect>"
      << "<Height>240</Height>"
      << "<Video_Bitrate>768000</Video_Bitrate>"
      << "<Frame_Rate>" + r.frameRate + "</Frame_Rate>"
      << "<Sample_Rate>44100</Sample_Rate>"
      << "<Audio_Bitrate>128000</Audio_Bitrate>"
      << "<Channels>2</Channels>"
      << "<Interpolation>3</Interpolation>"
      << "<ResizeStyle>4</ResizeStyle>"
      << "<Zoom>5</Zoom>";
    // Optional trailing defaults sit after Zoom and before the closing Defaults tag.
    l << r.trailingOptional;
    l << "</Defaults>"
      << "</Profile>";
    return l;
}

// Wraps the records in a Product element and joins all lines with the chosen line ending, adding
// one after the last line; closed set to false leaves out the closing tag to give a cut-short
// file.
QByteArray Catalogue(const QList<QStringList>& records, const char* eol = "\r\n",
                     bool closed = true)
{
    QStringList lines{QStringLiteral("<Product>")};
    for (const QStringList& r : records)
        lines << r;
    if (closed)
        lines << QStringLiteral("</Product>");
    return lines.join(QString::fromLatin1(eol)).toUtf8() + eol;
}

} // namespace

class TestProfileCatalogue : public QObject {
    Q_OBJECT
private slots:
    void recordFields()
    {
        Rec full;
        // AudioEnclist appears twice: the first line, whose quoted value holds a comma, is the one
        // kept, and the self-closing second line does not clear it.
        full.encoderLines = QStringList{"<AudioEnclist>libmp3lame, \"a,b\"</AudioEnclist>",
                                        "<AudioEnclist/>", "<VideoEnclist>mpeg4</VideoEnclist>"};
        full.trailingOptional =
            QStringList{"<AudioEncoder>libmp3lame</AudioEncoder>", "<VideoEncoder/>",
                        "<Norm>2</Norm>", "<Formate>9</Formate>"};
        full.width = "320";
        full.frameRate = "29970";
        // The same record is parsed with CRLF, LF and lone CR line endings, and each must give the
        // same fields.
        for (const char* eol : {"\r\n", "\n", "\r"}) {
            const CatalogueResult r = parseCatalogue(Catalogue({RecordLines(full)}, eol));
            QVERIFY2(r.ok(), qPrintable(r.error));
            QCOMPARE(r.profiles.size(), size_t(1));
            QCOMPARE(r.catalogueLast, 0);
            const Profile& f = r.profiles[0];
            QCOMPARE(f.ProfileId, 7);
            QCOMPARE(f.FileExt, QString(".mp3"));
            QCOMPARE(f.FormatTag, QString());
            QCOMPARE(f.IconName, QString("ICONMP3"));
            QCOMPARE(f.Name, QString("MP3"));
            QCOMPARE(f.Description, QString("Plays anywhere."));
            QCOMPARE(f.SizeList, QString("320*240, 640*480"));
            QCOMPARE(f.VideoBitrateList, QString());
            QCOMPARE(f.AudioBitrateList, QString("128 kbps, 192 kbps"));
            QCOMPARE(f.AudioEnclist, QString("libmp3lame, \"a,b\""));
            QCOMPARE(f.VideoEnclist, QString("mpeg4"));
            QCOMPARE(f.Width, 320);
            QCOMPARE(f.Height, 240);
            QCOMPARE(f.Video_Bitrate, int64_t(768000));
            QCOMPARE(f.Frame_Rate, 29.97);
            QCOMPARE(f.Sample_Rate, int64_t(44100));
            QCOMPARE(f.Audio_Bitrate, int64_t(128000));
            QCOMPARE(f.Channels, 2);
            QCOMPARE(f.Interpolation, 3);
            QCOMPARE(f.ResizeStyle, 4);
            QCOMPARE(f.Zoom, 5);
            QCOMPARE(f.AudioEncoder, QString("libmp3lame"));
            QCOMPARE(f.VideoEncoder, QString());
            QCOMPARE(f.Norm, 2);
            QCOMPARE(f.Formate, 9);
        }
    }

    void withoutOptionalLines()
    {
        // Without the optional lines the encoder lists, encoders, Norm and Formate come out empty
        // or 0, while Zoom, the last required default, still reads 5.
        const CatalogueResult r = parseCatalogue(Catalogue({RecordLines(Rec{})}));
        QVERIFY2(r.ok(), qPrintable(r.error));
        const Profile& f = r.profiles[0];
        QCOMPARE(f.AudioEnclist, QString());
        QCOMPARE(f.VideoEnclist, QString());
        QCOMPARE(f.AudioEncoder, QString());
        QCOMPARE(f.Norm, 0);
        QCOMPARE(f.Formate, 0);
        QCOMPARE(f.Zoom, 5);
    }

    void frameRates_data()
    {
        QTest::addColumn<QString>("thousandths");
        QTest::addColumn<double>("rate");
        QTest::newRow("25000") << "25000" << 25.0;
        QTest::newRow("23976") << "23976" << 23.976;
        QTest::newRow("29970") << "29970" << 29.97;
        QTest::newRow("0") << "0" << 0.0;
    }
    void frameRates()
    {
        QFETCH(QString, thousandths);
        QFETCH(double, rate);
        Rec rec;
        rec.frameRate = thousandths;
        const CatalogueResult r = parseCatalogue(Catalogue({RecordLines(rec)}));
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(r.profiles[0].Frame_Rate, rate);
    }

    void categoriesSortedStablyAndRenumbered()
    {
        auto rec = [](int id, int category) {
            Rec r;
            r.head =
                QStringLiteral("<P a=\"%1\" b=\"\" c=\"\" d=\"\" e=\"%2\">").arg(id).arg(category);
            r.name = QString::number(id);
            return RecordLines(r);
        };
        // Ids 1 to 6 with categories 3, 1, 7, 1, 3, 1 come out with categories 1 (ids 2, 4, 6 in
        // input order), then 3 (ids 1, 5), then 7 (id 3), and those three categories read back as
        // 1, 2 and 3.
        const CatalogueResult r = parseCatalogue(
            Catalogue({rec(1, 3), rec(2, 1), rec(3, 7), rec(4, 1), rec(5, 3), rec(6, 1)}));
        QVERIFY2(r.ok(), qPrintable(r.error));
        QStringList order;
        QList<int> categories;
        for (const Profile& f : r.profiles) {
            order << f.Name;
            categories << f.Category;
        }
        QCOMPARE(order, QStringList({"2", "4", "6", "1", "5", "3"}));
        QCOMPARE(categories, QList<int>({1, 1, 1, 2, 2, 3}));
        // catalogueLast is the index of the last catalogue profile: 5 for six records, and -1 for
        // none.
        QCOMPARE(r.catalogueLast, 5);
    }

    void emptyCatalogue()
    {
        const CatalogueResult r = parseCatalogue(Catalogue({}));
        QVERIFY(r.ok());
        QVERIFY(r.profiles.empty());
        QCOMPARE(r.catalogueLast, -1);
    }

    // Layout faults: the reader reports them instead of giving a partial catalogue.
    void broken_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("errorPart");
        Rec word;
        word.width = "wide";
        QTest::newRow("word for a number")
            << Catalogue({RecordLines(word)}) << "'wide' is not a valid integer value";
        Rec noValue;
        noValue.width = "";
        QStringList lines = RecordLines(noValue);
        // The Width line loses its closing tag; a number line without '<' yields an empty value,
        // which fails to parse as an integer.
        lines[lines.indexOf("<Width></Width>")] = "<Width>320";
        QTest::newRow("number line without '<'")
            << Catalogue({lines}) << "'' is not a valid integer value";
        QStringList shifted = RecordLines(Rec{});
        shifted.insert(3, QString()); // a blank line moves every later field down one line
        QTest::newRow("blank line shifts fields")
            << Catalogue({shifted}) << "is not a valid integer value";
        // Without the closing Product tag the reader runs past its last line and reports an index
        // error.
        QTest::newRow("no </Product>")
            << Catalogue({RecordLines(Rec{})}, "\r\n", false) << "List index out of bounds";
        QTest::newRow("ends inside a record")
            << QByteArray("<Product>\r\n<P a=\"1\" b=\"\" c=\"\" d=\"\" e=\"1\">\r\n<Name>x</Name>")
            << "List index out of bounds";
        Rec badId;
        // An empty first value leaves the profile id unparsable.
        badId.head = "<P a=\"\" b=\".mp3\" c=\"\" d=\"\" e=\"1\">";
        QTest::newRow("empty id") << Catalogue({RecordLines(badId)}) << "not a valid integer";
        QTest::newRow("header only") << QByteArray("<Product>") << "List index out of bounds";
    }
    void broken()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, errorPart);
        const CatalogueResult r = parseCatalogue(text);
        QCOMPARE(r.status, CatalogueResult::Status::Broken);
        QVERIFY2(r.error.contains(errorPart), qPrintable(r.error));
        QVERIFY(r.profiles.empty());
    }

    void emptyQuotedValuesAndValueWithoutClose()
    {
        Rec rec;
        // Empty quoted ext and icon values read as empty strings.
        rec.head = "<Profile id=\"3\" ext=\"\" tag=\"\" icon=\"\" category=\"2\">";
        QStringList lines = RecordLines(rec);
        lines[3] = "<Description>no closing tag"; // a text value without '<' reads as empty
        const CatalogueResult r = parseCatalogue(Catalogue({lines}));
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(r.profiles[0].FileExt, QString());
        QCOMPARE(r.profiles[0].IconName, QString());
        QCOMPARE(r.profiles[0].Description, QString());
        QCOMPARE(r.profiles[0].Category, 2);
    }

    void missingFile()
    {
        // The new temporary folder is empty, so format.dat does not exist there; this is reported
        // as Missing, a status apart from Broken, with no profiles.
        QTemporaryDir dir;
        const CatalogueResult r = loadCatalogue(dir.filePath("format.dat"));
        QCOMPARE(r.status, CatalogueResult::Status::Missing);
        QVERIFY(r.profiles.empty());
    }
};

QTEST_GUILESS_MAIN(TestProfileCatalogue)
#include "test_profile_catalogue.moc"
