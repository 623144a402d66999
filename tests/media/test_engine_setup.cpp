// Setting up engine tasks: the settings check is remembered per setting without changing its
// outcome, and the output file is created empty, never written before the conversion.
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
            QCOMPARE(QFile::exists(Out(QStringLiteral("t%1.mp2").arg(i))), i == 1);
        }
        QCOMPARE(errors.size(), 2);
        QVERIFY(errors[0].contains("mp2"));
        QCOMPARE(errors[1], errors[0]);
    }

    // The output exists (later names depend on it) but holds nothing until the conversion,
    // which then writes a complete file.
    void outputStaysEmptyUntilConverted()
    {
        std::unique_ptr<ConversionEngine> engine = createFfmpegEngine();
        EngineLog log(*engine);
        OutputOptions options;
        options.AudioCodec = "libmp3lame";
        QCOMPARE(engine->addTask(m_tone, InputOptions{}), 0);
        QVERIFY(engine->setOutputFile(0, Out("out.mp3"), options));
        QCOMPARE(QFileInfo(Out("out.mp3")).size(), 0);
        QVERIFY(engine->start(1));
        QTRY_VERIFY_WITH_TIMEOUT(log.listEnded(), 60000);
        QVERIFY(log.taskEnd(0) && log.taskEnd(0)->Finished);
        const FileFacts facts = readBack(Out("out.mp3"));
        QVERIFY(facts.ok);
        QCOMPARE(facts.audioCodec, QStringLiteral("mp3"));
        QVERIFY(std::abs(facts.durationS - 1.0) < 0.1);
    }
};

} // namespace

QTEST_GUILESS_MAIN(TestEngineSetup)
#include "test_engine_setup.moc"
