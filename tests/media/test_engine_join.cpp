// Joins without gaps: the joined file lasts as long as its parts together, whatever the parts'
// encoders added as delay and padding, and parts of different rates and channel counts join
// into one correct stream.
#include "media_fixtures.h"
#include "test_engine_util.h"

extern "C" {
#include <libswresample/swresample.h>
}

#include <QDir>
#include <QTemporaryDir>

using namespace quillon::media;
using namespace quillon::test;

namespace {

// The number of samples a decoder gives for the file's first audio stream (its encoder's
// delay and padding dropped, as players do), and the stream's rate and channel count.
struct DecodedSound {
    int64_t samples = -1;
    // Longest run of near-silent samples of the first channel, away from both ends.
    int64_t longestSilence = -1;
    int sampleRate = 0;
    int channels = 0;
    double seconds() const { return sampleRate > 0 ? double(samples) / sampleRate : -1; }
};

DecodedSound Decode(const QString& path)
{
    DecodedSound out;
    SwrContext* toFloat = nullptr;
    QList<float> level; // first channel
    int64_t samples = 0;
    const bool opened = decodeFrames(path, AVMEDIA_TYPE_AUDIO, [&](AVFrame& frame) {
        AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
        if (!toFloat)
            swr_alloc_set_opts2(&toFloat, &mono, AV_SAMPLE_FMT_FLT, frame.sample_rate,
                                &frame.ch_layout, AVSampleFormat(frame.format), frame.sample_rate,
                                0, nullptr);
        if (toFloat && !swr_is_initialized(toFloat))
            swr_init(toFloat);
        QList<float> chunk(frame.nb_samples + 256);
        uint8_t* dst[1] = {reinterpret_cast<uint8_t*>(chunk.data())};
        const int n = toFloat ? swr_convert(toFloat, dst, int(chunk.size()),
                                            const_cast<const uint8_t**>(frame.extended_data),
                                            frame.nb_samples)
                              : 0;
        level.append(chunk.mid(0, std::max(n, 0)));
        samples += frame.nb_samples;
        out.sampleRate = frame.sample_rate;
        out.channels = frame.ch_layout.nb_channels;
        return true;
    });
    swr_free(&toFloat);
    if (!opened)
        return out;
    out.samples = samples;
    // The ends fade in and out of the encoders' padding; only the inside counts.
    const qsizetype margin = 4096;
    int64_t run = 0;
    out.longestSilence = 0;
    for (qsizetype i = margin; i + margin < level.size(); ++i) {
        run = std::fabs(level[i]) < 0.02f ? run + 1 : 0;
        out.longestSilence = std::max(out.longestSilence, run);
    }
    return out;
}

class TestEngineJoin : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString Out(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    // Converts `inputs` one by one with `o` (the first pass of a merge), then joins the results
    // with copy codecs into `joined` (the joining pass). Returns the converted pieces.
    QStringList convertAndJoin(const QStringList& inputs, OutputOptions o, const QString& ext,
                               const QString& joined)
    {
        QStringList pieces;
        auto engine = createFfmpegEngine();
        {
            EngineLog log(*engine);
            for (int i = 0; i < inputs.size(); ++i) {
                const int index = engine->addTask(inputs[i], {});
                if (index < 0)
                    return {};
                pieces << Out(QFileInfo(joined).completeBaseName() +
                              QStringLiteral("_piece%1").arg(i) + ext);
                if (!engine->setOutputFile(index, pieces.last(), o))
                    return {};
            }
            if (!engine->start(1))
                return {};
            if (!QTest::qWaitFor([&] { return log.listEnded(); }, 60000))
                return {};
            for (int i = 0; i < inputs.size(); ++i)
                if (!log.taskEnd(i) || !log.taskEnd(i)->Finished)
                    return {};
        }
        engine->clearTasks();
        EngineLog log(*engine);
        if (engine->addTask(pieces[0], {}) != 0)
            return {};
        for (int i = 1; i < pieces.size(); ++i)
            if (!engine->addInputFile(0, pieces[i], {}))
                return {};
        OutputOptions join = o;
        join.AudioCodec = QStringLiteral("copy");
        join.VideoCodec = QStringLiteral("copy");
        join.JoinInputs = true;
        if (!engine->setOutputFile(0, joined, join) || !engine->start(1))
            return {};
        if (!QTest::qWaitFor([&] { return log.listEnded(); }, 60000) || !log.taskEnd(0) ||
            !log.taskEnd(0)->Finished)
            return {};
        return pieces;
    }

private slots:
    void initTestCase()
    {
        av_log_set_level(AV_LOG_ERROR);
        QVERIFY(m_dir.isValid());
    }

    // A 3 s WAV and a 2 s MP3 merged with an MP3 profile: the pieces are MP3s with encoder
    // delay and padding; the joined file lasts 5 s, within one audio frame per part.
    void gaplessJoin_data()
    {
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QString>("codec");
        QTest::addColumn<int>("frame"); // the codec's samples per frame
        QTest::newRow("mp3") << ".mp3"
                             << "libmp3lame" << 1152;
        QTest::newRow("m4a") << ".m4a"
                             << "aac" << 1024;
        QTest::newRow("wav") << ".wav"
                             << "" << 1;
    }
    void gaplessJoin()
    {
        QFETCH(QString, ext);
        QFETCH(int, frame);
        const QString a = makeMedia(
            m_dir.path(), "a.wav",
            {"-f", "lavfi", "-i", "sine=frequency=440:duration=3", "-ac", "2", "-ar", "44100"});
        const QString b = makeMedia(m_dir.path(), "b.mp3",
                                    {"-f", "lavfi", "-i", "sine=frequency=660:duration=2", "-ac",
                                     "2", "-ar", "44100", "-c:a", "libmp3lame"});
        QVERIFY(!a.isEmpty() && !b.isEmpty());
        OutputOptions o;
        QFETCH(QString, codec);
        o.AudioCodec = codec;
        o.AudioBitrate = 128000;
        o.SampleRate = 44100;
        o.AudioChannels = 2;
        o.DisableVideo = true;
        const QString joined = Out(QStringLiteral("joined") + ext);
        const QStringList pieces = convertAndJoin({a, b}, o, ext, joined);
        QCOMPARE(pieces.size(), 2);
        const double expected = Decode(a).seconds() + Decode(b).seconds();
        QVERIFY(std::fabs(expected - 5.0) < 0.05);
        const DecodedSound got = Decode(joined);
        QCOMPARE(got.sampleRate, 44100);
        QCOMPARE(got.channels, 2);
        const double tolerance = 2.0 * frame / 44100 + 0.001;
        QVERIFY2(
            std::fabs(got.seconds() - expected) <= tolerance,
            qPrintable(QStringLiteral("joined %1 s, parts %2 s").arg(got.seconds()).arg(expected)));
        // What the container declares agrees with the sound.
        const FileFacts f = readBack(joined);
        QVERIFY2(std::fabs(f.durationS - expected) <= tolerance + 0.03,
                 qPrintable(QString::number(f.durationS)));
        // No gap at the seam: the tone goes on across it without a silent stretch.
        QVERIFY(got.longestSilence >= 0);
        QVERIFY2(got.longestSilence < 64, qPrintable(QString::number(got.longestSilence)));
    }

    // Plain samples are still copied as they are.
    void plainSamplesAreCopied()
    {
        const QString a = makeTone(m_dir.path(), "c1.wav", 1);
        const QString b = makeTone(m_dir.path(), "c2.wav", 2);
        auto engine = createFfmpegEngine();
        EngineLog log(*engine);
        QCOMPARE(engine->addTask(a, {}), 0);
        QVERIFY(engine->addInputFile(0, b, {}));
        OutputOptions o;
        o.AudioCodec = QStringLiteral("copy");
        o.JoinInputs = true;
        QVERIFY(engine->setOutputFile(0, Out("copied.wav"), o));
        QVERIFY(engine->start(1));
        QTRY_VERIFY_WITH_TIMEOUT(log.listEnded(), 30000);
        QVERIFY(log.taskEnd(0)->Finished);
        QVERIFY(fileBytes(Out("copied.wav")).contains(fileBytes(b).right(4000).left(2000)));
        QVERIFY(std::fabs(Decode(Out("copied.wav")).seconds() - 3.0) < 0.001);
    }

    // Videos converted for a container whose demuxer leaves the first reordered pictures
    // without a decoding time (Matroska) are joined by copying them, as MP4 pieces are: the
    // joined file holds every picture of both, in the pieces' codec and shape.
    void videoCopyJoin_data()
    {
        QTest::addColumn<QString>("ext");
        QTest::newRow("mkv") << ".mkv";
        QTest::newRow("mp4") << ".mp4";
    }
    void videoCopyJoin()
    {
        QFETCH(QString, ext);
        const QString a = makeVideo(m_dir.path(), "va.mp4", 1, 320, 180);
        const QString b = makeVideo(m_dir.path(), "vb.mp4", 1, 320, 180);
        QVERIFY(!a.isEmpty() && !b.isEmpty());
        OutputOptions o;
        o.VideoCodec = QStringLiteral("libx264");
        o.AudioCodec = QStringLiteral("aac");
        const QString joined = Out(QStringLiteral("video-joined") + ext);
        const QStringList pieces = convertAndJoin({a, b}, o, ext, joined);
        QCOMPARE(pieces.size(), 2);
        const double expected = readBack(pieces[0]).durationS + readBack(pieces[1]).durationS;
        const FileFacts f = readBack(joined);
        QCOMPARE(f.videoCodec, QStringLiteral("h264"));
        QCOMPARE(f.width, 320);
        QCOMPARE(f.height, 180);
        int frames = 0;
        QVERIFY(decodeFrames(joined, AVMEDIA_TYPE_VIDEO, [&](AVFrame&) { return ++frames > 0; }));
        QCOMPARE(frames, 50);
        QVERIFY2(std::fabs(f.durationS - expected) < 0.05,
                 qPrintable(QStringLiteral("%1 vs %2").arg(f.durationS).arg(expected)));
    }

    // Sources of different formats, rates and channel counts, converted with one profile
    // first, join into one file of the profile's rate and channels and the summed length.
    void mixedSourcesJoin()
    {
        const QString mono22k = makeMedia(m_dir.path(), "mono22k.mp3",
                                          {"-f", "lavfi", "-i", "sine=frequency=500:duration=1.5",
                                           "-ac", "1", "-ar", "22050", "-c:a", "libmp3lame"});
        const QString stereo48k = makeMedia(
            m_dir.path(), "stereo48k.wav",
            {"-f", "lavfi", "-i", "sine=frequency=700:duration=2", "-ac", "2", "-ar", "48000"});
        const QString six = makeMedia(m_dir.path(), "six.m4a",
                                      {"-f", "lavfi", "-i", "sine=frequency=300:duration=1", "-ac",
                                       "6", "-ar", "32000", "-c:a", "aac"});
        QVERIFY(!mono22k.isEmpty() && !stereo48k.isEmpty() && !six.isEmpty());
        OutputOptions o;
        o.AudioCodec = QStringLiteral("libmp3lame");
        o.AudioBitrate = 128000;
        o.SampleRate = 44100;
        o.AudioChannels = 2;
        o.DisableVideo = true;
        const QString joined = Out("mixed.mp3");
        QCOMPARE(convertAndJoin({mono22k, stereo48k, six}, o, ".mp3", joined).size(), 3);
        const double expected =
            Decode(mono22k).seconds() + Decode(stereo48k).seconds() + Decode(six).seconds();
        const DecodedSound got = Decode(joined);
        QCOMPARE(got.sampleRate, 44100);
        QCOMPARE(got.channels, 2);
        QVERIFY2(std::fabs(got.seconds() - expected) <= 3.0 * 1152 / 44100,
                 qPrintable(QStringLiteral("%1 vs %2").arg(got.seconds()).arg(expected)));
        QVERIFY2(got.longestSilence >= 0 && got.longestSilence < 64,
                 qPrintable(QString::number(got.longestSilence)));
    }
};

} // namespace

QTEST_GUILESS_MAIN(TestEngineJoin)
#include "test_engine_join.moc"
