// The shipped catalogue: it loads, its defaults are among its own choices, and every choice of
// every list is accepted by the profile's encoders and container on this machine's FFmpeg.
#include "profiles/comma_list.h"
#include "profiles/profile_catalogue.h"
#include "profiles/profile_text.h"

#include <QTemporaryDir>
#include <QtTest>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

using namespace quillon;

namespace {

QString AvError(int code)
{
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buf, sizeof buf);
    return QString::fromUtf8(buf);
}

struct CodecCtxDeleter {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
using CodecCtx = std::unique_ptr<AVCodecContext, CodecCtxDeleter>;

struct AudioConfig {
    int sampleRate;
    int channels;
    int64_t bitrate;
};
struct VideoConfig {
    int width;
    int height;
    double fps;
    int64_t bitrate;
};

// Opens the encoder with the configuration; empty text on success, the reason otherwise.
QString OpenAudio(const AVCodec* codec, const AudioConfig& a, CodecCtx* keep = nullptr)
{
    CodecCtx ctx(avcodec_alloc_context3(codec));
    ctx->sample_rate = a.sampleRate;
    av_channel_layout_default(&ctx->ch_layout, a.channels);
    ctx->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
    ctx->bit_rate = a.bitrate;
    ctx->time_base = AVRational{1, a.sampleRate};
    ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    const int err = avcodec_open2(ctx.get(), codec, nullptr);
    if (err < 0)
        return AvError(err);
    if (keep)
        *keep = std::move(ctx);
    return {};
}

QString OpenVideo(const AVCodec* codec, const VideoConfig& v, CodecCtx* keep = nullptr)
{
    CodecCtx ctx(avcodec_alloc_context3(codec));
    ctx->width = v.width;
    ctx->height = v.height;
    AVRational rate = av_d2q(v.fps, 1001000);
    // Encoders with a fixed set of rates (MPEG-1/2) get the nearest one, as the ffmpeg tool
    // does with "-r"; the catalogue's rate must then be that rate to within 0.01 %.
    if (codec->supported_framerates) {
        const AVRational nearest =
            codec->supported_framerates[av_find_nearest_q_idx(rate, codec->supported_framerates)];
        if (std::abs(av_q2d(nearest) - v.fps) > v.fps * 1e-4)
            return QStringLiteral("no supported frame rate near %1").arg(v.fps);
        rate = nearest;
    }
    ctx->framerate = rate;
    ctx->time_base = av_inv_q(rate);
    ctx->pix_fmt = codec->pix_fmts ? codec->pix_fmts[0] : AV_PIX_FMT_YUV420P;
    ctx->bit_rate = v.bitrate;
    ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    const int err = avcodec_open2(ctx.get(), codec, nullptr);
    if (err < 0)
        return AvError(err);
    if (keep)
        *keep = std::move(ctx);
    return {};
}

// Writes a container header with the opened encoders' streams: proves the muxer takes them.
QString WriteHeader(const QString& path, AVCodecContext* audio, AVCodecContext* video)
{
    AVFormatContext* raw = nullptr;
    const QByteArray name = path.toUtf8();
    int err = avformat_alloc_output_context2(&raw, nullptr, nullptr, name.constData());
    if (err < 0 || !raw)
        return QStringLiteral("no muxer: ") + AvError(err);
    std::unique_ptr<AVFormatContext, void (*)(AVFormatContext*)> oc(raw, [](AVFormatContext* c) {
        if (c->pb)
            avio_closep(&c->pb);
        avformat_free_context(c);
    });
    for (AVCodecContext* ctx : {video, audio}) {
        if (!ctx)
            continue;
        AVStream* st = avformat_new_stream(oc.get(), nullptr);
        avcodec_parameters_from_context(st->codecpar, ctx);
        st->time_base = ctx->time_base;
    }
    if ((err = avio_open(&oc->pb, name.constData(), AVIO_FLAG_WRITE)) < 0)
        return AvError(err);
    if ((err = avformat_write_header(oc.get(), nullptr)) < 0)
        return AvError(err);
    av_write_trailer(oc.get());
    return {};
}

QString CataloguePath()
{
    return QStringLiteral(QUILLON_SOURCE_DIR "/resources/format.dat");
}

QStringList Encoders(const QString& list)
{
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
        bool videoSeen = false;
        for (const Profile& f : list) {
            QCOMPARE(f.Category, 1);
            QVERIFY2(!f.Name.isEmpty() && !f.Description.isEmpty(), qPrintable(f.Name));
            QVERIFY2(f.IconName.startsWith(QLatin1String("ICON")), qPrintable(f.Name));
            QVERIFY2(f.FileExt.startsWith(QLatin1Char('.')), qPrintable(f.Name));
            // Audio profiles come first.
            if (f.Width > 0)
                videoSeen = true;
            else
                QVERIFY2(!videoSeen, qPrintable(f.Name + " follows a video profile"));
        }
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
        QVERIFY(among(f.SampleRateList, sampleRateText(f.Sample_Rate)));
        QVERIFY(among(f.ChannelsList, channelsText(f.Channels)));
        QVERIFY(Encoders(f.AudioEnclist).contains(f.AudioEncoder));
        if (f.Width > 0) {
            QVERIFY(among(f.SizeList, sizeText(f.Width, f.Height)));
            QVERIFY(among(f.VideoBitrateList, videoBitrateText(f.Video_Bitrate)));
            QVERIFY(among(f.FrameRateList, frameRateText(f.Frame_Rate)));
            QVERIFY(Encoders(f.VideoEnclist).contains(f.VideoEncoder));
        } else {
            QVERIFY(f.SizeList.isEmpty() && f.VideoEnclist.isEmpty() && f.VideoEncoder.isEmpty());
        }
    }

    // Every choice, with the profile's defaults for everything else, opens every encoder the
    // profile offers; the defaults of each encoder pair write a header of the container.
    void everyChoiceIsAcceptedByItsEncoder_data() { defaultsAreAmongTheChoices_data(); }
    void everyChoiceIsAcceptedByItsEncoder()
    {
        QFETCH(int, index);
        const Profile& f = m_catalogue.profiles[index];
        const AudioConfig audioDefault{int(f.Sample_Rate), f.Channels, f.Audio_Bitrate};
        QStringList failures;

        QList<AudioConfig> audioConfigs{audioDefault};
        for (const QString& t : splitCommaList(f.SampleRateList)) {
            const int64_t rate = readSampleRate(t, -1);
            QVERIFY2(rate > 0, qPrintable(t));
            audioConfigs << AudioConfig{int(rate), f.Channels, f.Audio_Bitrate};
        }
        for (const QString& t : splitCommaList(f.ChannelsList)) {
            const int channels = readChannels(t, -1);
            QVERIFY2(channels > 0 && channelsText(channels) == t, qPrintable(t));
            audioConfigs << AudioConfig{int(f.Sample_Rate), channels, f.Audio_Bitrate};
        }
        for (const QString& t : splitCommaList(f.AudioBitrateList)) {
            const int64_t rate = readAudioBitrate(t, -1);
            QVERIFY2(rate > 0 && audioBitrateText(rate) == t, qPrintable(t));
            audioConfigs << AudioConfig{int(f.Sample_Rate), f.Channels, rate};
        }
        const QStringList audioEncoders = Encoders(f.AudioEnclist);
        QVERIFY(!audioEncoders.isEmpty());
        for (const QString& name : audioEncoders) {
            const AVCodec* codec = avcodec_find_encoder_by_name(name.toUtf8().constData());
            QVERIFY2(codec && codec->type == AVMEDIA_TYPE_AUDIO, qPrintable(name));
            for (const AudioConfig& a : audioConfigs) {
                const QString err = OpenAudio(codec, a);
                if (!err.isEmpty())
                    failures << QStringLiteral("%1 %2 Hz %3 ch %4 bit/s: %5")
                                    .arg(name)
                                    .arg(a.sampleRate)
                                    .arg(a.channels)
                                    .arg(a.bitrate)
                                    .arg(err);
            }
        }

        QStringList videoEncoders;
        QList<VideoConfig> videoConfigs;
        if (f.Width > 0) {
            const VideoConfig v{f.Width, f.Height, f.Frame_Rate, f.Video_Bitrate};
            videoConfigs << v;
            for (const QString& t : splitCommaList(f.SizeList)) {
                int w = -1, h = -1;
                QVERIFY2(readSizeText(t, &w, &h) && w > 0 && h > 0, qPrintable(t));
                videoConfigs << VideoConfig{w, h, v.fps, v.bitrate};
            }
            for (const QString& t : splitCommaList(f.FrameRateList)) {
                const double rate = readFrameRate(t, -1);
                QVERIFY2(rate > 0 && frameRateText(rate) == t, qPrintable(t));
                videoConfigs << VideoConfig{v.width, v.height, rate, v.bitrate};
            }
            for (const QString& t : splitCommaList(f.VideoBitrateList)) {
                const int64_t rate = readVideoBitrate(t, -1);
                QVERIFY2(rate > 0 && videoBitrateText(rate) == t, qPrintable(t));
                videoConfigs << VideoConfig{v.width, v.height, v.fps, rate};
            }
            videoEncoders = Encoders(f.VideoEnclist);
            QVERIFY(!videoEncoders.isEmpty());
            for (const QString& name : videoEncoders) {
                const AVCodec* codec = avcodec_find_encoder_by_name(name.toUtf8().constData());
                QVERIFY2(codec && codec->type == AVMEDIA_TYPE_VIDEO, qPrintable(name));
                for (const VideoConfig& c : videoConfigs) {
                    const QString err = OpenVideo(codec, c);
                    if (!err.isEmpty())
                        failures << QStringLiteral("%1 %2x%3 %4 fps %5 bit/s: %6")
                                        .arg(name)
                                        .arg(c.width)
                                        .arg(c.height)
                                        .arg(c.fps)
                                        .arg(c.bitrate)
                                        .arg(err);
                }
            }
        } else {
            videoEncoders << QString();
        }

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        for (const QString& an : audioEncoders) {
            for (const QString& vn : videoEncoders) {
                CodecCtx audio, video;
                QCOMPARE(OpenAudio(avcodec_find_encoder_by_name(an.toUtf8().constData()),
                                   audioDefault, &audio),
                         QString());
                if (!vn.isEmpty())
                    QCOMPARE(OpenVideo(avcodec_find_encoder_by_name(vn.toUtf8().constData()),
                                       videoConfigs.first(), &video),
                             QString());
                const QString err = WriteHeader(dir.filePath(QStringLiteral("out") + f.FileExt),
                                                audio.get(), video.get());
                if (!err.isEmpty())
                    failures << QStringLiteral("container %1 with %2/%3: %4")
                                    .arg(f.FileExt, an, vn, err);
            }
        }
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
    }

private:
    CatalogueResult m_catalogue;
};

QTEST_GUILESS_MAIN(TestFormatDat)
#include "test_format_dat.moc"
