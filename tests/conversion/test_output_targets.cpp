/*
 * Tests how quillon::outputTarget chooses an output path from a name pattern, the output folder or
 * the source's own folder, and the existing-output policy, together with the skip and replace
 * flags it returns. Other tests cover name claims within one run, the <folder> part below the
 * added root, the fixed names of merges and joins, and the folder picture an audio output takes.
 * Each test builds a fresh BuilderFolder and sets fields on its context before it calls the code
 * under test. Paths are built with "/" and compared in native separator form.
 */
#include "builder_fixture.h"

#include <QDateTime>

using quillon::ExistingOutput;
using quillon::OutputTarget;
using quillon::test::BuilderFolder;
using quillon::test::ProfiledTask;
using quillon::test::Touch;

namespace {

// Sets a file's modification time `secondsFromNow` away from now.
void SetAge(const QString& path, int secondsFromNow)
{
    // The file must be open before setFileTime can act. QVERIFY returns only from this helper, so
    // on a failure the calling test goes on to its own checks.
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(secondsFromNow),
                          QFileDevice::FileModificationTime));
}

} // namespace

// Where outputs go with a name pattern, beside their sources, and under each existing-output
// policy; names claimed by a run are never handed out twice, and a source is never a target.
class TestOutputTargets : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a policy, whether an output already sits at the pattern's name and how old it
    // is against the source, the path expected below the output folder, and the two flags
    // expected.
    void policies_data()
    {
        QTest::addColumn<int>("policy");
        QTest::addColumn<QString>("existing"); // "", "older" or "newer" than the source
        QTest::addColumn<QString>("path");     // relative to the output folder
        QTest::addColumn<bool>("skip");
        QTest::addColumn<bool>("replace");
        // The policies are stored as ints in the table and turned back into the enum with
        // ExistingOutput(policy) in the test.
        const int rename = int(ExistingOutput::Rename), skip = int(ExistingOutput::Skip),
                  update = int(ExistingOutput::Update), overwrite = int(ExistingOutput::Overwrite);
        // With no file in the way, every policy gives the plain pattern name and neither flag.
        for (const int p : {rename, skip, update, overwrite})
            QTest::addRow("free, policy %d", p) << p << ""
                                                << "Ann/Songs/03 Rain.mp3" << false << false;
        // Rename never looks at age: an older and a newer existing file both push the output to
        // the next free "_(new_1)" name.
        QTest::newRow("rename, older") << rename << "older"
                                       << "Ann/Songs/03 Rain_(new_1).mp3" << false << false;
        QTest::newRow("rename, newer") << rename << "newer"
                                       << "Ann/Songs/03 Rain_(new_1).mp3" << false << false;
        QTest::newRow("skip, older") << skip << "older"
                                     << "Ann/Songs/03 Rain.mp3" << true << false;
        QTest::newRow("skip, newer") << skip << "newer"
                                     << "Ann/Songs/03 Rain.mp3" << true << false;
        // Update replaces only an output older than the source. The next row shows that a newer
        // output is skipped instead.
        QTest::newRow("update, older") << update << "older"
                                       << "Ann/Songs/03 Rain.mp3" << false << true;
        QTest::newRow("update, newer") << update << "newer"
                                       << "Ann/Songs/03 Rain.mp3" << true << false;
        // Overwrite replaces whatever the age of the existing file.
        QTest::newRow("overwrite, older") << overwrite << "older"
                                          << "Ann/Songs/03 Rain.mp3" << false << true;
        QTest::newRow("overwrite, newer") << overwrite << "newer"
                                          << "Ann/Songs/03 Rain.mp3" << false << true;
    }
    void policies()
    {
        QFETCH(int, policy);
        QFETCH(QString, existing);
        QFETCH(QString, path);
        QFETCH(bool, skip);
        QFETCH(bool, replace);
        BuilderFolder f;
        const QString source = f.dir.filePath("src/a.flac");
        QVERIFY(f.dir.mkpath("src"));
        Touch(source);
        // The tags fill the pattern. The expected paths show the track "3" written as "03".
        quillon::TaskRecord task = ProfiledTask(source, ".mp3");
        task.Tags = {{"artist", "Ann"}, {"album", "Songs"}, {"track", "3"}, {"title", "Rain"}};
        f.context.namePattern = "<artist>/<album>/<track> <title>";
        f.context.existing = ExistingOutput(policy);
        // This is the exact name the pattern yields. Rows with an existing file create it here so
        // that it collides.
        const QString out = f.context.outputFolder + "/Ann/Songs/03 Rain.mp3";
        if (!existing.isEmpty()) {
            QVERIFY(QDir().mkpath(QFileInfo(out).path()));
            Touch(out);
            // The source was touched moments ago, so plus or minus 3600 seconds puts the output an
            // hour after or before it.
            SetAge(out, existing == "older" ? -3600 : 3600);
        }
        const OutputTarget target = quillon::outputTarget(task, ".mp3", f.context);
        QCOMPARE(target.path, QDir::toNativeSeparators(f.context.outputFolder + "/" + path));
        QCOMPARE(target.skip, skip);
        QCOMPARE(target.replace, replace);
    }

    // Two tasks of one run that the pattern gives the same name: the second takes the next.
    void claimedNamesAreNotHandedOutTwice()
    {
        BuilderFolder f;
        QSet<QString> claimed;
        // The task has no album tag, so the pattern falls back to "Unknown Album".
        f.context.namePattern = "<album>";
        f.context.claimedOutputs = &claimed;
        f.context.existing = ExistingOutput::Skip; // a claim is passed over whatever the policy
        quillon::TaskRecord task = ProfiledTask(f.dir.filePath("x/1.flac"), ".mp3");
        const QString first = quillon::outputTarget(task, ".mp3", f.context).path;
        QCOMPARE(first, QDir::toNativeSeparators(f.context.outputFolder + "/Unknown Album.mp3"));
        // The set holds keys made by claimedOutputKey, not raw paths, so the claim is inserted in
        // that form.
        claimed.insert(quillon::claimedOutputKey(first));
        // The same task asked again gets the next name, even though no file exists on disk and the
        // policy is Skip.
        const OutputTarget second = quillon::outputTarget(task, ".mp3", f.context);
        QCOMPARE(second.path,
                 QDir::toNativeSeparators(f.context.outputFolder + "/Unknown Album_(new_1).mp3"));
        QVERIFY(!second.skip);
    }

    // The expected name is relative to the folder that holds the source.
    void besideTheSource_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("ext");
        QTest::addColumn<int>("policy");
        QTest::addColumn<QString>("expected"); // relative to the source's folder
        // Without a pattern the name is the source's base name plus "_(new)". A name that collides
        // gets "_(new_1)" instead, as the rows below show.
        QTest::newRow("no pattern") << ""
                                    << ".mp3" << int(ExistingOutput::Rename) << "song_(new).mp3";
        QTest::newRow("pattern") << "<name> copy"
                                 << ".mp3" << int(ExistingOutput::Rename) << "song copy.mp3";
        // The source itself is never a target, not even when overwriting is asked for.
        QTest::newRow("same name overwrite")
            << "<name>"
            << ".flac" << int(ExistingOutput::Overwrite) << "song_(new_1).flac";
        // Skip is not honoured against the source itself either. The test checks that neither flag
        // is set.
        QTest::newRow("same name skip")
            << "<name>"
            << ".flac" << int(ExistingOutput::Skip) << "song_(new_1).flac";
    }
    void besideTheSource()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, ext);
        QFETCH(int, policy);
        QFETCH(QString, expected);
        BuilderFolder f;
        // The source has to exist on disk for the collision with its own name to be seen.
        QVERIFY(f.dir.mkpath("music/a"));
        const QString source = f.dir.filePath("music/a/song.flac");
        Touch(source);
        quillon::TaskRecord task = ProfiledTask(source, ext);
        f.context.besideSource = true;
        f.context.namePattern = pattern;
        f.context.existing = ExistingOutput(policy);
        const OutputTarget target = quillon::outputTarget(task, ext, f.context);
        QCOMPARE(target.path, QDir::toNativeSeparators(f.dir.filePath("music/a/" + expected)));
        QVERIFY(!target.skip && !target.replace);
    }

    // <folder> is the source's folder below the folder that was added.
    void folderBelowTheAddedRoot_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("expected");
        // An empty root column means no AddedRoot at all, and then <folder> is empty.
        QTest::newRow("added on its own") << "lib/01.flac"
                                          << ""
                                          << "";
        QTest::newRow("in the added folder") << "lib/01.flac"
                                             << "lib"
                                             << "";
        QTest::newRow("two levels down") << "lib/Artist A/Album 1/01.flac"
                                         << "lib"
                                         << "Artist A/Album 1";
        // A source that is not under the root gives an empty folder, not a relative path that
        // climbs out of the root.
        QTest::newRow("outside the root") << "lib/01.flac"
                                          << "elsewhere"
                                          << "";
    }
    void folderBelowTheAddedRoot()
    {
        QFETCH(QString, source);
        QFETCH(QString, root);
        QFETCH(QString, expected);
        BuilderFolder f;
        quillon::TaskRecord task = ProfiledTask(f.dir.filePath(source), ".mp3");
        // An empty column leaves AddedRoot as a null QString rather than a path built from an
        // empty name.
        task.AddedRoot = root.isEmpty() ? QString() : f.dir.filePath(root);
        QCOMPARE(quillon::sourceFolderBelowRoot(task), expected);
    }

    // Merge temporaries and joined merges keep their places whatever the pattern says.
    void mergesKeepTheirNames()
    {
        // The pattern, besideSource and Skip are all set so that it is visible they are ignored
        // for merges and joins.
        BuilderFolder f;
        f.context.namePattern = "<artist>/<name>";
        f.context.besideSource = true;
        f.context.existing = ExistingOutput::Skip;
        quillon::TaskRecord merge = ProfiledTask(f.dir.filePath("x/m.flac"), ".mp3");
        merge.IsMerge = true;
        // The merge temporary lands in a "Merge" folder of the test folder with its fixed name and
        // "_(new)". It is placed neither beside x/m.flac nor by the pattern.
        QCOMPARE(quillon::outputTarget(merge, ".mp3", f.context).path,
                 QDir::toNativeSeparators(f.dir.path() + "/Merge/Merge_Temp_(new).mp3"));
        quillon::TaskRecord join = ProfiledTask(f.dir.filePath("Merge/piece.mp3"), ".mp3");
        // A join takes the name given in OutputName, with "_(new)" added, in the output folder
        // even though besideSource is set.
        join.OutputName = "Joined.mp3";
        f.context.joinInputs = true;
        QCOMPARE(quillon::outputTarget(join, ".mp3", f.context).path,
                 QDir::toNativeSeparators(f.context.outputFolder + "/Joined_(new).mp3"));
    }

    // The folder's picture an audio output takes: "cover", "folder", "front" in that order, each
    // as .jpg, .jpeg, .png, any letter case; other names and folders of such a name are none.
    void folderCoverPictures_data()
    {
        // A trailing "/" makes the loop below create a folder instead of a file.
        QTest::addColumn<QStringList>("files"); // a name ending in "/" is a folder
        QTest::addColumn<QString>("expected");
        QTest::newRow("folder before front")
            << QStringList{"Front.PNG", "folder.jpg", "a.wav"} << "folder.jpg";
        QTest::newRow("jpeg before png, any case")
            << QStringList{"cover.png", "COVER.JPEG", "a.wav"} << "COVER.JPEG";
        // Only an exact base name with an allowed extension counts. A longer name, another word,
        // or an extra extension all fail, so the result is a null QString.
        QTest::newRow("names that only look alike")
            << QStringList{"covers.jpg", "back.jpg", "cover.jpg.wav", "a.wav"} << "";
        // The folder named "cover.jpg" is passed over, which leaves front.png as the only match.
        QTest::newRow("a folder named like a picture")
            << QStringList{"cover.jpg/", "front.png", "a.wav"} << "front.png";
    }
    void folderCoverPictures()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, expected);
        BuilderFolder f;
        QVERIFY(f.dir.mkpath("music"));
        for (const QString& name : files) {
            if (name.endsWith('/'))
                QVERIFY(f.dir.mkpath("music/" + name));
            else
                Touch(f.dir.filePath("music/" + name));
        }
        // An empty expected column stands for a null QString result.
        QCOMPARE(quillon::folderCoverPicture(f.dir.filePath("music")),
                 expected.isEmpty() ? QString() : f.dir.filePath("music/" + expected));
    }

    // A run reads each folder for its picture once: the tasks after the first of a folder take
    // what the run found, and a run without that memory reads the folder again for each task.
    void aRunReadsEachFolderForItsPictureOnce()
    {
        BuilderFolder f;
        QVERIFY(f.dir.mkpath("music"));
        const QString cover = f.dir.filePath("music/cover.jpg");
        Touch(cover);
        // Maps a folder path to the picture found in it. The map is shared by every call of the
        // lambda below that passes it.
        QHash<QString, QString> found;
        // Builds the output options for one task in "music" and reports whether they name the
        // cover. With remembered false the context gets no map, so the folder is read again.
        const auto coverLine = [&](const char* name, bool remembered) {
            quillon::TaskRecord task = ProfiledTask(f.dir.filePath(name), ".mp3");
            // An audio encoder and HasAudio make this an audio output, which is the kind that
            // takes a folder picture.
            task.AudioEncoder = "libmp3lame";
            task.HasAudio = true;
            f.context.coverPictures = remembered ? &found : nullptr;
            const std::optional<quillon::media::OutputOptions> o =
                quillon::buildOutputOptions(task, f.context);
            return o && o->ExtraOptions.contains("cover=" + cover);
        };
        QVERIFY(coverLine("music/a.wav", true));
        QCOMPARE(found, (QHash<QString, QString>{{f.dir.filePath("music"), cover}}));
        // With the picture gone, only the remembered entry can still supply it to the next task of
        // that folder.
        QVERIFY(QFile::remove(cover));
        QVERIFY(coverLine("music/b.wav", true));
        // Without the map the folder is read again, and now it holds no picture.
        QVERIFY(!coverLine("music/c.wav", false));
        // The call made without the map added nothing to it.
        QCOMPARE(found.size(), 1);
    }
};

// The tests need no widgets, so a GUI-less application object is enough.
QTEST_GUILESS_MAIN(TestOutputTargets)
#include "test_output_targets.moc"
