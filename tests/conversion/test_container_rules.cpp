// The engine options builder's codec and container rules: which codecs, tags and options each
// output extension and profile tag gets, for the classic and the modern profiles.
#include "builder_fixture.h"

using namespace quillon;
using quillon::test::ProfiledTask;

// Unit test of buildOutputOptions alone. Tasks come from ProfiledTask with fields set per row, and
// only the returned options and the task's rewritten encoder names are checked; no engine runs.
class TestContainerRules : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test function and every data row, so each row builds against a fresh
    // BuilderFolder and context.
    void init()
    {
        m_folder = std::make_unique<test::BuilderFolder>();
        m_dir = m_folder->dir;
        m_context = m_folder->context;
    }

    // The first two columns are the encoder names given to the task. The rest are the expected
    // codec, tag and preset options, and the names the builder leaves in the task's own
    // VideoEncoder and AudioEncoder fields.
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
        // "divx" becomes the mpeg4 codec with a DIVX tag, and "aac" becomes libfaac. The task
        // keeps the names it was given.
        QTest::newRow("divx/aac") << "divx"
                                  << "aac"
                                  << "mpeg4"
                                  << "DIVX"
                                  << ""
                                  << "libfaac"
                                  << "divx"
                                  << "aac";
        // "XviD" selects libxvid, and the task's name is stored lower-cased as "xvid".
        QTest::newRow("xvid/mp3") << "XviD"
                                  << "MP3"
                                  << "libxvid"
                                  << ""
                                  << ""
                                  << "libmp3lame"
                                  << "xvid"
                                  << "mp3";
        // The wmv3 and wma7 names encode with wmv2 and wmav2, while the task keeps its original
        // names.
        QTest::newRow("wmv3/wma7") << "wmv3"
                                   << "wma7"
                                   << "wmv2"
                                   << ""
                                   << ""
                                   << "wmav2"
                                   << "wmv3"
                                   << "wma7";
        // Both the "x264" and "H264" spellings select libx264 with the libx264-default preset. The
        // stored name stays the lower-cased input.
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
        // A name with no mapping for video, such as "mpeg4", passes through. The audio name "mp2a"
        // still maps to the mp2 codec but is stored unchanged.
        QTest::newRow("other names pass") << "mpeg4"
                                          << "mp2a"
                                          << "mpeg4"
                                          << ""
                                          << ""
                                          << "mp2"
                                          << "mpeg4"
                                          << "mp2a";
        // Unknown names are lower-cased both in the options and in the task.
        QTest::newRow("unknown names pass lower-cased") << "Theora"
                                                        << "Vorbis"
                                                        << "theora"
                                                        << ""
                                                        << ""
                                                        << "vorbis"
                                                        << "theora"
                                                        << "vorbis";
        // "Default" counts as no encoder: every codec option stays empty, and the task's fields
        // are cleared.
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
    // The task is given a 320x240 4:3 picture in an AVI, so the video path is taken. The task is
    // checked after the build because the builder rewrites its encoder fields.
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

    // The first group of columns are task inputs: extension, profile name, format tag, encoders,
    // size, sample rate and audio bit rate. The expected columns follow the "expected" marker. An
    // expected -1 in ar, ac or ab is the value where no rule sets that option.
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

        // FLV with no chosen sample rate gets 22050, the flv video codec and libmp3lame for mp3.
        QTest::newRow("flv without rate")
            << ".flv"
            << "FLV"
            << ""
            << "flv"
            << "mp3" << 320 << 240 << 0 << qint64(0) << ""
            << "flv"
            << "libmp3lame" << 22050 << -1 << qint64(-1) << false << ".flv";
        // An upper-case ".FLV" extension still gets the FLV rules. 44100 is kept, and the output
        // extension comes out lower-case.
        QTest::newRow("flv 44100 kept") << ".FLV"
                                        << "FLV"
                                        << ""
                                        << ""
                                        << "" << 320 << 240 << 44100 << qint64(0) << ""
                                        << ""
                                        << "" << 44100 << -1 << qint64(-1) << false << ".flv";
        // For SWF, a 48000 rate is replaced by 22050 rather than kept as FLV keeps 44100.
        QTest::newRow("swf 48000 replaced") << ".swf"
                                            << "SWF"
                                            << ""
                                            << ""
                                            << "" << 320 << 240 << 48000 << qint64(0) << ""
                                            << ""
                                            << "" << 22050 << -1 << qint64(-1) << false << ".swf";
        // A width and height of 0 disables video. The Ogg rate and vorbis codec pass through as
        // given.
        QTest::newRow("ogg untouched") << ".ogg"
                                       << "OGG"
                                       << ""
                                       << ""
                                       << "vorbis" << 0 << 0 << 48000 << qint64(0) << ""
                                       << ""
                                       << "vorbis" << 48000 << -1 << qint64(-1) << true << ".ogg";
        // The PSP profile name selects the psp format. The tag-only row below reaches the same
        // format, and its trailing space in "PS3 " is part of what it tests.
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
        // A "Default" audio encoder in MP4 still gets libfaac, and h264 maps to libx264.
        QTest::newRow("mp4 without audio encoder")
            << ".mp4"
            << "Generic"
            << ""
            << "h264"
            << "Default" << 320 << 240 << 0 << qint64(0) << ""
            << "libx264"
            << "libfaac" << -1 << -1 << qint64(-1) << false << ".mp4";
        // The pseudo-extensions ".rm10" and ".rm20" choose rv10 or rv20 and are turned into
        // "_rv10.rm" or "_rv20.rm" in the output name.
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
        // WMV with no encoders gets wmv2 and wmav2. The next row shows that named encoders are
        // lower-cased instead of replaced.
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
        // Matroska with an mpeg4 encoder is given libx264 instead.
        QTest::newRow("mkv") << ".mkv"
                             << "MKV"
                             << ""
                             << "mpeg4"
                             << "" << 320 << 240 << 0 << qint64(0) << ""
                             << "libx264"
                             << "" << -1 << -1 << qint64(-1) << false << ".mkv";
        // A WMA output drops video and uses wmav2 even when mp3 was asked for. Its 44100 rate and
        // 128000 bit rate are kept.
        QTest::newRow("wma") << ".wma"
                             << "WMA"
                             << ""
                             << ""
                             << "mp3" << 0 << 0 << 44100 << qint64(128000) << ""
                             << ""
                             << "wmav2" << 44100 << -1 << qint64(128000) << true << ".wma";
        // H.263 in 3GP at the 176x144 size forces narrow-band sound: 8000 Hz, one channel, and the
        // 64000 bit rate is lowered to 12200.
        QTest::newRow("3gp h263 at an H.263 size")
            << ".3gp"
            << "3GP"
            << ""
            << "h263"
            << "aac" << 176 << 144 << 22050 << qint64(64000) << ""
            << "h263"
            << "libfaac" << 8000 << 1 << qint64(12200) << false << ".3gp";
        // A bit rate already below 12200, here 8000, is kept rather than raised.
        QTest::newRow("3gp h263 low bit rate kept")
            << ".3gp"
            << "3GP"
            << ""
            << "h263"
            << "aac" << 176 << 144 << 0 << qint64(8000) << ""
            << "h263"
            << "libfaac" << 8000 << 1 << qint64(8000) << false << ".3gp";
        // At 320x240, a size H.263 is not chosen for, the video becomes mpeg4, and the sound
        // becomes libfaac at 44100 Hz and 128000 b/s, overriding amr_nb, 8000 and 12200.
        QTest::newRow("3gp h263 at another size")
            << ".3gp"
            << "3GP"
            << ""
            << "h263"
            << "amr_nb" << 320 << 240 << 8000 << qint64(12200) << ""
            << "mpeg4"
            << "libfaac" << 44100 << -1 << qint64(128000) << false << ".3gp";
        // 3G2 with mpeg4 keeps the given rate and bit rate, since no H.263 rule applies.
        QTest::newRow("3g2 mpeg4 untouched")
            << ".3g2"
            << "3G2"
            << ""
            << "mpeg4"
            << "aac" << 320 << 240 << 22050 << qint64(64000) << ""
            << "mpeg4"
            << "libfaac" << 22050 << -1 << qint64(64000) << false << ".3g2";
        // The MPG1 tag selects mpeg1video and the lower-case "mpg2" tag selects mpeg2video, so the
        // tag is matched without regard to case.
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
    // Builds one task per row from the inputs, with a 4:3 aspect, and compares every expected
    // option.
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
        // The output name is the source stem with "_(new)" and the chosen extension. For ".rm10"
        // that is "source_(new)_rv10.rm".
        QVERIFY(o->FileName.endsWith(QStringLiteral("source_(new)") + o->FileExt));
    }

    // Containers and codecs of today's profiles; the rules above stay as they were.
    void modernContainerRules_data()
    {
        // Input columns are extension, tag, encoders and width. The height is derived in the test.
        // ExtraOptions is compared as a list of "name:stream=value" entries.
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
        // The VP9 speed options shared by the two rows that end up with libvpx-vp9.
        const QStringList vp9Speed{"deadline:v=good", "cpu-used:v=4", "row-mt:v=1"};
        QTest::newRow("webm vp9 opus") << ".webm"
                                       << ""
                                       << "libvpx-vp9"
                                       << "libopus" << -1 << "libvpx-vp9"
                                       << "libopus"
                                       << ""
                                       << "" << vp9Speed << false;
        // WebM takes only its own codecs: libx264 and aac are replaced by libvpx-vp9 and libopus.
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
        // With a width of 0, WebM drops video yet still picks libopus for the empty audio encoder,
        // and adds no extra options.
        QTest::newRow("webm sound only") << ".webm"
                                         << ""
                                         << ""
                                         << "" << 0 << ""
                                         << "libopus"
                                         << ""
                                         << "" << QStringList{} << true;
        // HEVC in MP4 or MOV gets the hvc1 tag. An empty audio encoder falls back to libfaac
        // there.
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
        // Matroska keeps HEVC and AV1 encoders as given and adds no hvc1 tag.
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
        // Any other video encoder in Matroska still gets libx264 with its default preset, as in
        // the classic rules.
        QTest::newRow("mkv other encoders: x264 as before")
            << ".mkv"
            << ""
            << "mpeg4"
            << "" << 640 << "libx264"
            << ""
            << ""
            << "libx264-default" << QStringList{} << false;
        // ProRes and DNxHR carry their pixel format and profile as extra options. The PCM audio
        // codecs pass through.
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
        // GIF has no audio codec. It drops sound through an "an=1" extra option and asks for a
        // pal8 picture, while DisableVideo stays false.
        QTest::newRow("gif silent, own palette")
            << ".gif"
            << ""
            << ""
            << "" << 480 << "gif"
            << ""
            << ""
            << "" << QStringList{"an=1", "pix_fmt:v=pal8"} << false;
        // A "24" tag on FLAC adds a 32-bit sample format for the encoder. The plain FLAC row below
        // gets no extra option.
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
    // The source is set to 1280x720 so "Original" rows have a source size to keep.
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
        // A width of -1 keeps the "Original" height of -1. Any other width gets a 16:9 height: 640
        // gives 360, 480 gives 270, 1280 gives 720 and 0 gives 0.
        t.Height = width < 0 ? -1 : width * 9 / 16;
        t.SourceWidth = 1280;
        t.SourceHeight = 720;
        const auto o = buildOutputOptions(t, m_context);
        QVERIFY(o);
        QTEST(o->VideoCodec, "vcodec");
        QTEST(o->AudioCodec, "acodec");
        QTEST(o->VideoTag, "vtag");
        QTEST(o->VideoPreset, "vpre");
        // Extra options are joined with CRLF, so they are split on it and compared in order
        // against the expected list.
        QTEST(o->ExtraOptions.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts), "extra");
        QTEST(o->DisableVideo, "vn");
        // No modern row sets a muxer format, and the output extension is never rewritten as the
        // Real pseudo-extensions are.
        QCOMPARE(o->Format, QString());
        QCOMPARE(o->FileExt, ext);
    }

    // "Original" (Width = Height = -1, Frame_Rate 0): the source's size, shape and rate.

private:
    std::unique_ptr<test::BuilderFolder> m_folder; // a fresh folder for every test row
    QDir m_dir;
    // A copy of the fresh folder's context, taken in init() for each row and passed to every
    // build.
    BuildContext m_context;
};

// Runs the tests under a QCoreApplication, since only the options builder is exercised and no GUI
// is needed.
QTEST_GUILESS_MAIN(TestContainerRules)
#include "test_container_rules.moc"
