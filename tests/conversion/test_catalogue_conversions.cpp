// Every profile of the shipped catalogue converts a short fixture with the real engine, and the
// output probes back with the profile's container, codecs, sample rate, channels, frame size and
// rate; "Original" keeps the source's size and rate; quality modes reach the encoders.
#include "conversion/options_builder.h"
#include "media/media_impl.h"
#include "media_fixtures.h"
#include "profiles/profile_apply.h"
#include "profiles/profile_catalogue.h"
#include "profiles/profile_text.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

using namespace quillon;

namespace {

// The codec name a probe reports for what an encoder writes.
QString DecodedName(const QString& encoder)
{
    // Known encoder names map to the codec name a probe reports, and two encoders can share one
    // decoded name (libx264 and libopenh264 both give "h264"). Any name not listed is returned
    // unchanged, so "flac" or "pcm_s16le" compare as they stand.
    static const QHash<QString, QString> kNames{
        {"libmp3lame", "mp3"},  {"libfaac", "aac"},    {"libvorbis", "vorbis"},
        {"libopus", "opus"},    {"libx264", "h264"},   {"libxvid", "mpeg4"},
        {"flv", "flv1"},        {"libtwolame", "mp2"}, {"libtheora", "theora"},
        {"libvpx", "vp8"},      {"libx265", "hevc"},   {"libopenh264", "h264"},
        {"libvpx-vp9", "vp9"},  {"libsvtav1", "av1"},  {"libaom-av1", "av1"},
        {"prores_ks", "prores"}};
    // QHash::value with a default returns the encoder itself when it has no entry, so an unlisted
    // encoder must already match its probe name.
    return kNames.value(encoder, encoder);
}

// The demuxer a probe names for a file of the extension (one of the names FFmpeg lists for it).
QString ContainerName(const QString& ext)
{
    // Only extensions whose demuxer name differs from the bare extension need an entry here. The
    // ".mp2" row maps to "mp3" because the probe names MPEG audio files that way.
    static const QHash<QString, QString> kNames{
        {".mp4", "mp4"},      {".m4a", "m4a"},  {".mov", "mov"},   {".mkv", "matroska"},
        {".webm", "webm"},    {".gif", "gif"},  {".flac", "flac"}, {".wav", "wav"},
        {".mp3", "mp3"},      {".opus", "ogg"}, {".ogg", "ogg"},   {".avi", "avi"},
        {".mka", "matroska"}, {".aac", "aac"},  {".ac3", "ac3"},   {".aiff", "aiff"},
        {".au", "au"},        {".wma", "asf"},  {".wmv", "asf"},   {".flv", "flv"},
        {".3gp", "3gp"},      {".mpg", "mpeg"}, {".mp2", "mp3"}};
    // The fallback drops the leading dot, so ".xyz" becomes "xyz". This assumes the extension
    // always starts with a dot.
    return kNames.value(ext, ext.mid(1));
}

// The demuxer names of "Format: mov,mp4,m4a,3gp,3g2,mj2 (QuickTime / MOV)" in a probe report.
QString ReportedFormat(const QString& report)
{
    // Report lines are taken as CRLF-separated. Only the first "Format: " line counts. mid(8)
    // skips the eight characters of "Format: ", and the section before " (" keeps
    // "mov,mp4,m4a,3gp,3g2,mj2" from the example.
    for (const QString& line : report.split(QStringLiteral("\r\n"))) {
        if (line.startsWith(QLatin1String("Format: ")))
            return line.mid(8).section(QStringLiteral(" ("), 0, 0);
    }
    // An empty result splits into a single empty entry, so the container check in profile() then
    // fails and prints the whole report.
    return {};
}

// Reads a whole output file so tests can search it for byte markers such as "hvc1", "Xing" or the
// FLAC header.
QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    // An unreadable file gives an empty array, so every later contains() check on it fails rather
    // than crashing.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Data-driven end-to-end test. Every row converts real fixtures through the options builder and
// the FFmpeg engine, then inspects the result with the probe. The fixtures, the catalogue and
// every output share the one temporary folder held by the test object.
class TestCatalogueConversions : public QObject {
    Q_OBJECT
private slots:
    // Runs once before all rows. Its fixtures and loaded profiles are reused by every row of
    // profile() and qualityModes(), so a failure here stops the whole test.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The tone feeds audio-only profiles. The clip, made at 320x240, feeds video profiles, and
        // that size is the source size the checks in profile() expect.
        m_tone = test::makeTone(m_dir.path(), "tone.wav", 1);
        m_video = test::makeVideo(m_dir.path(), "clip.mkv", 1, 320, 240, true);
        QVERIFY2(!m_tone.isEmpty() && !m_video.isEmpty(), "the ffmpeg tool makes the fixtures");
        QVERIFY(QDir(m_dir.path()).mkpath("out"));
        // The catalogue is read from the source tree at build-configured QUILLON_SOURCE_DIR, so
        // the test checks the shipped profile file itself.
        const CatalogueResult catalogue =
            loadCatalogue(QStringLiteral(QUILLON_SOURCE_DIR "/resources/format.dat"));
        QVERIFY2(catalogue.ok(), qPrintable(catalogue.error));
        m_profiles = catalogue.profiles;
    }

    // Builds one row per catalogue profile, named after the profile so a failing row names it.
    // Only the index is passed, and the row looks up the Profile itself.
    void profile_data()
    {
        QTest::addColumn<int>("index");
        // A failed check inside a _data function aborts the test, so an empty catalogue cannot
        // pass silently with zero rows.
        QVERIFY(!m_profiles.empty());
        for (int i = 0; i < int(m_profiles.size()); ++i)
            QTest::newRow(qPrintable(m_profiles[size_t(i)].Name)) << i;
    }
    void profile()
    {
        QFETCH(int, index);
        const Profile& profile = m_profiles[size_t(index)];
        // Width 0 marks an audio profile. Any other value, including -1 for "Original", selects
        // the video fixture.
        const bool video = profile.Width != 0; // -1: the source's size
        const QString source = video ? m_video : m_tone;
        // The source facts are set by hand to match the fixtures. copyProfileIntoTask runs last so
        // the profile's settings land on this prepared task.
        TaskRecord task = newTaskRecord(source, QFileInfo(source).fileName(), index);
        task.HasAudio = true;
        task.HasVideo = video;
        task.SourceWidth = video ? 320 : 0;
        task.SourceHeight = video ? 240 : 0;
        task.Duration = 1000000;
        // The output name carries the row index, so rows do not overwrite one another's files in
        // the shared folder.
        task.OutputName = m_dir.filePath("p%1").arg(index);
        copyProfileIntoTask(profile, index, task);

        BuildContext context;
        context.outputFolder = m_dir.filePath("out");
        context.exeFolder = m_dir.path() + '/';
        // A fresh engine per row makes the first added task index 0, which the next check relies
        // on.
        auto engine = media::createFfmpegEngine();
        const media::InputOptions input = buildInputOptions(task, context.clipMode);
        const int engineIndex = engine->addTask(input.FileName, input);
        QVERIFY2(engineIndex == 0, qPrintable(engine->lastError()));
        const auto output = buildOutputOptions(task, context);
        QVERIFY(output);
        QVERIFY2(engine->setOutputFile(engineIndex, output->FileName, *output),
                 qPrintable(engine->lastError()));

        media::TaskEndInfo result;
        bool ended = false;
        // A negative TaskIndex signals that the whole run ended. Any other value carries this
        // task's outcome, which is kept for the checks below. The lambda captures locals by
        // reference, so it must not outlive this row.
        engine->OnTerminate = [&](const media::TaskEndInfo& info) {
            if (info.TaskIndex < 0)
                ended = true;
            else
                result = info;
        };
        QVERIFY(engine->start(1));
        // QTRY_VERIFY_WITH_TIMEOUT keeps processing events while it polls, which lets the engine
        // deliver OnTerminate; it gives up after 120 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(ended, 120000);
        QVERIFY2(result.Finished && !result.Exception, qPrintable(result.ErrorText));

        auto probe = media::createAvProbe();
        QVERIFY2(probe->open(output->FileName), qPrintable(probe->lastError()));
        // The reported demuxer list is split on commas and must contain the name expected for the
        // profile's extension. For example, ".m4a" matches the "m4a" inside
        // "mov,mp4,m4a,3gp,3g2,mj2".
        QVERIFY2(ReportedFormat(probe->report())
                     .split(QLatin1Char(','))
                     .contains(ContainerName(profile.FileExt)),
                 qPrintable(probe->report()));
        // A profile with no audio encoder list, such as GIF, must produce a file with no audio
        // stream. Every other profile must produce exactly one.
        const bool silent = profile.AudioEnclist.isEmpty(); // GIF
        QCOMPARE(probe->audioStreamCount(), silent ? 0 : 1);
        // When the builder chose an audio codec, the probe must show it. Otherwise the profile's
        // own encoder is expected.
        if (!output->AudioCodec.isEmpty())
            QCOMPARE(probe->audioCodecName(), DecodedName(output->AudioCodec));
        else if (!silent)
            QCOMPARE(probe->audioCodecName(), DecodedName(profile.AudioEncoder));
        // Sample rate and channel count are checked only when the builder fixed a positive value.
        // Values of 0 or -1 leave the source's settings, so they are not checked.
        if (output->SampleRate > 0)
            QCOMPARE(probe->audioSampleRate(), output->SampleRate);
        if (output->AudioChannels > 0)
            QCOMPARE(probe->audioChannels(), output->AudioChannels);
        QCOMPARE(probe->videoStreamCount(), video ? 1 : 0);
        if (video) {
            // When the builder set a video codec, it must match too. The profile's encoder is
            // compared on the next line in every case.
            if (!output->VideoCodec.isEmpty())
                QCOMPARE(probe->videoCodecName(), DecodedName(output->VideoCodec));
            QCOMPARE(probe->videoCodecName(), DecodedName(profile.VideoEncoder));
            // A device's size is the largest it takes: the 320x240 source keeps its own.
            const bool fitsDevice =
                profile.FormatTag == kFitDownTag && profile.Width >= 320 && profile.Height >= 240;
            if (profile.Width > 0 && !fitsDevice) {
                int w = 0;
                int h = 0;
                // FrameSize must parse as "WxH". The picture plus its padding must equal both the
                // probed size and the profile's size. For example, 320x180 with PadTop 30 and
                // PadBottom 30 gives 320x240.
                QVERIFY(std::sscanf(output->FrameSize.toLatin1().constData(), "%dx%d", &w, &h) ==
                        2);
                QCOMPARE(probe->videoWidth(), w + output->PadLeft + output->PadRight);
                QCOMPARE(probe->videoHeight(), h + output->PadTop + output->PadBottom);
                QCOMPARE(probe->videoWidth(), profile.Width);
                QCOMPARE(probe->videoHeight(), profile.Height);
            } else { // "Original", or a device that takes it: the source's size
                QCOMPARE(probe->videoWidth(), 320);
                QCOMPARE(probe->videoHeight(), 240);
            }
            // The profile's rate, or the source's 25 fps for "Original".
            QVERIFY(probe->videoFrameRateDen() > 0);
            // The frame rate is probed as a fraction, and the check above keeps its denominator
            // from being zero.
            const double rate = double(probe->videoFrameRateNum()) / probe->videoFrameRateDen();
            // A Frame_Rate of 0 or less means "Original", so the fixture's 25 fps is expected. A
            // profile at 29.97 accepts anything within 1%, roughly 29.67 to 30.27.
            const double wanted = profile.Frame_Rate > 0 ? profile.Frame_Rate : 25.0;
            QVERIFY2(std::abs(rate - wanted) < 0.01 * wanted,
                     qPrintable(QStringLiteral("%1 fps").arg(rate)));
        }
        // HEVC in MP4 carries the "hvc1" sample entry that Apple's players ask for.
        if (profile.FileExt == QLatin1String(".mp4") && profile.VideoEncoder == "libx265")
            QVERIFY(FileBytes(output->FileName).contains("hvc1"));
        // The 24-bit profiles keep 24 bits a sample.
        if (profile.Name.contains(QLatin1String("24-bit")) && profile.FileExt == ".wav")
            QCOMPARE(probe->audioCodecName(), QStringLiteral("pcm_s24le"));
        // For a 24-bit FLAC, the bit depth is read straight from the STREAMINFO header. The 4-byte
        // "fLaC" magic and the 4-byte block header put STREAMINFO at byte 8. Its 10 bytes of block
        // and frame sizes, 20 bits of sample rate and 3 bits of channels leave the 5-bit field at
        // the low bit of byte 20 and the high nibble of byte 21.
        if (profile.Name.contains(QLatin1String("24-bit")) && profile.FileExt == ".flac") {
            // STREAMINFO: bits per sample less one in the 5 bits after the channel count.
            const QByteArray b = FileBytes(output->FileName);
            QVERIFY(b.size() > 22 && b.startsWith("fLaC"));
            // A stored value of 23 is binary 10111. Byte 20 ends in 1, byte 21's high nibble is
            // 0111, and adding one gives 24.
            const int bits = (((uchar(b[20]) & 1) << 4) | (uchar(b[21]) >> 4)) + 1;
            QCOMPARE(bits, 24);
        }
    }

    // "Original" in the size and rate lists keeps a 1080p60 source as it is: no scaling, no
    // padding, no change of rate.
    void originalKeepsSourceSizeAndRate()
    {
        // A half-second 1920x1080 source at 60 fps, encoded as H.264 with a sine tone. It is large
        // and fast enough that any scaling or rate change would show in the probe.
        const QString source = test::makeMedia(
            m_dir.path(), "hd60.mp4",
            {"-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=60:duration=0.5", "-f", "lavfi",
             "-i", "sine=frequency=500:duration=0.5", "-c:v", "libx264", "-preset", "ultrafast",
             "-pix_fmt", "yuv420p", "-shortest"});
        QVERIFY(!source.isEmpty());
        const int index = ProfileIndex(QStringLiteral("Phone - MP4 1080p (iPhone, Android)"));
        QVERIFY(index >= 0);
        TaskRecord task = SourceTask(source, index, 1920, 1080);
        // The size and rate are set through the same text readers the "Original" list entries use.
        // The next checks pin their results to -1 and 0.
        QVERIFY(readSizeText(kOriginalText, &task.Width, &task.Height));
        task.Frame_Rate = readFrameRate(kOriginalText, task.Frame_Rate);
        // A CRF choice is passed as well, so the file is encoded with constant quality while size
        // and rate stay as the source's.
        task.Video_Bitrate = readVideoBitrate(QStringLiteral("Quality 28 (CRF)"), 0);
        QCOMPARE(task.Width, -1);
        QCOMPARE(task.Frame_Rate, 0.0);
        QString out;
        QVERIFY(Convert(task, &out));
        auto probe = media::createAvProbe();
        QVERIFY2(probe->open(out), qPrintable(probe->lastError()));
        QCOMPARE(probe->videoWidth(), 1920);
        QCOMPARE(probe->videoHeight(), 1080);
        // The rate is compared exactly, because the output must carry the 60 fps source rate
        // unchanged.
        QCOMPARE(double(probe->videoFrameRateNum()) / probe->videoFrameRateDen(), 60.0);
    }

    // A constant-quality choice reaches the encoder as CRF (x264 and x265 write their settings
    // into the stream) and gives another file than a bit-rate choice; a VBR choice makes LAME
    // write a VBR ("Xing") header where a plain rate gives a CBR ("Info") one.
    void qualityModes_data()
    {
        // Each row gives a profile, a quality choice and a bit-rate choice, plus a byte marker
        // that only the quality file contains and one that only the bit-rate file contains.
        QTest::addColumn<QString>("profileName");
        QTest::addColumn<QString>("quality");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QByteArray>("qualityMark");
        QTest::addColumn<QByteArray>("rateMark");
        QTest::newRow("x264") << "Phone - MP4 1080p (iPhone, Android)"
                              << "Quality 23 (CRF)"
                              << "2000 kbps" << QByteArray(" crf=23.0") << QByteArray("rc=abr");
        QTest::newRow("x265") << "MP4 - HEVC Video (H.265)"
                              << "Quality 26 (CRF)"
                              << "1000 kbps" << QByteArray("crf=26.0")
                              << QByteArray("bitrate=1000");
        QTest::newRow("mp3") << "MP3 - MPEG Layer-3 Audio"
                             << "VBR ~190 kbps (V2)"
                             << "192 kbps" << QByteArray("Xing") << QByteArray("Info");
    }
    // The same profile and fixture are converted twice, once per choice. Each output's bytes are
    // searched for its mode's marker.
    void qualityModes()
    {
        QFETCH(QString, profileName);
        QFETCH(QString, quality);
        QFETCH(QString, rate);
        QFETCH(QByteArray, qualityMark);
        QFETCH(QByteArray, rateMark);
        const int index = ProfileIndex(profileName);
        QVERIFY(index >= 0);
        // Video is decided the same way as in profile(): a profile width other than 0.
        const bool video = m_profiles[size_t(index)].Width != 0;
        QList<QByteArray> files;
        // The order matters. files[0] holds the quality output and files[1] the bit-rate output,
        // as the checks below assume.
        for (const QString& choice : {quality, rate}) {
            // SourceTask gives every call a new output name, so the second conversion does not
            // overwrite the first file before its bytes are read.
            TaskRecord task =
                video ? SourceTask(m_video, index, 320, 240) : SourceTask(m_tone, index, 0, 0);
            if (video) {
                // A fixed 320x240 keeps the two video conversions alike in everything but the rate
                // control.
                task.Width = 320;
                task.Height = 240;
                task.Video_Bitrate = readVideoBitrate(choice, 0);
            } else {
                task.Audio_Bitrate = readAudioBitrate(choice, 0);
            }
            QString out;
            QVERIFY(Convert(task, &out));
            files << FileBytes(out);
        }
        // The rate marker's absence is checked only on the quality file, and the sizes must differ
        // so the two modes produced different encodes.
        QVERIFY(files[0].contains(qualityMark));
        QVERIFY(!files[0].contains(rateMark));
        QVERIFY(files[1].contains(rateMark));
        QVERIFY(files[0].size() != files[1].size());
    }

private:
    // Linear search by exact profile name. It returns the first match, or -1 when the name is not
    // in the catalogue.
    int ProfileIndex(const QString& name) const
    {
        for (size_t i = 0; i < m_profiles.size(); ++i)
            if (m_profiles[i].Name == name)
                return int(i);
        return -1;
    }

    // A positive width marks the source as having video. Every task gets a new "q<n>" output name
    // from the m_outputs counter.
    TaskRecord SourceTask(const QString& source, int index, int width, int height)
    {
        TaskRecord task = newTaskRecord(source, QFileInfo(source).fileName(), index);
        task.HasAudio = true;
        task.HasVideo = width > 0;
        task.SourceWidth = width;
        task.SourceHeight = height;
        task.Duration = 1000000;
        task.OutputName = m_dir.filePath(QStringLiteral("q%1").arg(++m_outputs));
        copyProfileIntoTask(m_profiles[size_t(index)], index, task);
        return task;
    }

    // Converts the task with the real engine; the output's path in `out`.
    bool Convert(TaskRecord& task, QString* out)
    {
        // Same pipeline as in profile(), but every failure returns false after a warning, so
        // callers can use it in a QVERIFY.
        BuildContext context;
        context.outputFolder = m_dir.filePath("out");
        context.exeFolder = m_dir.path() + '/';
        auto engine = media::createFfmpegEngine();
        const media::InputOptions input = buildInputOptions(task, context.clipMode);
        const int engineIndex = engine->addTask(input.FileName, input);
        if (engineIndex != 0) {
            qWarning() << engine->lastError();
            return false;
        }
        const auto output = buildOutputOptions(task, context);
        if (!output || !engine->setOutputFile(engineIndex, output->FileName, *output)) {
            qWarning() << engine->lastError();
            return false;
        }
        media::TaskEndInfo result;
        bool ended = false;
        engine->OnTerminate = [&](const media::TaskEndInfo& info) {
            if (info.TaskIndex < 0)
                ended = true;
            else
                result = info;
        };
        if (!engine->start(1))
            return false;
        QElapsedTimer timer;
        timer.start();
        // Events are pumped in slices of up to 50 ms so the engine can call OnTerminate. The wait
        // stops after 120 seconds even if the engine never ends.
        while (!ended && timer.elapsed() < 120000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // A timeout, an unfinished task or an exception all count as failure. The out path is
        // written only on success.
        if (!ended || !result.Finished || result.Exception) {
            qWarning() << result.ErrorText;
            return false;
        }
        *out = output->FileName;
        return true;
    }

    // Counter behind the "q<n>" output names. Each SourceTask call increments it first, so names
    // start at q1.
    int m_outputs = 0;
    // Holds the fixtures and every output. QTemporaryDir removes the folder when the test object
    // is destroyed.
    QTemporaryDir m_dir;
    QString m_tone;
    QString m_video;
    ProfileList m_profiles;
};

// QTEST_GUILESS_MAIN runs the test under a QCoreApplication, so no GUI is needed for the event
// processing the engine waits on.
QTEST_GUILESS_MAIN(TestCatalogueConversions)
#include "test_catalogue_conversions.moc"
