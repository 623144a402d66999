// The engine options builder: input records, sizes and rates, letterbox, clips, naming, limits.
#include "builder_fixture.h"

using namespace quillon;
using quillon::test::ProfiledTask;
using quillon::test::Touch;

// Each private slot below runs as its own test and each *_data slot feeds rows to the slot of the
// same name; init() rebuilds the folder and context first, so a change made to m_context in one
// row never reaches the next.
class TestOptionsBuilder : public QObject {
    Q_OBJECT
private slots:
    // Qt calls this before every test function and before every data row, so each row starts from
    // a fresh folder and the fixture's default BuildContext.
    void init()
    {
        // The fixture owns the folder; m_dir and m_context are copies taken from it, and tests
        // change only the copies.
        m_folder = std::make_unique<test::BuilderFolder>();
        m_dir = m_folder->dir;
        m_context = m_folder->context;
    }

    // Input-side rows: which sources get "vn=1" in their extra options and when the clip start is
    // moved into the input as a seek.
    void inputOptions_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("clipOn");
        QTest::addColumn<bool>("speed");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<qint64>("start");
        // Upper-case ".MP3" still gets "vn=1", so the builder matches the extension without regard
        // to case.
        QTest::newRow("upper-case audio extension")
            << "/m/clip.MP3" << false << false << "vn=1" << qint64(-1);
        QTest::newRow("flac") << "/m/a.flac" << false << false << "vn=1" << qint64(-1);
        // "a.mp" is expected to get "vn=1" just as the full audio extensions do.
        QTest::newRow("part of a listed name")
            << "/m/a.mp" << false << false << "vn=1" << qint64(-1);
        QTest::newRow("video file") << "/m/a.mp4" << false << false << "" << qint64(-1);
        QTest::newRow("no extension") << "/m/noext" << false << false << "" << qint64(-1);
        // Speed mode seeks in the input: with ClipStart 2500000 the input's StartTimeUs is
        // 2500000. The matching output start is checked in clipRange.
        QTest::newRow("clip, speed: seek in the input")
            << "/m/a.avi" << true << true << "" << qint64(2500000);
        // Accuracy mode leaves the input unseeked (-1) even though the clip is on.
        QTest::newRow("clip, accuracy: no input seek")
            << "/m/a.avi" << true << false << "" << qint64(-1);
    }
    void inputOptions()
    {
        QFETCH(QString, source);
        QFETCH(bool, clipOn);
        QFETCH(bool, speed);
        // The ".mp3" target is the same for every row, so only the source path decides "vn=1".
        TaskRecord t = ProfiledTask(source, ".mp3");
        t.ClipOn = clipOn;
        // The start and end are set in every row but matter only when clipOn is true; the rows
        // with the clip off expect start -1.
        t.ClipStart = 2500000;
        t.ClipEnd = 4000000;
        const auto in = buildInputOptions(t, speed ? ClipMode::Speed : ClipMode::Accuracy);
        QCOMPARE(in.FileName, source);
        // The input format is left empty in every row, so detection is left to the engine.
        QVERIFY(in.Format.isEmpty());
        QTEST(in.ExtraOptions, "extra");
        QTEST(static_cast<qint64>(in.StartTimeUs), "start");
    }

    // Rows for a task that keeps its source size and rate: Aspect is passed through only when a
    // ratio other than "Auto" was asked for, and never in the joining pass.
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
        // Width, Height -1 and Frame_Rate 0 ask to keep the source's size and rate, so FrameSize
        // and FrameRate stay empty and nothing is padded.
        t.Width = t.Height = -1;
        t.Frame_Rate = 0;
        t.SourceWidth = 1920;
        t.SourceHeight = 1080;
        t.AspectRatio = aspectRatio;
        // finalPhase is the merge joining pass; the "merge joining pass" row expects no aspect
        // even for "Auto".
        m_context.finalPhase = finalPhase;
        const auto o = buildOutputOptions(t, m_context);
        QVERIFY(o);
        QVERIFY(!o->DisableVideo);
        QCOMPARE(o->FrameSize, QString());
        QCOMPARE(o->FrameRate, QString());
        QTEST(o->Aspect, "aspect");
        // The four pads are checked together: keeping the source size must produce no letterbox on
        // any side.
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
        // CRF rows also carry "b:v=0", and VideoBitrate stays -1, so no target rate competes with
        // the quality setting.
        QTest::newRow("x264 crf") << "libx264" << crf23 << "" << qint64(0) << qint64(-1)
                                  << qint64(-1) << QStringList{"crf:v=23", "b:v=0"};
        QTest::newRow("x265 crf 0") << "libx265" << qint64(-1000) << "" << qint64(0) << qint64(-1)
                                    << qint64(-1) << QStringList{"crf:v=0", "b:v=0"};
        // mpeg4 takes no CRF; the same quality choice is expected as the fixed quantiser "q:v=5".
        QTest::newRow("mpeg4: fixed quantiser") << "mpeg4" << crf23 << "" << qint64(0) << qint64(-1)
                                                << qint64(-1) << QStringList{"q:v=5"};
        QTest::newRow("x264 plain rate") << "libx264" << qint64(2000000) << "" << qint64(0)
                                         << qint64(2000000) << qint64(-1) << QStringList{};
        // A plain -1 rate is neither a rate nor a quality choice: no bitrate and no extra lines.
        QTest::newRow("-1 (a missing key): no rate, as before")
            << "libx264" << qint64(-1) << "" << qint64(0) << qint64(-1) << qint64(-1)
            << QStringList{};
        // The negative audio values encode a VBR choice; the rows check only the setting the
        // encoder ends up with ("q:a=2" here), with no bitrate set.
        QTest::newRow("mp3 V2") << "" << qint64(0) << "libmp3lame" << qint64(-190102) << qint64(-1)
                                << qint64(-1) << QStringList{"q:a=2"};
        // A VBR value with no explicit level is mapped to the nearest quality, "q:a=7" in this
        // row.
        QTest::newRow("mp3 VBR without level: nearest")
            << "" << qint64(0) << "libmp3lame" << qint64(-100000) << qint64(-1) << qint64(-1)
            << QStringList{"q:a=7"};
        QTest::newRow("vorbis q6") << "" << qint64(0) << "libvorbis" << qint64(-192206)
                                   << qint64(-1) << qint64(-1) << QStringList{"q:a=6"};
        // Opus keeps its target as AudioBitrate (96000) and turns VBR on through "vbr:a=on".
        QTest::newRow("opus VBR") << "" << qint64(0) << "libopus" << qint64(-96000) << qint64(-1)
                                  << qint64(96000) << QStringList{"vbr:a=on"};
        // A plain Opus rate is held with "vbr:a=constrained" rather than Opus's unconstrained VBR.
        QTest::newRow("opus plain rate held")
            << "" << qint64(0) << "libopus" << qint64(96000) << qint64(-1) << qint64(96000)
            << QStringList{"vbr:a=constrained"};
        // AAC gets no VBR option: the aim of the VBR choice (128000) becomes its plain
        // AudioBitrate.
        QTest::newRow("aac VBR: its aim as rate") << "" << qint64(0) << "aac" << qint64(-128000)
                                                  << qint64(-1) << qint64(128000) << QStringList{};
    }
    // Video rows use a 640x480 ".avi" target and audio rows a ".mka" with no picture, so each row
    // exercises only one encoder's rate handling.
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
        // ExtraOptions holds one "key=value" per line, separated by CRLF; SkipEmptyParts lets an
        // empty string compare equal to the empty list.
        QTEST(o->ExtraOptions.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts), "extra");
    }

    // Letterbox rows: the source is scaled to fit inside Width x Height keeping its shape, the
    // rest is split evenly into pads, and Aspect becomes the box's ratio.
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
        // 1280x720 at a quarter is 320x180; the 60 spare rows become 30 on top and 30 at the
        // bottom, and the aspect is 320/240.
        QTest::newRow("16:9 into 4:3 box") << 320 << 240 << 1280 << 720 << "Auto"
                                           << "320x180" << 30 << 0 << "1.3333333333333333";
        // 480x640 scaled to width 320 is about 427 high; the expected 428 plus two pads of 26
        // fills the 480-high box exactly.
        QTest::newRow("upright too wide") << 320 << 480 << 480 << 640 << "Auto"
                                          << "320x428" << 26 << 0 << "0.6666666666666666";
        // An empty AspectRatio behaves like "Auto". 1000x900 at height 240 is about 267 wide; 268
        // plus two 26-wide side pads makes 320.
        QTest::newRow("landscape too tall") << 320 << 240 << 1000 << 900 << ""
                                            << "268x240" << 0 << 26 << "1.3333333333333333";
        // 360x640 at height 480 is 270 wide; the expected 272 plus two 24-wide pads makes 320.
        QTest::newRow("upright narrower") << 320 << 480 << 360 << 640 << "Auto"
                                          << "272x480" << 0 << 24 << "0.6666666666666666";
        QTest::newRow("same shape") << 320 << 240 << 640 << 480 << "Auto"
                                    << "320x240" << 0 << 0 << "1.3333333333333333";
        // 400x200 into a 321x200 box gives a height of 160.5, expected as 160 with pads of 20
        // each; the aspect is 321/200 = 1.605.
        QTest::newRow("half rounds to even") << 321 << 200 << 400 << 200 << "Auto"
                                             << "321x160" << 20 << 0 << "1.605";
        // Without a known source size (0 or -1) there is nothing to letterbox: the frame is the
        // box itself and only the aspect is set.
        QTest::newRow("unknown source size: scaled, no pads")
            << 320 << 240 << 0 << 0 << "Auto"
            << "320x240" << 0 << 0 << "1.3333333333333333";
        QTest::newRow("no video stream (-1): scaled, no pads")
            << 320 << 240 << -1 << -1 << "Auto"
            << "320x240" << 0 << 0 << "1.3333333333333333";
        // An explicit ratio disables letterboxing: the frame fills the box and the asked-for ratio
        // is passed through unchanged.
        QTest::newRow("fixed aspect: no letterbox") << 320 << 240 << 1280 << 720 << "16:9"
                                                    << "320x240" << 0 << 0 << "16:9";
    }
    // Pads are expected symmetric, so PadBottom is checked against "top" and PadRight against
    // "left"; the pad colour is expected to be 0.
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

    // Tasks made from their paths alone: the engine's worker, their only reader, is asked to fit
    // the picture into a set size (the builder cannot measure it) and to refuse a file without
    // pictures; tasks whose sources were read are letterboxed here and asked for neither.
    void engineReadsUnreadSources_data()
    {
        QTest::addColumn<bool>("unread");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("aspectRatio");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("size");
        // "Auto" with a set size on an unread source is left to the engine through "letterbox=1",
        // so FrameSize stays the box and no pads are computed here.
        QTest::newRow("unread, set size") << true << 320 << 240 << "Auto"
                                          << QStringList{"letterbox=1", "needvideo=1"} << "320x240";
        // With a fixed aspect there is no letterboxing to ask for, but the picture is still
        // required.
        QTest::newRow("unread, fixed aspect")
            << true << 320 << 240 << "16:9" << QStringList{"needvideo=1"} << "320x240";
        // A 0x0 size means an audio target: neither line is emitted and no FrameSize is set.
        QTest::newRow("unread, audio only") << true << 0 << 0 << "Auto" << QStringList{} << "";
        QTest::newRow("read, set size")
            << false << 320 << 240 << "Auto" << QStringList{} << "320x180";
    }
    // Only the two engine request lines are collected, so other extra options the builder adds do
    // not disturb the comparison.
    void engineReadsUnreadSources()
    {
        QFETCH(bool, unread);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QString, aspectRatio);
        TaskRecord t = ProfiledTask("/m/v.avi", ".avi");
        t.Width = width;
        t.Height = height;
        t.AspectRatio = aspectRatio;
        if (!unread) {
            t.HasVideo = true;
            t.SourceWidth = 1280;
            t.SourceHeight = 720;
        }
        // The context is copied so that engineReadsSources applies to this build only.
        BuildContext context = m_context;
        context.engineReadsSources = unread;
        const auto o = buildOutputOptions(t, context);
        QVERIFY(o);
        QStringList lines;
        for (const QString& line : o->ExtraOptions.split(QStringLiteral("\r\n")))
            if (line == "letterbox=1" || line == "needvideo=1")
                lines << line;
        QTEST(lines, "lines");
        QTEST(o->FrameSize, "size");
        // Only the read 1280x720 source into 320x240 is padded here: 30 on top and 0 on the left.
        QCOMPARE(o->PadLeft + o->PadTop, unread || width == 0 ? 0 : 30);
    }

    // A device profile's size ("fit" format tag) is the largest it takes: a source that fits
    // keeps its size and shape, a larger one is boxed into it; other profiles fill their size.
    void deviceSizeScalesDownOnly_data()
    {
        QTest::addColumn<QString>("formatTag");
        QTest::addColumn<int>("sourceWidth");
        QTest::addColumn<int>("sourceHeight");
        QTest::addColumn<QString>("size");
        QTest::addColumn<int>("top");
        QTest::addColumn<QString>("aspect");
        QTest::newRow("smaller source kept") << "fit" << 640 << 360 << "" << 0 << "";
        QTest::newRow("same size kept") << "fit" << 1920 << 1080 << "" << 0 << "";
        QTest::newRow("upright smaller source kept") << "fit" << 720 << 1080 << "" << 0 << "";
        // 3840x2160 halves exactly into the 1920x1080 device size, so no pads are needed.
        QTest::newRow("larger source scaled down")
            << "fit" << 3840 << 2160 << "1920x1080" << 0 << "1.7777777777777777";
        // 2000x1000 scaled by 0.96 is 1920x960; the spare 120 rows make pads of 60 on top and
        // bottom.
        QTest::newRow("wider larger source boxed")
            << "fit" << 2000 << 1000 << "1920x960" << 60 << "1.7777777777777777";
        // A square source taller than the device is boxed to 1080x1080 even though its width fits;
        // only PadTop is checked and it is 0.
        QTest::newRow("one side larger: boxed")
            << "fit" << 1280 << 1280 << "1080x1080" << 0 << "1.7777777777777777";
        // Without a source size the fit rule cannot compare, so the device's own size is used.
        QTest::newRow("unknown source size: the device's size")
            << "fit" << 0 << 0 << "1920x1080" << 0 << "1.7777777777777777";
        QTest::newRow("other profiles fill their size")
            << "" << 640 << 360 << "1920x1080" << 0 << "1.7777777777777777";
    }
    // Empty size and aspect in the fitting rows mean the source's own size is kept; a scaled row
    // also gets the device's 1920/1080 ratio.
    void deviceSizeScalesDownOnly()
    {
        QFETCH(QString, formatTag);
        QFETCH(int, sourceWidth);
        QFETCH(int, sourceHeight);
        TaskRecord t = ProfiledTask("/m/v.mp4", ".mp4");
        t.VideoEncoder = "libx264";
        t.FormatTag = formatTag;
        t.Width = 1920;
        t.Height = 1080;
        t.SourceWidth = sourceWidth;
        t.SourceHeight = sourceHeight;
        t.AspectRatio = "Auto";
        const auto o = buildOutputOptions(t, m_context);
        QVERIFY(o);
        QTEST(o->FrameSize, "size");
        QTEST(o->PadTop, "top");
        QTEST(o->Aspect, "aspect");
        QVERIFY(!o->DisableVideo);
    }

    // A single audio task checked field by field, then rebuilt to show Volume, FrameRate and
    // JoinInputs following the record and context.
    void audioOnlyRecord()
    {
        // The upper-case extension comes out lower-case in FileExt and in the name, and the "mp3"
        // encoder name is expected as "libmp3lame".
        TaskRecord t = ProfiledTask("/m/clip.MP3", ".MP3");
        t.AudioEncoder = "mp3";
        t.Sample_Rate = 44100;
        t.Audio_Bitrate = 192000;
        t.Channels = 2;
        t.Volume = 200;
        t.Norm = 1;
        // A frame rate on an audio-only record is still copied as text ("29.97"), while video and
        // subtitles stay disabled.
        t.Frame_Rate = 29.97;
        t.TaskID = 42;
        const auto o = buildOutputOptions(t, m_context);
        QVERIFY(o);
        // The name is the source's base name plus "_(new)" inside the context's output folder.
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

        // Volume -1 is passed through as it is, and joinInputs is taken from the context, not from
        // the record.
        t.Volume = -1;
        t.Frame_Rate = 25;
        m_context.joinInputs = true;
        const auto o2 = buildOutputOptions(t, m_context);
        QCOMPARE(o2->Volume, -1);
        QCOMPARE(o2->FrameRate, "25");
        QVERIFY(o2->JoinInputs);
    }

    // Tasks without a profile ("---") or already Done produce no options at all.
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
        // The record's VideoEncoder still reads "Default" afterwards.
        QCOMPARE(t.VideoEncoder, "Default");
    }

    // The output start is the clip start only in Accuracy mode; in Speed mode the seek is done on
    // the input (see inputOptions) and the output gets -1.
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
        // The recording time is the clip length in either mode: 4000000 - 1500000 = 2500000
        // microseconds.
        QCOMPARE(o->RecordingTimeUs, 2500000);
    }

    // Outside the joining pass the asked-for "16:9" is passed through; in it, the aspect is the
    // frame's own ratio, 320/240.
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

    // Output names: "_(new)" first, then "_(new_N)" with the lowest free N; any entry of that name
    // counts as taken, as does a hidden part file of an output still being written.
    void outputNaming_data()
    {
        QTest::addColumn<QStringList>("existing"); // in the output folder ("M:" = Merge folder)
        QTest::addColumn<bool>("merge");
        QTest::addColumn<bool>("trailingSeparator");
        QTest::addColumn<QString>("expected");
        // out/ and Merge/ are expected directly under the fixture's folder, since the expected
        // paths are joined onto m_dir.
        QTest::newRow("free name") << QStringList{} << false << false << "out/a_(new).mp3";
        QTest::newRow("folder with separator")
            << QStringList{} << false << true << "out/a_(new).mp3";
        QTest::newRow("two taken")
            << QStringList{"a_(new).mp3", "a_(new_1).mp3"} << false << false << "out/a_(new_2).mp3";
        // Taken names are not just counted: with _(new) and _(new_2) taken, the free _(new_1) is
        // chosen.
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
        // A dangling link, a folder and a link to a folder each block their name, so the first
        // free number is 4.
        QTest::newRow("dangling links and a folder")
            << QStringList{"a_(new).mp3", "L:a_(new_1).mp3", "D:a_(new_2).mp3", "S:a_(new_3).mp3"}
            << false << false << "out/a_(new_4).mp3";
        // An output being written holds its name through its hidden part file.
        QTest::newRow("output being written")
            << QStringList{".a_(new).mp3.quillon-part"} << false << false << "out/a_(new_1).mp3";
    }
    // Prefixes choose how each taken name is made; unprefixed names become empty files in out/.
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
        // A trailing '/' on the output folder must not change the result, which is compared as a
        // whole path.
        if (trailingSeparator)
            m_context.outputFolder += '/';
        TaskRecord t = ProfiledTask("/m/a.avi", ".mp3");
        t.IsMerge = merge;
        // A merge task is named after the fixed temporary "Merge_Temp" in the Merge folder, not
        // after OutputName or its source.
        if (merge)
            t.OutputName = "Merged Item 1";
        const auto o = buildOutputOptions(t, m_context);
        QFETCH(QString, expected);
        // The expected path is built after the setup so that both use the same m_dir.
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
        // An empty "named" means the settings must be accepted; otherwise the refusal text must
        // contain that piece.
        QTest::newRow("HD H.264") << "libx264"
                                  << ".mp4" << 1920 << 1080 << 25.0 << "";
        QTest::newRow("huge H.264") << "libx264"
                                    << ".mp4" << 100000 << 100000 << 25.0 << "100000x100000";
        // With no codec the ".avi" default is used; 8192 wide is refused while 8191 passes in the
        // next row.
        QTest::newRow("MPEG-4 side limit, container default")
            << ""
            << ".avi" << 8192 << 4096 << 0.0 << "8192x4096";
        QTest::newRow("MPEG-4 just fits") << "mpeg4"
                                          << ".avi" << 8191 << 4096 << 0.0 << "";
        QTest::newRow("rate far too high") << "mpeg4"
                                           << ".avi" << 320 << 240 << 100000.0 << "100000 fps";
        QTest::newRow("MPEG-1 rate") << "mpeg1video"
                                     << ".mpg" << 352 << 288 << 100.0 << "100 fps";
        // Rates that are too low are refused like ones that are too high; the refusal shows the
        // value as "0.5 fps".
        QTest::newRow("rate too low") << "libx264"
                                      << ".mkv" << 320 << 240 << 0.5 << "0.5 fps";
        // A frame with one side zero is refused by size ("320x0"); such rows skip the record check
        // below.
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
        // videoSettingsProblem takes the raw settings here and a built options record below; both
        // must agree for every row.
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
        // The source is the same size as the target, so no pads are added and the record check
        // sees the row's own size.
        if (width > 0 && height > 0) {
            const auto o = buildOutputOptions(t, m_context);
            QVERIFY(o);
            QCOMPARE(videoSettingsProblem(*o).isEmpty(), named.isEmpty());
        }
    }

    // Loudness goes to every first-pass output; subtitles stay with video outputs only.
    void loudnessAndSubtitles()
    {
        // Index 3 gives -16; indexes outside the known range, 0 and 9 here, give 0, which these
        // tests use to mean no normalising.
        m_context.loudnessTarget = loudnessTargetAt(3);
        QCOMPARE(m_context.loudnessTarget, -16.0);
        QCOMPARE(loudnessTargetAt(0), 0.0);
        QCOMPARE(loudnessTargetAt(9), 0.0);
        TaskRecord audio = ProfiledTask("/m/a.wav", ".mp3");
        auto o = buildOutputOptions(audio, m_context);
        QCOMPARE(o->LoudnessTarget, -16.0);
        // An audio target disables both video and subtitles while still getting the loudness
        // target.
        QVERIFY(o->DisableVideo && o->DisableSubtitle);
        TaskRecord video = ProfiledTask("/m/a.mkv", ".mkv");
        video.Width = 320;
        video.Height = 240;
        video.SourceWidth = 320;
        video.SourceHeight = 240;
        o = buildOutputOptions(video, m_context);
        QVERIFY(!o->DisableVideo && !o->DisableSubtitle);
        // In the joining pass loudness is 0 even though the context still holds -16, so the pieces
        // are not normalised twice.
        m_context.finalPhase = true; // the joining pass puts normalised pieces together
        QCOMPARE(buildOutputOptions(audio, m_context)->LoudnessTarget, 0.0);
    }

    // Cover pictures of audio outputs: the folder's picture when there is one (and folder
    // covers are on); the largest size for any picture, the source's own included.
    void coverLines_data()
    {
        QTest::addColumn<bool>("folderPicture");
        QTest::addColumn<bool>("folderCovers");
        QTest::addColumn<int>("maxSide");
        QTest::addColumn<bool>("video");
        QTest::addColumn<QStringList>("expected"); // "cover" for the folder picture's line
        QTest::newRow("folder picture") << true << true << 0 << false << QStringList{"cover"};
        QTest::newRow("folder picture, largest size")
            << true << true << 500 << false << QStringList{"cover", "cover_max=500"};
        QTest::newRow("no folder picture, largest size")
            << false << true << 500 << false << QStringList{"cover_max=500"};
        QTest::newRow("folder covers off, largest size")
            << true << false << 1000 << false << QStringList{"cover_max=1000"};
        QTest::newRow("no picture, no size") << false << true << 0 << false << QStringList{};
        QTest::newRow("video output") << true << true << 500 << true << QStringList{};
    }
    // Cover lines are found by prefix, and the folder picture's full path is reduced to "cover" so
    // that the expected lists need no temporary paths.
    void coverLines()
    {
        QFETCH(bool, folderPicture);
        QFETCH(bool, folderCovers);
        QFETCH(int, maxSide);
        QFETCH(bool, video);
        QFETCH(QStringList, expected);
        QVERIFY(m_dir.mkpath("album"));
        if (folderPicture)
            Touch(m_dir.filePath("album/cover.jpg"));
        // The source sits in "album", so a cover.jpg touched beside it is the folder picture;
        // video rows get a real size so that they build a video output.
        TaskRecord t = ProfiledTask(m_dir.filePath("album/01.flac"), video ? ".mkv" : ".mp3");
        if (video) {
            t.Width = t.SourceWidth = 320;
            t.Height = t.SourceHeight = 240;
        }
        m_context.folderCovers = folderCovers;
        m_context.coverMaxSide = maxSide;
        QStringList lines;
        for (const QString& line :
             buildOutputOptions(t, m_context)->ExtraOptions.split(QStringLiteral("\r\n"))) {
            if (line.startsWith(QLatin1String("cover=")))
                lines << (line == "cover=" + m_dir.filePath("album/cover.jpg") ? "cover" : line);
            else if (line.startsWith(QLatin1String("cover_max=")))
                lines << line;
        }
        QCOMPARE(lines, expected);
    }

    // With ReplayGain on, an output names its album: the source's folder and album tag together.
    void replayGainAlbums_data()
    {
        QTest::addColumn<QString>("firstSource");
        QTest::addColumn<QString>("firstAlbum");
        QTest::addColumn<QString>("secondSource");
        QTest::addColumn<QString>("secondAlbum");
        QTest::addColumn<bool>("sameAlbum");
        QTest::newRow("one folder, one album") << "/m/A/01.flac"
                                               << "Blue"
                                               << "/m/A/02.flac"
                                               << "Blue" << true;
        QTest::newRow("one folder, two albums") << "/m/A/01.flac"
                                                << "Blue"
                                                << "/m/A/02.flac"
                                                << "Red" << false;
        QTest::newRow("one album name in two folders") << "/m/A/01.flac"
                                                       << "Greatest"
                                                       << "/m/B/01.flac"
                                                       << "Greatest" << false;
        QTest::newRow("untagged: the folder") << "/m/A/01.wav"
                                              << ""
                                              << "/m/A/02.wav"
                                              << "" << true;
        QTest::newRow("untagged in two folders") << "/m/A/01.wav"
                                                 << ""
                                                 << "/m/B/01.wav"
                                                 << "" << false;
        QTest::newRow("tagged beside untagged") << "/m/A/01.flac"
                                                << "Blue"
                                                << "/m/A/02.wav"
                                                << "" << false;
        QTest::newRow("a folder named like the album's end") << "/m/A/01.flac"
                                                             << "B"
                                                             << "/m/A/B/01.flac"
                                                             << "" << false;
    }
    // Each source is built on its own with ReplayGain on, and the two album keys are compared;
    // only the key's sameness and form are checked, not its value.
    void replayGainAlbums()
    {
        QFETCH(QString, firstSource);
        QFETCH(QString, firstAlbum);
        QFETCH(QString, secondSource);
        QFETCH(QString, secondAlbum);
        QFETCH(bool, sameAlbum);
        m_context.replayGain = true;
        // The album tag is added only when given, so untagged rows have no "album" entry in Tags
        // at all.
        const auto lines = [&](const QString& source, const QString& album) {
            TaskRecord t = ProfiledTask(source, ".mp3");
            if (!album.isEmpty())
                t.Tags.insert(QStringLiteral("album"), album);
            return buildOutputOptions(t, m_context)->ExtraOptions.split(QStringLiteral("\r\n"));
        };
        const QStringList firstLines = lines(firstSource, firstAlbum);
        const QStringList secondLines = lines(secondSource, secondAlbum);
        QVERIFY(firstLines.contains(QStringLiteral("replaygain=1")));
        // Each output carries exactly one album line next to "replaygain=1".
        QCOMPARE(firstLines.filter(QStringLiteral("replaygain_album=")).size(), 1);
        QCOMPARE(secondLines.filter(QStringLiteral("replaygain_album=")).size(), 1);
        const QString first = firstLines.filter(QStringLiteral("replaygain_album=")).first();
        const QString second = secondLines.filter(QStringLiteral("replaygain_album=")).first();
        // The keys are longer than 20 characters, so even an empty folder and album still give a
        // full key.
        QVERIFY(first.size() > 20 && second.size() > 20);
        QCOMPARE(first == second, sameAlbum);
        // The key is a plain word: it never breaks the option lines.
        QVERIFY(QRegularExpression(QStringLiteral("^replaygain_album=[0-9a-f]+$"))
                    .match(first)
                    .hasMatch());
    }

    // Merged outputs and normalised ones name no album; without ReplayGain nothing is tagged.
    void replayGainWithoutAlbum()
    {
        // Without ReplayGain in the context, even a tagged source gets no replaygain lines of any
        // kind.
        TaskRecord t = ProfiledTask("/m/A/01.flac", ".mp3");
        t.Tags.insert(QStringLiteral("album"), QStringLiteral("Blue"));
        QVERIFY(
            !buildOutputOptions(t, m_context)->ExtraOptions.contains(QStringLiteral("replaygain")));
        m_context.replayGain = true;
        TaskRecord merge = t;
        merge.IsMerge = true;
        // The merged output in the joining pass keeps "replaygain=1" but names no album.
        m_context.finalPhase = true;
        const QString joined = buildOutputOptions(merge, m_context)->ExtraOptions;
        QVERIFY(joined.contains(QStringLiteral("replaygain=1")));
        QVERIFY(!joined.contains(QStringLiteral("replaygain_album")));
        m_context.finalPhase = false;
        // A loudness target also turns ReplayGain off: the output is normalised, so it gets no
        // replaygain lines.
        m_context.loudnessTarget = -16;
        QVERIFY(
            !buildOutputOptions(t, m_context)->ExtraOptions.contains(QStringLiteral("replaygain")));
    }

    // OutputName replaces the source's name: its folder is dropped and only its last extension, so
    // "live.set.flac" becomes "live.set".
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
    std::unique_ptr<test::BuilderFolder> m_folder; // a fresh folder for every test row
    // Root of the fixture's folder; expected paths such as "out/..." and "Merge/..." are joined
    // onto it.
    QDir m_dir;
    // Per-test build settings; tests change this copy freely because init() restores it before
    // each row.
    BuildContext m_context;
};

// Runs the tests without a GUI application object; the moc include provides the slot table
// Q_OBJECT needs.
QTEST_GUILESS_MAIN(TestOptionsBuilder)
#include "test_options_builder.moc"
