// The verify step: an output decodes completely, and a lossless one decodes to exactly its
// source's samples; a different, cut short or unreadable output fails with the reason. In a
// conversion ("verify=1") a good output passes and the task finishes.
#include "media/ff_verify.h"
#include "media_fixtures.h"
#include "test_engine_util.h"

#include <QTemporaryDir>

using namespace quillon;
using namespace quillon::test;

// Checks verifyFile on ready-made files, then the verify step inside real conversions, all built
// from one noise source.
class TestOutputVerify : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Noise with a fixed seed and 24-bit samples. Every other file is made from it.
        m_source = makeMedia(m_dir.path(), "source.wav",
                             {"-f", "lavfi", "-i",
                              "anoisesrc=sample_rate=48000:amplitude=0.3:duration=2:seed=3", "-c:a",
                              "pcm_s24le"});
        // Lossless FLAC of the source, so its samples are exactly the source's.
        m_same = makeMedia(m_dir.path(), "same.flac", {"-i", m_source, "-c:a", "flac"});
        m_other =
            makeMedia(m_dir.path(), "other.flac",
                      {"-i", m_source, "-af", "volume=0.5", "-c:a", "flac", "-sample_fmt", "s32"});
        m_short =
            makeMedia(m_dir.path(), "short.flac", {"-i", m_source, "-t", "1.5", "-c:a", "flac"});
        QVERIFY(!m_source.isEmpty() && !m_same.isEmpty() && !m_other.isEmpty() &&
                !m_short.isEmpty());
        // 4096 bytes of 'x' under a FLAC name, which cannot be decoded at all.
        m_garbage = writeFile(m_dir.path(), "garbage.flac", QByteArray(4096, 'x'));
    }

    void files_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<bool>("compare");
        QTest::addColumn<QString>("failure"); // a part of the reason; empty: passes
        // Each row names the output, whether it is compared with the source, and a piece of the
        // expected reason.
        QTest::newRow("same samples") << "same" << true << "";
        QTest::newRow("decodes, not compared") << "other" << false << "";
        QTest::newRow("other samples") << "other" << true << "other samples than the source";
        QTest::newRow("cut short") << "short" << true << "samples, the source";
        QTest::newRow("not media") << "garbage" << false << "Verification failed";
    }
    void files()
    {
        QFETCH(QString, output);
        QFETCH(bool, compare);
        QFETCH(QString, failure);
        // Any output name not listed here falls to the garbage file.
        const QString path = output == "same"    ? m_same
                             : output == "other" ? m_other
                             : output == "short" ? m_short
                                                 : m_garbage;
        // An empty source asks only for a full decode. The result is the reason for a failure, or
        // empty when the file passes.
        const QString why = media::verifyFile(path, compare ? m_source : QString(), nullptr);
        if (failure.isEmpty())
            QVERIFY2(why.isEmpty(), qPrintable(why));
        else
            QVERIFY2(why.contains(failure), qPrintable(why));
    }

    // In a conversion: a lossless output is compared and passes; a dithered one (fewer bits
    // than the source's) is only decoded, and passes too.
    void inAConversion_data()
    {
        QTest::addColumn<QString>("codec");
        QTest::addColumn<QString>("extra");
        // Options are separated by CR LF. Keeping the source's 24 bits lets FLAC be compared
        // sample for sample. The 16-bit WAV has fewer bits than the source, so it is only decoded.
        QTest::newRow("FLAC, source depth") << "flac"
                                            << "bits_per_sample:a=source\r\nverify=1";
        QTest::newRow("WAV, 16 bits") << "pcm_s16le"
                                      << "bits_per_sample:a=16\r\nverify=1";
        QTest::newRow("MP3") << "libmp3lame"
                             << "verify=1";
    }
    void inAConversion()
    {
        QFETCH(QString, codec);
        QFETCH(QString, extra);
        auto engine = createFfmpegEngine();
        EngineLog log(*engine);
        // The first task in a fresh engine gets index 0.
        QCOMPARE(engine->addTask(m_source, {}), 0);
        OutputOptions o;
        o.AudioCodec = codec;
        o.ExtraOptions = extra;
        // One output per codec, for example "verified_flac.flac", "verified_pcm_s16le.wav" and
        // "verified_libmp3lame.mp3".
        const QString out = m_dir.filePath(QStringLiteral("verified_%1.%2")
                                               .arg(codec, codec == "flac"         ? "flac"
                                                           : codec == "libmp3lame" ? "mp3"
                                                                                   : "wav"));
        QVERIFY2(engine->setOutputFile(0, out, o), qPrintable(engine->lastError()));
        QVERIFY(engine->start(1));
        QTRY_VERIFY_WITH_TIMEOUT(log.listEnded(), 60000);
        const TaskEndInfo* end = log.taskEnd(0);
        QVERIFY(end);
        // The task only counts as finished here if verification passed as well.
        QVERIFY2(end->Finished && !end->Exception, qPrintable(end->ErrorText));
        // The output must exist under its final name.
        QVERIFY(QFile::exists(out));
    }

private:
    QTemporaryDir m_dir;
    // Every other file is made from this source, and it is the reference the outputs are compared
    // with.
    QString m_source;
    QString m_same;
    QString m_other;
    QString m_short;
    QString m_garbage;
};

QTEST_GUILESS_MAIN(TestOutputVerify)
#include "test_output_verify.moc"
