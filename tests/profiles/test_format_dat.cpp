// The shipped catalogue: it loads, its defaults are among its own choices, and every choice of
// every list is accepted, through the options builder, by the profile's encoders and container
// on this machine's FFmpeg.
#include "conversion/options_builder.h"
#include "core/rate_modes.h"
#include "media/ff_engine_plan.h"
#include "profiles/comma_list.h"
#include "profiles/profile_apply.h"
#include "profiles/profile_catalogue.h"
#include "profiles/profile_menu_logic.h"
#include "profiles/profile_text.h"

#include <QTemporaryDir>
#include <QtTest>
#include <functional>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

using namespace quillon;

namespace {

// What the engine learns of a 1280x720, 30 fps H.264 source with 48 kHz stereo sound; a sound
// file without the picture.
media::InputFacts SourceFacts(bool withVideo)
{
    media::InputFacts in;
    in.fileName = QStringLiteral("/in/clip.mkv");
    in.durationUs = 1000000;
    in.hasVideo = withVideo;
    if (withVideo) {
        in.videoCodec = AV_CODEC_ID_H264;
        in.width = 1280;
        in.height = 720;
        in.pixFmt = AV_PIX_FMT_YUV420P;
        in.frameRate = AVRational{30, 1};
    }
    in.hasAudio = true;
    in.audioCodec = AV_CODEC_ID_PCM_S16LE;
    in.sampleRate = 48000;
    in.channels = 2;
    in.sampleFmt = AV_SAMPLE_FMT_S16;
    return in;
}

QString CataloguePath()
{
    return QStringLiteral(QUILLON_SOURCE_DIR "/resources/format.dat");
}

// The encoder names of a list; an empty list is the single choice "Default" (empty name).
QStringList Encoders(const QString& list)
{
    if (list.trimmed().isEmpty())
        return {QString()};
    QStringList names;
    for (const QString& n : splitCommaList(list))
        names << n.trimmed();
    return names;
}

} // namespace

class TestFormatDat : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        av_log_set_level(AV_LOG_QUIET);
        m_catalogue = loadCatalogue(CataloguePath());
        QVERIFY2(m_catalogue.ok(), qPrintable(m_catalogue.error));
    }

    void layoutCopyMatchesSource()
    {
        // The build copies the catalogue beside the executable.
        const CatalogueResult copy =
            loadCatalogue(QStringLiteral(QUILLON_LAYOUT_DIR "/format.dat"));
        QVERIFY2(copy.ok(), qPrintable(copy.error));
        QCOMPARE(copy.profiles.size(), m_catalogue.profiles.size());
    }

    void catalogueShape()
    {
        const ProfileList& list = m_catalogue.profiles;
        QVERIFY(list.size() >= 20);
        QCOMPARE(m_catalogue.catalogueLast, int(list.size()) - 1);
        ProfileKind last = ProfileKind::Audio;
        QSet<QString> names;
        for (const Profile& f : list) {
            QCOMPARE(f.Category, 1);
            QVERIFY2(!f.Name.isEmpty() && !f.Description.isEmpty(), qPrintable(f.Name));
            QVERIFY2(!names.contains(f.Name), qPrintable(f.Name + " twice"));
            names << f.Name;
            QVERIFY2(f.IconName.startsWith(QLatin1String("ICON")), qPrintable(f.Name));
            QVERIFY2(QFile::exists(QStringLiteral(QUILLON_SOURCE_DIR "/resources/profiles/") +
                                   f.IconName.toLower() + QStringLiteral(".svg")),
                     qPrintable(f.IconName));
            QVERIFY2(f.FileExt.startsWith(QLatin1Char('.')), qPrintable(f.Name));
            // Audio profiles first, then video, then devices and the web: the file is already
            // in the picker's order.
            const ProfileKind kind = profileKind(f);
            QVERIFY2(kind >= last, qPrintable(f.Name + " is out of the picker's order"));
            last = kind;
            // Neither a kept size nor any other choice makes a video profile look audio-only.
            if (!f.VideoEnclist.isEmpty())
                QVERIFY2(f.Width != 0 && f.Height != 0, qPrintable(f.Name));
        }
        QCOMPARE(last, ProfileKind::DeviceOrWeb);
    }

    // The profiles users look for today, each with its container and encoders.
    void modernProfiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QString>("audio");
        QTest::addColumn<QString>("video");
        const auto row = [](const char* name, const char* ext, const char* a, const char* v) {
            QTest::newRow(name) << name << ext << a << v;
        };
        row("MP4 - MPEG-4 H.264 Video", ".mp4", "aac", "libx264");
        row("AVI - MPEG-4 Video", ".avi", "libmp3lame", "mpeg4");
        row("AVI - XviD Video", ".avi", "libmp3lame", "libxvid");
        row("WMV - Windows Media Video", ".wmv", "wmav2", "wmv2");
        row("FLV - Flash Video", ".flv", "libmp3lame", "flv");
        row("MKV - Matroska Video", ".mkv", "aac", "libx264");
        row("MOV - QuickTime Video", ".mov", "aac", "libx264");
        row("M4A - Apple Lossless (ALAC)", ".m4a", "alac", "");
        row("WEBM - Opus Audio (WebM)", ".webm", "libopus", "");
        row("FLAC - Lossless Audio, 24-bit", ".flac", "flac", "");
        row("WAV - Waveform Audio, 24-bit", ".wav", "pcm_s24le", "");
        row("WEBM - VP9 Video (WebM)", ".webm", "libopus", "libvpx-vp9");
        row("WEBM - AV1 Video (WebM)", ".webm", "libopus", "libaom-av1");
        row("MKV - AV1 Video (Matroska)", ".mkv", "libopus", "libaom-av1");
        row("MP4 - HEVC Video (H.265)", ".mp4", "aac", "libx265");
        row("MKV - HEVC Video (H.265)", ".mkv", "aac", "libx265");
        row("MOV - Apple ProRes 422 (editing)", ".mov", "pcm_s16le", "prores_ks");
        row("MOV - Avid DNxHR HQ (editing)", ".mov", "pcm_s16le", "dnxhd");
        row("GIF - Animated GIF", ".gif", "", "gif");
        row("Phone - MP4 1080p (iPhone, Android)", ".mp4", "aac", "libx264");
        row("Tablet - MP4 1080p (iPad, Android tablets)", ".mp4", "aac", "libx264");
        row("Game console - MP4 1080p (PlayStation, Xbox)", ".mp4", "aac", "libx264");
        row("Portable player - MP4 480p", ".mp4", "aac", "libx264");
        row("Web video 1080p", ".mp4", "aac", "libx264");
        row("Web video 720p", ".mp4", "aac", "libx264");
        row("Podcast (mono speech MP3)", ".mp3", "libmp3lame", "");
        row("Podcast (mono speech Opus)", ".opus", "libopus", "");
    }
    void modernProfiles()
    {
        QFETCH(QString, name);
        QFETCH(QString, ext);
        QFETCH(QString, audio);
        QFETCH(QString, video);
        const auto it = std::find_if(m_catalogue.profiles.begin(), m_catalogue.profiles.end(),
                                     [&](const Profile& p) { return p.Name == name; });
        QVERIFY2(it != m_catalogue.profiles.end(), qPrintable(name));
        QCOMPARE(it->FileExt, ext);
        QCOMPARE(it->AudioEncoder, audio);
        QCOMPARE(it->VideoEncoder, video);
        if (video.isEmpty()) {
            QCOMPARE(it->Width, 0);
            return;
        }
        // Sizes and rates begin with "Original" unless a device or site sets them; a device's
        // or site's size is the largest it takes, a smaller source keeps its own.
        const QStringList sizes = splitCommaList(it->SizeList);
        const QStringList rates = splitCommaList(it->FrameRateList);
        const bool device = profileKind(*it) == ProfileKind::DeviceOrWeb;
        const bool gif = ext == QLatin1String(".gif");
        if (!device) {
            QCOMPARE(sizes.first(), QStringLiteral("Original"));
            if (!gif)
                QCOMPARE(rates.first(), QStringLiteral("Original"));
        }
        QCOMPARE(it->FormatTag == kFitDownTag, device);
        if (!device && !gif) {
            QCOMPARE(it->Width, -1); // read back as the kept size, not as audio-only
            QCOMPARE(it->Height, -1);
            QCOMPARE(it->Frame_Rate, 0.0);
        }
        // x264, x265, VP9 and AV1 offer a constant quality.
        if (video.startsWith(QLatin1String("lib")) && video != QLatin1String("libxvid"))
            QVERIFY2(it->VideoBitrateList.contains(QLatin1String("(CRF)")), qPrintable(name));
    }

    void defaultsAreAmongTheChoices_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(m_catalogue.profiles.size()); ++i)
            QTest::newRow(qPrintable(m_catalogue.profiles[i].Name)) << i;
    }
    void defaultsAreAmongTheChoices()
    {
        QFETCH(int, index);
        const Profile& f = m_catalogue.profiles[index];
        auto among = [](const QString& list, const QString& text) {
            return splitCommaList(list).contains(text);
        };
        if (!f.AudioBitrateList.isEmpty())
            QVERIFY(among(f.AudioBitrateList, audioBitrateText(f.Audio_Bitrate)));
        if (f.SampleRateList.isEmpty()) {
            // A silent format (GIF): no sound choices and no sound defaults.
            QVERIFY(f.ChannelsList.isEmpty() && f.AudioEnclist.isEmpty());
            QVERIFY(f.Sample_Rate == 0 && f.Channels == 0 && f.Audio_Bitrate == 0);
        } else {
            QVERIFY(among(f.SampleRateList, sampleRateText(f.Sample_Rate)));
            QVERIFY(among(f.ChannelsList, channelsText(f.Channels)));
            QVERIFY(Encoders(f.AudioEnclist).contains(f.AudioEncoder));
        }
        if (f.Width != 0) {
            QVERIFY(among(f.SizeList, sizeText(f.Width, f.Height)));
            if (!f.VideoBitrateList.isEmpty())
                QVERIFY(among(f.VideoBitrateList, videoBitrateText(f.Video_Bitrate)));
            QVERIFY(among(f.FrameRateList, frameRateText(f.Frame_Rate)));
            QVERIFY(Encoders(f.VideoEnclist).contains(f.VideoEncoder));
        } else {
            QVERIFY(f.SizeList.isEmpty() && f.VideoEnclist.isEmpty() && f.VideoEncoder.isEmpty());
        }
    }

    // Every choice, with the profile's defaults for everything else, goes through the options
    // builder and is accepted by the engine's plan on this machine's FFmpeg: each encoder the
    // profile offers opens with it, and the container takes the streams (a header is written).
    void everyChoiceIsAcceptedByItsEncoder_data() { defaultsAreAmongTheChoices_data(); }
    void everyChoiceIsAcceptedByItsEncoder()
    {
        QFETCH(int, index);
        const Profile& f = m_catalogue.profiles[index];
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QStringList failures;
        const bool video = f.Width != 0;
        const QStringList audioEncoders = Encoders(f.AudioEnclist);
        const QStringList videoEncoders = video ? Encoders(f.VideoEnclist) : QStringList{""};
        // An edit of the default task, a description of it, and whether it needs a picture.
        struct Choice {
            QString what;
            std::function<void(TaskRecord&)> edit;
            bool videoSide;
        };
        QList<Choice> choices{{QStringLiteral("defaults"), [](TaskRecord&) {}, video}};
        for (const QString& t : splitCommaList(f.SampleRateList)) {
            const int64_t rate = readSampleRate(t, -1);
            QVERIFY2(rate > 0 || (t == kOriginalText && rate == kKeepSourceAudio), qPrintable(t));
            choices << Choice{t, [rate](TaskRecord& k) { k.Sample_Rate = rate; }, false};
        }
        for (const QString& t : splitCommaList(f.ChannelsList)) {
            const int channels = readChannels(t, -1);
            QVERIFY2((channels > 0 || channels == kKeepSourceAudio) && channelsText(channels) == t,
                     qPrintable(t));
            choices << Choice{t, [channels](TaskRecord& k) { k.Channels = channels; }, false};
        }
        for (const QString& t : splitCommaList(bitDepthChoices(f.AudioEnclist, f.AudioEncoder))) {
            const int bits = readBitDepth(t, 0);
            QVERIFY2(bits != 0 && bitDepthText(bits) == t, qPrintable(t));
            choices << Choice{t, [bits](TaskRecord& k) { k.BitDepth = bits; }, false};
        }
        for (const QString& t : splitCommaList(f.AudioBitrateList)) {
            const int64_t rate = readAudioBitrate(t, 0);
            QVERIFY2(rate != 0 && audioBitrateText(rate) == t, qPrintable(t));
            choices << Choice{t, [rate](TaskRecord& k) { k.Audio_Bitrate = rate; }, false};
        }
        if (video) {
            for (const QString& t : splitCommaList(f.SizeList)) {
                int w = 0, h = 0;
                QVERIFY2(readSizeText(t, &w, &h) && w != 0 && h != 0 && sizeText(w, h) == t,
                         qPrintable(t));
                choices << Choice{t,
                                  [w, h](TaskRecord& k) {
                                      k.Width = w;
                                      k.Height = h;
                                  },
                                  true};
            }
            for (const QString& t : splitCommaList(f.FrameRateList)) {
                const double rate = readFrameRate(t, -1);
                QVERIFY2(rate >= 0 && frameRateText(rate) == t, qPrintable(t));
                choices << Choice{t, [rate](TaskRecord& k) { k.Frame_Rate = rate; }, true};
            }
            for (const QString& t : splitCommaList(f.VideoBitrateList)) {
                const int64_t rate = readVideoBitrate(t, 0);
                QVERIFY2(rate != 0 && videoBitrateText(rate) == t, qPrintable(t));
                choices << Choice{t, [rate](TaskRecord& k) { k.Video_Bitrate = rate; }, true};
            }
        }
        QVERIFY(!audioEncoders.isEmpty() && !videoEncoders.isEmpty());

        for (const QString& an : audioEncoders) {
            for (const QString& vn : videoEncoders) {
                for (const Choice& c : choices) {
                    // Sound choices are tried with each audio encoder and the first video
                    // encoder, picture choices with each video encoder and the first audio one.
                    if ((c.videoSide && an != audioEncoders.first()) ||
                        (!c.videoSide && vn != videoEncoders.first() && c.what != "defaults"))
                        continue;
                    TaskRecord task = newTaskRecord("/in/clip.mkv", "clip.mkv", 1);
                    task.HasVideo = task.HasAudio = true;
                    task.SourceWidth = 1280;
                    task.SourceHeight = 720;
                    task.Duration = 1000000;
                    task.OutputName = dir.filePath("out");
                    copyProfileIntoTask(f, index, task);
                    task.AudioEncoder = an;
                    task.VideoEncoder = vn;
                    c.edit(task);
                    BuildContext context;
                    context.outputFolder = dir.path();
                    const auto options = buildOutputOptions(task, context);
                    QVERIFY(options);
                    // Sound choices are planned for a sound file: only the audio encoder opens.
                    std::vector<media::InputFacts> inputs{SourceFacts(c.videoSide)};
                    media::OutputPlan plan;
                    QString error;
                    if (!media::planOutput(inputs, options->FileName, *options, &plan, &error))
                        failures << QStringLiteral("%1/%2, %3: %4").arg(an, vn, c.what, error);
                }
            }
        }
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
    }

private:
    CatalogueResult m_catalogue;
};

QTEST_GUILESS_MAIN(TestFormatDat)
#include "test_format_dat.moc"
