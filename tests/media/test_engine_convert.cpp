// The conversion engine's settings on real files: each output is read back with libavformat.
#include "media/output_staging.h"
#include "media_fixtures.h"
#include "test_engine_util.h"

#include <QDir>
#include <QTemporaryDir>

using namespace quillon::media;
using namespace quillon::test;

namespace {

// "key=value;key=value" → the option records, in the vocabulary of the ffmpeg options.
void ApplySpec(const QString& spec, InputOptions* in, OutputOptions* out)
{
    // Splits on ';' and drops empty pieces, so an empty spec sets nothing and a trailing ';' is
    // harmless. For example, "acodec=libmp3lame;ar=22050" gives two items.
    for (const QString& item : spec.split(';', Qt::SkipEmptyParts)) {
        // The key is the text before the first '='. An item with no '=' at all, such as "vn" or
        // "sn", is a key on its own with an empty value.
        const QString key = item.section('=', 0, 0);
        // The value is everything after the first '=', inner '=' included. So "iextra=vn=1" gives
        // key "iextra" and value "vn=1", and "extra=croptop=40|cropbottom=40" keeps both
        // assignments.
        const QString value = item.section('=', 1);
        // The flag keys vn and sn ignore their value. Numeric keys go through toInt/toLongLong,
        // which give 0 for text that is not a number. Time keys are seconds turned into
        // microseconds, so "ss=0.5" becomes 500000. For extra, each '|' becomes a CRLF line break,
        // so "a=1|b=2" becomes two option lines. Frame rate, size and aspect stay strings so that
        // the engine judges them. Any unrecognised key fails the running test.
        if (key == "f")
            out->Format = value;
        else if (key == "acodec")
            out->AudioCodec = value;
        else if (key == "vcodec")
            out->VideoCodec = value;
        else if (key == "vpre")
            out->VideoPreset = value;
        else if (key == "vn")
            out->DisableVideo = true;
        else if (key == "ar")
            out->SampleRate = value.toInt();
        else if (key == "ac")
            out->AudioChannels = value.toInt();
        else if (key == "ab")
            out->AudioBitrate = value.toLongLong();
        else if (key == "vb")
            out->VideoBitrate = value.toLongLong();
        else if (key == "r")
            out->FrameRate = value;
        else if (key == "s")
            out->FrameSize = value;
        else if (key == "aspect")
            out->Aspect = value;
        else if (key == "padtop")
            out->PadTop = value.toInt();
        else if (key == "padbottom")
            out->PadBottom = value.toInt();
        else if (key == "padleft")
            out->PadLeft = value.toInt();
        else if (key == "padright")
            out->PadRight = value.toInt();
        else if (key == "vtag")
            out->VideoTag = value;
        else if (key == "vol")
            out->Volume = value.toInt();
        else if (key == "ss")
            out->StartTimeUs = qint64(value.toDouble() * 1e6);
        else if (key == "t")
            out->RecordingTimeUs = qint64(value.toDouble() * 1e6);
        else if (key == "norm")
            out->TVNorm = value.toInt();
        else if (key == "extra")
            out->ExtraOptions = QString(value).replace('|', "\r\n");
        else if (key == "iss")
            in->StartTimeUs = qint64(value.toDouble() * 1e6);
        else if (key == "iextra")
            in->ExtraOptions = value;
        else if (key == "if")
            in->Format = value;
        else if (key == "sn")
            out->DisableSubtitle = true;
        else
            QFAIL(qPrintable("unknown key " + key));
    }
}

// The test suite keeps one temporary folder for the whole run. It holds the generated sources and
// every output, and is removed with the object. Most checks convert a fixture through the engine
// and then inspect the written file through the helpers from test_engine_util.h.
class TestEngineConvert : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Maps short keys such as "tone" and "video" to fixture paths, filled in by initTestCase. The
    // "raw" entry is added lazily by its own test. An empty path means the fixture could not be
    // made. A non-const operator[] on a missing key inserts an empty entry.
    QHash<QString, QString> m_sources;

    // Joins a name under the temporary folder. A name with a subfolder, such as "nofolder/n.mp3",
    // gives a path whose folder does not exist, which one refused row relies on.
    QString Out(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    // Runs one task to the end; returns the log's termination of task 0.
    TaskEndInfo convert(const QString& source, const QString& out, const QString& spec,
                        QString* error = nullptr)
    {
        // Each call gets a fresh engine, so no tasks carry over between calls. Since only one task
        // is ever added, the log's task 0 is the task added here. The log is made before start so
        // that it records the whole run.
        auto engine = createFfmpegEngine();
        EngineLog log(*engine);
        InputOptions in;
        OutputOptions opts;
        // The spec is applied before the file names are set. No spec key touches FileName, so the
        // arguments always decide the names.
        ApplySpec(spec, &in, &opts);
        in.FileName = source;
        opts.FileName = out;
        const int task = engine->addTask(source, in);
        // A refusal when adding the task or setting its output is returned in the same shape as a
        // failed ending: not finished, flagged as an exception, with the engine's last error as
        // text. The optional error out-parameter is filled only on this path.
        if (task < 0 || !engine->setOutputFile(task, out, opts)) {
            if (error)
                *error = engine->lastError();
            return TaskEndInfo{0, false, true, engine->lastError(), {}};
        }
        // A refused start is reported the same way, but does not fill the error out-parameter.
        if (!engine->start(1))
            return TaskEndInfo{0, false, true, engine->lastError(), {}};
        // QTRY_VERIFY_WITH_TIMEOUT polls and processes events for up to 60000 ms. Its failure path
        // is a plain return, which cannot compile inside a function returning TaskEndInfo, so it
        // is wrapped in a void lambda. On timeout the failure is recorded and convert still reads
        // the log.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(log.listEnded(), 60000); }();
        // If the log holds no ending for task 0, a default TaskEndInfo is returned instead of
        // dereferencing null.
        const TaskEndInfo* end = log.taskEnd(0);
        return end ? *end : TaskEndInfo{};
    }

private slots:
    // Runs once before all tests and builds every shared fixture, so that each row only converts.
    void initTestCase()
    {
        // Limits libav's console output to errors, keeping the test log readable.
        av_log_set_level(AV_LOG_ERROR);
        // If the temporary folder could not be created, nothing below has a place to write.
        QVERIFY(m_dir.isValid());
        // The 2 matches the 2.0-second durations that the tone rows in conversions_data expect.
        m_sources["tone"] = makeTone(m_dir.path(), "tone.wav", 2);
        // Both videos have the same length. "video" is 4:3 at 320x240. "wide" is 16:9 at 320x180
        // and is used only by letterbox.
        m_sources["video"] = makeVideo(m_dir.path(), "video.mp4", 2, 320, 240);
        m_sources["wide"] = makeVideo(m_dir.path(), "wide.mp4", 2, 320, 180);
        // Tagged, with two chapters and a cover picture, as audio files from the wild come.
        const QString meta = writeFile(m_dir.path(), "meta.txt",
                                       ";FFMETADATA1\ntitle=Quillon Song\n"
                                       "[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=1000\n"
                                       "title=One\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=1000\n"
                                       "END=2000\ntitle=Two\n");
        // One ffmpeg command line with three inputs: a 300 Hz sine of 2 s, the metadata text, and
        // a red 64x64 colour. It maps the audio of input 0 and a single picture of input 2, coded
        // as PNG and marked attached_pic. The title and the two chapters, 0–1000 ms and 1000–2000
        // ms on a 1/1000 time base, come from input 1.
        m_sources["tagged"] = makeMedia(m_dir.path(), "tagged.mp3",
                                        {"-f",
                                         "lavfi",
                                         "-i",
                                         "sine=frequency=300:duration=2",
                                         "-i",
                                         meta,
                                         "-f",
                                         "lavfi",
                                         "-i",
                                         "color=c=red:size=64x64:duration=1",
                                         "-map",
                                         "0:a",
                                         "-map",
                                         "2:v",
                                         "-frames:v",
                                         "1",
                                         "-c:v",
                                         "png",
                                         "-disposition:v",
                                         "attached_pic",
                                         "-map_metadata",
                                         "1",
                                         "-map_chapters",
                                         "1",
                                         "-c:a",
                                         "libmp3lame"});
        // Two cues, at 0.2–1.0 s and 1.2–1.8 s, both inside the 2-second tone below.
        const QString srt = writeFile(m_dir.path(), "words.srt",
                                      "1\n00:00:00,200 --> 00:00:01,000\nHello\n\n"
                                      "2\n00:00:01,200 --> 00:00:01,800\nAgain\n\n");
        // Matroska with one Vorbis audio stream and one SRT subtitle stream, taken from the two
        // inputs.
        m_sources["subbed"] = makeMedia(m_dir.path(), "subbed.mkv",
                                        {"-f", "lavfi", "-i", "sine=frequency=500:duration=2", "-i",
                                         srt, "-c:a", "libvorbis", "-c:s", "srt"});
        // The key is printed on failure, so a missing encoder or tool shows up as the name of the
        // fixture that could not be made.
        for (auto it = m_sources.cbegin(); it != m_sources.cend(); ++it)
            QVERIFY2(!it.value().isEmpty(), qPrintable(it.key()));
    }

    // Each row is a source key, an output name in the temporary folder, a spec in ApplySpec's
    // vocabulary and the facts expected on read-back. Where the spec sets no format, the output's
    // extension is all the engine has to go by.
    void conversions_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("spec");
        // Expected: audio codec, rate, channels; video codec ("" = none), width, height;
        // duration in seconds.
        QTest::addColumn<QString>("acodec");
        // Audio-only rows expect an empty video codec with width and height 0, since readBack then
        // finds no picture stream.
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::addColumn<QString>("vcodec");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<double>("seconds");

        // An empty spec: every expected value is one the engine must choose by itself for an .mp3
        // output.
        QTest::newRow("wav to mp3, container default")
            << "tone"
            << "a.mp3"
            << ""
            << "mp3" << 44100 << 2 << "" << 0 << 0 << 2.0;
        // Every audio setting is given. 22050 Hz and one channel are expected back, while the
        // 2-second length must survive resampling.
        QTest::newRow("mp3 resampled to mono 22050") << "tone"
                                                     << "b.mp3"
                                                     << "acodec=libmp3lame;ar=22050;ac=1;ab=64000"
                                                     << "mp3" << 22050 << 1 << "" << 0 << 0 << 2.0;
        // This row and the next expect the same mp3. One drops the video explicitly with vn; the
        // other leaves it to the mp3 output, which holds no picture stream.
        QTest::newRow("video to mp3 with vn") << "video"
                                              << "c.mp3"
                                              << "vn;acodec=libmp3lame;ab=128000"
                                              << "mp3" << 44100 << 2 << "" << 0 << 0 << 2.0;
        QTest::newRow("video to mp3 without vn drops the picture")
            << "video"
            << "c2.mp3"
            << ""
            << "mp3" << 44100 << 2 << "" << 0 << 0 << 2.0;
        // Only size and rate are given. The codecs expected, mpeg4 and mp3, are the defaults the
        // engine must pick for .avi.
        QTest::newRow("avi defaults, size and rate")
            << "video"
            << "d.avi"
            << "s=160x120;r=15"
            << "mp3" << 44100 << 2 << "mpeg4" << 160 << 120 << 2.0;
        // Expected names are those readBack reports for the streams, not the encoders asked for.
        // libfaac reads back as "aac" and libx264 as "h264".
        QTest::newRow("libfaac and libx264 preset")
            << "video"
            << "e.mp4"
            << "acodec=libfaac;vcodec=libx264;vpre=libx264-default;s=176x144;vb=300000"
            << "aac" << 44100 << 2 << "h264" << 176 << 144 << 2.0;
        // f=psp overrides the format the .mp4 extension would give. The 24000 Hz rate must reach
        // the file.
        QTest::newRow("psp")
            << "video"
            << "f.mp4"
            << "f=psp;acodec=libfaac;vcodec=libx264;vpre=libx264-default;s=320x240;ar=24000"
            << "aac" << 24000 << 2 << "h264" << 320 << 240 << 2.0;
        // No audio codec is given here, so ac3 is the expected default for .rm. The next row asks
        // for ac3 explicitly with rv20.
        QTest::newRow("rm with rv10") << "video"
                                      << "g_rv10.rm"
                                      << "vcodec=rv10;s=176x144;ar=44100"
                                      << "ac3" << 44100 << 2 << "rv10" << 176 << 144 << 2.0;
        QTest::newRow("rm with rv20") << "video"
                                      << "g_rv20.rm"
                                      << "vcodec=rv20;s=176x144;acodec=ac3"
                                      << "ac3" << 44100 << 2 << "rv20" << 176 << 144 << 2.0;
        QTest::newRow("wmv") << "video"
                             << "h.wmv"
                             << "vcodec=wmv2;acodec=wmav2;ab=64000;s=320x240"
                             << "wmav2" << 44100 << 2 << "wmv2" << 320 << 240 << 2.0;
        // No codecs are given: flv1 video and mp3 audio are the expected defaults for .flv, at the
        // 22050 Hz asked for.
        QTest::newRow("flv at 22050") << "video"
                                      << "i.flv"
                                      << "ar=22050;s=320x240;r=25"
                                      << "mp3" << 22050 << 2 << "flv1" << 320 << 240 << 2.0;
        // A mono 8000 Hz AAC track at 12200 bit/s alongside H.263 at 176x144.
        QTest::newRow("3gp h263 amr-like sound")
            << "video"
            << "j.3gp"
            << "vcodec=h263;s=176x144;acodec=libfaac;ac=1;ar=8000;ab=12200"
            << "aac" << 8000 << 1 << "h263" << 176 << 144 << 2.0;
        // No audio codec is given, so mp2 is expected as the default for .mpg.
        QTest::newRow("mpeg-1 program stream")
            << "video"
            << "k.mpg"
            << "vcodec=mpeg1video;s=320x240;r=25"
            << "mp2" << 44100 << 2 << "mpeg1video" << 320 << 240 << 2.0;
        // No audio codec is given, so vorbis is expected as the default for .mkv. The size stays
        // the source's 320x240.
        QTest::newRow("mkv x264 vorbis") << "video"
                                         << "l.mkv"
                                         << "vcodec=libx264;vpre=libx264-default"
                                         << "vorbis" << 44100 << 2 << "h264" << 320 << 240 << 2.0;
        QTest::newRow("wma") << "video"
                             << "m.wma"
                             << "vn;acodec=wmav2"
                             << "wmav2" << 44100 << 2 << "" << 0 << 0 << 2.0;
        // An empty spec on an .ogg output expects Vorbis audio.
        QTest::newRow("ogg, flac, ac3, m4a") << "tone"
                                             << "n.ogg"
                                             << ""
                                             << "vorbis" << 44100 << 2 << "" << 0 << 0 << 2.0;
        QTest::newRow("flac") << "tone"
                              << "o.flac"
                              << "acodec=flac;ar=48000"
                              << "flac" << 48000 << 2 << "" << 0 << 0 << 2.0;
        // Up-mixing the stereo tone to 6 channels must give 6 channels on read-back.
        QTest::newRow("ac3 5.1 up-mix") << "tone"
                                        << "p.ac3"
                                        << "acodec=ac3;ac=6;ab=384000"
                                        << "ac3" << 44100 << 6 << "" << 0 << 0 << 2.0;
        QTest::newRow("m4a aac") << "tone"
                                 << "q.m4a"
                                 << "acodec=libfaac;ab=96000"
                                 << "aac" << 44100 << 2 << "" << 0 << 0 << 2.0;
        // The norm value on an audio-only output still gives plain mp2 at the source rate.
        QTest::newRow("mp2 with tv norm") << "tone"
                                          << "r.mp2"
                                          << "acodec=mp2;norm=1"
                                          << "mp2" << 44100 << 2 << "" << 0 << 0 << 2.0;
        // iss sets the input's start time, while the next row sets the output's. Both cut 1 s
        // starting at 0.5 s, so both expect 1.0 s.
        QTest::newRow("ss before input and t")
            << "video"
            << "s.avi"
            << "iss=0.5;t=1"
            << "mp3" << 44100 << 2 << "mpeg4" << 320 << 240 << 1.0;
        QTest::newRow("ss after input and t")
            << "video"
            << "t.avi"
            << "ss=0.5;t=1"
            << "mp3" << 44100 << 2 << "mpeg4" << 320 << 240 << 1.0;
        // Starting 1.5 s into the 2-second tone leaves 2.0 − 1.5 = 0.5 s. The .wav output expects
        // pcm_s16le.
        QTest::newRow("ss only") << "tone"
                                 << "u.wav"
                                 << "ss=1.5"
                                 << "pcm_s16le" << 44100 << 2 << "" << 0 << 0 << 0.5;
        // "vn=1" goes to the input's ExtraOptions, not the output's flag. The .avi is still
        // expected to come out with no video stream.
        QTest::newRow("video ignored on input") << "video"
                                                << "v.avi"
                                                << "iextra=vn=1"
                                                << "mp3" << 44100 << 2 << "" << 0 << 0 << 2.0;
        // The '|' signs become line breaks in ApplySpec. Cropping 40 rows top and bottom leaves
        // 240 − 40 − 40 = 160 rows, and the width stays 320.
        QTest::newRow("crop lines") << "video"
                                    << "w.avi"
                                    << "extra=croptop=40|cropbottom=40|cropleft=0|cropright=0"
                                    << "mp3" << 44100 << 2 << "mpeg4" << 320 << 160 << 2.0;
        QTest::newRow("opus") << "tone"
                              << "z1.opus"
                              << "acodec=libopus;ar=48000;ab=128000"
                              << "opus" << 48000 << 2 << "" << 0 << 0 << 2.0;
        // 1411200 bit/s is 44100 × 16 × 2, the rate of 16-bit stereo PCM at 44.1 kHz.
        QTest::newRow("aiff pcm") << "tone"
                                  << "z2.aiff"
                                  << "acodec=pcm_s16be;ab=1411200"
                                  << "pcm_s16be" << 44100 << 2 << "" << 0 << 0 << 2.0;
        QTest::newRow("mp2 twolame") << "tone"
                                     << "z3.mp2"
                                     << "acodec=libtwolame;ab=192000"
                                     << "mp2" << 44100 << 2 << "" << 0 << 0 << 2.0;
        // The libxvid encoder reads back as "mpeg4".
        QTest::newRow("avi xvid")
            << "video"
            << "z4.avi"
            << "vcodec=libxvid;acodec=libmp3lame;s=320x240;aspect=1.333333;r=25;vb=600000"
            << "mp3" << 44100 << 2 << "mpeg4" << 320 << 240 << 2.0;
        QTest::newRow("wmv1 wmav1") << "video"
                                    << "z5.wmv"
                                    << "vcodec=wmv1;acodec=wmav1;s=320x240"
                                    << "wmav1" << 44100 << 2 << "wmv1" << 320 << 240 << 2.0;
        QTest::newRow("mpeg-2 at 29.97")
            << "video"
            << "z6.mpg"
            << "vcodec=mpeg2video;acodec=ac3;s=720x576;ar=48000;r=29,97"
            << "ac3" << 48000 << 2 << "mpeg2video" << 720 << 576 << 2.0;
        QTest::newRow("3gp mpeg4") << "video"
                                   << "z7.3gp"
                                   << "vcodec=mpeg4;acodec=libfaac;s=320x240;ab=128000;ar=44100"
                                   << "aac" << 44100 << 2 << "mpeg4" << 320 << 240 << 2.0;
        // The size is doubled from the source's 320x240, so scaling up must also work.
        QTest::newRow("mov x264") << "video"
                                  << "z8.mov"
                                  << "vcodec=libx264;acodec=aac;s=640x480"
                                  << "aac" << 44100 << 2 << "h264" << 640 << 480 << 2.0;
        // The input's format is forced rather than probed; the result must equal that of the plain
        // wav-to-mp3 row.
        QTest::newRow("forced input format") << "tone"
                                             << "y.mp3"
                                             << "if=wav"
                                             << "mp3" << 44100 << 2 << "" << 0 << 0 << 2.0;
        // Nothing is re-encoded, so the expected codecs and size are those of the video fixture
        // itself.
        QTest::newRow("stream copy") << "video"
                                     << "x.mkv"
                                     << "acodec=copy;vcodec=copy"
                                     << "aac" << 44100 << 2 << "h264" << 320 << 240 << 2.0;
    }

    // For each row: one conversion, then read-back through libavformat, field by field.
    void conversions()
    {
        QFETCH(QString, source);
        QFETCH(QString, out);
        QFETCH(QString, spec);
        QFETCH(QString, acodec);
        QFETCH(int, rate);
        QFETCH(int, channels);
        QFETCH(QString, vcodec);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(double, seconds);

        const QString path = Out(out);
        const TaskEndInfo end = convert(m_sources[source], path, spec);
        // The task must both finish and raise no exception. The log's error text becomes the
        // failure message.
        QVERIFY2(end.Finished && !end.Exception, qPrintable(end.ErrorText));
        const FileFacts f = readBack(path);
        QVERIFY(f.ok);
        QCOMPARE(f.audioCodec, acodec);
        QCOMPARE(f.sampleRate, rate);
        QCOMPARE(f.channels, channels);
        QCOMPARE(f.videoCodec, vcodec);
        QCOMPARE(f.width, width);
        QCOMPARE(f.height, height);
        // Durations must be within 0.2 s either way, so 2.15 passes for 2.0 while 2.25 fails.
        QVERIFY2(std::fabs(f.durationS - seconds) < 0.2, qPrintable(QString::number(f.durationS)));
    }

    // A raw H.264 stream has no time stamps and no duration: its pictures keep the stream's
    // own rate (25 fps) when the output's rate differs, so the length and a clip's pictures
    // stay those of the source. Picture n of the source has the brightness 16 + 2n.
    void rawStreamKeepsItsRate_data()
    {
        // At 25 fps, 4.08 s is 102 pictures, so the last has brightness 16 + 2 × 101 = 218. A
        // start of 1 s falls on picture 25, with brightness 16 + 50 = 66, and t=2 keeps 2 s.
        QTest::addColumn<QString>("spec");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<int>("firstPicture"); // the source picture the output starts with
        QTest::newRow("whole") << "vcodec=libx264;r=29.97" << 4.08 << 0;
        QTest::newRow("clip 1-3 s") << "vcodec=libx264;r=29.97;ss=1;t=2" << 2.0 << 25;
    }
    void rawStreamKeepsItsRate()
    {
        // Built on the first row and cached in m_sources, so the second row reuses the same file.
        // geq sets the luma of picture N to 16+2N. -qp 0 is lossless for x264, so the levels
        // survive. -bf 2 adds B-frames, whose pictures are stored out of display order.
        if (!m_sources.contains("raw")) {
            m_sources["raw"] = makeMedia(
                m_dir.path(), "raw.h264",
                {"-f", "lavfi", "-i",
                 "nullsrc=size=64x64:rate=25:duration=4.08,geq=lum='16+2*N':cb=128:cr=128", "-c:v",
                 "libx264", "-bf", "2", "-qp", "0", "-pix_fmt", "yuv420p"});
            QVERIFY(!m_sources["raw"].isEmpty());
        }
        QFETCH(QString, spec);
        QFETCH(double, seconds);
        QFETCH(int, firstPicture);
        // The first letter of the data tag keeps rows apart: "whole" writes raww.mp4 and "clip 1-3
        // s" writes rawc.mp4.
        const QString path = Out(QStringLiteral("raw%1.mp4").arg(QTest::currentDataTag()[0]));
        const TaskEndInfo end = convert(m_sources["raw"], path, spec);
        QVERIFY2(end.Finished, qPrintable(end.ErrorText));
        const FileFacts f = readBack(path);
        // The tolerance here is tighter than in conversions: 0.1 s.
        QVERIFY2(std::fabs(f.durationS - seconds) < 0.1, qPrintable(QString::number(f.durationS)));
        const QImage luma = firstLuma(path);
        QVERIFY(!luma.isNull());
        const double expected = 16 + 2 * firstPicture;
        // Row 32 is the middle of the 64-row picture. A tolerance under 3 accepts the expected
        // level and a neighbour's (±2), but not a picture two away (±4).
        QVERIFY2(std::fabs(rowMean(luma, 32) - expected) < 3,
                 qPrintable(QStringLiteral("%1 vs %2").arg(rowMean(luma, 32)).arg(expected)));
    }

    void divxTagAndAspect()
    {
        // The aspect is given as a colon ratio here, and as a decimal in other rows.
        const QString path = Out("divx.avi");
        const TaskEndInfo end =
            convert(m_sources["video"], path, "vcodec=mpeg4;vtag=DIVX;s=320x240;aspect=16:9");
        QVERIFY2(end.Finished, qPrintable(end.ErrorText));
        const FileFacts f = readBack(path);
        // av_cmp_q compares the rationals by value, so a stored 8/6 also counts as 4/3.
        QCOMPARE(f.videoTag, uint32_t(MKTAG('D', 'I', 'V', 'X')));
        // 320x240 shown at 16:9: square pixels widened by 4/3.
        QCOMPARE(av_cmp_q(f.sar, AVRational{4, 3}), 0);
    }

    // The expected ratio is vol/256: 128/256 = 0.5 and 64/256 = 0.25.
    void volume_data()
    {
        QTest::addColumn<int>("vol");
        QTest::addColumn<double>("ratio");
        QTest::newRow("unchanged") << 256 << 1.0;
        QTest::newRow("half") << 128 << 0.5;
        QTest::newRow("quarter") << 64 << 0.25;
    }

    void volume()
    {
        QFETCH(int, vol);
        QFETCH(double, ratio);
        // The volume in the file name gives each row its own output.
        const QString path = Out(QStringLiteral("vol%1.wav").arg(vol));
        const TaskEndInfo end = convert(m_sources["tone"], path, QStringLiteral("vol=%1").arg(vol));
        QVERIFY2(end.Finished, qPrintable(end.ErrorText));
        const double before = audioPeak(m_sources["tone"]);
        const double after = audioPeak(path);
        // The source peak must be clearly above silence, or the ratio below would mean nothing.
        QVERIFY(before > 0.05);
        // The peak ratio must be within 0.02 of vol/256.
        QVERIFY2(std::fabs(after / before - ratio) < 0.02,
                 qPrintable(QString::number(after / before)));
    }

    // A 16:9 picture in a 320x240 box: scaled to 320x180 with 30 black rows above and below.
    void letterbox()
    {
        const QString path = Out("letterbox.avi");
        // The 320x180 source is kept at that size, then padded by 30 + 30 rows to 320x240. The
        // aspect 1.333333 is 320/240, the padded frame.
        const TaskEndInfo end = convert(
            m_sources["wide"], path,
            "vcodec=mpeg4;vtag=DIVX;s=320x180;padtop=30;padbottom=30;aspect=1.333333;vb=800000");
        QVERIFY2(end.Finished, qPrintable(end.ErrorText));
        const FileFacts f = readBack(path);
        QCOMPARE(f.width, 320);
        QCOMPARE(f.height, 240);
        const QImage luma = firstLuma(path);
        QCOMPARE(luma.size(), QSize(320, 240));
        // Rows 0–29 and 210–239 are padding. The rows checked sit inside and at the edges of both
        // bands and must average under 24, near the luma of video black, which is 16.
        for (int y : {0, 10, 27, 212, 229, 239})
            QVERIFY2(rowMean(luma, y) < 24, qPrintable(QString("row %1").arg(y)));
        // Rows 40, 120 and 200 lie within the picture band 30–209 and must be clearly brighter
        // than the padding.
        for (int y : {40, 120, 200})
            QVERIFY2(rowMean(luma, y) > 40, qPrintable(QString("row %1").arg(y)));
    }

    void metadataAndChapters()
    {
        // The .mka extension selects Matroska audio. Only the audio codec is set, so the title,
        // chapters and cover must be carried over by the engine itself.
        const QString path = Out("tagged_out.mka");
        const TaskEndInfo end = convert(m_sources["tagged"], path, "acodec=libvorbis");
        QVERIFY2(end.Finished, qPrintable(end.ErrorText));
        const FileFacts f = readBack(path);
        QCOMPARE(f.title, QStringLiteral("Quillon Song"));
        QCOMPARE(f.chapters, 2);
        QVERIFY(f.videoCodec.isEmpty()); // the cover picture is no video stream
        QCOMPARE(f.covers, 1);           // but kept as the cover (a Matroska attachment)
    }

    // "sn" off copies subtitles the output format can hold; "sn" drops them.
    void subtitles_data()
    {
        QTest::addColumn<QString>("spec");
        QTest::addColumn<int>("count");
        QTest::newRow("kept") << "" << 1;
        QTest::newRow("sn") << "sn" << 0;
    }

    void subtitles()
    {
        QFETCH(QString, spec);
        QFETCH(int, count);
        // The count in the name keeps the rows apart: subbed_1.mkv and subbed_0.mkv.
        const QString path = Out(QStringLiteral("subbed_%1.mkv").arg(count));
        const TaskEndInfo end = convert(m_sources["subbed"], path, spec);
        QVERIFY2(end.Finished, qPrintable(end.ErrorText));
        QCOMPARE(readBack(path).subtitles, count);
    }

    // Each row is a setup that setOutputFile must refuse. errorPart must appear, in any case,
    // inside lastError.
    void refused_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("spec");
        QTest::addColumn<QString>("errorPart");
        QTest::newRow("unknown video encoder") << "video"
                                               << "a.avi"
                                               << "vcodec=nosuchcodec"
                                               << "nosuchcodec";
        QTest::newRow("amr-nb encoder missing") << "video"
                                                << "b.3gp"
                                                << "vcodec=h263;s=176x144;acodec=libopencore_amrnb"
                                                << "libopencore_amrnb";
        // No audio codec is given for .3gp. The refusal must name the missing default, matching
        // "amr".
        QTest::newRow("3gp default sound missing") << "video"
                                                   << "c.3gp"
                                                   << "vcodec=h263;s=176x144"
                                                   << "amr";
        QTest::newRow("bad frame size") << "video"
                                        << "d.avi"
                                        << "s=abcx12"
                                        << "frame size";
        QTest::newRow("bad frame rate") << "video"
                                        << "e.avi"
                                        << "r=-5"
                                        << "frame rate";
        QTest::newRow("bad aspect") << "video"
                                    << "f.avi"
                                    << "aspect=x:y"
                                    << "aspect";
        QTest::newRow("unknown format") << "tone"
                                        << "g.mp3"
                                        << "f=nosuchformat"
                                        << "nosuchformat";
        // The output path is "refused_h.zzq", which contains "h.zzq", so the message must name the
        // file.
        QTest::newRow("unknown extension") << "tone"
                                           << "h.zzq"
                                           << ""
                                           << "h.zzq";
        QTest::newRow("rate the encoder lacks") << "tone"
                                                << "i.mp3"
                                                << "acodec=libmp3lame;ar=12345"
                                                << "12345";
        QTest::newRow("channels the encoder lacks") << "tone"
                                                    << "j.mp3"
                                                    << "acodec=libmp3lame;ac=6"
                                                    << "6 channel";
        QTest::newRow("unknown preset") << "video"
                                        << "k.mp4"
                                        << "vcodec=libx264;vpre=libx264-turbo"
                                        << "libx264-turbo";
        QTest::newRow("size h263 cannot code") << "video"
                                               << "l.3gp"
                                               << "vcodec=h263;s=320x240;acodec=aac"
                                               << "h263";
        QTest::newRow("unknown option line") << "tone"
                                             << "m.mp3"
                                             << "extra=bogus=1"
                                             << "bogus";
        // The "nofolder" subfolder is never created, so the output's folder is missing.
        QTest::newRow("missing folder") << "tone"
                                        << "nofolder/n.mp3"
                                        << ""
                                        << "does not exist";
        QTest::newRow("codec the format cannot hold") << "tone"
                                                      << "o.mp3"
                                                      << "acodec=libfaac"
                                                      << "aac";
        QTest::newRow("picture codec in an audio format") << "video"
                                                          << "p.wav"
                                                          << "vcodec=libx264"
                                                          << "h264";
    }

    // Setup only, with no start. The source itself must be accepted as task 0, so that only the
    // output settings cause the refusal.
    void refused()
    {
        QFETCH(QString, source);
        QFETCH(QString, out);
        QFETCH(QString, spec);
        QFETCH(QString, errorPart);
        auto engine = createFfmpegEngine();
        InputOptions in;
        OutputOptions opts;
        ApplySpec(spec, &in, &opts);
        const int task = engine->addTask(m_sources[source], in);
        QCOMPARE(task, 0);
        const QString path = Out("refused_" + out);
        QVERIFY(!engine->setOutputFile(task, path, opts));
        QVERIFY2(engine->lastError().contains(errorPart, Qt::CaseInsensitive),
                 qPrintable(engine->lastError()));
        // A refused output must leave nothing at the final name.
        QVERIFY(!QFile::exists(path));
    }

    // setOutputFile alone, with no start, must already create the staging file named by
    // partFileName, and must not create the final name.
    void outputCreatedAtOnce()
    {
        auto engine = createFfmpegEngine();
        const int task = engine->addTask(m_sources["tone"], {});
        OutputOptions opts;
        opts.RecordingTimeUs = 42000000;
        const QString path = Out("created_(new).mp3");
        QVERIFY(engine->setOutputFile(task, path, opts));
        QVERIFY(QFile::exists(partFileName(path)));
        QVERIFY(!QFile::exists(path)); // the final name only when complete
        // opts.FileName was never set, so the stored name must come from the path argument. The
        // name has parentheses and an underscore in it.
        QCOMPARE(engine->outputOptions(task).FileName, path);
        QCOMPARE(engine->outputOptions(task).RecordingTimeUs, 42000000); // kept as set
        // Index 7 was never added; it must give default options with an empty FileName.
        QCOMPARE(engine->outputOptions(7).FileName, QString());
    }

    // Inputs that must be refused when added: empty, constant filler, plain text with an .mp3
    // name, and a path never written.
    void badInputs_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("zero bytes") << "empty.mp3" << QByteArray();
        QTest::newRow("random bytes") << "noise.avi" << QByteArray(4096, '\x5a');
        QTest::newRow("text named mp3")
            << "text.mp3" << QByteArray("just some words, no sound\n").repeated(40);
        // The empty name makes badInputs use a path in the temporary folder that is never written.
        QTest::newRow("missing") << "" << QByteArray();
    }

    void badInputs()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        const QString path =
            name.isEmpty() ? Out("not_there.wav") : writeFile(m_dir.path(), name, bytes);
        auto engine = createFfmpegEngine();
        QCOMPARE(engine->addTask(path, {}), -1);
        QVERIFY(!engine->lastError().isEmpty());
        // A refused input must not leave a task behind.
        QCOMPARE(engine->tasksCount(), 0);
    }

    // Damaged files that still open: the task ends (converted as far as it goes, or failed with
    // its output removed), never a crash or a hang.
    void damagedInputs_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("damage");
        QTest::newRow("mp3 cut in half") << "tagged"
                                         << "cut";
        QTest::newRow("wav cut in half") << "tone"
                                         << "cut";
        QTest::newRow("mp4 with garbage inside") << "video"
                                                 << "garble";
        // "avi" is not a key in m_sources. damagedInputs builds that source first.
        QTest::newRow("avi with garbage inside") << "avi"
                                                 << "garble";
    }

    void damagedInputs()
    {
        QFETCH(QString, source);
        QFETCH(QString, damage);
        // value() gives an empty string for a missing key without inserting it, unlike operator[].
        QString src = m_sources.value(source);
        // Converts the video fixture to .avi with an empty spec. The conversion must finish before
        // the file can be damaged.
        if (source == "avi") {
            src = Out("damage_src.avi");
            QVERIFY(convert(m_sources["video"], src, "").Finished);
        }
        QByteArray bytes = fileBytes(src);
        // More than 1000 bytes, so that the half and the middle third below are real stretches of
        // the file.
        QVERIFY(bytes.size() > 1000);
        // cut keeps the first half. garble flips bits in every seventh byte of the middle third:
        // for 3000 bytes, positions 1000, 1007, … up to 1995.
        if (damage == "cut")
            bytes.truncate(bytes.size() / 2);
        else
            for (qsizetype i = bytes.size() / 3; i < bytes.size() * 2 / 3; i += 7)
                bytes[i] = char(bytes[i] ^ 0x5a);
        // The damaged copy gets its own name, so the fixture used by other tests stays intact.
        const QString path = writeFile(m_dir.path(), "damaged_" + QFileInfo(src).fileName(), bytes);
        const QString out = Out("damaged_out_" + QFileInfo(src).completeBaseName() + ".mp3");
        QString refusal;
        // refusal is filled only when setup is refused, as opposed to a run that fails after it
        // starts.
        const TaskEndInfo end = convert(path, out, "", &refusal);
        // Either the task finishes and its output opens, or it fails with an exception and error
        // text.
        if (end.Finished) {
            QVERIFY(readBack(out).ok);
        } else {
            QVERIFY(end.Exception);
            QVERIFY(!end.ErrorText.isEmpty());
            // After a failure, an output file may remain only when the setup was refused.
            QVERIFY(!QFile::exists(out) || !refusal.isEmpty());
        }
    }
};

} // namespace

// QTEST_GUILESS_MAIN provides the QCoreApplication event loop that the QTRY polling in convert
// needs. The .moc include is required because the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestEngineConvert)
#include "test_engine_convert.moc"
