// Long audio encoded in pieces on several threads and joined: sample count, seams, stop.
#include "media/ff_encoder_setup.h"
#include "media/ff_engine_job.h"
#include "media/ff_engine_plan.h"
#include "media/ff_split_encode.h"
#include "media/output_staging.h"
#include "media_fixtures.h"
#include "test_engine_util.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <QDir>
#include <QMap>
#include <QTemporaryDir>
#include <algorithm>
#include <thread>
#include <vector>

using namespace quillon::media;
using namespace quillon::test;

namespace {

constexpr int kRate = 48000;
constexpr int kSeconds = 25;  // two seams at 10 s chunks, one at 20 s chunks
constexpr int kSeamReach = 5; // windows after a seam's that may hold the cut (it can fall late)
constexpr int kWindow = kRate / 20; // 50 ms

// The first audio stream decoded, mixed to mono float at kRate. The decoder applies the
// container's encoder delay and padding (skip samples), as players do.
std::vector<float> decodeMono(const QString& path, bool* ok)
{
    std::vector<float> out;
    SwrContext* swr = nullptr;
    bool failed = false;
    // Appends what the resampler gives for `frame` (null: what it still holds).
    auto convert = [&](AVFrame* frame) {
        const int room = swr_get_out_samples(swr, frame ? frame->nb_samples : 0);
        const size_t at = out.size();
        out.resize(at + size_t(std::max(room, 0)));
        auto* dst = reinterpret_cast<uint8_t*>(out.data() + at);
        const int got = swr_convert(
            swr, &dst, room, frame ? const_cast<const uint8_t**>(frame->extended_data) : nullptr,
            frame ? frame->nb_samples : 0);
        out.resize(at + size_t(std::max(got, 0)));
    };
    const bool opened = decodeFrames(path, AVMEDIA_TYPE_AUDIO, [&](AVFrame& frame) {
        if (!swr) {
            AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
            if (swr_alloc_set_opts2(&swr, &mono, AV_SAMPLE_FMT_FLT, kRate, &frame.ch_layout,
                                    AVSampleFormat(frame.format), frame.sample_rate, 0,
                                    nullptr) < 0 ||
                swr_init(swr) < 0) {
                failed = true;
                return false;
            }
        }
        convert(&frame);
        return true;
    });
    if (swr && !failed)
        convert(nullptr);
    swr_free(&swr);
    *ok = opened && !failed;
    return out;
}

// Signal-to-noise ratio of each 50 ms window of `coded` against `source`, in dB.
std::vector<double> windowSnr(const std::vector<float>& source, const std::vector<float>& coded)
{
    std::vector<double> snr;
    const size_t n = std::min(source.size(), coded.size());
    for (size_t at = 0; at + kWindow <= n; at += kWindow) {
        double signal = 0, noise = 0;
        for (size_t i = at; i < at + kWindow; ++i) {
            signal += double(source[i]) * source[i];
            const double e = double(coded[i]) - source[i];
            noise += e * e;
        }
        snr.push_back(10 * std::log10(signal / std::max(noise, 1e-20)));
    }
    return snr;
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

class TestSplitEncode : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // A rising tone, mono, 16 bit, of kSeconds: "48k" and "44.1k" from 100 Hz, "48k from 200 Hz";
    // longer, for longer chunks where the lead-in is long: "44.1k, 60 s" and "44.1k, 120 s"
    QMap<QString, QString> m_sweep;
    QMap<QString, std::vector<float>> m_source; // the sweeps as decodeMono() reads them
    QString m_long; // 60 s of noise, long enough for the engine to split it on its own
    // 150 s: stopped at 35 s, the run is still reading while the pieces in flight (up to four;
    // 10 s each for MP3 and Vorbis, 10 to 40 s for Opus) are encoded
    QString m_longer;

    QString Out(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    // Converts the sweep with the job, split on `threads` threads (0: one piece).
    bool Convert(const QString& sweep, const QString& output, const QString& acodec,
                 const QString& encoderOptions, int threads, QString* error)
    {
        InputFacts facts;
        if (!readInputFacts(sweep, InputOptions{}, &facts, error))
            return false;
        const std::vector<InputFacts> inputs{facts};
        OutputOptions options;
        options.AudioCodec = acodec;
        if (acodec != "flac")
            options.AudioBitrate = 128000;
        options.ExtraOptions = encoderOptions;
        OutputPlan plan;
        if (!planOutput(inputs, output, options, &plan, error))
            return false;
        std::atomic<bool> stop{false};
        JobHooks hooks;
        hooks.stop = &stop;
        hooks.gate = [] {};
        hooks.audioSplitThreads = threads;
        // The job writes the output's part file; the final name is given as the engine gives it.
        return runJob(inputs, plan, hooks, error) == JobOutcome::Finished &&
               commitPartFile(output, false, error);
    }

    // True when the split encoder takes this codec for the sweep (it refuses what it cannot
    // join).
    bool Splits(const QString& sweep, const QString& output, const QString& acodec)
    {
        InputFacts facts;
        QString error;
        OutputOptions options;
        options.AudioCodec = acodec;
        OutputPlan plan;
        if (!readInputFacts(sweep, InputOptions{}, &facts, &error) ||
            !planOutput({facts}, Out("probe_" + QFileInfo(output).fileName()), options, &plan,
                        &error))
            return false;
        CodecContextPtr reference = makeAudioEncoder(plan, plan.muxer->flags & AVFMT_GLOBALHEADER);
        return reference && openEncoder(reference.get(), plan, &error) &&
               SplitAudioEncoder::create(plan, reference.get(), 2) != nullptr;
    }

private slots:
    void initTestCase()
    {
        av_log_set_level(AV_LOG_ERROR);
        QVERIFY(m_dir.isValid());
        // Frequency rising from 100 Hz to 2.1 kHz: every window holds another tone.
        const struct {
            const char* name;
            int rate;
            int from; // Hz
            int seconds;
        } sweeps[] = {{"48k", kRate, 100, kSeconds},
                      {"44.1k", 44100, 100, kSeconds},
                      {"48k from 200 Hz", kRate, 200, kSeconds},
                      {"44.1k, 60 s", 44100, 100, 60},
                      {"44.1k, 120 s", 44100, 100, 120}};
        for (const auto& sweep : sweeps) {
            const QString path =
                makeMedia(m_dir.path(),
                          QStringLiteral("sweep%1_%2_%3.wav")
                              .arg(sweep.rate)
                              .arg(sweep.from)
                              .arg(sweep.seconds),
                          {"-f", "lavfi", "-i",
                           QStringLiteral("aevalsrc=0.5*sin(2*PI*(%1*t+40*t*t)):s=%2:d=%3")
                               .arg(sweep.from)
                               .arg(sweep.rate)
                               .arg(sweep.seconds),
                           "-c:a", "pcm_s16le"});
            QVERIFY(!path.isEmpty());
            bool ok = false;
            m_sweep[sweep.name] = path;
            m_source[sweep.name] = decodeMono(path, &ok); // at kRate, as coded files
            QVERIFY(ok);
            QCOMPARE(qsizetype(m_source[sweep.name].size()), qsizetype(kRate) * sweep.seconds);
        }
        m_long =
            makeMedia(m_dir.path(), "long.wav",
                      {"-f", "lavfi", "-i", "anoisesrc=d=60:c=pink:r=48000:a=0.3", "-ac", "2"});
        m_longer = makeMedia(m_dir.path(), "longer.wav",
                             {"-f", "lavfi", "-i", "anoisesrc=d=150:c=pink:r=48000:a=0.3"});
        QVERIFY(!m_long.isEmpty() && !m_longer.isEmpty());
    }

    void joinedStream_data()
    {
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QString>("codec");
        QTest::addColumn<QString>("sweep");
        QTest::addColumn<bool>("gaplessContainer"); // the file records delay and padding
        QTest::addColumn<bool>("lossy");
        QTest::addColumn<QList<int>>("seams"); // seconds
        // The one-piece encode's own SNR holds within 1 dB from window to window, so a seam
        // can be measured against the windows around it. Opus's and Vorbis's swing by 2-3 dB
        // on the sweep.
        QTest::addColumn<bool>("steadySnr");
        QTest::addColumn<QString>("encoderOptions");
        QTest::newRow("mp3") << ".mp3"
                             << "libmp3lame"
                             << "48k" << true << true << QList<int>{10, 20} << true << QString();
        QTest::newRow("aac") << ".m4a"
                             << "aac"
                             << "48k" << true << true << QList<int>{20} << true << QString();
        QTest::newRow("flac") << ".flac"
                              << "flac"
                              << "48k" << true << false << QList<int>{10, 20} << true << QString();
        QTest::newRow("wma") << ".wma"
                             << "wmav2"
                             << "48k" << false << true << QList<int>{10, 20} << true << QString();
        QTest::newRow("ac3") << ".ac3"
                             << "ac3"
                             << "48k" << false << true << QList<int>{10, 20} << true << QString();
        QTest::newRow("mp2") << ".mp2"
                             << "mp2"
                             << "48k" << false << true << QList<int>{10, 20} << true << QString();
        QTest::newRow("opus") << ".opus"
                              << "libopus"
                              << "48k" << true << true << QList<int>{20} << false << QString();
        // Resampled to 48 kHz on the way to the encoder.
        QTest::newRow("opus from 44.1 kHz")
            << ".opus"
            << "libopus"
            << "44.1k" << true << true << QList<int>{20} << false << QString();
        // A plain rate as the window and quillon-cli ask for it.
        QTest::newRow("opus, constrained VBR") << ".opus"
                                               << "libopus"
                                               << "48k" << true << true << QList<int>{20} << false
                                               << QStringLiteral("vbr:a=constrained");
        // A longer stream is cut into fewer, longer chunks, as many for each thread.
        QTest::newRow("opus, 60 s from 44.1 kHz, constrained VBR")
            << ".opus"
            << "libopus"
            << "44.1k, 60 s" << true << true << QList<int>{30} << false
            << QStringLiteral("vbr:a=constrained");
        // Longer still: a first round of 10 s chunks, then chunks of 25 s.
        QTest::newRow("opus, 120 s from 44.1 kHz, constrained VBR")
            << ".opus"
            << "libopus"
            << "44.1k, 120 s" << true << true << QList<int>{10, 20, 45, 70, 95} << false
            << QStringLiteral("vbr:a=constrained");
        // (AAC's own SNR swings by a few dB on this sweep past 25 s.)
        QTest::newRow("aac, 60 s from 44.1 kHz")
            << ".m4a"
            << "aac"
            << "44.1k, 60 s" << true << true << QList<int>{30} << false << QString();
        // Chunks whose blocks fall out of step with the chunk before are encoded again from a
        // shifted start; on the sweep from 200 Hz (with this libvorbis) even that does not bring
        // them into step, and one encoder takes over.
        QTest::newRow("vorbis") << ".ogg"
                                << "libvorbis"
                                << "48k" << true << true << QList<int>{10, 20} << false
                                << QString();
        QTest::newRow("vorbis from 44.1 kHz")
            << ".ogg"
            << "libvorbis"
            << "44.1k" << true << true << QList<int>{10, 20} << false << QString();
        QTest::newRow("vorbis, one encoder takes over")
            << ".ogg"
            << "libvorbis"
            << "48k from 200 Hz" << true << true << QList<int>{10, 20} << false << QString();
    }

    // The joined stream has exactly the samples of a one-piece encode (the source's count where
    // the container records the encoder's delay and padding), and no seam is worse than the
    // windows around it or than the same windows of a one-piece encode.
    void joinedStream()
    {
        QFETCH(QString, ext);
        QFETCH(QString, codec);
        QFETCH(QString, sweep);
        QFETCH(bool, gaplessContainer);
        QFETCH(bool, lossy);
        QFETCH(QList<int>, seams);
        QFETCH(bool, steadySnr);
        QFETCH(QString, encoderOptions);
        const QString input = m_sweep.value(sweep);
        const std::vector<float>& source = m_source[sweep];
        const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_') + ext;
        const QString split = Out("split_" + name);
        const QString whole = Out("whole_" + name);
        QString error;
        QVERIFY2(Convert(input, split, codec, encoderOptions, 2, &error), qPrintable(error));
        QVERIFY2(Convert(input, whole, codec, encoderOptions, 0, &error), qPrintable(error));
        QVERIFY2(Splits(input, split, codec), "the encoder is not split");
        // FLAC frames stand alone: joined, they are the one-piece file byte for byte.
        if (codec == "flac")
            QCOMPARE(fileBytes(split), fileBytes(whole));
        bool ok = false;
        const std::vector<float> joined = decodeMono(split, &ok);
        QVERIFY(ok);
        const std::vector<float> onePiece = decodeMono(whole, &ok);
        QVERIFY(ok);
        QCOMPARE(joined.size(), onePiece.size());
        if (gaplessContainer && codec != "aac") // FFmpeg 5.1's MP4 muxer rounds its last packet
            QCOMPARE(joined.size(), source.size());
        if (!lossy) {
            QVERIFY(joined == source);
            return;
        }
        if (!gaplessContainer)
            return; // no shared timeline with the source to measure against
        const std::vector<double> snr = windowSnr(source, joined);
        const std::vector<double> onePieceSnr = windowSnr(source, onePiece);
        for (const int seam : seams) {
            const int seamWindow = seam * 20;
            const int last = seamWindow + 1;
            // Against the same windows of a one-piece encode.
            for (int w = seamWindow - 1; w <= last + kSeamReach && w < int(snr.size()); ++w) {
                QVERIFY2(snr[size_t(w)] >= onePieceSnr[size_t(w)] - 1.0,
                         qPrintable(QStringLiteral("%1 s seam: window at %2 s has %3 dB, in one "
                                                   "piece %4 dB")
                                        .arg(seam)
                                        .arg(w * 0.05)
                                        .arg(snr[size_t(w)], 0, 'f', 2)
                                        .arg(onePieceSnr[size_t(w)], 0, 'f', 2)));
            }
            if (!steadySnr)
                continue;
            std::vector<double> around;
            for (int w = seamWindow - 40; w <= last + 40; ++w)
                if (w >= 0 && w < int(snr.size()))
                    around.push_back(snr[size_t(w)]);
            const double reference = median(around);
            for (int w = seamWindow - 1; w <= last && w < int(snr.size()); ++w)
                QVERIFY2(snr[size_t(w)] >= reference - 1.0,
                         qPrintable(QStringLiteral("%1 s seam: window at %2 s has %3 dB, the "
                                                   "windows around it %4 dB")
                                        .arg(seam)
                                        .arg(w * 0.05)
                                        .arg(snr[size_t(w)], 0, 'f', 2)
                                        .arg(reference, 0, 'f', 2)));
        }
    }

    void stopLeavesPlayableFile_data()
    {
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QString>("codec");
        QTest::addColumn<QString>("written"); // the codec the file reads back as
        QTest::newRow("mp3") << ".mp3"
                             << "libmp3lame"
                             << "mp3";
        QTest::newRow("opus") << ".opus"
                              << "libopus"
                              << "opus";
        QTest::newRow("vorbis") << ".ogg"
                                << "libvorbis"
                                << "vorbis";
    }

    // Stopped mid-way, the engine leaves what was joined so far as a file that plays, or no
    // file at all.
    void stopLeavesPlayableFile()
    {
        QFETCH(QString, ext);
        QFETCH(QString, codec);
        QFETCH(QString, written);
        if (std::thread::hardware_concurrency() < 2)
            QSKIP("one core: the engine does not split");
        std::unique_ptr<ConversionEngine> engine = createFfmpegEngine();
        EngineLog log(*engine);
        int64_t reached = 0;
        engine->OnProgress = [&](int, int64_t pos, int64_t) {
            reached = pos;
            if (pos >= 35 * int64_t(AV_TIME_BASE) && engine->isConverting())
                engine->stop(false);
        };
        QCOMPARE(engine->addTask(m_longer, InputOptions{}), 0);
        OutputOptions options;
        options.AudioCodec = codec;
        options.AudioBitrate = 128000;
        const QString output = Out("stopped" + ext);
        QVERIFY2(engine->setOutputFile(0, output, options), qPrintable(engine->lastError()));
        QVERIFY(engine->start(1));
        QTRY_VERIFY_WITH_TIMEOUT(log.listEnded(), 120000);
        const TaskEndInfo* end = log.taskEnd(0);
        QVERIFY(end);
        QVERIFY(!end->Exception);
        if (end->Finished)
            QSKIP("the conversion ended before the stop reached it");
        QVERIFY(reached >= 35 * int64_t(AV_TIME_BASE));
        if (!QFile::exists(output))
            return;
        const FileFacts facts = readBack(output);
        QVERIFY(facts.ok);
        QCOMPARE(facts.audioCodec, written);
        bool ok = false;
        const std::vector<float> samples = decodeMono(output, &ok);
        QVERIFY(ok);
        QVERIFY(samples.size() < size_t(150 * kRate));
    }

    // With the split turned off the same task is encoded in one piece.
    void engineSplitsLongAudioUnlessTurnedOff()
    {
        if (std::thread::hardware_concurrency() < 2)
            QSKIP("one core: the engine does not split");
        QByteArray bytes[2];
        for (int split = 0; split < 2; ++split) {
            std::unique_ptr<ConversionEngine> engine = createFfmpegEngine();
            engine->setSplitEncoding(split == 1);
            EngineLog log(*engine);
            QCOMPARE(engine->addTask(m_long, InputOptions{}), 0);
            OutputOptions options;
            options.AudioCodec = "libmp3lame";
            options.AudioBitrate = 128000;
            const QString output = Out(QStringLiteral("engine%1.mp3").arg(split));
            QVERIFY(engine->setOutputFile(0, output, options));
            QVERIFY(engine->start(1));
            QTRY_VERIFY_WITH_TIMEOUT(log.listEnded(), 120000);
            QVERIFY(log.taskEnd(0) && log.taskEnd(0)->Finished);
            bool ok = false;
            QCOMPARE(decodeMono(output, &ok).size(), size_t(60 * kRate));
            QVERIFY(ok);
            bytes[split] = fileBytes(output);
        }
        // Pieces start with an empty bit reservoir, so the joined file differs from one piece.
        QVERIFY(bytes[0] != bytes[1]);
    }
};

} // namespace

QTEST_GUILESS_MAIN(TestSplitEncode)
#include "test_split_encode.moc"
