// A batch's inputs becoming the tasks of one run: lists of paths, shares, folders expanded, the
// choice of reading sources first, refusals, the settings check on the first task, a merge's
// members, the end of a run that ran, was refused or was interrupted. The engine is scripted.
#include "conversion/batch_feeder.h"
#include "fake_engine.h"
#include "media/media_impl.h"
#include "media_fixtures.h"
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace quillon;

namespace {

// A task of an MP3 profile; a source whose name holds "novideo" is refused as a video profile
// refuses a file without pictures; with `size` the frame size asked for a video output.
QString PrepareMp3(TaskRecord& task, QSize size = {})
{
    if (task.SourceFile.contains(QLatin1String("novideo")))
        return QStringLiteral("the file has none");
    task.ProfileName = QStringLiteral("MP3 - Test");
    task.ProfileIndex = 0;
    task.FileExt = size.isValid() ? QStringLiteral(".mp4") : QStringLiteral(".mp3");
    task.AudioEncoder = QStringLiteral("libmp3lame");
    if (size.isValid()) {
        task.VideoEncoder = QStringLiteral("libx264");
        task.Width = size.width();
        task.Height = size.height();
    }
    task.State = TaskState::Ready;
    return {};
}

std::vector<BatchInput> Inputs(const QStringList& givens)
{
    std::vector<BatchInput> inputs;
    for (const QString& given : givens)
        inputs.push_back({given, QStringLiteral("/abs/") + given, {}});
    return inputs;
}

QStringList Givens(const std::vector<BatchInput>& inputs)
{
    QStringList givens;
    for (const BatchInput& input : inputs)
        givens << input.given;
    return givens;
}

// A run over the scripted engine with a feeder whose sources are never read (no probe).
struct Batch {
    test::FakeEngine engine;
    ConversionRun run{engine};
    BatchFeeder feeder{run, engine, [] { return std::unique_ptr<media::MediaProbe>(); }, nullptr};
    QStringList refusedSources;
    QStringList failures;

    explicit Batch(const QString& outputFolder, ExistingOutput existing = ExistingOutput::Rename)
    {
        BuildContext context;
        context.outputFolder = outputFolder;
        context.existing = existing;
        context.exeFolder = outputFolder + '/';
        run.setContext(context);
        QObject::connect(
            &feeder, &BatchFeeder::refused,
            [this](const QString& source, const QString&) { refusedSources << source; });
        QObject::connect(&feeder, &BatchFeeder::failed,
                         [this](const QString& text) { failures << text; });
    }
};

} // namespace

class TestBatchFeeder : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        qRegisterMetaType<RunPhase>();
        qRegisterMetaType<TaskState>();
        qRegisterMetaType<media::TaskEndInfo>();
    }

    void pathLists_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("nullSeparated");
        QTest::addColumn<QStringList>("paths");
        QTest::newRow("lines") << QByteArray("a.wav\nb c.wav\n") << false
                               << QStringList{"a.wav", "b c.wav"};
        QTest::newRow("carriage returns and empty lines")
            << QByteArray("a.wav\r\n\r\n\nb.wav") << false << QStringList{"a.wav", "b.wav"};
        QTest::newRow("NUL-terminated, a newline in a name")
            << QByteArray("a\nb.wav\0c.wav\0\0", 16) << true << QStringList{"a\nb.wav", "c.wav"};
        QTest::newRow("UTF-8 names") << QByteArray("d\xc3\xa9j\xc3\xa0.wav\n") << false
                                     << QStringList{QString::fromUtf8("d\xc3\xa9j\xc3\xa0.wav")};
        QTest::newRow("nothing") << QByteArray() << false << QStringList{};
    }
    void pathLists()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, nullSeparated);
        QTEST(listedPaths(bytes, nullSeparated), "paths");
    }

    // Shares are taken from the inputs sorted by their paths as given; together the shares hold
    // every input once.
    void shares_data()
    {
        QTest::addColumn<QStringList>("givens");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("share");
        const QStringList five{"e", "b", "d", "a", "c"};
        QTest::newRow("all, in their order") << five << 0 << 0 << five;
        QTest::newRow("1/2") << five << 1 << 2 << QStringList{"a", "c", "e"};
        QTest::newRow("2/2") << five << 2 << 2 << QStringList{"b", "d"};
        QTest::newRow("3/3 of two") << QStringList{"y", "x"} << 3 << 3 << QStringList{};
        QTest::newRow("1/1 sorts") << five << 1 << 1 << QStringList{"a", "b", "c", "d", "e"};
    }
    void shares()
    {
        QFETCH(QStringList, givens);
        QFETCH(int, index);
        QFETCH(int, count);
        QTEST(Givens(batchShare(Inputs(givens), index, count)), "share");
        if (count > 0) {
            QStringList all;
            for (int k = 1; k <= count; ++k)
                all += Givens(batchShare(Inputs(givens), k, count));
            all.sort();
            QStringList sorted = givens;
            sorted.sort();
            QCOMPARE(all, sorted);
        }
    }

    void readsSourcesFirst_data()
    {
        QTest::addColumn<bool>("merging");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<bool>("readFirst");
        const QStringList plain{"/m/a.wav", "/m/b.flac"};
        QTest::newRow("plain") << false << QString() << plain << false;
        QTest::newRow("video files, read by the engine alone")
            << false << QString() << QStringList{"/m/a.mp4", "/m/b.mkv"} << false;
        QTest::newRow("merge") << true << QString() << plain << true;
        QTest::newRow("name pattern") << false << QString("<artist>/<title>") << plain << true;
        QTest::newRow("CUE sheet")
            << false << QString() << QStringList{"/m/a.wav", "/m/album.CUE"} << true;
    }
    void readsSourcesFirst()
    {
        QFETCH(bool, merging);
        QFETCH(QString, pattern);
        QFETCH(QStringList, paths);
        QTEST(batchReadsSourcesFirst(merging, pattern, paths), "readFirst");
    }

    // A folder's files are named under the folder as given (a trailing "/" dropped) and keep
    // the folder as their root; a missing path stays as given, without a path.
    void foldersExpanded()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkpath("music/sub"));
        QVERIFY(!test::makeTone(dir.filePath("music"), "b.wav", 0.2).isEmpty());
        QVERIFY(!test::makeTone(dir.filePath("music/sub"), "a.wav", 0.2).isEmpty());
        QDir::setCurrent(dir.path());
        const std::vector<BatchInput> inputs =
            expandBatchInputs({"music/", "missing.wav", "music/b.wav"});
        QCOMPARE(Givens(inputs),
                 (QStringList{"music/b.wav", "music/sub/a.wav", "missing.wav", "music/b.wav"}));
        const QString music = QDir::toNativeSeparators(dir.filePath("music"));
        QCOMPARE(inputs[0].path, dir.filePath("music/b.wav"));
        QCOMPARE(QDir::cleanPath(inputs[1].root), music);
        QCOMPARE(inputs[2].path, QString());
        QCOMPARE(inputs[3].root, QString());
    }

    // Inputs fed from their paths: a missing one and one the preparer refuses stay out; the
    // first task starts the run, the end of the list closes it, the outputs are the results.
    void fedFromPaths()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        Batch b(dir.path());
        b.feeder.setPreparer([](TaskRecord& t) { return PrepareMp3(t); });
        QSignalSpy finished(&b.feeder, &BatchFeeder::finished);
        std::vector<BatchInput> inputs;
        for (const char* name : {"one.wav", "novideo.wav", "two.wav"})
            inputs.push_back({name, test::writeFile(dir.path(), name, "x"), {}});
        inputs.insert(inputs.begin() + 1, BatchInput{"gone.wav", {}, {}});
        b.feeder.start(inputs);
        QCOMPARE(b.refusedSources, QStringList{"gone.wav"}); // before anything is fed
        QTRY_VERIFY(b.engine.calls.contains("FinishAdding"));
        QCOMPARE(b.refusedSources,
                 (QStringList{"gone.wav", QDir::toNativeSeparators(dir.filePath("novideo.wav"))}));
        QCOMPARE(b.engine.calls.filter("Start").size(), 1);
        QCOMPARE(b.engine.tasksCount(), 2);
        b.engine.OnTerminate(test::taskConverted(0));
        b.engine.OnTerminate(test::taskFailed(1, "broken"));
        b.engine.converting = false;
        b.engine.OnTerminate(test::listEnded());
        QCOMPARE(finished.size(), 1);
        QCOMPARE(b.feeder.conclude(), BatchFeeder::End::Ran);
        QCOMPARE(b.feeder.results().size(), size_t(1));
        QCOMPARE(b.feeder.results()[0].source, QStringLiteral("one.wav"));
        QCOMPARE(b.failures, QStringList{"two.wav: broken"});
        QCOMPARE(b.feeder.failures(), 3);
    }

    // A frame size the encoder cannot take refuses the batch at its first task: nothing is
    // queued or converted, and the problem is told.
    void settingsRefusedAtTheFirstTask()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        Batch b(dir.path());
        b.feeder.setPreparer([](TaskRecord& t) { return PrepareMp3(t, QSize(100000, 100000)); });
        QSignalSpy finished(&b.feeder, &BatchFeeder::finished);
        b.feeder.start({{"a.wav", test::writeFile(dir.path(), "a.wav", "x"), {}},
                        {"b.wav", test::writeFile(dir.path(), "b.wav", "x"), {}}});
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(b.feeder.conclude(), BatchFeeder::End::SettingsRefused);
        QVERIFY2(b.feeder.settingsProblem().contains("100000x100000"),
                 qPrintable(b.feeder.settingsProblem()));
        QCOMPARE(b.engine.tasksCount(), 0);
        QVERIFY(b.engine.calls.filter("Start").isEmpty());
        QVERIFY(b.refusedSources.isEmpty());
    }

    // The engine would not start: the inputs it never took are refused as not converted.
    void engineWouldNotStart()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        Batch b(dir.path());
        b.engine.startResult = false;
        b.feeder.setPreparer([](TaskRecord& t) { return PrepareMp3(t); });
        QSignalSpy finished(&b.feeder, &BatchFeeder::finished);
        std::vector<BatchInput> inputs;
        for (const char* name : {"a.wav", "b.wav", "c.wav"})
            inputs.push_back({name, test::writeFile(dir.path(), name, "x"), {}});
        b.feeder.start(inputs);
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(b.feeder.conclude(), BatchFeeder::End::Ran);
        QCOMPARE(b.refusedSources, (QStringList{dir.filePath("b.wav"), dir.filePath("c.wav")}));
        QVERIFY(b.feeder.results().empty());
        QCOMPARE(b.feeder.failures(), 3); // the first failed in the run, the others refused
    }

    // An interruption stops the run and removes the outputs that were not finished; the one
    // that converted stays, and so does an older file an unfinished output was to replace.
    void interruptionRemovesUnfinishedOutputs_data()
    {
        QTest::addColumn<bool>("replacing");
        QTest::newRow("new outputs") << false;
        QTest::newRow("replacing an older file") << true;
    }
    void interruptionRemovesUnfinishedOutputs()
    {
        QFETCH(bool, replacing);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkpath("out"));
        const QString older = dir.filePath("out/b_(new).mp3");
        if (replacing)
            test::writeFile(dir.filePath("out"), "b_(new).mp3", "older");
        Batch b(dir.filePath("out"),
                replacing ? ExistingOutput::Overwrite : ExistingOutput::Rename);
        b.feeder.setPreparer([](TaskRecord& t) { return PrepareMp3(t); });
        QSignalSpy finished(&b.feeder, &BatchFeeder::finished);
        std::vector<BatchInput> inputs;
        for (const char* name : {"a.wav", "b.wav"})
            inputs.push_back({name, test::writeFile(dir.path(), name, "x"), {}});
        b.feeder.start(inputs);
        QTRY_VERIFY(b.engine.calls.contains("FinishAdding"));
        b.engine.OnProgress(0, 1000, 2000);
        b.engine.OnTerminate(test::taskConverted(0));
        b.engine.OnProgress(1, 1000, 2000);
        QCOMPARE(QDir(dir.filePath("out")).entryList(QDir::Files).size(), 2);
        b.feeder.interrupt();
        QCOMPARE(finished.size(), 1);
        QVERIFY(b.feeder.interrupted());
        QCOMPARE(b.feeder.conclude(), BatchFeeder::End::Interrupted);
        QVERIFY(b.engine.calls.contains("Stop wait"));
        QStringList kept{"a_(new).mp3"};
        if (replacing)
            kept << "b_(new).mp3";
        QCOMPARE(QDir(dir.filePath("out")).entryList(QDir::Files), kept);
        if (replacing)
            QCOMPARE(test::fileBytes(older), QByteArray("older"));
    }

    // A merge reads its members first and queues one merged task over them once the list has
    // ended; the preparer sees the merged task, never a member.
    void mergeCollectsItsMembers()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkpath("out"));
        test::FakeEngine engine;
        ConversionRun run(engine);
        BuildContext context;
        context.outputFolder = dir.filePath("out");
        context.exeFolder = dir.path() + '/';
        run.setContext(context);
        BatchFeeder feeder(
            run, engine, [] { return media::createAvProbe(); }, nullptr);
        feeder.setMergeName(QStringLiteral("joined"));
        QList<TaskRecord> prepared;
        feeder.setPreparer([&](TaskRecord& t) {
            prepared << t;
            return PrepareMp3(t);
        });
        std::vector<BatchInput> inputs;
        for (const char* name : {"a.wav", "b.wav"}) {
            const QString path = test::makeTone(dir.path(), name, 0.3);
            QVERIFY(!path.isEmpty());
            inputs.push_back({name, path, {}});
        }
        feeder.start(inputs);
        QTRY_VERIFY(engine.calls.filter("Start").size() == 1);
        QCOMPARE(prepared.size(), 1);
        QVERIFY(prepared[0].IsMerge);
        QCOMPARE(prepared[0].FileName, QStringLiteral("joined"));
        QCOMPARE(engine.tasksCount(), 2); // a piece per member
        QVERIFY(!engine.calls.contains("FinishAdding"));
    }
};

QTEST_GUILESS_MAIN(TestBatchFeeder)
#include "test_batch_feeder.moc"
