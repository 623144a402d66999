// The engine options builder: input and output records, container rules, letterbox, naming.
#include "conversion/options_builder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace quillon;

namespace {

// A task with a profile applied, as the list holds it before a run.
TaskRecord ProfiledTask(const QString& source, const QString& ext)
{
    TaskRecord t = newTaskRecord(source, QFileInfo(source).fileName(), 7);
    t.ProfileName = QStringLiteral("Test profile");
    t.ProfileIndex = 0;
    t.State = TaskState::Ready;
    t.FileExt = ext;
    return t;
}

void Touch(const QString& path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

} // namespace

class TestOptionsBuilder : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_tmp = std::make_unique<QTemporaryDir>();
        QVERIFY(m_tmp->isValid());
        m_dir = QDir(m_tmp->path());
        m_context = BuildContext{};
        m_context.outputFolder = m_dir.filePath(QStringLiteral("out"));
        m_context.exeFolder = m_dir.path() + QLatin1Char('/');
        QVERIFY(m_dir.mkpath(QStringLiteral("out")));
        QVERIFY(m_dir.mkpath(QStringLiteral("Merge")));
    }

    void inputOptions_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("clipOn");
        QTest::addColumn<bool>("speed");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<qint64>("start");
        QTest::newRow("upper-case audio extension")
            << "/m/clip.MP3" << false << false << "vn=1" << qint64(-1);
        QTest::newRow("flac") << "/m/a.flac" << false << false << "vn=1" << qint64(-1);
        QTest::newRow("part of a listed name")
            << "/m/a.mp" << false << false << "vn=1" << qint64(-1);
        QTest::newRow("video file") << "/m/a.mp4" << false << false << "" << qint64(-1);
        QTest::newRow("no extension") << "/m/noext" << false << false << "" << qint64(-1);
        QTest::newRow("clip, speed: seek in the input")
            << "/m/a.avi" << true << true << "" << qint64(2500000);
        QTest::newRow("clip, accuracy: no input seek")
            << "/m/a.avi" << true << false << "" << qint64(-1);
    }
    void inputOptions()
    {
        QFETCH(QString, source);
        QFETCH(bool, clipOn);
        QFETCH(bool, speed);
        TaskRecord t = ProfiledTask(source, ".mp3");
        t.ClipOn = clipOn;
        t.ClipStart = 2500000;
        t.ClipEnd = 4000000;
        const auto in = buildInputOptions(t, speed ? ClipMode::Speed : ClipMode::Accuracy);
        QCOMPARE(in.FileName, source);
        QVERIFY(in.Format.isEmpty());
        QTEST(in.ExtraOptions, "extra");
        QTEST(static_cast<qint64>(in.StartTimeUs), "start");
    }

    void codecNames_data()
    {
        QTest::addColumn<QString>("videoEncoder");
        QTest::addColumn<QString>("audioEncoder");
        QTest::addColumn<QString>("vcodec");
        QTest::addColumn<QString>("vtag");
        QTest::addColumn<QString>("vpre");
        QTest::addColumn<QString>("acodec");
        QTest::addColumn<QString>("storedVideo");
        QTest::addColumn<QString>("storedAudio");
        QTest::newRow("divx/aac") << "divx"
                                  << "aac"
                                  << "mpeg4"
                                  << "DIVX"
                                  << ""
                                  << "libfaac"
                                  << "divx"
                                  << "aac";
        QTest::newRow("xvid/mp3") << "XviD"
                                  << "MP3"
                                  << "libxvid"
                                  << ""
                                  << ""
                                  << "libmp3lame"
                                  << "xvid"
                                  << "mp3";
        QTest::newRow("wmv3/wma7") << "wmv3"
                                   << "wma7"
                                   << "wmv2"
                                   << ""
                                   << ""
                                   << "wmav2"
                                   << "wmv3"
                                   << "wma7";
        QTest::newRow("x264/ac3") << "x264"
                                  << "ac3"
                                  << "libx264"
                                  << ""
                                  << "libx264-default"
                                  << "ac3"
                                  << "x264"
                                  << "ac3";
        QTest::newRow("h264/flac") << "H264"
                                   << "flac"
                                   << "libx264"
                                   << ""
                                   << "libx264-default"
                                   << "flac"
                                   << "h264"
                                   << "flac";
        QTest::newRow("other names pass") << "mpeg4"
                                          << "mp2a"
                                          << "mpeg4"
                                          << ""
                                          << ""
                                          << "mp2"
                                          << "mpeg4"
                                          << "mp2a";
        QTest::newRow("unknown names pass lower-cased") << "Theora"
                                                        << "Vorbis"
                                                        << "theora"
                                                        << ""
                                                        << ""
                                                        << "vorbis"
                                                        << "theora"
                                                        << "vorbis";
        QTest::newRow("Default means none") << "Default"
                                            << "Default"
                                            << ""
                                            << ""
                                            << ""
                                            << ""
                                            << ""
                                            << "";
        QTest::newRow("empty means none") << ""
                                          << ""
                                          << ""
                                          << ""
                                          << ""
                                          << ""
                                          << ""
                                          << "";
    }
    void codecNames()
    {
        QFETCH(QString, videoEncoder);
        QFETCH(QString, audioEncoder);
        TaskRecord t = ProfiledTask("/m/a.avi", ".avi");
        t.Width = 320;
        t.Height = 240;
        t.AspectRatio = "4:3";
        t.VideoEncoder = videoEncoder;
        t.AudioEncoder = audioEncoder;
        const auto o = buildOutputOptions(t, m_context);
        QVERIFY(o);
        QTEST(o->VideoCodec, "vcodec");
        QTEST(o->VideoTag, "vtag");
        QTEST(o->VideoPreset, "vpre");
        QTEST(o->AudioCodec, "acodec");
        QTEST(t.VideoEncoder, "storedVideo");
        QTEST(t.AudioEncoder, "storedAudio");
    }

    void containerRules_data()
    {
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("venc");
        QTest::addColumn<QString>("aenc");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("rate");
        QTest::addColumn<qint64>("abitrate");
        // expected
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("vcodec");
        QTest::addColumn<QString>("acodec");
        QTest::addColumn<int>("ar");
        QTest::addColumn<int>("ac");
        QTest::addColumn<qint64>("ab");
        QTest::addColumn<bool>("vn");
        QTest::addColumn<QString>("fileExt");

        QTest::newRow("flv without rate")
            << ".flv"
            << "FLV"
            << ""
            << "flv"
            << "mp3" << 320 << 240 << 0 << qint64(0) << ""
            << "flv"
            << "libmp3lame" << 22050 << -1 << qint64(-1) << false << ".flv";
        QTest::newRow("flv 44100 kept") << ".FLV"
                                        << "FLV"
                                        << ""
                                        << ""
                                        << "" << 320 << 240 << 44100 << qint64(0) << ""
                                        << ""
                                        << "" << 44100 << -1 << qint64(-1) << false << ".flv";
        QTest::newRow("swf 48000 replaced") << ".swf"
                                            << "SWF"
                                            << ""
                                            << ""
                                            << "" << 320 << 240 << 48000 << qint64(0) << ""
                                            << ""
                                            << "" << 22050 << -1 << qint64(-1) << false << ".swf";
        QTest::newRow("ogg untouched") << ".ogg"
                                       << "OGG"
                                       << ""
                                       << ""
                                       << "vorbis" << 0 << 0 << 48000 << qint64(0) << ""
                                       << ""
                                       << "vorbis" << 48000 << -1 << qint64(-1) << true << ".ogg";
        QTest::newRow("PSP profile") << ".mp4"
                                     << "Sony PSP Video"
                                     << ""
                                     << "mpeg4"
                                     << "aac" << 320 << 240 << 0 << qint64(0) << "psp"
                                     << "mpeg4"
                                     << "libfaac" << -1 << -1 << qint64(-1) << false << ".mp4";
        QTest::newRow("mp4 PS3 tag, no video encoder")
            << ".mp4"
            << "Generic"
            << "PS3 "
            << ""
            << "" << 320 << 240 << 0 << qint64(0) << "psp"
            << ""
            << "" << -1 << -1 << qint64(-1) << false << ".mp4";
        QTest::newRow("mp4 without audio encoder")
            << ".mp4"
            << "Generic"
            << ""
            << "h264"
            << "Default" << 320 << 240 << 0 << qint64(0) << ""
            << "libx264"
            << "libfaac" << -1 << -1 << qint64(-1) << false << ".mp4";
        QTest::newRow("rm10") << ".rm10"
                              << "Real"
                              << ""
                              << ""
                              << "" << 320 << 240 << 0 << qint64(0) << ""
                              << "rv10"
                              << "" << -1 << -1 << qint64(-1) << false << "_rv10.rm";
        QTest::newRow("rm20") << ".rm20"
                              << "Real"
                              << ""
                              << ""
                              << "" << 320 << 240 << 0 << qint64(0) << ""
                              << "rv20"
                              << "" << -1 << -1 << qint64(-1) << false << "_rv20.rm";
        QTest::newRow("wmv defaults") << ".wmv"
                                      << "WMV"
                                      << ""
                                      << ""
                                      << "" << 320 << 240 << 0 << qint64(0) << ""
                                      << "wmv2"
                                      << "wmav2" << -1 << -1 << qint64(-1) << false << ".wmv";
        QTest::newRow("wmv unmapped names") << ".wmv"
                                            << "WMV"
                                            << ""
                                            << "WMV3"
                                            << "wma7" << 320 << 240 << 0 << qint64(0) << ""
                                            << "wmv3"
                                            << "wma7" << -1 << -1 << qint64(-1) << false << ".wmv";
        QTest::newRow("mkv") << ".mkv"
                             << "MKV"
                             << ""
                             << "mpeg4"
                             << "" << 320 << 240 << 0 << qint64(0) << ""
                             << "libx264"
                             << "" << -1 << -1 << qint64(-1) << false << ".mkv";
        QTest::newRow("wma") << ".wma"
                             << "WMA"
                             << ""
                             << ""
                             << "mp3" << 0 << 0 << 44100 << qint64(128000) << ""
                             << ""
                             << "wmav2" << 44100 << -1 << qint64(128000) << true << ".wma";
        QTest::newRow("3gp h263 at an H.263 size")
            << ".3gp"
            << "3GP"
            << ""
            << "h263"
            << "aac" << 176 << 144 << 22050 << qint64(64000) << ""
            << "h263"
            << "libfaac" << 8000 << 1 << qint64(12200) << false << ".3gp";
        QTest::newRow("3gp h263 low bit rate kept")
            << ".3gp"
            << "3GP"
            << ""
            << "h263"
            << "aac" << 176 << 144 << 0 << qint64(8000) << ""
            << "h263"
            << "libfaac" << 8000 << 1 << qint64(8000) << false << ".3gp";
        QTest::newRow("3gp h263 at another size")
            << ".3gp"
            << "3GP"
            << ""
            << "h263"
            << "amr_nb" << 320 << 240 << 8000 << qint64(12200) << ""
            << "mpeg4"
            << "libfaac" << 44100 << -1 << qint64(128000) << false << ".3gp";
        QTest::newRow("3g2 mpeg4 untouched")
            << ".3g2"
            << "3G2"
            << ""
            << "mpeg4"
            << "aac" << 320 << 240 << 22050 << qint64(64000) << ""
            << "mpeg4"
            << "libfaac" << 22050 << -1 << qint64(64000) << false << ".3g2";
        QTest::newRow("mpg MPG1") << ".mpg"
                                  << "MPEG"
                                  << "MPG1"
                                  << ""
                                  << "" << 352 << 288 << 0 << qint64(0) << ""
                                  << "mpeg1video"
                                  << "" << -1 << -1 << qint64(-1) << false << ".mpg";
        QTest::newRow("mpg mpg2") << ".mpg"
                                  << "MPEG"
                                  << "mpg2"
                                  << ""
                                  << "" << 352 << 288 << 0 << qint64(0) << ""
                                  << "mpeg2video"
                                  << "" << -1 << -1 << qint64(-1) << false << ".mpg";
    }
    void containerRules()
    {
        QFETCH(QString, ext);
        QFETCH(QString, profile);
        QFETCH(QString, tag);
        QFETCH(QString, venc);
        QFETCH(QString, aenc);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, rate);
        QFETCH(qint64, abitrate);
        TaskRecord t = ProfiledTask("/m/source.avi", ext);
        t.ProfileName = profile;
        t.FormatTag = tag;
        t.VideoEncoder = venc;
        t.AudioEncoder = aenc;
        t.Width = width;
        t.Height = height;
        t.AspectRatio = "4:3";
        t.Sample_Rate = rate;
        t.Audio_Bitrate = abitrate;
        const auto o = buildOutputOptions(t, m_context);
        QVERIFY(o);
        QTEST(o->Format, "format");
        QTEST(o->VideoCodec, "vcodec");
        QTEST(o->AudioCodec, "acodec");
        QTEST(o->SampleRate, "ar");
        QTEST(o->AudioChannels, "ac");
        QTEST(static_cast<qint64>(o->AudioBitrate), "ab");
        QTEST(o->DisableVideo, "vn");
        QTEST(o->FileExt, "fileExt");
        QVERIFY(o->FileName.endsWith(QStringLiteral("source_(new)") + o->FileExt));
    }

    // Containers and codecs of today's profiles; the rules above stay as they were.
    void modernContainerRules_data()
    {
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("venc");
        QTest::addColumn<QString>("aenc");
        QTest::addColumn<int>("width");
        // expected
        QTest::addColumn<QString>("vcodec");
        QTest::addColumn<QString>("acodec");
        QTest::addColumn<QString>("vtag");
        QTest::addColumn<QString>("vpre");
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<bool>("vn");
        const QStringList vp9Speed{"deadline:v=good", "cpu-used:v=4", "row-mt:v=1"};
        QTest::newRow("webm vp9 opus") << ".webm"
                                       << ""
                                       << "libvpx-vp9"
                                       << "libopus" << -1 << "libvpx-vp9"
                                       << "libopus"
                                       << ""
                                       << "" << vp9Speed << false;
        QTest::newRow("webm takes only its codecs") << ".webm"
                                                    << ""
                                                    << "libx264"
                                                    << "aac" << 640 << "libvpx-vp9"
                                                    << "libopus"
                                                    << ""
                                                    << "" << vp9Speed << false;
        QTest::newRow("webm av1 vorbis") << ".webm"
                                         << ""
                                         << "libsvtav1"
                                         << "libvorbis" << -1 << "libsvtav1"
                                         << "libvorbis"
                                         << ""
                                         << "" << QStringList{"preset:v=8"} << false;
        QTest::newRow("webm sound only") << ".webm"
                                         << ""
                                         << ""
                                         << "" << 0 << ""
                                         << "libopus"
                                         << ""
                                         << "" << QStringList{} << true;
        QTest::newRow("mp4 hevc tagged hvc1") << ".mp4"
                                              << ""
                                              << "libx265"
                                              << "aac" << -1 << "libx265"
                                              << "libfaac"
                                              << "hvc1"
                                              << "" << QStringList{} << false;
        QTest::newRow("mp4 hevc, default sound") << ".mp4"
                                                 << ""
                                                 << "libx265"
                                                 << "" << 1280 << "libx265"
                                                 << "libfaac"
                                                 << "hvc1"
                                                 << "" << QStringList{} << false;
        QTest::newRow("mov hevc tagged hvc1") << ".mov"
                                              << ""
                                              << "libx265"
                                              << "aac" << -1 << "libx265"
                                              << "libfaac"
                                              << "hvc1"
                                              << "" << QStringList{} << false;
        QTest::newRow("mkv hevc kept") << ".mkv"
                                       << ""
                                       << "libx265"
                                       << "aac" << -1 << "libx265"
                                       << "libfaac"
                                       << ""
                                       << "" << QStringList{} << false;
        QTest::newRow("mkv av1 kept") << ".mkv"
                                      << ""
                                      << "libaom-av1"
                                      << "libopus" << -1 << "libaom-av1"
                                      << "libopus"
                                      << ""
                                      << "" << QStringList{"cpu-used:v=6", "row-mt:v=1"} << false;
        QTest::newRow("mkv other encoders: x264 as before")
            << ".mkv"
            << ""
            << "mpeg4"
            << "" << 640 << "libx264"
            << ""
            << ""
            << "libx264-default" << QStringList{} << false;
        QTest::newRow("mov prores 422")
            << ".mov"
            << ""
            << "prores_ks"
            << "pcm_s16le" << -1 << "prores_ks"
            << "pcm_s16le"
            << ""
            << "" << QStringList{"pix_fmt:v=yuv422p10le", "profile:v=standard"} << false;
        QTest::newRow("mov dnxhr")
            << ".mov"
            << ""
            << "dnxhd"
            << "pcm_s24le" << -1 << "dnxhd"
            << "pcm_s24le"
            << ""
            << "" << QStringList{"profile:v=dnxhr_hq", "pix_fmt:v=yuv422p"} << false;
        QTest::newRow("gif silent, own palette")
            << ".gif"
            << ""
            << ""
            << "" << 480 << "gif"
            << ""
            << ""
            << "" << QStringList{"an=1", "pix_fmt:v=pal8"} << false;
        QTest::newRow("flac 24-bit") << ".flac"
                                     << "24"
                                     << ""
                                     << "flac" << 0 << ""
                                     << "flac"
                                     << ""
                                     << "" << QStringList{"sample_fmt:a=s32"} << true;
        QTest::newRow("flac") << ".flac"
                              << ""
                              << ""
                              << "flac" << 0 << ""
                              << "flac"
                              << ""
                              << "" << QStringList{} << true;
    }
    void modernContainerRules()
    {
        QFETCH(QString, ext);
        QFETCH(QString, tag);
        QFETCH(QString, venc);
        QFETCH(QString, aenc);
        QFETCH(int, width);
        TaskRecord t = ProfiledTask("/m/source.mkv", ext);
        t.FormatTag = tag;
        t.VideoEncoder = venc;
        t.AudioEncoder = aenc;
        t.Width = width;
        t.Height = width < 0 ? -1 : width * 9 / 16;
        t.SourceWidth = 1280;
        t.SourceHeight = 720;
        const auto o = buildOutputOptions(t, m_context);
        QVERIFY(o);
        QTEST(o->VideoCodec, "vcodec");
        QTEST(o->AudioCodec, "acodec");
        QTEST(o->VideoTag, "vtag");
        QTEST(o->VideoPreset, "vpre");
        QTEST(o->ExtraOptions.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts), "extra");
        QTEST(o->DisableVideo, "vn");
        QCOMPARE(o->Format, QString());
        QCOMPARE(o->FileExt, ext);
    }

    // "Original" (Width = Height = -1, Frame_Rate 0): the source's size, shape and rate.
    void originalSizeAndRate_data()
    {
        QTest::addColumn<QString>("aspectRatio");
        QTest::addColumn<bool>("finalPhase");
        QTest::addColumn<QString>("aspect");
        QTest::newRow("auto") << "Auto" << false << "";
        QTest::newRow("no aspect") << "" << false << "";
        QTest::newRow("aspect asked for") << "16:9" << false << "16:9";
        QTest::newRow("merge joining pass") << "Auto" << true << "";
    }
    void originalSizeAndRate()
    {
        QFETCH(QString, aspectRatio);
        QFETCH(bool, finalPhase);
        TaskRecord t = ProfiledTask("/m/hd.mp4", ".mp4");
        t.VideoEncoder = "libx264";
        t.Width = t.Height = -1;
        t.Frame_Rate = 0;
        t.SourceWidth = 1920;
        t.SourceHeight = 1080;
        t.AspectRatio = aspectRatio;
        m_context.finalPhase = finalPhase;
        const auto o = buildOutputOptions(t, m_context);
        QVERIFY(o);
        QVERIFY(!o->DisableVideo);
        QCOMPARE(o->FrameSize, QString());
        QCOMPARE(o->FrameRate, QString());
        QTEST(o->Aspect, "aspect");
        QCOMPARE(o->PadTop + o->PadBottom + o->PadLeft + o->PadRight, 0);
    }

    // Constant quality and VBR choices become the encoders' own settings.
    void rateModes_data()
    {
        QTest::addColumn<QString>("venc");
        QTest::addColumn<qint64>("videoBitrate");
        QTest::addColumn<QString>("aenc");
        QTest::addColumn<qint64>("audioBitrate");
        QTest::addColumn<qint64>("vb");
        QTest::addColumn<qint64>("ab");
        QTest::addColumn<QStringList>("extra");
        const qint64 crf23 = -1023; // "Quality 23 (CRF)"
        QTest::newRow("x264 crf") << "libx264" << crf23 << "" << qint64(0) << qint64(-1)
                                  << qint64(-1) << QStringList{"crf:v=23", "b:v=0"};
        QTest::newRow("x265 crf 0") << "libx265" << qint64(-1000) << "" << qint64(0) << qint64(-1)
                                    << qint64(-1) << QStringList{"crf:v=0", "b:v=0"};
        QTest::newRow("mpeg4: fixed quantiser") << "mpeg4" << crf23 << "" << qint64(0) << qint64(-1)
                                                << qint64(-1) << QStringList{"q:v=5"};
        QTest::newRow("x264 plain rate") << "libx264" << qint64(2000000) << "" << qint64(0)
                                         << qint64(2000000) << qint64(-1) << QStringList{};
        QTest::newRow("-1 (a missing key): no rate, as before")
            << "libx264" << qint64(-1) << "" << qint64(0) << qint64(-1) << qint64(-1)
            << QStringList{};
        QTest::newRow("mp3 V2") << "" << qint64(0) << "libmp3lame" << qint64(-190102) << qint64(-1)
                                << qint64(-1) << QStringList{"q:a=2"};
        QTest::newRow("mp3 VBR without level: nearest")
            << "" << qint64(0) << "libmp3lame" << qint64(-100000) << qint64(-1) << qint64(-1)
            << QStringList{"q:a=7"};
        QTest::newRow("vorbis q6") << "" << qint64(0) << "libvorbis" << qint64(-192206)
                                   << qint64(-1) << qint64(-1) << QStringList{"q:a=6"};
        QTest::newRow("opus VBR") << "" << qint64(0) << "libopus" << qint64(-96000) << qint64(-1)
                                  << qint64(96000) << QStringList{"vbr:a=on"};
        QTest::newRow("opus plain rate held")
            << "" << qint64(0) << "libopus" << qint64(96000) << qint64(-1) << qint64(96000)
            << QStringList{"vbr:a=constrained"};
        QTest::newRow("aac VBR: its aim as rate") << "" << qint64(0) << "aac" << qint64(-128000)
                                                  << qint64(-1) << qint64(128000) << QStringList{};
    }
    void rateModes()
    {
        QFETCH(QString, venc);
        QFETCH(qint64, videoBitrate);
        QFETCH(QString, aenc);
        QFETCH(qint64, audioBitrate);
        const bool video = !venc.isEmpty();
        TaskRecord t = ProfiledTask(video ? "/m/v.mkv" : "/m/a.wav", video ? ".avi" : ".mka");
        t.VideoEncoder = venc;
        t.AudioEncoder = aenc;
        t.Width = video ? 640 : 0;
        t.Height = video ? 480 : 0;
        t.Video_Bitrate = videoBitrate;
        t.Audio_Bitrate = audioBitrate;
        const auto o = buildOutputOptions(t, m_context);
        QVERIFY(o);
        QTEST(static_cast<qint64>(o->VideoBitrate), "vb");
        QTEST(static_cast<qint64>(o->AudioBitrate), "ab");
        QTEST(o->ExtraOptions.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts), "extra");
    }

    void letterbox_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("sourceWidth");
        QTest::addColumn<int>("sourceHeight");
        QTest::addColumn<QString>("aspectRatio");
        QTest::addColumn<QString>("size");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("left");
        QTest::addColumn<QString>("aspect");
        QTest::newRow("16:9 into 4:3 box") << 320 << 240 << 1280 << 720 << "Auto"
                                           << "320x180" << 30 << 0 << "1.3333333333333333";
        QTest::newRow("upright too wide") << 320 << 480 << 480 << 640 << "Auto"
                                          << "320x428" << 26 << 0 << "0.6666666666666666";
        QTest::newRow("landscape too tall") << 320 << 240 << 1000 << 900 << ""
                                            << "268x240" << 0 << 26 << "1.3333333333333333";
        QTest::newRow("upright narrower") << 320 << 480 << 360 << 640 << "Auto"
                                          << "272x480" << 0 << 24 << "0.6666666666666666";
        QTest::newRow("same shape") << 320 << 240 << 640 << 480 << "Auto"
                                    << "320x240" << 0 << 0 << "1.3333333333333333";
        QTest::newRow("half rounds to even") << 321 << 200 << 400 << 200 << "Auto"
                                             << "321x160" << 20 << 0 << "1.605";
        QTest::newRow("unknown source size: scaled, no pads")
            << 320 << 240 << 0 << 0 << "Auto"
            << "320x240" << 0 << 0 << "1.3333333333333333";
        QTest::newRow("no video stream (-1): scaled, no pads")
            << 320 << 240 << -1 << -1 << "Auto"
            << "320x240" << 0 << 0 << "1.3333333333333333";
        QTest::newRow("fixed aspect: no letterbox") << 320 << 240 << 1280 << 720 << "16:9"
                                                    << "320x240" << 0 << 0 << "16:9";
    }
    void letterbox()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, sourceWidth);
        QFETCH(int, sourceHeight);
        QFETCH(QString, aspectRatio);
        TaskRecord t = ProfiledTask("/m/v.avi", ".avi");
        t.Width = width;
        t.Height = height;
        t.SourceWidth = sourceWidth;
        t.SourceHeight = sourceHeight;
        t.AspectRatio = aspectRatio;
        const auto o = buildOutputOptions(t, m_context);
        QVERIFY(o);
        QTEST(o->FrameSize, "size");
        QTEST(o->PadTop, "top");
        QTEST(o->PadBottom, "top");
        QTEST(o->PadLeft, "left");
        QTEST(o->PadRight, "left");
        QTEST(o->Aspect, "aspect");
        QCOMPARE(o->PadColor, 0);
        QVERIFY(!o->DisableVideo);
    }

    void audioOnlyRecord()
    {
        TaskRecord t = ProfiledTask("/m/clip.MP3", ".MP3");
        t.AudioEncoder = "mp3";
        t.Sample_Rate = 44100;
        t.Audio_Bitrate = 192000;
        t.Channels = 2;
        t.Volume = 200;
        t.Norm = 1;
        t.Frame_Rate = 29.97;
        t.TaskID = 42;
        const auto o = buildOutputOptions(t, m_context);
        QVERIFY(o);
        QCOMPARE(o->FileName, m_context.outputFolder + "/clip_(new).mp3");
        QCOMPARE(o->FileExt, ".mp3");
        QVERIFY(o->DisableVideo);
        QVERIFY(o->DisableSubtitle);
        QVERIFY(o->FrameSize.isEmpty());
        QCOMPARE(o->AudioCodec, "libmp3lame");
        QCOMPARE(o->SampleRate, 44100);
        QCOMPARE(o->AudioBitrate, 192000);
        QCOMPARE(o->AudioChannels, 2);
        QCOMPARE(o->Volume, 200);
        QCOMPARE(o->TVNorm, 1);
        QCOMPARE(o->FrameRate, "29.97");
        QCOMPARE(o->StartTimeUs, -1);
        QCOMPARE(o->RecordingTimeUs, -1);
        QVERIFY(!o->JoinInputs);

        t.Volume = -1;
        t.Frame_Rate = 25;
        m_context.joinInputs = true;
        const auto o2 = buildOutputOptions(t, m_context);
        QCOMPARE(o2->Volume, -1);
        QCOMPARE(o2->FrameRate, "25");
        QVERIFY(o2->JoinInputs);
    }

    void skippedTasks_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<int>("state");
        QTest::newRow("no profile") << "---" << int(TaskState::NoProfile);
        QTest::newRow("done") << "MP3" << int(TaskState::Done);
    }
    void skippedTasks()
    {
        QFETCH(QString, profile);
        QFETCH(int, state);
        TaskRecord t = ProfiledTask("/m/a.mp3", ".mp3");
        t.ProfileName = profile;
        t.State = TaskState(state);
        t.VideoEncoder = "Default";
        QVERIFY(!buildOutputOptions(t, m_context));
        QCOMPARE(t.VideoEncoder, "Default");
    }

    void clipRange_data()
    {
        QTest::addColumn<bool>("speed");
        QTest::addColumn<qint64>("start");
        QTest::newRow("accuracy") << false << qint64(1500000);
        QTest::newRow("speed") << true << qint64(-1);
    }
    void clipRange()
    {
        QFETCH(bool, speed);
        TaskRecord t = ProfiledTask("/m/a.wav", ".mp3");
        t.ClipOn = true;
        t.ClipStart = 1500000;
        t.ClipEnd = 4000000;
        m_context.clipMode = speed ? ClipMode::Speed : ClipMode::Accuracy;
        const auto o = buildOutputOptions(t, m_context);
        QTEST(static_cast<qint64>(o->StartTimeUs), "start");
        QCOMPARE(o->RecordingTimeUs, 2500000);
    }

    void finalPhase()
    {
        TaskRecord t = ProfiledTask("/m/v.avi", ".avi");
        t.Width = 320;
        t.Height = 240;
        t.AspectRatio = "16:9";
        QCOMPARE(buildOutputOptions(t, m_context)->Aspect, "16:9");
        m_context.finalPhase = true;
        const auto o = buildOutputOptions(t, m_context);
        QCOMPARE(o->Aspect, "1.3333333333333333");
    }

    void outputNaming_data()
    {
        QTest::addColumn<QStringList>("existing"); // in the output folder ("M:" = Merge folder)
        QTest::addColumn<bool>("merge");
        QTest::addColumn<bool>("trailingSeparator");
        QTest::addColumn<QString>("expected");
        QTest::newRow("free name") << QStringList{} << false << false << "out/a_(new).mp3";
        QTest::newRow("folder with separator")
            << QStringList{} << false << true << "out/a_(new).mp3";
        QTest::newRow("two taken")
            << QStringList{"a_(new).mp3", "a_(new_1).mp3"} << false << false << "out/a_(new_2).mp3";
        QTest::newRow("gap is reused")
            << QStringList{"a_(new).mp3", "a_(new_2).mp3"} << false << false << "out/a_(new_1).mp3";
        QTest::newRow("other extension does not count")
            << QStringList{"a_(new).wav"} << false << false << "out/a_(new).mp3";
        QTest::newRow("merge temporary")
            << QStringList{} << true << false << "Merge/Merge_Temp_(new).mp3";
        QTest::newRow("merge temporary taken") << QStringList{"M:Merge_Temp_(new).mp3"} << true
                                               << false << "Merge/Merge_Temp_(new_1).mp3";
        // "L:" a symbolic link to a missing file, "D:" a folder, "S:" a link to a folder.
        QTest::newRow("dangling link is taken")
            << QStringList{"L:a_(new).mp3"} << false << false << "out/a_(new_1).mp3";
        QTest::newRow("dangling links and a folder")
            << QStringList{"a_(new).mp3", "L:a_(new_1).mp3", "D:a_(new_2).mp3", "S:a_(new_3).mp3"}
            << false << false << "out/a_(new_4).mp3";
    }
    void outputNaming()
    {
        QFETCH(QStringList, existing);
        QFETCH(bool, merge);
        QFETCH(bool, trailingSeparator);
        for (const QString& name : existing) {
            if (name.startsWith("M:"))
                Touch(m_dir.filePath("Merge/" + name.mid(2)));
            else if (name.startsWith("L:"))
                QVERIFY(QFile::link(m_dir.filePath("gone/nothing.mp3"),
                                    m_dir.filePath("out/" + name.mid(2))));
            else if (name.startsWith("D:"))
                QVERIFY(QDir(m_dir.filePath("out")).mkdir(name.mid(2)));
            else if (name.startsWith("S:"))
                QVERIFY(QFile::link(m_dir.filePath("out"), m_dir.filePath("out/" + name.mid(2))));
            else
                Touch(m_dir.filePath("out/" + name));
        }
        if (trailingSeparator)
            m_context.outputFolder += '/';
        TaskRecord t = ProfiledTask("/m/a.avi", ".mp3");
        t.IsMerge = merge;
        if (merge)
            t.OutputName = "Merged Item 1";
        const auto o = buildOutputOptions(t, m_context);
        QFETCH(QString, expected);
        QCOMPARE(o->FileName, m_dir.filePath(expected));
    }

    // Frame sizes and rates outside what the encoder takes are named in the refusal.
    void videoLimits_data()
    {
        QTest::addColumn<QString>("codec");
        QTest::addColumn<QString>("ext");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("named"); // empty: accepted
        QTest::newRow("HD H.264") << "libx264"
                                  << ".mp4" << 1920 << 1080 << 25.0 << "";
        QTest::newRow("huge H.264") << "libx264"
                                    << ".mp4" << 100000 << 100000 << 25.0 << "100000x100000";
        QTest::newRow("MPEG-4 side limit, container default")
            << ""
            << ".avi" << 8192 << 4096 << 0.0 << "8192x4096";
        QTest::newRow("MPEG-4 just fits") << "mpeg4"
                                          << ".avi" << 8191 << 4096 << 0.0 << "";
        QTest::newRow("rate far too high") << "mpeg4"
                                           << ".avi" << 320 << 240 << 100000.0 << "100000 fps";
        QTest::newRow("MPEG-1 rate") << "mpeg1video"
                                     << ".mpg" << 352 << 288 << 100.0 << "100 fps";
        QTest::newRow("rate too low") << "libx264"
                                      << ".mkv" << 320 << 240 << 0.5 << "0.5 fps";
        QTest::newRow("one side only") << "libx264"
                                       << ".mkv" << 320 << 0 << 0.0 << "320x0";
    }
    void videoLimits()
    {
        QFETCH(QString, codec);
        QFETCH(QString, ext);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(double, rate);
        QFETCH(QString, named);
        const QString problem = videoSettingsProblem(codec, ext, width, height, rate);
        if (named.isEmpty())
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
        else
            QVERIFY2(problem.contains(named), qPrintable(problem));

        // The same through a built record, its pads counted in.
        TaskRecord t = ProfiledTask("/m/a.avi", ext);
        t.VideoEncoder = codec;
        t.Width = width;
        t.Height = height;
        t.SourceWidth = width;
        t.SourceHeight = height;
        t.Frame_Rate = rate;
        if (width > 0 && height > 0) {
            const auto o = buildOutputOptions(t, m_context);
            QVERIFY(o);
            QCOMPARE(videoSettingsProblem(*o).isEmpty(), named.isEmpty());
        }
    }

    // Loudness goes to every first-pass output; subtitles stay with video outputs only.
    void loudnessAndSubtitles()
    {
        m_context.loudnessTarget = loudnessTargetAt(3);
        QCOMPARE(m_context.loudnessTarget, -16.0);
        QCOMPARE(loudnessTargetAt(0), 0.0);
        QCOMPARE(loudnessTargetAt(9), 0.0);
        TaskRecord audio = ProfiledTask("/m/a.wav", ".mp3");
        auto o = buildOutputOptions(audio, m_context);
        QCOMPARE(o->LoudnessTarget, -16.0);
        QVERIFY(o->DisableVideo && o->DisableSubtitle);
        TaskRecord video = ProfiledTask("/m/a.mkv", ".mkv");
        video.Width = 320;
        video.Height = 240;
        video.SourceWidth = 320;
        video.SourceHeight = 240;
        o = buildOutputOptions(video, m_context);
        QVERIFY(!o->DisableVideo && !o->DisableSubtitle);
        m_context.finalPhase = true; // the joining pass puts normalised pieces together
        QCOMPARE(buildOutputOptions(audio, m_context)->LoudnessTarget, 0.0);
    }

    void outputNamedAfterOutputName()
    {
        TaskRecord t = ProfiledTask("/m/a.avi", ".mp3");
        t.OutputName = "/elsewhere/Merged Item 3";
        QCOMPARE(buildOutputOptions(t, m_context)->FileName,
                 m_dir.filePath("out/Merged Item 3_(new).mp3"));
        t.OutputName = "/elsewhere/live.set.flac";
        QCOMPARE(buildOutputOptions(t, m_context)->FileName,
                 m_dir.filePath("out/live.set_(new).mp3"));
    }

private:
    std::unique_ptr<QTemporaryDir> m_tmp; // a fresh folder for every test row
    QDir m_dir;
    BuildContext m_context;
};

QTEST_GUILESS_MAIN(TestOptionsBuilder)
#include "test_options_builder.moc"
