/*
 * Turns a task's inputs and output options into an OutputPlan, so that bad settings fail here with
 * a readable error rather than during conversion. planOutput runs the steps in a fixed order:
 * muxer and times, then the picture and sound streams (default encoder, copy, or named encoder),
 * joined-copy agreement and kept extras, then picture settings and geometry, sound settings, and
 * last a trial open of the encoders plus a trial header. Each Plan* helper fills fields of the
 * same OutputPlan, and later steps read what earlier ones set, such as the muxer, videoEncoder and
 * audioEncoder. The trial encoder contexts pass into the plan through shared pointers, and the
 * trial's answer is cached per distinct setting.
 */
#include "media/ff_engine_plan.h"
#include "media/ff_encoder_setup.h"
#include "media/ff_sample_depth.h"
#include "media/ff_settings_check.h"
#include "media/letterbox.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libavutil/parseutils.h>
#include <libavutil/pixdesc.h>
}

#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>

namespace quillon::media {
namespace {

// The highest frame rate a conversion is set up for; beyond it a short clip turns into millions
// of pictures.
constexpr int kMaxFrameRate = 1000;

// Names a codec id for messages, falling back to "unknown" when libavcodec gives no name.
QString CodecName(AVCodecID id)
{
    const char* name = avcodec_get_name(id);
    return QString::fromUtf8(name ? name : "unknown");
}

// x264's own presets; "libx264-default" means x264's defaults, which are "medium".
const char* const kX264Presets[] = {"ultrafast", "superfast", "veryfast", "faster",   "fast",
                                    "medium",    "slow",      "slower",   "veryslow", "placebo"};

// Maps a preset option to an x264 preset name. A "libx264-" prefix is dropped, so "libx264-slow"
// gives "slow", and "libx264-default" or "default" gives "medium". Matching is exact and
// case-sensitive; anything not in the list returns false and leaves *preset untouched.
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
    // An exact encoder name wins; the fallbacks below are tried only when it is unknown.
    if (const AVCodec* c = avcodec_find_encoder_by_name(utf8.constData()))
        return c;
    if (name == "libfaac")
        return avcodec_find_encoder_by_name("aac");
    // A codec name rather than an encoder name ("h264", "mp3"): its preferred encoder.
    if (const AVCodecDescriptor* d = avcodec_descriptor_get_by_name(utf8.constData()))
        return avcodec_find_encoder(d->id);
    return nullptr;
}

// avformat_query_codec answers 1 for a codec the muxer can hold, 0 for one it cannot, and a
// negative value when it does not know. Only a clear 0 counts as refusal here, so an unknown
// answer lets the codec through.
bool MuxerRefuses(const AVOutputFormat* muxer, AVCodecID id)
{
    return avformat_query_codec(muxer, id, FF_COMPLIANCE_NORMAL) == 0;
}

// Accepts "W:H" or a single number, each part with optional decimals and a comma allowed as
// decimal point. So "16:9", "1.85" and "2,35" pass, while "16/9" or "-4:3" fail the pattern.
// av_parse_ratio then turns the value into a fraction whose terms stay within 255. A zero or
// negative part is refused, and *out is written only on success.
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

// Walks a zero-terminated rate list and keeps the first rate with the smallest distance, so ties
// go to the earlier entry. For {44100, 48000, 32000} and 22050, the distances are 22050, 25950 and
// 9950, giving 32000. The list must hold at least one rate, since rates[0] is read before the
// loop.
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

// Layout lists end with an entry of zero channels; only the channel count is compared, not which
// channels the layout has.
bool ChannelsListed(const AVChannelLayout* layouts, int channels)
{
    for (const AVChannelLayout* l = layouts; l->nb_channels; ++l) {
        if (l->nb_channels == channels)
            return true;
    }
    return false;
}

// Ties go to the larger count. With layouts of 2 and 4 channels and 3 wanted, both are 1 away and
// 4 is kept. With 1 and 6 and 3 wanted, 1 is 2 away against 3 and wins.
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

// Picks the encoder sample format closest to the input's: the same format if listed, else its
// planar or packed twin, else any listed format with the same bytes per sample, else the encoder's
// first. Planar float input against a list of signed 16-bit and packed float takes the packed
// float twin. 32-bit integer input against 16-bit planar and float planar takes float planar by
// the size rule. An encoder with no list takes the input format as is, or signed 16-bit when the
// input's is unknown.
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

// Returns the first input with a picture (or sound) stream not switched off by its own option
// lines, or null when none has one. Joined inputs are later compared against this one.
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
    // avio_close_dyn_buf hands back the collected bytes, which must be freed separately. The
    // pointer is then cleared so the context keeps no closed buffer.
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
    // Only the encoders present get a stream, video before audio, and their names feed the error
    // text, as in "h264 with aac".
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
    // A muxer with AVFMT_NOFILE writes through no AVIOContext, so it gets none. Every other muxer
    // writes into a growing memory buffer, flagged as custom IO so libavformat leaves that buffer
    // to this code.
    if (toMemory) {
        const int err = avio_open_dyn_buf(&oc->pb);
        if (err < 0) {
            *error = QStringLiteral("Out of memory");
            return false;
        }
        oc->flags |= AVFMT_FLAG_CUSTOM_IO;
    }
    const int err = avformat_write_header(oc.get(), nullptr);
    // The buffer is freed whether or not the header was written. The context is released before
    // the error text is built, so no return path keeps it.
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

namespace {

// The muxer the options name, or the one the file name suggests.
bool PlanMuxer(const QString& fileName, const OutputOptions& options, OutputPlan* plan,
               QString* error)
{
    if (!options.Format.isEmpty()) {
        // An explicit format is looked up by short name only; an unknown name fails rather than
        // falling back to the file's extension.
        plan->muxer = av_guess_format(options.Format.toUtf8().constData(), nullptr, nullptr);
        if (!plan->muxer) {
            *error = QStringLiteral("Unknown output format \"%1\"").arg(options.Format);
            return false;
        }
        return true;
    }
    plan->muxer = av_guess_format(nullptr, fileName.toUtf8().constData(), nullptr);
    if (!plan->muxer) {
        *error = QStringLiteral("No output format is known for \"%1\"")
                     .arg(QFileInfo(fileName).fileName());
        return false;
    }
    return true;
}

// A start of -1 and a recording time of -1 mean "not given". A start below -1, or a recording time
// of 0 or below -1, is refused. The start is stored clamped to 0, while durationUs keeps -1, so
// later code tests durationUs > 0 for a limit.
bool PlanTimes(const OutputOptions& options, OutputPlan* plan, QString* error)
{
    if (options.StartTimeUs < -1) {
        *error = QStringLiteral("Invalid start position");
        return false;
    }
    if (options.RecordingTimeUs == 0 || options.RecordingTimeUs < -1) {
        *error = QStringLiteral("Invalid recording time");
        return false;
    }
    plan->startUs = std::max<int64_t>(0, options.StartTimeUs);
    plan->durationUs = options.RecordingTimeUs;
    return true;
}

// The picture stream: the muxer's default encoder, a copy, or the named encoder.
bool PlanVideoCodec(const InputFacts* vin, const OutputOptions& options, const OptionLines& lines,
                    OutputPlan* plan, QString* error)
{
    const QString muxerName = QString::fromUtf8(plan->muxer->name);
    const QString vcodec = options.VideoCodec.trimmed();
    // A picture stream is planned only with a video input, video not disabled and not switched off
    // in the option lines. So vin is non-null on every branch below that tests plan->video.
    plan->video = vin && !options.DisableVideo && !lines.noVideo;
    if (plan->video && vcodec.isEmpty()) {
        const AVCodecID id = av_guess_codec(
            plan->muxer, nullptr, plan->fileName.toUtf8().constData(), nullptr, AVMEDIA_TYPE_VIDEO);
        // When the muxer's default video codec is an image codec and the muxer also has an audio
        // codec, that image is a cover picture, not a video, so no video stream is planned.
        if (id == AV_CODEC_ID_NONE ||
            (IsCoverPictureCodec(id) && plan->muxer->audio_codec != AV_CODEC_ID_NONE)) {
            plan->video = false; // an audio format: no picture stream, as with "vn"
        } else {
            plan->videoEncoder = avcodec_find_encoder(id);
            if (!plan->videoEncoder) {
                *error = QStringLiteral("The default video codec \"%1\" of format \"%2\" is not "
                                        "available on this machine")
                             .arg(CodecName(id), muxerName);
                return false;
            }
        }
    } else if (plan->video && vcodec == "copy") {
        // A copy keeps the input's codec, so the muxer is asked about that codec. videoEncoder
        // stays null, which skips the encoder checks below.
        plan->videoCopy = true;
        if (MuxerRefuses(plan->muxer, vin->videoCodec)) {
            *error = QStringLiteral("Format \"%1\" cannot hold the video codec \"%2\"")
                         .arg(muxerName, CodecName(vin->videoCodec));
            return false;
        }
    } else if (plan->video) {
        plan->videoEncoder = FindEncoder(vcodec);
        if (!plan->videoEncoder || plan->videoEncoder->type != AVMEDIA_TYPE_VIDEO) {
            *error = QStringLiteral("Unknown video encoder \"%1\"").arg(vcodec);
            return false;
        }
    }
    // Both the default and the named encoder must fit the muxer. The first video input's codec
    // must also be decodable, since encoding means decoding first.
    if (plan->videoEncoder) {
        if (MuxerRefuses(plan->muxer, plan->videoEncoder->id)) {
            *error = QStringLiteral("Format \"%1\" cannot hold the video codec \"%2\"")
                         .arg(muxerName, CodecName(plan->videoEncoder->id));
            return false;
        }
        if (!avcodec_find_decoder(vin->videoCodec)) {
            *error = QStringLiteral("No decoder for the video codec \"%1\" of \"%2\"")
                         .arg(CodecName(vin->videoCodec), vin->fileName);
            return false;
        }
    }
    return true;
}

// The sound stream: the muxer's default encoder, a copy, or the named encoder.
bool PlanAudioCodec(const InputFacts* ain, const OutputOptions& options, const OptionLines& lines,
                    OutputPlan* plan, QString* error)
{
    const QString muxerName = QString::fromUtf8(plan->muxer->name);
    const QString acodec = options.AudioCodec.trimmed();
    // Unlike video, no disable option is tested here: only the option lines or a missing audio
    // input turn the sound off.
    plan->audio = ain && !lines.noAudio;
    if (plan->audio && acodec.isEmpty()) {
        const AVCodecID id = av_guess_codec(
            plan->muxer, nullptr, plan->fileName.toUtf8().constData(), nullptr, AVMEDIA_TYPE_AUDIO);
        // A muxer without a default audio codec gets no sound stream rather than an error.
        if (id == AV_CODEC_ID_NONE) {
            plan->audio = false;
        } else {
            plan->audioEncoder = avcodec_find_encoder(id);
            if (!plan->audioEncoder) {
                *error = QStringLiteral("The default audio codec \"%1\" of format \"%2\" is not "
                                        "available on this machine")
                             .arg(CodecName(id), muxerName);
                return false;
            }
        }
    } else if (plan->audio && acodec == "copy") {
        plan->audioCopy = true;
        if (MuxerRefuses(plan->muxer, ain->audioCodec)) {
            *error = QStringLiteral("Format \"%1\" cannot hold the audio codec \"%2\"")
                         .arg(muxerName, CodecName(ain->audioCodec));
            return false;
        }
    } else if (plan->audio) {
        plan->audioEncoder = FindEncoder(acodec);
        if (!plan->audioEncoder || plan->audioEncoder->type != AVMEDIA_TYPE_AUDIO) {
            *error = QStringLiteral("Unknown audio encoder \"%1\"").arg(acodec);
            return false;
        }
    }
    if (plan->audioEncoder) {
        if (MuxerRefuses(plan->muxer, plan->audioEncoder->id)) {
            *error = QStringLiteral("Format \"%1\" cannot hold the audio codec \"%2\"")
                         .arg(muxerName, CodecName(plan->audioEncoder->id));
            return false;
        }
        if (!avcodec_find_decoder(ain->audioCodec)) {
            *error = QStringLiteral("No decoder for the audio codec \"%1\" of \"%2\"")
                         .arg(CodecName(ain->audioCodec), ain->fileName);
            return false;
        }
    }
    return true;
}

// Joined inputs copied into one stream must agree; otherwise they are decoded and coded again
// with the first input's codec.
bool PlanJoinedCopies(const std::vector<InputFacts>& inputs, const InputFacts* vin,
                      const InputFacts* ain, OutputPlan* plan, QString* error)
{
    // One joined input with a different codec or picture size is enough to turn the whole video
    // copy into a re-encode with the first input's codec; the loop stops at that input.
    if (plan->join && plan->videoCopy) {
        for (const InputFacts& in : inputs) {
            if (in.hasVideo && !in.lines.noVideo &&
                (in.videoCodec != vin->videoCodec || in.width != vin->width ||
                 in.height != vin->height)) {
                plan->videoCopy = false;
                plan->videoEncoder = avcodec_find_encoder(vin->videoCodec);
                if (!plan->videoEncoder) {
                    *error = QStringLiteral("The joined files differ in their video, and this "
                                            "machine has no \"%1\" encoder to join them")
                                 .arg(CodecName(vin->videoCodec));
                    return false;
                }
                break;
            }
        }
    }
    if (plan->join && plan->audioCopy) {
        // Compressed sound carries its encoder's delay and padding in whole frames: copied, they
        // would leave gaps at every seam. Such joins decode (dropping delay and padding) and
        // encode the sound once; plain samples are copied.
        const AVCodecDescriptor* desc = avcodec_descriptor_get(ain->audioCodec);
        // This relies on FFmpeg's codec id order: PCM and other plain-sample ids sit below
        // AV_CODEC_ID_MP2, so only lossy codecs from MP2 on count. When the test holds, the first
        // loop pass already switches the sound to encoding.
        const bool framedLossy = desc && (desc->props & AV_CODEC_PROP_LOSSY) &&
                                 ain->audioCodec >= AV_CODEC_ID_MP2 && inputs.size() > 1;
        for (const InputFacts& in : inputs) {
            if (framedLossy ||
                (in.hasAudio && !in.lines.noAudio &&
                 (in.audioCodec != ain->audioCodec || in.sampleRate != ain->sampleRate ||
                  in.channels != ain->channels))) {
                plan->audioCopy = false;
                plan->audioEncoder = avcodec_find_encoder(ain->audioCodec);
                if (!plan->audioEncoder) {
                    *error = QStringLiteral("The joined sound must be encoded again, and this "
                                            "machine has no \"%1\" encoder to join them")
                                 .arg(CodecName(ain->audioCodec));
                    return false;
                }
                break;
            }
        }
    }
    return true;
}

// Subtitles, further audio tracks and the cover picture the output keeps of its first input.
void PlanKeptStreams(const InputFacts& first, const OutputOptions& options,
                     const OptionLines& lines, OutputPlan* plan)
{
    const QString muxerName = QString::fromUtf8(plan->muxer->name);
    // Subtitles are kept only for an output that is not joined, and only when subtitleHandling has
    // a way other than dropping them for this muxer.
    if (!options.DisableSubtitle && !lines.noSubtitle && !plan->join && first.hasSubtitle)
        plan->subtitleCopy =
            subtitleHandling(plan->muxer, first.subtitleCodec) != SubtitleHandling::Drop;
    // Every audio track of a video, where the container holds several.
    if (plan->video && plan->audioEncoder && !plan->join && first.audioTracks > 1 &&
        !first.lines.noAudio) {
        const AVCodecID id = plan->audioEncoder->id;
        // Extra audio tracks go along only when the sound is encoded, not copied, and only into
        // the containers named here. avi takes them just for MP3 or AC-3.
        plan->allAudioTracks =
            muxerName == "matroska" || muxerName == "mp4" || muxerName == "mov" ||
            (muxerName == "avi" && (id == AV_CODEC_ID_MP3 || id == AV_CODEC_ID_AC3));
    }
    // The cover of an audio source (or a picture file given for one), wherever the audio
    // container holds one.
    if (!plan->video && plan->audio && (first.coverStream >= 0 || !lines.coverFile.isEmpty())) {
        // With the sound copied there is no encoder, so the input's own codec decides the Ogg
        // case. Muxers not named below leave plan->cover unchanged.
        const AVCodecID id = plan->audioEncoder ? plan->audioEncoder->id : first.audioCodec;
        if (muxerName == "mp3" || muxerName == "ipod" || muxerName == "mp4" || muxerName == "mov" ||
            muxerName == "flac")
            plan->cover = OutputPlan::Cover::Stream;
        else if ((muxerName == "ogg" || muxerName == "opus" || muxerName == "oga") &&
                 (id == AV_CODEC_ID_VORBIS || id == AV_CODEC_ID_OPUS || id == AV_CODEC_ID_FLAC))
            plan->cover = OutputPlan::Cover::VorbisComment;
        else if (muxerName == "matroska")
            plan->cover = OutputPlan::Cover::Attachment;
    }
}

// The picture settings as given: size and rate before they meet an encoder.
struct PictureSettings {
    int width = 0; // "s"; 0 = not given
    int height = 0;
    AVRational rate{0, 1}; // "r"; 0 = not given
};

// Picture settings are checked even when they end up unused, as the tool parses them.
bool ParsePictureSettings(const OutputOptions& options, PictureSettings* out, OutputPlan* plan,
                          QString* error)
{
    // Size accepts what av_parse_video_size takes, such as "640x480" or a named size. A parsed
    // zero or negative side is still refused.
    if (!options.FrameSize.trimmed().isEmpty()) {
        if (av_parse_video_size(&out->width, &out->height,
                                options.FrameSize.trimmed().toUtf8().constData()) < 0 ||
            out->width <= 0 || out->height <= 0) {
            *error = QStringLiteral("Invalid frame size \"%1\"").arg(options.FrameSize);
            return false;
        }
    }
    if (!options.FrameRate.trimmed().isEmpty()) {
        QString r = options.FrameRate.trimmed();
        // A comma decimal point is allowed, so "29,97" parses like "29.97".
        r.replace(',', '.');
        if (av_parse_video_rate(&out->rate, r.toUtf8().constData()) < 0 || out->rate.num <= 0 ||
            out->rate.den <= 0) {
            *error = QStringLiteral("Invalid frame rate \"%1\"").arg(options.FrameRate);
            return false;
        }
    }
    if (!options.Aspect.trimmed().isEmpty() && !ParseAspect(options.Aspect, &plan->displayAspect)) {
        *error = QStringLiteral("Invalid aspect ratio \"%1\"").arg(options.Aspect);
        return false;
    }
    if (options.PadTop < 0 || options.PadBottom < 0 || options.PadLeft < 0 ||
        options.PadRight < 0) {
        *error = QStringLiteral("Invalid padding");
        return false;
    }
    // Only -1 and positive bit rates pass.
    if (options.VideoBitrate == 0 || options.VideoBitrate < -1 || options.AudioBitrate == 0 ||
        options.AudioBitrate < -1) {
        *error = QStringLiteral("Invalid bit rate");
        return false;
    }
    if (!options.VideoTag.isEmpty()) {
        bool numeric = false;
        // Base 0 lets the tag be a number in decimal, 0x hex or leading-zero octal. Otherwise
        // exactly four Latin-1 characters are packed with MKTAG, as in "avc1". Anything else is
        // refused.
        const uint tag = options.VideoTag.toUInt(&numeric, 0);
        const QByteArray t = options.VideoTag.toLatin1();
        if (numeric)
            plan->codecTag = tag;
        else if (t.size() == 4)
            plan->codecTag = MKTAG(t[0], t[1], t[2], t[3]);
        else {
            *error = QStringLiteral("Invalid video tag \"%1\"").arg(options.VideoTag);
            return false;
        }
    }
    return true;
}

// The encoded picture's size (crop, scale, pads) and frame rate, within what encoders take.
bool PlanPictureGeometry(const InputFacts& vin, const OptionLines& lines,
                         const OutputOptions& options, const PictureSettings& given,
                         OutputPlan* plan, QString* error)
{
    // The crop is checked against the first video input's size: a 1920-wide input with 1000
    // cropped on each side leaves -80 and fails.
    const int srcW = vin.width - lines.cropLeft - lines.cropRight;
    const int srcH = vin.height - lines.cropTop - lines.cropBottom;
    if (srcW <= 0 || srcH <= 0) {
        *error = QStringLiteral("The crop removes the whole picture");
        return false;
    }
    plan->scaledWidth = given.width;
    plan->scaledHeight = given.height;
    plan->padTop = options.PadTop;
    plan->padBottom = options.PadBottom;
    plan->padLeft = options.PadLeft;
    plan->padRight = options.PadRight;
    // Letterboxing needs both target sides and a known input size. It then replaces the scale and
    // every pad from the options with the box that letterboxInto computes.
    if (lines.letterbox && given.width > 0 && given.height > 0 && vin.width > 0 && vin.height > 0) {
        const Letterbox box = letterboxInto(given.width, given.height, vin.width, vin.height);
        plan->scaledWidth = box.width;
        plan->scaledHeight = box.height;
        plan->padTop = box.padTop;
        plan->padBottom = box.padBottom;
        plan->padLeft = box.padLeft;
        plan->padRight = box.padRight;
    }
    // Only the low 24 bits of the pad colour are kept.
    plan->padColor = uint32_t(options.PadColor) & 0xFFFFFFu;
    // The encoded size is the scaled size (or the cropped size when no scale is given) plus the
    // pads. A 1920x1080 input cropped by 20 on the left, not scaled, and padded by 10 left and
    // right comes out 1920 wide.
    plan->outWidth =
        (plan->scaledWidth ? plan->scaledWidth : srcW) + plan->padLeft + plan->padRight;
    plan->outHeight =
        (plan->scaledHeight ? plan->scaledHeight : srcH) + plan->padTop + plan->padBottom;
    // The frame rate comes from "r", else from the input's own rate when valid, else defaults to
    // 25 fps.
    plan->frameRate = given.rate.num > 0                                 ? given.rate
                      : (vin.frameRate.num > 0 && vin.frameRate.den > 0) ? vin.frameRate
                                                                         : AVRational{25, 1};
    const AVCodec* enc = plan->videoEncoder;
    // An encoder with a fixed rate list gets its nearest listed rate instead of a refusal.
    if (enc->supported_framerates) {
        const int idx = av_find_nearest_q_idx(plan->frameRate, enc->supported_framerates);
        plan->frameRate = enc->supported_framerates[idx];
    }
    // Reduces the rate to a fraction with both terms at most 65535; an unreduced 60000/2002
    // becomes 30000/1001.
    av_reduce(&plan->frameRate.num, &plan->frameRate.den, plan->frameRate.num, plan->frameRate.den,
              65535);
    // av_image_check_size refuses sizes that libavutil will not allocate pictures for.
    if (av_image_check_size(unsigned(plan->outWidth), unsigned(plan->outHeight), 0, nullptr) < 0) {
        *error = QStringLiteral("The frame size %1x%2 is more than the video encoder \"%3\" "
                                "takes")
                     .arg(plan->outWidth)
                     .arg(plan->outHeight)
                     .arg(QString::fromUtf8(enc->name));
        return false;
    }
    // The comparison is on a double, so 1000 fps itself passes and 1000.5 fails.
    if (av_q2d(plan->frameRate) > kMaxFrameRate) {
        *error = QStringLiteral("The frame rate %1 fps is more than the video encoder \"%2\" "
                                "takes (at most %3 fps)")
                     .arg(options.FrameRate.trimmed(), QString::fromUtf8(enc->name))
                     .arg(kMaxFrameRate);
        return false;
    }
    return true;
}

// The pixel format (the encoder's best for the input, or "pix_fmt:v"), bit rate and preset.
bool PlanVideoEncoding(const InputFacts& vin, const OptionLines& lines,
                       const OutputOptions& options, OutputPlan* plan, QString* error)
{
    const AVCodec* enc = plan->videoEncoder;
    // An unknown input pixel format is treated as 4:2:0 planar when picking the encoder's closest
    // format.
    const AVPixelFormat src = vin.pixFmt == AV_PIX_FMT_NONE ? AV_PIX_FMT_YUV420P : vin.pixFmt;
    plan->pixFmt =
        enc->pix_fmts ? avcodec_find_best_pix_fmt_of_list(enc->pix_fmts, src, 0, nullptr) : src;
    // Each pix_fmt line replaces the chosen format, so the last one counts. An unknown name gives
    // AV_PIX_FMT_NONE, which is refused even for an encoder without a format list.
    for (const auto& [name, value] : lines.videoEncoderOptions) {
        if (name != "pix_fmt")
            continue;
        plan->pixFmt = av_get_pix_fmt(value.constData());
        bool listed = !enc->pix_fmts && plan->pixFmt != AV_PIX_FMT_NONE;
        for (const AVPixelFormat* f = enc->pix_fmts; f && *f != AV_PIX_FMT_NONE; ++f)
            listed = listed || *f == plan->pixFmt;
        if (!listed) {
            *error = QStringLiteral("Video encoder \"%1\" does not take pictures in \"%2\"")
                         .arg(QString::fromUtf8(enc->name), QString::fromUtf8(value));
            return false;
        }
    }
    plan->videoBitrate = options.VideoBitrate;
    if (!options.VideoPreset.trimmed().isEmpty()) {
        // Presets are honoured only for libx264; a preset given for any other encoder is an error.
        if (QLatin1String(enc->name) != QLatin1String("libx264") ||
            !ResolveX264Preset(options.VideoPreset, &plan->x264Preset)) {
            *error = QStringLiteral("Video preset \"%1\" is not known for encoder \"%2\"")
                         .arg(options.VideoPreset, QString::fromUtf8(enc->name));
            return false;
        }
    }
    return true;
}

// Sound settings are checked whatever becomes of the sound.
bool CheckSoundSettings(const OutputOptions& options, const OutputPlan& plan, QString* error)
{
    // Volume -1 means "not given". Sample rate and channels allow -1 or a positive value, with at
    // most 64 channels. A loudness target of 0 means off; otherwise it must lie between -70 and -5
    // LUFS. It cannot apply to copied sound, since nothing is decoded.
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
    return true;
}

// The rate and channels asked for (refused when the encoder lists others), or the input's
// brought to the nearest the encoder takes.
bool PlanSampleShape(const InputFacts& ain, const OutputOptions& options, OutputPlan* plan,
                     QString* error)
{
    // An explicit rate or channel count must be in the encoder's list, when it has one. The
    // input's own values are instead moved to the nearest listed ones: a 22050 Hz input to an
    // encoder listing 44100, 48000 and 32000 is planned at 32000.
    const AVCodec* enc = plan->audioEncoder;
    const QString encName = QString::fromUtf8(enc->name);
    if (options.SampleRate > 0) {
        if (enc->supported_samplerates &&
            !RateListed(enc->supported_samplerates, options.SampleRate)) {
            *error = QStringLiteral("Audio encoder \"%1\" does not support %2 Hz")
                         .arg(encName)
                         .arg(options.SampleRate);
            return false;
        }
        plan->sampleRate = options.SampleRate;
    } else {
        plan->sampleRate = ain.sampleRate;
        if (enc->supported_samplerates && !RateListed(enc->supported_samplerates, plan->sampleRate))
            plan->sampleRate = ClosestRate(enc->supported_samplerates, plan->sampleRate);
    }
    if (options.AudioChannels > 0) {
        if (enc->ch_layouts && !ChannelsListed(enc->ch_layouts, options.AudioChannels)) {
            *error = QStringLiteral("Audio encoder \"%1\" does not support %2 channel(s)")
                         .arg(encName)
                         .arg(options.AudioChannels);
            return false;
        }
        plan->channels = options.AudioChannels;
    } else {
        plan->channels = ain.channels;
        if (enc->ch_layouts && !ChannelsListed(enc->ch_layouts, plan->channels))
            plan->channels = ClosestChannels(enc->ch_layouts, plan->channels);
    }
    return true;
}

// The sample format (the encoder's best for the input, or "sample_fmt:a"), bit rate, volume
// and loudness target.
bool PlanAudioEncoding(const InputFacts& ain, const OptionLines& lines,
                       const OutputOptions& options, OutputPlan* plan, QString* error)
{
    const AVCodec* enc = plan->audioEncoder;
    plan->sampleFmt = PickSampleFormat(enc, ain.sampleFmt);
    // As with pix_fmt, the last sample_fmt line wins and an unknown name is refused.
    for (const auto& [name, value] : lines.audioEncoderOptions) {
        if (name != "sample_fmt")
            continue;
        plan->sampleFmt = av_get_sample_fmt(value.constData());
        bool listed = !enc->sample_fmts && plan->sampleFmt != AV_SAMPLE_FMT_NONE;
        for (const AVSampleFormat* f = enc->sample_fmts; f && *f != AV_SAMPLE_FMT_NONE; ++f)
            listed = listed || *f == plan->sampleFmt;
        if (!listed) {
            *error = QStringLiteral("Audio encoder \"%1\" does not take samples in \"%2\"")
                         .arg(QString::fromUtf8(enc->name), QString::fromUtf8(value));
            return false;
        }
    }
    // planSampleDepth may change the plan and can fail; its error passes straight through.
    if (!planSampleDepth(ain, lines, plan, error))
        return false;
    plan->audioBitrate = options.AudioBitrate;
    // Volume is on a scale where 256 leaves the sound unchanged: 512 gives 2.0, 128 gives 0.5, and
    // -1 (not given) gives 1.0.
    plan->volume = options.Volume == -1 ? 1.0 : options.Volume / 256.0;
    plan->loudnessTarget = options.LoudnessTarget;
    return true;
}

// Opens the encoders with the planned parameters and writes a trial header: the muxer's own
// check of the streams. Copied streams are left to the conversion: their full parameters come
// with the input. Done once per distinct setting; later plans recall the answer.
bool TrialOpen(const OutputPlan& plan, AVCodecContext* videoTrial, AVCodecContext* audioTrial,
               QString* error)
{
    // The trial header is written only when nothing is copied, since a copied stream's parameters
    // are not known until its input is read.
    const bool header = !plan.videoCopy && !plan.audioCopy && !plan.subtitleCopy;
    // The cache key includes the x264 preset and every encoder option line. A preset of "slow"
    // with one video option crf=20 and no audio options gives "slow|crf=20;|", so changing any of
    // them forces a new trial.
    QString encoderOptions = plan.x264Preset;
    for (const auto* list : {&plan.crop.videoEncoderOptions, &plan.crop.audioEncoderOptions}) {
        encoderOptions += QLatin1Char('|');
        for (const auto& [name, value] : *list)
            encoderOptions += QString::fromUtf8(name + '=' + value + ';');
    }
    const QString checkKey =
        settingsCheckKey(plan.muxer, videoTrial, audioTrial, encoderOptions, header);
    bool settingsOk = false;
    // A recalled answer sets settingsOk (and *error on failure) without opening anything, so the
    // trial contexts then stay unopened. Otherwise the three steps stop at the first failure, and
    // its *error is stored with the answer.
    if (!recallSettingsCheck(checkKey, &settingsOk, error)) {
        settingsOk = (!videoTrial || openEncoder(videoTrial, plan, error)) &&
                     (!audioTrial || openEncoder(audioTrial, plan, error)) &&
                     (!header || TrialHeader(plan, videoTrial, audioTrial, error));
        rememberSettingsCheck(checkKey, settingsOk, settingsOk ? QString() : *error);
    }
    return settingsOk;
}

// The (clipped) duration being converted, summed over joined inputs; 0 when unknown.
int64_t PlannedTotalUs(const std::vector<InputFacts>& inputs, const OutputPlan& plan)
{
    // Each input counts its duration after its own start option, and the plan's start is taken
    // once from the sum. Two joined inputs of 60 s and 40 s, the first starting at 10 s, with a
    // plan start of 5 s and a recording time of 30 s, give 50 + 40 - 5 = 85 s, capped at 30 s.
    int64_t total = 0;
    bool known = true;
    for (size_t i = 0; i < (plan.join ? inputs.size() : 1); ++i) {
        const InputFacts& in = inputs[i];
        // One input of negative (unknown) duration makes the sum unknown. The total is then the
        // recording time, or 0 when none is given.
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
    return total;
}

} // namespace

// Fills *planOut only when every check passes. On failure it returns false with *error set and
// *planOut untouched.
bool planOutput(const std::vector<InputFacts>& inputs, const QString& fileName,
                const OutputOptions& options, OutputPlan* planOut, QString* error)
{
    OutputPlan plan;
    plan.fileName = fileName;
    // Joining needs the option and more than one input; a single input is converted on its own.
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
    // The option lines are parsed before anything else is planned. The plan keeps the parsed set
    // as plan.crop, which TrialOpen later reads for the encoder options.
    if (!parseOptionLines(options.ExtraOptions, true, &lines, error))
        return false;
    plan.crop = lines;
    plan.replayGain = lines.replayGain;
    plan.verify = lines.verify;
    if (!PlanMuxer(fileName, options, &plan, error) || !PlanTimes(options, &plan, error))
        return false;

    // ---- streams
    const InputFacts* vin = FirstWith(inputs, true);
    const InputFacts* ain = FirstWith(inputs, false);
    // A task that requires pictures fails early when no input has any, unless video is disabled.
    if (lines.needVideo && !vin && !options.DisableVideo) {
        *error = QStringLiteral("The file has no pictures to make a video of");
        return false;
    }
    // The order matters. The joined-copy check needs the copy flags and encoders set by the two
    // codec steps, and PlanKeptStreams reads plan.video, plan.audio and audioEncoder.
    if (!PlanVideoCodec(vin, options, lines, &plan, error) ||
        !PlanAudioCodec(ain, options, lines, &plan, error) ||
        !PlanJoinedCopies(inputs, vin, ain, &plan, error))
        return false;
    PlanKeptStreams(inputs[0], options, lines, &plan);
    // Reached when neither stream is planned: the inputs lack one, the option lines switch it off,
    // or the format has no default codec for it.
    if (!plan.video && !plan.audio) {
        *error = QStringLiteral("Nothing to convert: the input has no stream that format \"%1\" "
                                "can hold")
                     .arg(QString::fromUtf8(plan.muxer->name));
        return false;
    }

    // ---- picture settings
    PictureSettings picture;
    // Picture options are validated even for a copied picture or an audio-only output.
    if (!ParsePictureSettings(options, &picture, &plan, error))
        return false;
    CodecContextPtr videoTrial, audioTrial;
    if (plan.videoEncoder) {
        if (!PlanPictureGeometry(*vin, lines, options, picture, &plan, error) ||
            !PlanVideoEncoding(*vin, lines, options, &plan, error))
            return false;
        // The trial encoder is set up for global headers when the muxer asks for them.
        videoTrial = makeVideoEncoder(plan, plan.muxer->flags & AVFMT_GLOBALHEADER);
        if (!videoTrial) {
            *error = QStringLiteral("Out of memory");
            return false;
        }
    }
    // For a copied picture PlanPictureGeometry never runs. So outWidth and outHeight are set here
    // from the first video input, and only when a display aspect is given.
    if (plan.videoCopy && plan.displayAspect.num > 0) {
        plan.outWidth = vin->width;
        plan.outHeight = vin->height;
    }

    // ---- sound settings
    if (!CheckSoundSettings(options, plan, error))
        return false;
    if (plan.audioEncoder) {
        if (!PlanSampleShape(*ain, options, &plan, error) ||
            !PlanAudioEncoding(*ain, lines, options, &plan, error))
            return false;
        audioTrial = makeAudioEncoder(plan, plan.muxer->flags & AVFMT_GLOBALHEADER);
        if (!audioTrial) {
            *error = QStringLiteral("Out of memory");
            return false;
        }
    }

    // ---- the encoders and the muxer's own check
    if (!TrialOpen(plan, videoTrial.get(), audioTrial.get(), error))
        return false;
    // After a successful trial the contexts move into shared pointers on the plan, so copies of
    // the plan share the same context rather than each owning one.
    if (audioTrial)
        plan.audioEncoderContext = std::make_shared<CodecContextPtr>(std::move(audioTrial));
    if (videoTrial)
        plan.videoEncoderContext = std::make_shared<CodecContextPtr>(std::move(videoTrial));

    // The total is computed last because it needs join, startUs and durationUs as already planned.
    plan.totalUs = PlannedTotalUs(inputs, plan);
    *planOut = std::move(plan);
    return true;
}

} // namespace quillon::media
