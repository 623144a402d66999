// Setting up engine tasks: the settings check is remembered per setting without changing its
// outcome, the output file is created empty, never written before the conversion, set-up
// moved to the workers reports what it refuses as failed tasks, and an open run takes tasks
// while it converts.
#include "media/ff_encoder_setup.h"
#include "media/output_staging.h"
#include "media_fixtures.h"
#include "test_engine_util.h"

#include <QDir>
#include <QTemporaryDir>

using namespace quillon::media;
using namespace quillon::test;

namespace {

class TestEngineSetup : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_tone;
    QString Out(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

private slots:
    void initTestCase()
    {
        av_log_set_level(AV_LOG_QUIET);
        QVERIFY(m_dir.isValid());
        m_tone = makeTone(m_dir.path(), "tone.wav", 1);
        QVERIFY(!m_tone.isEmpty());
    }

    // The same refused setting is refused for every task with the same text; a good one
    // between them is still taken.
    void refusalIsRemembered()
    {
        std::unique_ptr<ConversionEngine> engine = createFfmpegEngine();
        OutputOptions bad;
        bad.AudioCodec = "mp2";
        bad.AudioBitrate = 1000; // no MP2 bit rate
        OutputOptions good = bad;
        good.AudioBitrate = 128000;
        QStringList errors;
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(engine->addTask(m_tone, InputOptions{}), i);
            const bool ok = engine->setOutputFile(i, Out(QStringLiteral("t%1.mp2").arg(i)),
                                                  i == 1 ? good : bad);
            QCOMPARE(ok, i == 1);
            if (!ok)
                errors << engine->lastError();
            const QString output = Out(QStringLiteral("t%1.mp2").arg(i));
            QCOMPARE(QFile::exists(partFileName(output)), i == 1);
            QVERIFY(!QFile::exists(output)); // the final name only when complete
        }
        QCOMPARE(errors.size(), 2);
        QVERIFY(errors[0].contains("mp2"));
        QCOMPARE(errors[1], errors[0]);
    }

    // The output's part file exists (later names depend on it) but holds nothing until the
    // conversion, which then writes a complete file under the final name.
    void outputStaysEmptyUntilConverted()
    {
        std::unique_ptr<ConversionEngine> engine = createFfmpegEngine();
        EngineLog log(*engine);
        OutputOptions options;
        options.AudioCodec = "libmp3lame";
        QCOMPARE(engine->addTask(m_tone, InputOptions{}), 0);
        QVERIFY(engine->setOutputFile(0, Out("out.mp3"), options));
        QVERIFY(QFile::exists(partFileName(Out("out.mp3"))));
        QCOMPARE(QFileInfo(partFileName(Out("out.mp3"))).size(), 0);
        QVERIFY(!QFile::exists(Out("out.mp3")));
        QVERIFY(engine->start(1));
        QTRY_VERIFY_WITH_TIMEOUT(log.listEnded(), 60000);
        QVERIFY(log.taskEnd(0) && log.taskEnd(0)->Finished);
        QVERIFY(!QFile::exists(partFileName(Out("out.mp3"))));
        const FileFacts facts = readBack(Out("out.mp3"));
        QVERIFY(facts.ok);
        QCOMPARE(facts.audioCodec, QStringLiteral("mp3"));
        QVERIFY(std::abs(facts.durationS - 1.0) < 0.1);
    }

    // Set-up on the workers: a missing file is still refused at once; a file that cannot be
    // read and a setting the encoder refuses end their tasks Failed with the reason (their
    // reserved outputs removed) while the others convert.
    void setupOnWorkersReportsRefusalsAsFailures()
    {
        std::unique_ptr<ConversionEngine> engine = createFfmpegEngine();
        engine->setSetupOnWorkers(true);
        EngineLog log(*engine);
        QCOMPARE(engine->addTask(Out("missing.wav"), InputOptions{}), -1);
        QVERIFY(engine->lastError().contains("missing.wav"));

        const QString garbage = writeFile(m_dir.path(), "garbage.wav", QByteArray(4096, 'x'));
        OutputOptions good;
        good.AudioCodec = "flac";
        OutputOptions bad;
        bad.AudioCodec = "mp2";
        bad.AudioBitrate = 1000; // no MP2 bit rate
        const QList<QPair<QString, OutputOptions>> tasks{
            {m_tone, bad}, {garbage, good}, {m_tone, good}};
        QStringList outputs;
        for (int i = 0; i < tasks.size(); ++i) {
            QCOMPARE(engine->addTask(tasks[i].first, InputOptions{}), i);
            outputs << Out(QStringLiteral("w%1.%2").arg(i).arg(i == 0 ? "mp2" : "flac"));
            QVERIFY(engine->setOutputFile(i, outputs[i], tasks[i].second));
            QVERIFY(QFile::exists(partFileName(outputs[i]))); // the name is taken at once
            QVERIFY(!QFile::exists(outputs[i]));
        }
        QVERIFY(engine->start(2));
        QTRY_VERIFY_WITH_TIMEOUT(log.listEnded(), 60000);
        for (int i : {0, 1}) {
            QVERIFY(log.taskEnd(i) && log.taskEnd(i)->Exception && !log.taskEnd(i)->Finished);
            QVERIFY(!QFile::exists(outputs[i]));
            QVERIFY(!QFile::exists(partFileName(outputs[i])));
        }
        QVERIFY(log.taskEnd(0)->ErrorText.contains("mp2"));
        QVERIFY(log.taskEnd(1)->ErrorText.contains("garbage.wav"));
        QVERIFY(log.taskEnd(2) && log.taskEnd(2)->Finished);
        QVERIFY(readBack(outputs[2]).ok);
    }

    // Reading the input on the worker and converting from the opened file gives the same
    // bytes as the set-up made at once.
    void setupOnWorkersGivesTheSameFile()
    {
        QByteArray bytes[2];
        for (int onWorkers : {0, 1}) {
            std::unique_ptr<ConversionEngine> engine = createFfmpegEngine();
            engine->setSetupOnWorkers(onWorkers);
            EngineLog log(*engine);
            OutputOptions flac;
            flac.AudioCodec = "flac";
            const QString out = Out(QStringLiteral("same%1.flac").arg(onWorkers));
            QCOMPARE(engine->addTask(m_tone, InputOptions{}), 0);
            QVERIFY(engine->setOutputFile(0, out, flac));
            QVERIFY(engine->start(1));
            QTRY_VERIFY_WITH_TIMEOUT(log.listEnded(), 60000);
            QVERIFY(log.taskEnd(0) && log.taskEnd(0)->Finished);
            QFile file(out);
            QVERIFY(file.open(QIODevice::ReadOnly));
            bytes[onWorkers] = file.readAll();
        }
        QVERIFY(bytes[0].size() > 1000);
        QCOMPARE(bytes[1], bytes[0]);
    }

    // Set up on the worker, a video conversion opens its encoder once: the one its settings
    // check opened, when the check was not remembered from an earlier task, or a new one. The
    // picture is the same as with an encoder of its own (set up at once).
    void videoEncoderOpenedOnce_data()
    {
        QTest::addColumn<QString>("aspect");
        QTest::newRow("source's shape") << "";
        QTest::newRow("shape asked for") << "16:9";
    }
    void videoEncoderOpenedOnce()
    {
        QFETCH(QString, aspect);
        const QString video = makeVideo(m_dir.path(), "once.mp4", 0.5, 160, 120);
        QVERIFY(!video.isEmpty());
        OutputOptions o;
        o.VideoCodec = "libx264";
        o.AudioCodec = "aac";
        o.Aspect = aspect;
        o.VideoBitrate = 300000 + QTest::currentDataTag()[0]; // a setting not checked before
        for (int round = 0; round < 2; ++round) { // the check is remembered in the second
            std::unique_ptr<ConversionEngine> engine = createFfmpegEngine();
            engine->setSetupOnWorkers(true);
            EngineLog log(*engine);
            const int64_t before = videoEncodersOpened();
            QCOMPARE(engine->addTask(video, InputOptions{}), 0);
            const QString out = Out(QStringLiteral("once%1%2.mp4").arg(aspect.size()).arg(round));
            QVERIFY(engine->setOutputFile(0, out, o));
            QVERIFY(engine->start(1));
            QTRY_VERIFY_WITH_TIMEOUT(log.listEnded(), 60000);
            QVERIFY(log.taskEnd(0) && log.taskEnd(0)->Finished);
            QCOMPARE(videoEncodersOpened() - before, int64_t(1));
            const FileFacts f = readBack(out);
            QCOMPARE(f.width, 160);
            if (aspect.isEmpty())
                QCOMPARE(av_cmp_q(f.sar, AVRational{1, 1}), 0);
            else
                QCOMPARE(av_cmp_q(f.sar, AVRational{4, 3}), 0); // 160x120 shown at 16:9
        }
    }

    // An open run takes tasks while it converts: a task joins when its output is set, in index
    // order (one still without output holds back those after it, and may be removed); the tasks
    // handed over are frozen; the workers wait for more until the list is closed.
    void openRunTakesTasksWhileConverting_data()
    {
        QTest::addColumn<bool>("onWorkers");
        QTest::addColumn<int>("workers");
        QTest::newRow("set up at once, one worker") << false << 1;
        QTest::newRow("set up on the workers, one worker") << true << 1;
        QTest::newRow("set up on the workers, two workers") << true << 2;
    }
    void openRunTakesTasksWhileConverting()
    {
        QFETCH(bool, onWorkers);
        QFETCH(int, workers);
        const QString tag = QStringLiteral("open%1%2_").arg(int(onWorkers)).arg(workers);
        std::unique_ptr<ConversionEngine> engine = createFfmpegEngine();
        engine->setSetupOnWorkers(onWorkers);
        EngineLog log(*engine);
        OutputOptions flac;
        flac.AudioCodec = "flac";
        QVERIFY(engine->setOpenRun(true));
        QCOMPARE(engine->addTask(m_tone, InputOptions{}), 0);
        QVERIFY(engine->setOutputFile(0, Out(tag + "0.flac"), flac));
        QVERIFY(engine->start(workers));
        QVERIFY(engine->isConverting());
        QVERIFY(!engine->setOpenRun(false)); // not while converting

        // Task 1 has no output yet: task 2, complete, waits behind it.
        QCOMPARE(engine->addTask(m_tone, InputOptions{}), 1);
        QCOMPARE(engine->addTask(m_tone, InputOptions{}), 2);
        QVERIFY(engine->setOutputFile(2, Out(tag + "2.flac"), flac));
        QTRY_VERIFY_WITH_TIMEOUT(log.taskEnd(0) != nullptr, 60000);
        QVERIFY(log.taskEnd(0)->Finished);
        QVERIFY(!log.taskEnd(2));
        QVERIFY(!QFile::exists(Out(tag + "2.flac")));
        QCOMPARE(QFileInfo(partFileName(Out(tag + "2.flac"))).size(), 0);
        // A task handed over is frozen; one not handed over yet may still go.
        QVERIFY(!engine->addInputFile(0, m_tone, InputOptions{}));
        engine->removeTask(0);
        QCOMPARE(engine->tasksCount(), 3);
        engine->removeTask(1);
        QCOMPARE(engine->tasksCount(), 2); // the complete task behind it is now task 1
        QTRY_VERIFY_WITH_TIMEOUT(log.taskEnd(1) != nullptr, 60000);
        QVERIFY(log.taskEnd(1)->Finished);
        QVERIFY(readBack(Out(tag + "2.flac")).ok);

        // Every task handed over has ended, and the workers still wait for more.
        QVERIFY(!log.listEnded());
        QCOMPARE(engine->addTask(m_tone, InputOptions{}), 2);
        QVERIFY(engine->setOutputFile(2, Out(tag + "3.flac"), flac));
        QTRY_VERIFY_WITH_TIMEOUT(log.taskEnd(2) != nullptr, 60000);
        QVERIFY(log.taskEnd(2)->Finished);
        QVERIFY(!log.listEnded());
        engine->finishAdding();
        QTRY_VERIFY_WITH_TIMEOUT(log.listEnded(), 60000);
        QVERIFY(!engine->isConverting());
        QCOMPARE(engine->addTask(m_tone, InputOptions{}), 3); // a list like any other again
        QVERIFY(!log.wrongThread);
        QCOMPARE(log.terminations.size(), 4);
        for (const QString& name : {tag + "0.flac", tag + "3.flac"}) {
            const FileFacts facts = readBack(Out(name));
            QVERIFY2(facts.ok, qPrintable(name));
            QVERIFY(std::abs(facts.durationS - 1.0) < 0.1);
        }
    }

    // An open run waiting for tasks ends on a stop, and the engine can go while its workers wait;
    // a task added but never handed over leaves no file.
    void openRunEndsOnStopOrDestruction()
    {
        for (bool destroy : {false, true}) {
            std::unique_ptr<ConversionEngine> engine = createFfmpegEngine();
            engine->setSetupOnWorkers(true);
            EngineLog log(*engine);
            OutputOptions flac;
            flac.AudioCodec = "flac";
            const QString first = Out(QStringLiteral("wait%1.flac").arg(int(destroy)));
            const QString never = Out(QStringLiteral("never%1.flac").arg(int(destroy)));
            QVERIFY(engine->setOpenRun(true));
            QCOMPARE(engine->addTask(m_tone, InputOptions{}), 0);
            QVERIFY(engine->setOutputFile(0, first, flac));
            QVERIFY(engine->start(2));
            QTRY_VERIFY_WITH_TIMEOUT(log.taskEnd(0) != nullptr, 60000);
            QCOMPARE(engine->addTask(m_tone, InputOptions{}), 1);
            QCOMPARE(engine->addTask(m_tone, InputOptions{}), 2);
            QVERIFY(engine->setOutputFile(2, never, flac)); // held back by task 1
            QVERIFY(QFile::exists(partFileName(never)));
            QVERIFY(!QFile::exists(never));
            if (destroy) {
                engine.reset();
            } else {
                engine->stop(true);
                QVERIFY(log.listEnded());
                QVERIFY(!engine->isConverting());
                engine.reset();
            }
            QVERIFY(!QFile::exists(never));
            QVERIFY(!QFile::exists(partFileName(never)));
            QVERIFY(readBack(first).ok);
        }
    }
};

} // namespace

QTEST_GUILESS_MAIN(TestEngineSetup)
#include "test_engine_setup.moc"
