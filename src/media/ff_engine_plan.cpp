#include "media/ff_engine_plan.h"
#include "media/ff_settings_check.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libavutil/parseutils.h>
#include <libavutil/pixdesc.h>
}

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace quillon::media {
namespace {

// The highest frame rate a conversion is set up for; beyond it a short clip turns into millions
// of pictures.
constexpr int kMaxFrameRate = 1000;

QString CodecName(AVCodecID id)
{
    const char* name = avcodec_get_name(id);
    return QString::fromUtf8(name ? name : "unknown");
}

bool ParseFlag(const QString& value, bool* out)
{
    if (value.isEmpty() || value == "1" || value.compare("true", Qt::CaseInsensitive) == 0) {
        *out = true;
        return true;
    }
    if (value == "0" || value.compare("false", Qt::CaseInsensitive) == 0) {
        *out = false;
        return true;
    }
    return false;
}

// x264's own presets; "libx264-default" means x264's defaults, which are "medium".
const char* const kX264Presets[] = {"ultrafast", "superfast", "veryfast", "faster",   "fast",
                                    "medium",    "slow",      "slower",   "veryslow", "placebo"};

bool ResolveX264Preset(const QString& vpre, QString* preset)
{
    QString name = vpre.trimmed();
    if (name.startsWith("libx264-"))
        name = name.mid(8);
    if (name == "default") {
        *preset = QStringLiteral("medium");
        return true;
    }
    for (const char* p : kX264Presets) {
        if (name == QLatin1String(p)) {
            *preset = name;
            return true;
        }
    }
    return false;
}

// Encoders named in profiles that this FFmpeg may know under another name.
const AVCodec* FindEncoder(const QString& name)
{
    const QByteArray utf8 = name.toUtf8();
    if (const AVCodec* c = avcodec_find_encoder_by_name(utf8.constData()))
        return c;
    if (name == "libfaac")
        return avcodec_find_encoder_by_name("aac");
    // A codec name rather than an encoder name ("h264", "mp3"): its preferred encoder.
    if (const AVCodecDescriptor* d = avcodec_descriptor_get_by_name(utf8.constData()))
        return avcodec_find_encoder(d->id);
    return nullptr;
}

bool MuxerRefuses(const AVOutputFormat* muxer, AVCodecID id)
{
    return avformat_query_codec(muxer, id, FF_COMPLIANCE_NORMAL) == 0;
}

bool ParseAspect(const QString& text, AVRational* out)
{
    QString t = text.trimmed();
    t.replace(',', '.');
    if (t.isEmpty())
        return false;
    static const QRegularExpression kRatio(QStringLiteral("^\\d+(\\.\\d+)?(:\\d+(\\.\\d+)?)?$"));
    if (!kRatio.match(t).hasMatch())
        return false;
    AVRational q{0, 1};
    if (av_parse_ratio(&q, t.toUtf8().constData(), 255, 0, nullptr) < 0)
        return false;
    if (q.num <= 0 || q.den <= 0)
        return false;
    *out = q;
    return true;
}

int ClosestRate(const int* rates, int wanted)
{
    int best = rates[0];
    for (const int* r = rates; *r; ++r) {
        if (std::abs(*r - wanted) < std::abs(best - wanted))
            best = *r;
    }
    return best;
}

bool RateListed(const int* rates, int rate)
{
    for (const int* r = rates; *r; ++r) {
        if (*r == rate)
            return true;
    }
    return false;
}

bool ChannelsListed(const AVChannelLayout* layouts, int channels)
{
    for (const AVChannelLayout* l = layouts; l->nb_channels; ++l) {
        if (l->nb_channels == channels)
            return true;
    }
    return false;
}

int ClosestChannels(const AVChannelLayout* layouts, int wanted)
{
    int best = layouts[0].nb_channels;
    for (const AVChannelLayout* l = layouts; l->nb_channels; ++l) {
        const int d = std::abs(l->nb_channels - wanted), bd = std::abs(best - wanted);
        if (d < bd || (d == bd && l->nb_channels > best))
            best = l->nb_channels;
    }
    return best;
}

AVSampleFormat PickSampleFormat(const AVCodec* enc, AVSampleFormat in)
{
    if (!enc->sample_fmts)
        return in == AV_SAMPLE_FMT_NONE ? AV_SAMPLE_FMT_S16 : in;
    const AVSampleFormat* list = enc->sample_fmts;
    for (const AVSampleFormat* f = list; *f != AV_SAMPLE_FMT_NONE; ++f) {
        if (*f == in)
            return in;
    }
    if (in != AV_SAMPLE_FMT_NONE) {
        // Same sample type in the other layout, then the same sample size.
        const AVSampleFormat alt = av_sample_fmt_is_planar(in) ? av_get_packed_sample_fmt(in)
                                                               : av_get_planar_sample_fmt(in);
        for (const AVSampleFormat* f = list; *f != AV_SAMPLE_FMT_NONE; ++f) {
            if (*f == alt)
                return alt;
        }
        for (const AVSampleFormat* f = list; *f != AV_SAMPLE_FMT_NONE; ++f) {
            if (av_get_bytes_per_sample(*f) == av_get_bytes_per_sample(in))
                return *f;
        }
    }
    return list[0];
}

// Image codecs some audio muxers name as their "video" codec, for cover pictures.
bool IsCoverPictureCodec(AVCodecID id)
{
    return id == AV_CODEC_ID_PNG || id == AV_CODEC_ID_MJPEG || id == AV_CODEC_ID_BMP ||
           id == AV_CODEC_ID_GIF;
}

const InputFacts* FirstWith(const std::vector<InputFacts>& inputs, bool video)
{
    for (const InputFacts& in : inputs) {
        if (video ? (in.hasVideo && !in.lines.noVideo) : (in.hasAudio && !in.lines.noAudio))
            return &in;
    }
    return nullptr;
}

// Ends a dynamic buffer and frees what it collected.
void FreeDynamicBuffer(AVIOContext** io)
{
    uint8_t* data = nullptr;
    avio_close_dyn_buf(*io, &data);
    av_free(data);
    *io = nullptr;
}

// Writes a header for the planned streams, as the muxer's own check of them.
bool TrialHeader(const OutputPlan& plan, const AVCodecContext* video, const AVCodecContext* audio,
                 QString* error)
{
    AVFormatContext* raw = nullptr;
    const QByteArray path = plan.fileName.toUtf8();
    if (avformat_alloc_output_context2(&raw, plan.muxer, nullptr, path.constData()) < 0) {
        *error = QStringLiteral("Cannot prepare the output");
        return false;
    }
    OutputContextPtr oc(raw);
    QStringList codecs;
    for (const AVCodecContext* c : {video, audio}) {
        if (!c)
            continue;
        AVStream* st = avformat_new_stream(oc.get(), nullptr);
        if (!st || avcodec_parameters_from_context(st->codecpar, c) < 0) {
            *error = QStringLiteral("Out of memory");
            return false;
        }
        st->time_base = c->time_base;
        codecs << CodecName(c->codec_id);
    }
    // The header goes to memory: the output file itself is written only by the conversion.
    const bool toMemory = !(plan.muxer->flags & AVFMT_NOFILE);
    if (toMemory) {
        const int err = avio_open_dyn_buf(&oc->pb);
        if (err < 0) {
            *error = QStringLiteral("Out of memory");
            return false;
        }
        oc->flags |= AVFMT_FLAG_CUSTOM_IO;
    }
    const int err = avformat_write_header(oc.get(), nullptr);
    if (toMemory)
        FreeDynamicBuffer(&oc->pb);
    oc.reset();
    if (err < 0) {
        *error = QStringLiteral("Format \"%1\" cannot hold %2: %3")
                     .arg(QString::fromUtf8(plan.muxer->name),
                          codecs.join(QStringLiteral(" with ")), avErrorText(err));
        return false;
    }
    return true;
}

} // namespace

bool parseOptionLines(const QString& text, bool forOutput, OptionLines* out, QString* error)
{
    OptionLines r;
    const QStringList lines =
        text.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        const int eq = line.indexOf('=');
        QString name = (eq < 0 ? line : line.left(eq)).trimmed();
        if (name.startsWith('-'))
            name = name.mid(1);
        const QString value = eq < 0 ? QString() : line.mid(eq + 1).trimmed();
        bool ok = true;
        if (name == "vn")
            ok = ParseFlag(value, &r.noVideo);
        else if (name == "an")
            ok = ParseFlag(value, &r.noAudio);
        else if (name == "sn")
            ok = ParseFlag(value, &r.noSubtitle);
        else if (forOutput && (name == "croptop" || name == "cropbottom" || name == "cropleft" ||
                               name == "cropright")) {
            const int v = value.toInt(&ok);
            ok = ok && v >= 0;
            int* field = name == "croptop"      ? &r.cropTop
                         : name == "cropbottom" ? &r.cropBottom
                         : name == "cropleft"   ? &r.cropLeft
                                                : &r.cropRight;
            *field = v;
        } else if (forOutput && (name.endsWith(":v") || name.endsWith(":a")) && name.size() > 2) {
            auto& list = name.endsWith(":v") ? r.videoEncoderOptions : r.audioEncoderOptions;
            list.append({name.left(name.size() - 2).toUtf8(), value.toUtf8()});
            ok = !value.isEmpty();
        } else {
            *error = QStringLiteral("Unknown option \"%1\"").arg(name);
            return false;
        }
        if (!ok) {
            *error = QStringLiteral("Invalid value \"%1\" for option \"%2\"").arg(value, name);
            return false;
        }
    }
    *out = r;
    return true;
}

int interruptOnFlag(void* opaque)
{
    auto* flag = static_cast<std::atomic<bool>*>(opaque);
    return flag && flag->load(std::memory_order_relaxed) ? 1 : 0;
}

bool openInput(const QString& fileName, const AVInputFormat* format, std::atomic<bool>* stop,
               InputContextPtr* out, QString* error)
{
    AVFormatContext* raw = avformat_alloc_context();
    if (!raw) {
        *error = QStringLiteral("Out of memory");
        return false;
    }
    raw->interrupt_callback.callback = &interruptOnFlag;
    raw->interrupt_callback.opaque = stop;
    const QByteArray path = fileName.toUtf8();
    int err = avformat_open_input(&raw, path.constData(), format, nullptr);
    if (err < 0) { // avformat_open_input frees the context on failure
        *error = QStringLiteral("Cannot open \"%1\": %2").arg(fileName, avErrorText(err));
        return false;
    }
    InputContextPtr ctx(raw);
    LimitPcmCodecProbe(*ctx);
    err = avformat_find_stream_info(ctx.get(), nullptr);
    if (err < 0) {
        *error = QStringLiteral("Cannot read \"%1\": %2").arg(fileName, avErrorText(err));
        return false;
    }
    *out = std::move(ctx);
    return true;
}

int pickVideoStream(AVFormatContext* ctx, const OptionLines& lines)
{
    if (lines.noVideo)
        return -1;
    int best = -1;
    int64_t bestArea = -1;
    for (unsigned i = 0; i < ctx->nb_streams; ++i) {
        const AVStream* st = ctx->streams[i];
        if (st->codecpar->codec_type != AVMEDIA_TYPE_VIDEO ||
            (st->disposition & AV_DISPOSITION_ATTACHED_PIC) || st->codecpar->width <= 0 ||
            st->codecpar->height <= 0)
            continue;
        const int64_t area = int64_t(st->codecpar->width) * st->codecpar->height;
        if (area > bestArea) {
            best = int(i);
            bestArea = area;
        }
    }
    return best;
}

int pickAudioStream(AVFormatContext* ctx, const OptionLines& lines)
{
    if (lines.noAudio)
        return -1;
    int best = -1, bestChannels = 0;
    for (unsigned i = 0; i < ctx->nb_streams; ++i) {
        const AVCodecParameters* par = ctx->streams[i]->codecpar;
        if (par->codec_type != AVMEDIA_TYPE_AUDIO || par->sample_rate <= 0 ||
            par->ch_layout.nb_channels <= 0)
            continue;
        if (par->ch_layout.nb_channels > bestChannels) {
            best = int(i);
            bestChannels = par->ch_layout.nb_channels;
        }
    }
    return best;
}

bool isConvertibleAudio(const AVStream* st)
{
    const AVCodecParameters* par = st->codecpar;
    return par->codec_type == AVMEDIA_TYPE_AUDIO && par->sample_rate > 0 &&
           par->ch_layout.nb_channels > 0;
}

SubtitleHandling subtitleHandling(const AVOutputFormat* muxer, AVCodecID codec)
{
    const int q = avformat_query_codec(muxer, codec, FF_COMPLIANCE_NORMAL);
    if (q == 1 || (q < 0 && muxer->subtitle_codec == codec))
        return SubtitleHandling::Copy;
    const AVCodecDescriptor* d = avcodec_descriptor_get(codec);
    const bool text = d && (d->props & AV_CODEC_PROP_TEXT_SUB);
    if (text && avformat_query_codec(muxer, AV_CODEC_ID_MOV_TEXT, FF_COMPLIANCE_NORMAL) == 1 &&
        avcodec_find_encoder(AV_CODEC_ID_MOV_TEXT) && avcodec_find_decoder(codec))
        return SubtitleHandling::ToMovText;
    return SubtitleHandling::Drop;
}

int pickSubtitleStream(AVFormatContext* ctx, const OptionLines& lines)
{
    if (lines.noSubtitle)
        return -1;
    for (unsigned i = 0; i < ctx->nb_streams; ++i) {
        if (ctx->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_SUBTITLE)
            return int(i);
    }
    return -1;
}

bool readInputFacts(const QString& fileName, const InputOptions& options, InputFacts* out,
                    QString* error, bool keepOpen, std::atomic<bool>* stop)
{
    InputFacts f;
    f.fileName = fileName;
    f.options = options;
    if (!parseOptionLines(options.ExtraOptions, false, &f.lines, error))
        return false;
    if (options.StartTimeUs < -1) {
        *error = QStringLiteral("Invalid start position");
        return false;
    }
    if (!options.Format.isEmpty()) {
        f.forcedFormat = av_find_input_format(options.Format.toUtf8().constData());
        if (!f.forcedFormat) {
            *error = QStringLiteral("Unknown input format \"%1\"").arg(options.Format);
            return false;
        }
    }
    const QFileInfo info(fileName);
    if (!info.isFile()) {
        *error = QStringLiteral("File not found: \"%1\"").arg(fileName);
        return false;
    }
    if (info.size() == 0) {
        *error = QStringLiteral("\"%1\" is empty").arg(fileName);
        return false;
    }
    InputContextPtr ctx;
    if (!openInput(fileName, f.forcedFormat, stop, &ctx, error))
        return false;
    f.durationUs = ctx->duration == AV_NOPTS_VALUE ? -1 : ctx->duration;

    const int v = pickVideoStream(ctx.get(), f.lines);
    if (v >= 0) {
        const AVStream* st = ctx->streams[v];
        f.hasVideo = true;
        f.videoCodec = st->codecpar->codec_id;
        f.width = st->codecpar->width;
        f.height = st->codecpar->height;
        f.pixFmt = AVPixelFormat(st->codecpar->format);
        f.frameRate = av_guess_frame_rate(ctx.get(), const_cast<AVStream*>(st), nullptr);
    }
    const int a = pickAudioStream(ctx.get(), f.lines);
    if (a >= 0) {
        const AVCodecParameters* par = ctx->streams[a]->codecpar;
        f.hasAudio = true;
        f.audioCodec = par->codec_id;
        f.sampleRate = par->sample_rate;
        f.channels = par->ch_layout.nb_channels;
        f.sampleFmt = AVSampleFormat(par->format);
    }
    for (unsigned i = 0; i < ctx->nb_streams; ++i) {
        const AVStream* st = ctx->streams[i];
        if (isConvertibleAudio(st))
            ++f.audioTracks;
        const AVCodecID id = st->codecpar->codec_id;
        if (f.coverStream < 0 && (st->disposition & AV_DISPOSITION_ATTACHED_PIC) &&
            (id == AV_CODEC_ID_PNG || id == AV_CODEC_ID_MJPEG) && st->attached_pic.size > 0) {
            f.coverStream = int(i);
            f.coverCodec = id;
        }
    }
    const int s = pickSubtitleStream(ctx.get(), f.lines);
    if (s >= 0) {
        f.hasSubtitle = true;
        f.subtitleCodec = ctx->streams[s]->codecpar->codec_id;
    }
    if (!f.hasVideo && !f.hasAudio) {
        *error = QStringLiteral("\"%1\" holds no audio or video stream to convert").arg(fileName);
        return false;
    }
    if (keepOpen)
        f.opened = std::make_shared<InputContextPtr>(std::move(ctx));
    *out = std::move(f);
    return true;
}

CodecContextPtr makeVideoEncoder(const OutputPlan& plan, bool globalHeader)
{
    CodecContextPtr ctx(avcodec_alloc_context3(plan.videoEncoder));
    if (!ctx)
        return ctx;
    ctx->width = plan.outWidth;
    ctx->height = plan.outHeight;
    ctx->pix_fmt = plan.pixFmt;
    ctx->framerate = plan.frameRate;
    ctx->time_base = av_inv_q(plan.frameRate);
    if (plan.displayAspect.num > 0) {
        AVRational sar = av_div_q(plan.displayAspect, AVRational{plan.outWidth, plan.outHeight});
        av_reduce(&sar.num, &sar.den, sar.num, sar.den, 255);
        ctx->sample_aspect_ratio = sar;
    } else {
        ctx->sample_aspect_ratio = AVRational{1, 1};
    }
    if (plan.videoBitrate > 0)
        ctx->bit_rate = plan.videoBitrate;
    ctx->codec_tag = plan.codecTag;
    ctx->thread_count = 0;
    if (globalHeader)
        ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    return ctx;
}

CodecContextPtr makeAudioEncoder(const OutputPlan& plan, bool globalHeader)
{
    CodecContextPtr ctx(avcodec_alloc_context3(plan.audioEncoder));
    if (!ctx)
        return ctx;
    ctx->sample_rate = plan.sampleRate;
    av_channel_layout_uninit(&ctx->ch_layout);
    av_channel_layout_default(&ctx->ch_layout, plan.channels);
    ctx->sample_fmt = plan.sampleFmt;
    ctx->time_base = AVRational{1, plan.sampleRate};
    if (plan.audioBitrate > 0)
        ctx->bit_rate = plan.audioBitrate;
    ctx->thread_count = 0;
    if (globalHeader)
        ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    return ctx;
}

bool openEncoder(AVCodecContext* ctx, const OutputPlan& plan, QString* error)
{
    AVDictionary* opts = nullptr;
    const bool video = ctx->codec_type == AVMEDIA_TYPE_VIDEO;
    if (video && !plan.x264Preset.isEmpty())
        av_dict_set(&opts, "preset", plan.x264Preset.toUtf8().constData(), 0);
    for (const auto& [name, value] :
         video ? plan.crop.videoEncoderOptions : plan.crop.audioEncoderOptions) {
        if (name == "pix_fmt" || name == "sample_fmt")
            continue; // chosen by the plan
        if (name == "q") {
            bool ok = false;
            const double q = QString::fromUtf8(value).toDouble(&ok);
            if (!ok || q < 0) {
                *error = QStringLiteral("Invalid quality \"%1\"").arg(QString::fromUtf8(value));
                return false;
            }
            ctx->flags |= AV_CODEC_FLAG_QSCALE;
            ctx->global_quality = int(std::lround(q * FF_QP2LAMBDA));
            continue;
        }
        av_dict_set(&opts, name.constData(), value.constData(), 0);
    }
    // avcodec_open2 forgets the codec and may clear the size on failure: name what was asked.
    const AVCodec* codec = ctx->codec;
    const int width = ctx->width, height = ctx->height;
    const AVRational rate = ctx->framerate;
    const int err = avcodec_open2(ctx, codec, &opts);
    if (err >= 0 && av_dict_count(opts) > 0) {
        // An option the encoder does not have is left over in the dictionary.
        const AVDictionaryEntry* left = av_dict_get(opts, "", nullptr, AV_DICT_IGNORE_SUFFIX);
        *error = QStringLiteral("Encoder \"%1\" has no option \"%2\"")
                     .arg(QString::fromUtf8(codec->name), QString::fromUtf8(left->key));
        av_dict_free(&opts);
        return false;
    }
    av_dict_free(&opts);
    if (err < 0) {
        if (ctx->codec_type == AVMEDIA_TYPE_VIDEO)
            *error = QStringLiteral("Video encoder \"%1\" refuses %2x%3 at %4/%5 fps: %6")
                         .arg(QString::fromUtf8(codec->name))
                         .arg(width)
                         .arg(height)
                         .arg(rate.num)
                         .arg(rate.den)
                         .arg(avErrorText(err));
        else
            *error =
                QStringLiteral("Audio encoder \"%1\" refuses %2 Hz, %3 channel(s), %4 bit/s: %5")
                    .arg(QString::fromUtf8(codec->name))
                    .arg(ctx->sample_rate)
                    .arg(ctx->ch_layout.nb_channels)
                    .arg(ctx->bit_rate)
                    .arg(avErrorText(err));
        return false;
    }
    return true;
}

bool planOutput(const std::vector<InputFacts>& inputs, const QString& fileName,
                const OutputOptions& options, OutputPlan* planOut, QString* error)
{
    OutputPlan plan;
    plan.fileName = fileName;
    plan.join = options.JoinInputs && inputs.size() > 1;
    plan.frameHook = options.FrameHook;
    if (inputs.empty()) {
        *error = QStringLiteral("The task has no input");
        return false;
    }
    if (fileName.trimmed().isEmpty()) {
        *error = QStringLiteral("No output file name");
        return false;
    }
    OptionLines lines;
    if (!parseOptionLines(options.ExtraOptions, true, &lines, error))
        return false;
    plan.crop = lines;

    const QByteArray fileUtf8 = fileName.toUtf8();
    if (!options.Format.isEmpty()) {
        plan.muxer = av_guess_format(options.Format.toUtf8().constData(), nullptr, nullptr);
        if (!plan.muxer) {
            *error = QStringLiteral("Unknown output format \"%1\"").arg(options.Format);
            return false;
        }
    } else {
        plan.muxer = av_guess_format(nullptr, fileUtf8.constData(), nullptr);
        if (!plan.muxer) {
            *error = QStringLiteral("No output format is known for \"%1\"")
                         .arg(QFileInfo(fileName).fileName());
            return false;
        }
    }
    const QString muxerName = QString::fromUtf8(plan.muxer->name);

    // Times.
    if (options.StartTimeUs < -1) {
        *error = QStringLiteral("Invalid start position");
        return false;
    }
    if (options.RecordingTimeUs == 0 || options.RecordingTimeUs < -1) {
        *error = QStringLiteral("Invalid recording time");
        return false;
    }
    plan.startUs = std::max<int64_t>(0, options.StartTimeUs);
    plan.durationUs = options.RecordingTimeUs;

    // ---- video
    const InputFacts* vin = FirstWith(inputs, true);
    const QString vcodec = options.VideoCodec.trimmed();
    plan.video = vin && !options.DisableVideo && !lines.noVideo;
    if (plan.video && vcodec.isEmpty()) {
        const AVCodecID id =
            av_guess_codec(plan.muxer, nullptr, fileUtf8.constData(), nullptr, AVMEDIA_TYPE_VIDEO);
        if (id == AV_CODEC_ID_NONE ||
            (IsCoverPictureCodec(id) && plan.muxer->audio_codec != AV_CODEC_ID_NONE)) {
            plan.video = false; // an audio format: no picture stream, as with "vn"
        } else {
            plan.videoEncoder = avcodec_find_encoder(id);
            if (!plan.videoEncoder) {
                *error = QStringLiteral("The default video codec \"%1\" of format \"%2\" is not "
                                        "available on this machine")
                             .arg(CodecName(id), muxerName);
                return false;
            }
        }
    } else if (plan.video && vcodec == "copy") {
        plan.videoCopy = true;
        if (MuxerRefuses(plan.muxer, vin->videoCodec)) {
            *error = QStringLiteral("Format \"%1\" cannot hold the video codec \"%2\"")
                         .arg(muxerName, CodecName(vin->videoCodec));
            return false;
        }
    } else if (plan.video) {
        plan.videoEncoder = FindEncoder(vcodec);
        if (!plan.videoEncoder || plan.videoEncoder->type != AVMEDIA_TYPE_VIDEO) {
            *error = QStringLiteral("Unknown video encoder \"%1\"").arg(vcodec);
            return false;
        }
    }
    if (plan.videoEncoder) {
        if (MuxerRefuses(plan.muxer, plan.videoEncoder->id)) {
            *error = QStringLiteral("Format \"%1\" cannot hold the video codec \"%2\"")
                         .arg(muxerName, CodecName(plan.videoEncoder->id));
            return false;
        }
        if (!avcodec_find_decoder(vin->videoCodec)) {
            *error = QStringLiteral("No decoder for the video codec \"%1\" of \"%2\"")
                         .arg(CodecName(vin->videoCodec), vin->fileName);
            return false;
        }
    }

    // ---- audio
    const InputFacts* ain = FirstWith(inputs, false);
    const QString acodec = options.AudioCodec.trimmed();
    plan.audio = ain && !lines.noAudio;
    if (plan.audio && acodec.isEmpty()) {
        const AVCodecID id =
            av_guess_codec(plan.muxer, nullptr, fileUtf8.constData(), nullptr, AVMEDIA_TYPE_AUDIO);
        if (id == AV_CODEC_ID_NONE) {
            plan.audio = false;
        } else {
            plan.audioEncoder = avcodec_find_encoder(id);
            if (!plan.audioEncoder) {
                *error = QStringLiteral("The default audio codec \"%1\" of format \"%2\" is not "
                                        "available on this machine")
                             .arg(CodecName(id), muxerName);
                return false;
            }
        }
    } else if (plan.audio && acodec == "copy") {
        plan.audioCopy = true;
        if (MuxerRefuses(plan.muxer, ain->audioCodec)) {
            *error = QStringLiteral("Format \"%1\" cannot hold the audio codec \"%2\"")
                         .arg(muxerName, CodecName(ain->audioCodec));
            return false;
        }
    } else if (plan.audio) {
        plan.audioEncoder = FindEncoder(acodec);
        if (!plan.audioEncoder || plan.audioEncoder->type != AVMEDIA_TYPE_AUDIO) {
            *error = QStringLiteral("Unknown audio encoder \"%1\"").arg(acodec);
            return false;
        }
    }
    if (plan.audioEncoder) {
        if (MuxerRefuses(plan.muxer, plan.audioEncoder->id)) {
            *error = QStringLiteral("Format \"%1\" cannot hold the audio codec \"%2\"")
                         .arg(muxerName, CodecName(plan.audioEncoder->id));
            return false;
        }
        if (!avcodec_find_decoder(ain->audioCodec)) {
            *error = QStringLiteral("No decoder for the audio codec \"%1\" of \"%2\"")
                         .arg(CodecName(ain->audioCodec), ain->fileName);
            return false;
        }
    }
    // Joined inputs copied into one stream must agree; otherwise they are decoded and coded
    // again with the first input's codec.
    if (plan.join && plan.videoCopy) {
        for (const InputFacts& in : inputs) {
            if (in.hasVideo && !in.lines.noVideo &&
                (in.videoCodec != vin->videoCodec || in.width != vin->width ||
                 in.height != vin->height)) {
                plan.videoCopy = false;
                plan.videoEncoder = avcodec_find_encoder(vin->videoCodec);
                if (!plan.videoEncoder) {
                    *error = QStringLiteral("The joined files differ in their video, and this "
                                            "machine has no \"%1\" encoder to join them")
                                 .arg(CodecName(vin->videoCodec));
                    return false;
                }
                break;
            }
        }
    }
    if (plan.join && plan.audioCopy) {
        // Compressed sound carries its encoder's delay and padding in whole frames: copied, they
        // would leave gaps at every seam. Such joins decode (dropping delay and padding) and
        // encode the sound once; plain samples are copied.
        const AVCodecDescriptor* desc = avcodec_descriptor_get(ain->audioCodec);
        const bool framedLossy = desc && (desc->props & AV_CODEC_PROP_LOSSY) &&
                                 ain->audioCodec >= AV_CODEC_ID_MP2 && inputs.size() > 1;
        for (const InputFacts& in : inputs) {
            if (framedLossy ||
                (in.hasAudio && !in.lines.noAudio &&
                 (in.audioCodec != ain->audioCodec || in.sampleRate != ain->sampleRate ||
                  in.channels != ain->channels))) {
                plan.audioCopy = false;
                plan.audioEncoder = avcodec_find_encoder(ain->audioCodec);
                if (!plan.audioEncoder) {
                    *error = QStringLiteral("The joined sound must be encoded again, and this "
                                            "machine has no \"%1\" encoder to join them")
                                 .arg(CodecName(ain->audioCodec));
                    return false;
                }
                break;
            }
        }
    }
    const InputFacts& first = inputs[0];
    if (!options.DisableSubtitle && !lines.noSubtitle && !plan.join && first.hasSubtitle)
        plan.subtitleCopy =
            subtitleHandling(plan.muxer, first.subtitleCodec) != SubtitleHandling::Drop;
    // Every audio track of a video, where the container holds several.
    if (plan.video && plan.audioEncoder && !plan.join && first.audioTracks > 1 &&
        !first.lines.noAudio) {
        const AVCodecID id = plan.audioEncoder->id;
        plan.allAudioTracks =
            muxerName == "matroska" || muxerName == "mp4" || muxerName == "mov" ||
            (muxerName == "avi" && (id == AV_CODEC_ID_MP3 || id == AV_CODEC_ID_AC3));
    }
    // The cover of an audio source, wherever the audio container holds one.
    if (!plan.video && plan.audio && first.coverStream >= 0) {
        const AVCodecID id = plan.audioEncoder ? plan.audioEncoder->id : first.audioCodec;
        if (muxerName == "mp3" || muxerName == "ipod" || muxerName == "mp4" || muxerName == "mov" ||
            muxerName == "flac")
            plan.cover = OutputPlan::Cover::Stream;
        else if ((muxerName == "ogg" || muxerName == "opus" || muxerName == "oga") &&
                 (id == AV_CODEC_ID_VORBIS || id == AV_CODEC_ID_OPUS || id == AV_CODEC_ID_FLAC))
            plan.cover = OutputPlan::Cover::VorbisComment;
        else if (muxerName == "matroska")
            plan.cover = OutputPlan::Cover::Attachment;
    }
    if (!plan.video && !plan.audio) {
        *error = QStringLiteral("Nothing to convert: the input has no stream that format \"%1\" "
                                "can hold")
                     .arg(muxerName);
        return false;
    }

    // ---- picture settings (checked even when they end up unused, as the tool parses them)
    int sw = 0, sh = 0;
    if (!options.FrameSize.trimmed().isEmpty()) {
        if (av_parse_video_size(&sw, &sh, options.FrameSize.trimmed().toUtf8().constData()) < 0 ||
            sw <= 0 || sh <= 0) {
            *error = QStringLiteral("Invalid frame size \"%1\"").arg(options.FrameSize);
            return false;
        }
    }
    AVRational rate{0, 1};
    if (!options.FrameRate.trimmed().isEmpty()) {
        QString r = options.FrameRate.trimmed();
        r.replace(',', '.');
        if (av_parse_video_rate(&rate, r.toUtf8().constData()) < 0 || rate.num <= 0 ||
            rate.den <= 0) {
            *error = QStringLiteral("Invalid frame rate \"%1\"").arg(options.FrameRate);
            return false;
        }
    }
    if (!options.Aspect.trimmed().isEmpty() && !ParseAspect(options.Aspect, &plan.displayAspect)) {
        *error = QStringLiteral("Invalid aspect ratio \"%1\"").arg(options.Aspect);
        return false;
    }
    if (options.PadTop < 0 || options.PadBottom < 0 || options.PadLeft < 0 ||
        options.PadRight < 0) {
        *error = QStringLiteral("Invalid padding");
        return false;
    }
    if (options.VideoBitrate == 0 || options.VideoBitrate < -1 || options.AudioBitrate == 0 ||
        options.AudioBitrate < -1) {
        *error = QStringLiteral("Invalid bit rate");
        return false;
    }
    if (!options.VideoTag.isEmpty()) {
        bool numeric = false;
        const uint tag = options.VideoTag.toUInt(&numeric, 0);
        const QByteArray t = options.VideoTag.toLatin1();
        if (numeric)
            plan.codecTag = tag;
        else if (t.size() == 4)
            plan.codecTag = MKTAG(t[0], t[1], t[2], t[3]);
        else {
            *error = QStringLiteral("Invalid video tag \"%1\"").arg(options.VideoTag);
            return false;
        }
    }

    CodecContextPtr videoTrial, audioTrial;
    if (plan.videoEncoder) {
        const int srcW = vin->width - lines.cropLeft - lines.cropRight;
        const int srcH = vin->height - lines.cropTop - lines.cropBottom;
        if (srcW <= 0 || srcH <= 0) {
            *error = QStringLiteral("The crop removes the whole picture");
            return false;
        }
        plan.scaledWidth = sw;
        plan.scaledHeight = sh;
        plan.padTop = options.PadTop;
        plan.padBottom = options.PadBottom;
        plan.padLeft = options.PadLeft;
        plan.padRight = options.PadRight;
        plan.padColor = uint32_t(options.PadColor) & 0xFFFFFFu;
        plan.outWidth = (sw ? sw : srcW) + plan.padLeft + plan.padRight;
        plan.outHeight = (sh ? sh : srcH) + plan.padTop + plan.padBottom;
        plan.frameRate = rate.num > 0                                         ? rate
                         : (vin->frameRate.num > 0 && vin->frameRate.den > 0) ? vin->frameRate
                                                                              : AVRational{25, 1};
        if (plan.videoEncoder->supported_framerates) {
            const int idx =
                av_find_nearest_q_idx(plan.frameRate, plan.videoEncoder->supported_framerates);
            plan.frameRate = plan.videoEncoder->supported_framerates[idx];
        }
        av_reduce(&plan.frameRate.num, &plan.frameRate.den, plan.frameRate.num, plan.frameRate.den,
                  65535);
        if (av_image_check_size(unsigned(plan.outWidth), unsigned(plan.outHeight), 0, nullptr) <
            0) {
            *error = QStringLiteral("The frame size %1x%2 is more than the video encoder \"%3\" "
                                    "takes")
                         .arg(plan.outWidth)
                         .arg(plan.outHeight)
                         .arg(QString::fromUtf8(plan.videoEncoder->name));
            return false;
        }
        if (av_q2d(plan.frameRate) > kMaxFrameRate) {
            *error =
                QStringLiteral("The frame rate %1 fps is more than the video encoder \"%2\" "
                               "takes (at most %3 fps)")
                    .arg(options.FrameRate.trimmed(), QString::fromUtf8(plan.videoEncoder->name))
                    .arg(kMaxFrameRate);
            return false;
        }
        const AVPixelFormat src = vin->pixFmt == AV_PIX_FMT_NONE ? AV_PIX_FMT_YUV420P : vin->pixFmt;
        plan.pixFmt =
            plan.videoEncoder->pix_fmts
                ? avcodec_find_best_pix_fmt_of_list(plan.videoEncoder->pix_fmts, src, 0, nullptr)
                : src;
        for (const auto& [name, value] : lines.videoEncoderOptions) {
            if (name != "pix_fmt")
                continue;
            plan.pixFmt = av_get_pix_fmt(value.constData());
            bool listed = !plan.videoEncoder->pix_fmts && plan.pixFmt != AV_PIX_FMT_NONE;
            for (const AVPixelFormat* f = plan.videoEncoder->pix_fmts; f && *f != AV_PIX_FMT_NONE;
                 ++f)
                listed = listed || *f == plan.pixFmt;
            if (!listed) {
                *error =
                    QStringLiteral("Video encoder \"%1\" does not take pictures in \"%2\"")
                        .arg(QString::fromUtf8(plan.videoEncoder->name), QString::fromUtf8(value));
                return false;
            }
        }
        plan.videoBitrate = options.VideoBitrate;
        if (!options.VideoPreset.trimmed().isEmpty()) {
            if (QLatin1String(plan.videoEncoder->name) != QLatin1String("libx264") ||
                !ResolveX264Preset(options.VideoPreset, &plan.x264Preset)) {
                *error = QStringLiteral("Video preset \"%1\" is not known for encoder \"%2\"")
                             .arg(options.VideoPreset, QString::fromUtf8(plan.videoEncoder->name));
                return false;
            }
        }
        videoTrial = makeVideoEncoder(plan, plan.muxer->flags & AVFMT_GLOBALHEADER);
        if (!videoTrial) {
            *error = QStringLiteral("Out of memory");
            return false;
        }
    }
    if (plan.videoCopy && plan.displayAspect.num > 0) {
        plan.outWidth = vin->width;
        plan.outHeight = vin->height;
    }

    // ---- sound settings
    if (options.Volume < -1) {
        *error = QStringLiteral("Invalid volume %1").arg(options.Volume);
        return false;
    }
    if (options.SampleRate == 0 || options.SampleRate < -1 || options.AudioChannels == 0 ||
        options.AudioChannels < -1 || options.AudioChannels > 64) {
        *error = QStringLiteral("Invalid sample rate or channel count");
        return false;
    }
    if (options.LoudnessTarget != 0 &&
        !(options.LoudnessTarget >= -70 && options.LoudnessTarget <= -5)) {
        *error = QStringLiteral("Invalid loudness target %1 LUFS").arg(options.LoudnessTarget);
        return false;
    }
    if (options.LoudnessTarget != 0 && plan.audioCopy) {
        *error = QStringLiteral("Loudness normalisation needs the sound encoded, not copied");
        return false;
    }
    if (plan.audioEncoder) {
        const AVCodec* enc = plan.audioEncoder;
        const QString encName = QString::fromUtf8(enc->name);
        if (options.SampleRate > 0) {
            if (enc->supported_samplerates &&
                !RateListed(enc->supported_samplerates, options.SampleRate)) {
                *error = QStringLiteral("Audio encoder \"%1\" does not support %2 Hz")
                             .arg(encName)
                             .arg(options.SampleRate);
                return false;
            }
            plan.sampleRate = options.SampleRate;
        } else {
            plan.sampleRate = ain->sampleRate;
            if (enc->supported_samplerates &&
                !RateListed(enc->supported_samplerates, plan.sampleRate))
                plan.sampleRate = ClosestRate(enc->supported_samplerates, plan.sampleRate);
        }
        if (options.AudioChannels > 0) {
            if (enc->ch_layouts && !ChannelsListed(enc->ch_layouts, options.AudioChannels)) {
                *error = QStringLiteral("Audio encoder \"%1\" does not support %2 channel(s)")
                             .arg(encName)
                             .arg(options.AudioChannels);
                return false;
            }
            plan.channels = options.AudioChannels;
        } else {
            plan.channels = ain->channels;
            if (enc->ch_layouts && !ChannelsListed(enc->ch_layouts, plan.channels))
                plan.channels = ClosestChannels(enc->ch_layouts, plan.channels);
        }
        plan.sampleFmt = PickSampleFormat(enc, ain->sampleFmt);
        for (const auto& [name, value] : lines.audioEncoderOptions) {
            if (name != "sample_fmt")
                continue;
            plan.sampleFmt = av_get_sample_fmt(value.constData());
            bool listed = !enc->sample_fmts && plan.sampleFmt != AV_SAMPLE_FMT_NONE;
            for (const AVSampleFormat* f = enc->sample_fmts; f && *f != AV_SAMPLE_FMT_NONE; ++f)
                listed = listed || *f == plan.sampleFmt;
            if (!listed) {
                *error = QStringLiteral("Audio encoder \"%1\" does not take samples in \"%2\"")
                             .arg(encName, QString::fromUtf8(value));
                return false;
            }
        }
        plan.audioBitrate = options.AudioBitrate;
        plan.volume = options.Volume == -1 ? 1.0 : options.Volume / 256.0;
        plan.loudnessTarget = options.LoudnessTarget;
        audioTrial = makeAudioEncoder(plan, plan.muxer->flags & AVFMT_GLOBALHEADER);
        if (!audioTrial) {
            *error = QStringLiteral("Out of memory");
            return false;
        }
    }

    // The muxer's own check of the streams, writing a header into the output file. Copied
    // streams are left to the conversion: their full parameters come with the input.
    // Opening the encoders and the header check are done once per distinct setting.
    const bool header = !plan.videoCopy && !plan.audioCopy && !plan.subtitleCopy;
    QString encoderOptions = plan.x264Preset;
    for (const auto* list : {&plan.crop.videoEncoderOptions, &plan.crop.audioEncoderOptions}) {
        encoderOptions += QLatin1Char('|');
        for (const auto& [name, value] : *list)
            encoderOptions += QString::fromUtf8(name + '=' + value + ';');
    }
    const QString checkKey =
        settingsCheckKey(plan.muxer, videoTrial.get(), audioTrial.get(), encoderOptions, header);
    bool settingsOk = false;
    if (!recallSettingsCheck(checkKey, &settingsOk, error)) {
        settingsOk = (!videoTrial || openEncoder(videoTrial.get(), plan, error)) &&
                     (!audioTrial || openEncoder(audioTrial.get(), plan, error)) &&
                     (!header || TrialHeader(plan, videoTrial.get(), audioTrial.get(), error));
        rememberSettingsCheck(checkKey, settingsOk, settingsOk ? QString() : *error);
    }
    if (!settingsOk)
        return false;
    if (audioTrial)
        plan.audioEncoderContext = std::make_shared<CodecContextPtr>(std::move(audioTrial));

    // ---- the duration being converted
    int64_t total = 0;
    bool known = true;
    for (size_t i = 0; i < (plan.join ? inputs.size() : 1); ++i) {
        const InputFacts& in = inputs[i];
        if (in.durationUs < 0) {
            known = false;
            break;
        }
        total += std::max<int64_t>(0, in.durationUs - std::max<int64_t>(0, in.options.StartTimeUs));
    }
    if (known)
        total = std::max<int64_t>(0, total - plan.startUs);
    if (plan.durationUs > 0)
        total = known ? std::min(total, plan.durationUs) : plan.durationUs;
    else if (!known)
        total = 0;
    plan.totalUs = total;

    *planOut = std::move(plan);
    return true;
}

} // namespace quillon::media
