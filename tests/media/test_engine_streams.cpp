// What an output keeps of its source beyond the picked streams: tags and the cover picture of
// audio files, every audio track and the subtitles of a video, and the loudness it is brought to.
#include "media_fixtures.h"
#include "test_engine_util.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace quillon::media;
using namespace quillon::test;

namespace {

// Tags, cover and streams of a file as libavformat reads them back.
struct Streams {
    // Set once stream info was read; every other field keeps its default when opening or probing
    // fails.
    bool ok = false;
    QHash<QString, QString> tags; // container and first audio stream, lower-case keys
    QByteArray cover;             // bytes of the attached picture, empty when none
    QStringList audioLanguages;   // one entry per audio stream
    QStringList subtitleCodecs;
    int videoStreams = 0; // real video, covers not counted
};

// Opens and probes the file, then sorts each stream by disposition and type. An attached picture
// fills cover, and a later one replaces an earlier one. Other video streams are counted. Each
// audio stream adds its language tag or an empty string. Each subtitle stream adds its codec name.
// The context is closed on every path that opened it.
Streams ReadStreams(const QString& path)
{
    Streams r;
    AVFormatContext* ctx = nullptr;
    if (avformat_open_input(&ctx, path.toUtf8().constData(), nullptr, nullptr) < 0)
        return r;
    if (avformat_find_stream_info(ctx, nullptr) >= 0) {
        r.ok = true;
        // The empty key with AV_DICT_IGNORE_SUFFIX matches every key, and passing the previous
        // entry steps through the dictionary. QHash::insert replaces, so a stream tag overwrites a
        // container tag with the same lower-cased key.
        auto take = [&r](const AVDictionary* d) {
            const AVDictionaryEntry* e = nullptr;
            while ((e = av_dict_get(d, "", e, AV_DICT_IGNORE_SUFFIX)))
                r.tags.insert(QString::fromUtf8(e->key).toLower(), QString::fromUtf8(e->value));
        };
        take(ctx->metadata);
        for (unsigned i = 0; i < ctx->nb_streams; ++i) {
            const AVStream* st = ctx->streams[i];
            const AVCodecParameters* p = st->codecpar;
            // Disposition is checked before type, so a cover picture, which libavformat presents
            // as a video stream, never counts in videoStreams.
            if (st->disposition & AV_DISPOSITION_ATTACHED_PIC) {
                r.cover = QByteArray(reinterpret_cast<const char*>(st->attached_pic.data),
                                     st->attached_pic.size);
            } else if (p->codec_type == AVMEDIA_TYPE_VIDEO) {
                ++r.videoStreams;
            } else if (p->codec_type == AVMEDIA_TYPE_AUDIO) {
                // The list is still empty only while the first audio stream is handled, so only
                // that stream's tags join the container's.
                if (r.audioLanguages.isEmpty())
                    take(st->metadata);
                const AVDictionaryEntry* lang = av_dict_get(st->metadata, "language", nullptr, 0);
                // A stream without a language tag still adds an empty entry, so there is one entry
                // per audio stream, in file order.
                r.audioLanguages << (lang ? QString::fromUtf8(lang->value) : QString());
            } else if (p->codec_type == AVMEDIA_TYPE_SUBTITLE) {
                r.subtitleCodecs << QString::fromUtf8(avcodec_get_name(p->codec_id));
            }
        }
    }
    avformat_close_input(&ctx);
    return r;
}

// Integrated loudness (LUFS) of a file, measured by the ffmpeg tool's ebur128 filter.
double IntegratedLoudness(const QString& path)
{
    // Channels are merged because the ffmpeg tool writes the filter's log, summary included, to
    // stderr, and readAll would otherwise miss it.
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // Only the first audio stream is measured, and the null muxer discards the result, so no file
    // is written.
    p.start("ffmpeg", {"-hide_banner", "-nostats", "-nostdin", "-i", path, "-map", "0:a:0", "-af",
                       "ebur128", "-f", "null", "-"});
    // A run that fails or takes longer than two minutes gives 1. No negative target here is near
    // 1, so the tests' 0.5-unit check fails instead of passing by accident.
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return 1;
    const QString out = QString::fromLocal8Bit(p.readAll());
    // The summary at the end: "Integrated loudness:\n    I:         -23.0 LUFS".
    const int summary = out.lastIndexOf("Integrated loudness:");
    const QRegularExpression value(QStringLiteral("I:\\s+(-?[0-9.]+) LUFS"));
    // The search starts at the last summary heading because earlier log lines can also carry an
    // "I: ... LUFS" field. With no heading, the search covers the whole output from the start.
    const QRegularExpressionMatch m = value.match(out, summary < 0 ? 0 : summary);
    return m.hasMatch() ? m.captured(1).toDouble() : 1;
}

// Each test converts one source generated by initTestCase through a fresh engine into the
// temporary directory. It then reads the result back with libavformat or the ffmpeg tool.
class TestEngineStreams : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Keyed by the names the _data functions use: flac, mp3, tracks, mono, stereo and 5.1. Each
    // value is a path returned by makeMedia and is checked to be non-empty at the end of
    // initTestCase.
    QHash<QString, QString> m_sources;
    QString Out(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    // Runs one task through a new engine and returns how task 0 ended. The log is attached before
    // the task is added, so no callback is missed. If adding the task, setting its output or
    // starting is refused, the function returns at once with the engine's last error as the text.
    // Otherwise the wait spins the event loop, for up to two minutes, until the record with
    // TaskIndex -1 arrives.
    TaskEndInfo Convert(const QString& source, const QString& out, const InputOptions& in,
                        const OutputOptions& options)
    {
        auto engine = createFfmpegEngine();
        EngineLog log(*engine);
        if (engine->addTask(source, in) != 0 || !engine->setOutputFile(0, out, options) ||
            !engine->start(1))
            return TaskEndInfo{0, false, true, engine->lastError(), {}};
        if (!QTest::qWaitFor([&] { return log.listEnded(); }, 120000))
            return TaskEndInfo{0, false, true, QStringLiteral("timed out"), {}};
        const TaskEndInfo* end = log.taskEnd(0);
        // If no record for task 0 arrived, a default-constructed TaskEndInfo is returned.
        return end ? *end : TaskEndInfo{};
    }

private slots:
    void initTestCase()
    {
        // Limits libav's log output in this process to errors; the ffmpeg tool runs in its own
        // processes.
        av_log_set_level(AV_LOG_ERROR);
        QVERIFY(m_dir.isValid());
        // A one-frame 96x64 picture that both tagged sources embed as their cover.
        const QString cover =
            makeMedia(m_dir.path(), "cover.png",
                      {"-f", "lavfi", "-i", "testsrc2=size=96x64", "-frames:v", "1"});
        QVERIFY(!cover.isEmpty());
        const QStringList tags{"-metadata",          "title=Quillon Song", "-metadata",
                               "artist=The Testers", "-metadata",          "album=Made Here"};
        // The cover stream is copied in unchanged and marked as an attached picture. The three
        // tags added here are the ones coverAndTags expects to read back.
        m_sources["flac"] =
            makeMedia(m_dir.path(), "tagged.flac",
                      QStringList{"-f", "lavfi", "-i", "sine=frequency=300:duration=2", "-i", cover,
                                  "-map", "0:a", "-map", "1:v", "-c:a", "flac", "-c:v", "copy",
                                  "-disposition:v", "attached_pic"}
                          << tags);
        // The same cover and tags in MP3, with ID3v2.3 asked of the muxer for the tags.
        m_sources["mp3"] =
            makeMedia(m_dir.path(), "tagged.mp3",
                      QStringList{"-f", "lavfi", "-i", "sine=frequency=300:duration=2", "-i", cover,
                                  "-map", "0:a", "-map", "1:v", "-c:a", "libmp3lame", "-c:v",
                                  "copy", "-disposition:v", "attached_pic", "-id3v2_version", "3"}
                          << tags);
        // Two short cues, both ending before the two-second media ends.
        const QString srt = writeFile(m_dir.path(), "words.srt",
                                      "1\n00:00:00,200 --> 00:00:01,000\nHello\n\n"
                                      "2\n00:00:01,200 --> 00:00:01,800\nAgain\n\n");
        // Two seconds of video, two Vorbis tracks tagged eng and fre in that order, and the SRT as
        // a subtitle stream: the layout tracksAndSubtitles expects to survive.
        m_sources["tracks"] = makeMedia(m_dir.path(), "tracks.mkv",
                                        {"-f",
                                         "lavfi",
                                         "-i",
                                         "testsrc2=size=160x120:rate=25:duration=2",
                                         "-f",
                                         "lavfi",
                                         "-i",
                                         "sine=frequency=440:duration=2",
                                         "-f",
                                         "lavfi",
                                         "-i",
                                         "sine=frequency=880:duration=2",
                                         "-i",
                                         srt,
                                         "-map",
                                         "0:v",
                                         "-map",
                                         "1:a",
                                         "-map",
                                         "2:a",
                                         "-map",
                                         "3:s",
                                         "-c:v",
                                         "libx264",
                                         "-preset",
                                         "ultrafast",
                                         "-pix_fmt",
                                         "yuv420p",
                                         "-c:a",
                                         "libvorbis",
                                         "-c:s",
                                         "srt",
                                         "-metadata:s:a:0",
                                         "language=eng",
                                         "-metadata:s:a:1",
                                         "language=fre"});
        // One ten-second 1 kHz tone at 48 kHz is shared, so the loudness sources differ only in
        // level and channel layout.
        const QString tone = "sine=frequency=1000:sample_rate=48000:duration=10";
        // volume=0.5 halves the amplitude, about 6 dB below the tone.
        m_sources["mono"] =
            makeMedia(m_dir.path(), "mono.wav", {"-f", "lavfi", "-i", tone, "-af", "volume=0.5"});
        m_sources["stereo"] =
            makeMedia(m_dir.path(), "stereo.wav", {"-f", "lavfi", "-i", tone, "-ac", "2"});
        // Each of the six channels takes the tone at its own gain, giving a multichannel source
        // for the 5.1 loudness rows.
        m_sources["5.1"] = makeMedia(
            m_dir.path(), "surround.flac",
            {"-f", "lavfi", "-i", tone, "-af",
             "pan=5.1|FL=c0|FR=0.5*c0|FC=0.7*c0|LFE=c0|BL=0.3*c0|BR=0.3*c0", "-c:a", "flac"});
        // The message names the source that could not be made, so the failure points at the
        // missing file.
        for (auto it = m_sources.cbegin(); it != m_sources.cend(); ++it)
            QVERIFY2(!it.value().isEmpty(), qPrintable(it.key()));
    }

    // Tags and the cover picture reach every audio container that holds them; the picture is
    // copied, so its decoded pixels are the source's.
    void coverAndTags_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("ext");
        // Twelve rows: each of the two tagged sources into each of six audio containers.
        for (const char* source : {"flac", "mp3"})
            for (const char* ext : {"mp3", "m4a", "flac", "ogg", "opus", "mka"})
                QTest::addRow("%s to %s", source, ext) << source << ext;
    }
    void coverAndTags()
    {
        QFETCH(QString, source);
        QFETCH(QString, ext);
        const QString out = Out(QStringLiteral("covered_%1.%2").arg(source, ext));
        InputOptions in;
        in.ExtraOptions = "vn=1"; // as audio files are handed over: pictures are no video
        OutputOptions o;
        // Video and subtitles are switched off, so the cover can reach the output only as a cover,
        // not as a video stream.
        o.DisableVideo = true;
        o.DisableSubtitle = true;
        const TaskEndInfo end = Convert(m_sources[source], out, in, o);
        QVERIFY2(end.Finished && !end.Exception, qPrintable(end.ErrorText));
        const Streams s = ReadStreams(out);
        QVERIFY(s.ok);
        QCOMPARE(s.tags.value("title"), QStringLiteral("Quillon Song"));
        QCOMPARE(s.tags.value("artist"), QStringLiteral("The Testers"));
        QCOMPARE(s.tags.value("album"), QStringLiteral("Made Here"));
        // The picture must not come back as a video stream.
        QCOMPARE(s.videoStreams, 0);
        QVERIFY2(!s.cover.isEmpty(), "no cover picture");
        // The expected image is read from the source's own cover in the same way, so the
        // comparison holds whatever encoding the bytes use.
        const QImage expected = QImage::fromData(ReadStreams(m_sources[source]).cover);
        const QImage got = QImage::fromData(s.cover);
        QVERIFY(!expected.isNull());
        // Both images are converted to RGB32 first, so pixels are compared rather than QImage
        // formats.
        QCOMPARE(got.convertToFormat(QImage::Format_RGB32),
                 expected.convertToFormat(QImage::Format_RGB32));
    }

    // A source's own cover larger than the largest size is scaled down to it, in every form the
    // containers keep it (a picture stream, an Ogg comment); one within it is copied unchanged.
    void ownCoverScaledDown_data()
    {
        QTest::addColumn<QString>("picture"); // "png" or "jpeg"
        QTest::addColumn<int>("side");
        QTest::addColumn<QString>("ext");
        QTest::addColumn<int>("expectedSide");
        // Four PNG rows, one JPEG row, and one picture already within the limit: six rows in all.
        for (const char* ext : {"mp3", "flac", "opus", "m4a"})
            QTest::addRow("PNG 1200 to %s", ext) << "png" << 1200 << ext << 500;
        QTest::newRow("JPEG 1200 to MP3") << "jpeg" << 1200 << "mp3" << 500;
        QTest::newRow("PNG 400 kept") << "png" << 400 << "flac" << 400;
    }
    // Builds a square cover of the row's side and type, embeds it in a one-second FLAC, and
    // converts that FLAC with cover_max=500. For example, png and 1200 give big_png_1200.png and
    // big_png_1200.flac, and, for the mp3 row, big_png_1200_out.mp3, whose cover must decode as
    // 500x500.
    void ownCoverScaledDown()
    {
        QFETCH(QString, picture);
        QFETCH(int, side);
        QFETCH(QString, ext);
        QFETCH(int, expectedSide);
        const QString name = QStringLiteral("big_%1_%2").arg(picture).arg(side);
        const QString cover =
            makeMedia(m_dir.path(), name + (picture == "png" ? ".png" : ".jpg"),
                      {"-f", "lavfi", "-i", QStringLiteral("testsrc2=size=%1x%1").arg(side),
                       "-frames:v", "1"});
        QVERIFY(!cover.isEmpty());
        const QString source = makeMedia(m_dir.path(), name + ".flac",
                                         {"-f", "lavfi", "-i", "sine=frequency=300:duration=1",
                                          "-i", cover, "-map", "0:a", "-map", "1:v", "-c:a", "flac",
                                          "-c:v", "copy", "-disposition:v", "attached_pic"});
        QVERIFY(!source.isEmpty());
        InputOptions in;
        in.ExtraOptions = "vn=1";
        OutputOptions o;
        o.DisableVideo = true;
        o.DisableSubtitle = true;
        o.ExtraOptions = "cover_max=500";
        const QString out = Out(QStringLiteral("%1_out.%2").arg(name, ext));
        const TaskEndInfo end = Convert(source, out, in, o);
        QVERIFY2(end.Finished && !end.Exception, qPrintable(end.ErrorText));
        const Streams s = ReadStreams(out);
        QVERIFY(s.ok);
        const QImage got = QImage::fromData(s.cover);
        // Only the decoded size is checked, so a scaled cover passes in any encoding.
        QCOMPARE(got.size(), QSize(expectedSide, expectedSide));
        // A cover within the limit must match the source's cover byte for byte, which shows it was
        // copied rather than re-encoded.
        if (expectedSide == side)
            QCOMPARE(s.cover, ReadStreams(source).cover);
    }

    // A video keeps both audio tracks with their languages and its subtitle: copied into MKV,
    // converted to mov_text for MP4.
    void tracksAndSubtitles_data()
    {
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QString>("acodec");
        QTest::addColumn<QString>("subtitleCodec");
        // In MKV the SRT cues keep their codec, which libavcodec names subrip.
        QTest::newRow("mkv") << "mkv"
                             << "libvorbis"
                             << "subrip";
        QTest::newRow("mp4") << "mp4"
                             << "libfaac"
                             << "mov_text";
    }
    // Re-encodes the video and both audio tracks with the row's audio codec at 96 kb/s and leaves
    // the subtitles to the engine's defaults. The read-back must show one video stream, the
    // languages in source order, and exactly one subtitle stream of the expected codec.
    void tracksAndSubtitles()
    {
        QFETCH(QString, ext);
        QFETCH(QString, acodec);
        QFETCH(QString, subtitleCodec);
        const QString out = Out("tracks_out." + ext);
        OutputOptions o;
        o.VideoCodec = "libx264";
        o.VideoPreset = "libx264-default";
        o.AudioCodec = acodec;
        o.AudioBitrate = 96000;
        const TaskEndInfo end = Convert(m_sources["tracks"], out, {}, o);
        QVERIFY2(end.Finished && !end.Exception, qPrintable(end.ErrorText));
        const Streams s = ReadStreams(out);
        QVERIFY(s.ok);
        QCOMPARE(s.videoStreams, 1);
        // QStringList equality compares position by position, so the track order is checked as
        // well.
        QCOMPARE(s.audioLanguages, (QStringList{"eng", "fre"}));
        QCOMPARE(s.subtitleCodecs, QStringList{subtitleCodec});
    }

    // Two passes bring every channel layout to the target within half a loudness unit.
    void loudnessTargets_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("ext");
        QTest::addColumn<double>("target");
        // Six rows that bring mono, stereo and 5.1 sources to -23, -16 and -14 LUFS in five
        // containers.
        QTest::newRow("mono, EBU R128") << "mono"
                                        << "wav" << -23.0;
        QTest::newRow("mono, podcast") << "mono"
                                       << "mp3" << -16.0;
        QTest::newRow("stereo, streaming") << "stereo"
                                           << "m4a" << -14.0;
        QTest::newRow("stereo, EBU R128") << "stereo"
                                          << "flac" << -23.0;
        QTest::newRow("5.1, podcast") << "5.1"
                                      << "flac" << -16.0;
        QTest::newRow("5.1, streaming") << "5.1"
                                        << "mka" << -14.0;
    }
    void loudnessTargets()
    {
        QFETCH(QString, source);
        QFETCH(QString, ext);
        QFETCH(double, target);
        // The sign is dropped for the name, so mono at -23 into wav writes loud_mono_23.wav.
        const QString out = Out(QStringLiteral("loud_%1_%2.%3").arg(source).arg(-target).arg(ext));
        OutputOptions o;
        o.DisableVideo = true;
        o.LoudnessTarget = target;
        o.Volume = 512; // replaced by the normalisation
        const TaskEndInfo end = Convert(m_sources[source], out, {}, o);
        QVERIFY2(end.Finished && !end.Exception, qPrintable(end.ErrorText));
        // The source is measured only for the failure message and for the distance check below.
        const double before = IntegratedLoudness(m_sources[source]);
        const double after = IntegratedLoudness(out);
        // With a target of -16, any reading from -16.5 to -15.5 LUFS passes. A failed measurement
        // returns 1, which lands 17 units away.
        QVERIFY2(std::fabs(after - target) <= 0.5,
                 qPrintable(QStringLiteral("%1 LUFS -> %2 LUFS").arg(before).arg(after)));
        // Without this check, a source already at the target would pass without any normalisation
        // taking place.
        QVERIFY(std::fabs(before - target) > 1.0); // the source was elsewhere
    }
};

} // namespace

// Runs the tests without a GUI application object; the included moc file supplies the meta-object
// code that lets QtTest find the private slots.
QTEST_GUILESS_MAIN(TestEngineStreams)
#include "test_engine_streams.moc"
