// Loading the media module from its folder, as the program does at start.
#include "media/media_loader.h"
#include "media_fixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace quillon::media;
using quillon::test::MakeTone;
using quillon::test::MakeVideo;
using quillon::test::WriteFile;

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
    const QString video = MakeVideo(dir.path(), "clip.mkv", 1, 160, 120, true);
    const QString tone = MakeTone(dir.path(), "done.wav", 0.2);
    QVERIFY(!video.isEmpty() && !tone.isEmpty());

    QString error;
    auto loader = MediaModuleLoader::Load(QStringLiteral(QUILLON_LAYOUT_DIR "/LibAV"), &error);
    QVERIFY2(loader, qPrintable(error));
    TMediaModule& module = loader->module();

    // Every component comes out of the loaded module and works.
    auto probe = module.CreateProbe();
    QVERIFY(probe);
    QVERIFY2(probe->Open(video), qPrintable(probe->LastError()));
    QCOMPARE(probe->VideoWidth(), 160);
    QCOMPARE(probe->AudioStreamCount(), 1);
    QVERIFY(probe->Report().contains("Video: "));

    auto writer = module.CreateSnapshotWriter();
    QVERIFY(writer);
    QImage picture(32, 24, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const QString shot = QDir(dir.path()).filePath("clip_1.PNG");
    QVERIFY2(writer->Save(picture, shot), qPrintable(writer->LastError()));
    QCOMPARE(QImage(shot).size(), picture.size());

    auto sound = module.CreateSoundPlayer();
    QVERIFY(sound);
    QVERIFY(sound->PlayAsync(tone));
    sound->StopSound();

    auto engine = module.CreateEngine();
    QVERIFY(engine);
    QCOMPARE(engine->TasksCount(), 0);
    QVERIFY(engine->AddTask(video, TInputOptions{}) >= 0);
    QVERIFY(engine->ClearTasks());

    auto player = module.CreatePlayer();
    QVERIFY(player);
    QCOMPARE(player->VideoStreamIndex(), -1);
}

void TestMediaLoader::refused_data()
{
    QTest::addColumn<QString>("setup"); // what the folder holds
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
    QString folder = QDir(dir.path()).filePath("LibAV");
    if (setup != "none")
        QVERIFY(QDir().mkpath(folder));
    if (setup == "text")
        QVERIFY(!WriteFile(folder, "libquillon_media.so", "not a shared library").isEmpty());

    if (setup == "broken")
        folder = QStringLiteral(QUILLON_BROKEN_MODULE_DIR);

    QString error;
    auto loader = MediaModuleLoader::Load(folder, &error);
    QVERIFY(!loader);
    QVERIFY(!error.isEmpty());
}

QTEST_MAIN(TestMediaLoader)
#include "test_media_loader.moc"
