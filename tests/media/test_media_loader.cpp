// Loading the media module from its folder, as the program does at start.
#include "media/cover_picture.h"
#include "media/media_loader.h"
#include "media_fixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace quillon::media;
using quillon::test::makeTone;
using quillon::test::makeVideo;
using quillon::test::writeFile;

// Loads the module from the built program layout, and from folders that must be refused, through
// the same loader the program uses.
class TestMediaLoader : public QObject {
    Q_OBJECT

private slots:
    void loadsFromLayout();
    void refused_data();
    void refused();
};

void TestMediaLoader::loadsFromLayout()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A 1 s, 160x120 clip with an audio stream, which the probe checks below find.
    const QString video = makeVideo(dir.path(), "clip.mkv", 1, 160, 120, true);
    const QString tone = makeTone(dir.path(), "done.wav", 0.2);
    QVERIFY(!video.isEmpty() && !tone.isEmpty());

    QString error;
    // The layout folder comes from the build, with "/LibAV" joined to it at compile time. On
    // failure load gives no loader and writes a reason into error.
    auto loader = MediaModuleLoader::load(QStringLiteral(QUILLON_LAYOUT_DIR "/LibAV"), &error);
    QVERIFY2(loader, qPrintable(error));
    // Every component below is created through this one module reference.
    MediaModule& module = loader->module();

    // Every component comes out of the loaded module and works.
    auto probe = module.createProbe();
    QVERIFY(probe);
    QVERIFY2(probe->open(video), qPrintable(probe->lastError()));
    QCOMPARE(probe->videoWidth(), 160);
    QCOMPARE(probe->audioStreamCount(), 1);
    QVERIFY(probe->report().contains("Video: "));
    // The module's probe gives cover pictures across the module's boundary.
    const QString cover = quillon::test::makeMedia(
        dir.path(), "cover.mp3",
        {"-f", "lavfi", "-i", "sine=duration=0.5", "-f", "lavfi", "-i",
         "color=blue:size=40x30:duration=0.04", "-map", "0", "-map", "1", "-c:a", "libmp3lame",
         "-c:v", "png", "-disposition:v", "attached_pic"});
    QVERIFY(!cover.isEmpty());
    QVERIFY2(probe->open(cover), qPrintable(probe->lastError()));
    // The cover comes from the 40x30 colour input, so its size proves the picture crossed the
    // module boundary intact.
    QCOMPARE(coverPictureOf(probe.get()).size(), QSize(40, 30));

    auto writer = module.createSnapshotWriter();
    QVERIFY(writer);
    QImage picture(32, 24, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    // The upper-case extension checks that the writer still recognises the PNG format.
    const QString shot = QDir(dir.path()).filePath("clip_1.PNG");
    QVERIFY2(writer->save(picture, shot), qPrintable(writer->lastError()));
    // The saved image is read back from disk, so a matching size shows a real file was written.
    QCOMPARE(QImage(shot).size(), picture.size());

    auto sound = module.createSoundPlayer();
    QVERIFY(sound);
    QVERIFY(sound->playAsync(tone));
    // The sound is stopped at once; only the start of playback is tested.
    sound->stopSound();

    auto engine = module.createEngine();
    QVERIFY(engine);
    QCOMPARE(engine->tasksCount(), 0);
    // A task added to the fresh engine gets an index of 0 or more. clearTasks then empties the
    // list again.
    QVERIFY(engine->addTask(video, InputOptions{}) >= 0);
    QVERIFY(engine->clearTasks());

    auto player = module.createPlayer();
    QVERIFY(player);
    // A player with nothing open reports no video stream.
    QCOMPARE(player->videoStreamIndex(), -1);
}

void TestMediaLoader::refused_data()
{
    QTest::addColumn<QString>("setup"); // what the folder holds
    // Each row names a folder state that load must refuse.
    QTest::newRow("missing folder") << "none";
    QTest::newRow("empty folder") << "empty";
    QTest::newRow("module is not a library") << "text";
    QTest::newRow("module needs a missing function") << "broken";
}

void TestMediaLoader::refused()
{
    QFETCH(QString, setup);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The folder has the same name as in the real layout, so only its contents differ from a good
    // one.
    QString folder = QDir(dir.path()).filePath("LibAV");
    // For "none" the folder is never created, so the path does not exist.
    if (setup != "none")
        QVERIFY(QDir().mkpath(folder));
    if (setup == "text")
        QVERIFY(!writeFile(folder, "libquillon_media.so", "not a shared library").isEmpty());

    if (setup == "broken")
        folder = QStringLiteral(QUILLON_BROKEN_MODULE_DIR);

    QString error;
    auto loader = MediaModuleLoader::load(folder, &error);
    QVERIFY(!loader);
    // A refusal must give both no loader and a reason.
    QVERIFY(!error.isEmpty());
}

// A full application is created here, unlike the GUI-less mains of the other tests.
QTEST_MAIN(TestMediaLoader)
#include "test_media_loader.moc"
