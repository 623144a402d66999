/*
 * Table rows give a pattern, a source sub-folder and tag pairs. expandsPatterns puts them into
 * NameFields with a fixed name and profile and checks the relative output path that
 * expandNamePattern returns. Tag keys are lower-cased on insertion, so rows may spell them in any
 * case. existingOutputWords checks how ExistingOutput policies are parsed from words and printed
 * back, and how an index maps to a policy, with Rename for an index out of range.
 */
#include "core/name_pattern.h"

#include <QTest>

using quillon::NameFields;

// Output names from patterns: placeholders, folders, unsafe characters and missing tags.
class TestNamePattern : public QObject {
    Q_OBJECT
private slots:
    void expandsPatterns_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QStringList>("tags"); // key, value, key, value ...
        QTest::addColumn<QString>("expected");

        // Track "3/12" shows as 03 and disc "2/2" as 2, while year takes the leading part of the
        // date 2019-05-01.
        const QStringList album{"artist", "Ann",  "album_artist", "Various", "album", "Songs",
                                "track",  "3/12", "title",        "Rain",    "date",  "2019-05-01",
                                "genre",  "Folk", "disc",         "2/2"};
        QTest::newRow("name alone") << "<name>"
                                    << "" << album << "01 source";
        QTest::newRow("tags make folders") << "<albumartist>/<album>/<track> <title>"
                                           << "" << album << "Various/Songs/03 Rain";
        QTest::newRow("every tag") << "<artist>-<album>-<track>-<disc>-<title>-<year>-<genre>"
                                   << "" << album << "Ann-Songs-03-2-Rain-2019-Folk";
        QTest::newRow("profile") << "<profile>/<name>"
                                 << "" << album << "MP3 Audio/01 source";
        QTest::newRow("folder keeps the tree")
            << "<folder>/<name>"
            << "Artist A/Album 1" << album << "Artist A/Album 1/01 source";
        // An empty folder drops out together with its slash, leaving no empty path part.
        QTest::newRow("empty folder drops out") << "<folder>/<name>"
                                                << "" << album << "01 source";
        // Slashes inside the folder value stay as separators, unlike slashes inside tags.
        QTest::newRow("folder inside a name") << "x<folder>y/<name>"
                                              << "A/B" << album << "xA/By/01 source";
        // A missing track number gives 00, and other missing tags give fixed words.
        QTest::newRow("missing tags take words")
            << "<albumartist>/<album>/<track> <title> <year> <genre>"
            << "" << QStringList()
            << "Unknown Artist/Unknown Album/00 01 source Unknown Year Unknown Genre";
        QTest::newRow("album artist falls back to the artist")
            << "<albumartist>"
            << "" << QStringList{"ARTIST", "Bob"} << "Bob";
        // albumartist, tracknumber, discnumber and year are read like album_artist, track, disc
        // and date. Tracknumber 7 is padded to 07, and discnumber 1/3 gives 1.
        QTest::newRow("tag names of other containers")
            << "<albumartist> <track> <disc> <year>"
            << "" << QStringList{"albumartist", "Cat", "tracknumber", "7",
                                 "discnumber",  "1/3", "year",        "1999"}
            << "Cat 07 1 1999";
        QTest::newRow("unsafe characters replaced")
            << "<artist>/<title>"
            << "" << QStringList{"artist", "AC/DC", "title", "What? <Why>: \"Now\"|*\\"}
            << "AC_DC/What_ _Why__ _Now____";
        // A ".." value becomes "_" and the slashes in "../../x" become underscores, so no tag
        // reaches a parent folder.
        QTest::newRow("a tag cannot climb out")
            << "<artist>/<title>"
            << "" << QStringList{"artist", "..", "title", "../../x"} << "_/.._.._x";
        QTest::newRow("pattern dots cannot climb out") << "../<name>/./x"
                                                       << "" << album << "_/01 source/_/x";
        QTest::newRow("trailing dots and spaces go")
            << "<album>/<title>"
            << "" << QStringList{"album", " Live... ", "title", "End."} << "Live/End";
        QTest::newRow("control characters replaced")
            << "<title>"
            << "" << QStringList{"title", QString("a\tb\nc")} << "a_b_c";
        QTest::newRow("empty file part takes the name") << "<album>/"
                                                        << "" << album << "Songs/01 source";
        QTest::newRow("unknown placeholder kept safe") << "<nope>-<name>"
                                                       << "" << album << "_nope_-01 source";
        // 300 copies of a two-byte UTF-8 character make 600 bytes; keeping 200 bytes leaves 100
        // characters.
        QTest::newRow("long names held to 200 bytes")
            << "<title>"
            << "" << QStringList{"title", QString(300, QChar(0x00e9))}
            << QString(100, QChar(0x00e9));
    }
    void expandsPatterns()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, folder);
        QFETCH(QStringList, tags);
        QFETCH(QString, expected);
        NameFields fields;
        fields.name = "01 source";
        fields.folder = folder;
        fields.profile = "MP3 Audio";
        // Tags come in key/value pairs. The bound i + 1 < size skips a trailing key that has no
        // value.
        for (int i = 0; i + 1 < tags.size(); i += 2)
            fields.tags.insert(tags[i].toLower(), tags[i + 1]);
        QCOMPARE(quillon::expandNamePattern(pattern, fields), expected);
    }

    void existingOutputWords_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("known");
        QTest::addColumn<int>("policy");
        QTest::newRow("rename") << "rename" << true << int(quillon::ExistingOutput::Rename);
        QTest::newRow("skip") << "SKIP" << true << int(quillon::ExistingOutput::Skip);
        QTest::newRow("update") << "update" << true << int(quillon::ExistingOutput::Update);
        QTest::newRow("overwrite")
            << "Overwrite" << true << int(quillon::ExistingOutput::Overwrite);
        // An unknown word returns false and leaves the preset Rename untouched.
        QTest::newRow("other") << "replace" << false << int(quillon::ExistingOutput::Rename);
    }
    void existingOutputWords()
    {
        QFETCH(QString, word);
        QFETCH(bool, known);
        QFETCH(int, policy);
        quillon::ExistingOutput parsed = quillon::ExistingOutput::Rename;
        QCOMPARE(quillon::existingOutputFromWord(word, &parsed), known);
        QCOMPARE(int(parsed), policy);
        if (known)
            QCOMPARE(quillon::existingOutputWord(parsed), word.toLower());
        QCOMPARE(quillon::existingOutputAt(policy), quillon::ExistingOutput(policy));
        // 7 lies outside the policy list and maps to Rename.
        QCOMPARE(quillon::existingOutputAt(7), quillon::ExistingOutput::Rename);
    }
};

QTEST_GUILESS_MAIN(TestNamePattern)
#include "test_name_pattern.moc"
