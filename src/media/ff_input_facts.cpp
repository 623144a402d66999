/*
 * Reads what the engine needs to know about an input file before converting it. parseOptionLines
 * turns "name=value" text into an OptionLines. readInputFacts checks the options and that the path
 * is a non-empty regular file, then opens it through openInput. openInput installs interruptOnFlag
 * on the stop flag and accepts a failed stream probe when hasUsableStream still finds a decodable
 * stream. The pick functions then choose the video, audio and subtitle streams whose formats fill
 * the InputFacts, and the opened context can be handed on in InputFacts::opened. subtitleHandling
 * decides, per output muxer, whether a subtitle stream is copied, coded again as mov_text or
 * dropped.
 */
#include "media/ff_input_facts.h"
#include "media/ff_sample_depth.h"
#include "media/file_names.h"

#include <QRegularExpression>
#include <sys/stat.h>

namespace quillon::media {
namespace {

// An empty value counts as true, so a bare "vn" line means "vn=1". The words "true" and "false"
// are matched without regard to case, and "1" and "0" exactly. Any other text returns false and
// leaves *out unchanged.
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

} // namespace

bool parseOptionLines(const QString& text, bool forOutput, OptionLines* out, QString* error)
{
    OptionLines r;
    // Splitting on any run of CR and LF accepts every line-end convention and skips blank lines;
    // lines holding only spaces are dropped by the trimmed check below.
    const QStringList lines =
        text.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        // A line without '=' is all name with an empty value: "-an" gives name "an", value "", so
        // noAudio becomes true. One leading dash is removed so ffmpeg-style spellings work.
        const int eq = line.indexOf('=');
        QString name = (eq < 0 ? line : line.left(eq)).trimmed();
        if (name.startsWith('-'))
            name = name.mid(1);
        const QString value = eq < 0 ? QString() : line.mid(eq + 1).trimmed();
        bool ok = true;
        // When forOutput is false, only vn, an and sn are accepted; every other name ends in the
        // unknown-option error.
        if (name == "vn")
            ok = ParseFlag(value, &r.noVideo);
        else if (name == "an")
            ok = ParseFlag(value, &r.noAudio);
        else if (name == "sn")
            ok = ParseFlag(value, &r.noSubtitle);
        else if (forOutput && name == "replaygain")
            ok = ParseFlag(value, &r.replayGain);
        else if (forOutput && name == "replaygain_album")
            r.replayGainAlbum = value;
        else if (forOutput && name == "verify")
            ok = ParseFlag(value, &r.verify);
        else if (forOutput && name == "replace")
            ok = ParseFlag(value, &r.replaceExisting);
        else if (forOutput && name == "letterbox")
            ok = ParseFlag(value, &r.letterbox);
        else if (forOutput && name == "needvideo")
            ok = ParseFlag(value, &r.needVideo);
        else if (forOutput && (name == "croptop" || name == "cropbottom" || name == "cropleft" ||
                               name == "cropright")) {
            // A non-number or a negative value fails. The field is written even then, but r is
            // discarded because the function returns before *out is set.
            const int v = value.toInt(&ok);
            ok = ok && v >= 0;
            int* field = name == "croptop"      ? &r.cropTop
                         : name == "cropbottom" ? &r.cropBottom
                         : name == "cropleft"   ? &r.cropLeft
                                                : &r.cropRight;
            *field = v;
        } else if (forOutput && name == "cover") {
            // The path is stored without being checked here; only an empty value is refused.
            r.coverFile = value;
            ok = !value.isEmpty();
        } else if (forOutput && name == "cover_max") {
            // 0 means the cover keeps its size; negative values are refused.
            r.coverMaxSide = value.toInt(&ok);
            ok = ok && r.coverMaxSide >= 0;
        } else if (forOutput && name.startsWith(QLatin1String("metadata:")) && name.size() > 9) {
            r.metadata.append({name.mid(9).toUtf8(), value.toUtf8()});
        } else if (forOutput && (name.endsWith(":v") || name.endsWith(":a")) && name.size() > 2) {
            auto& list = name.endsWith(":v") ? r.videoEncoderOptions : r.audioEncoderOptions;
            list.append({name.left(name.size() - 2).toUtf8(), value.toUtf8()});
            ok = !value.isEmpty();
        } else {
            *error = QStringLiteral("Unknown option \"%1\"").arg(name);
            // Parsing stops at the first bad line. Results build up in the local r, so *out is
            // only written when every line passed.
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

// libavformat calls this during blocking reads, and a nonzero result aborts them. A null opaque
// never interrupts. A relaxed load is enough because only the flag's own value is read.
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
    // The callback is set before avformat_open_input so that opening and probing can already be
    // stopped.
    raw->interrupt_callback.callback = &interruptOnFlag;
    raw->interrupt_callback.opaque = stop;
    const QByteArray path = encodeFileName(fileName);
    int err = avformat_open_input(&raw, path.constData(), format, nullptr);
    if (err < 0) { // avformat_open_input frees the context on failure
        *error = QStringLiteral("Cannot open \"%1\": %2").arg(fileName, avErrorText(err));
        return false;
    }
    // From here the context is owned by the smart pointer and closed on every early return.
    InputContextPtr ctx(raw);
    LimitPcmCodecProbe(*ctx);
    err = avformat_find_stream_info(ctx.get(), nullptr);
    // A damaged file whose stream info cannot be fully read is still opened when at least one
    // stream has a decoder and its basic parameters.
    if (err < 0 && !hasUsableStream(*ctx)) {
        *error = QStringLiteral("Cannot read \"%1\": %2").arg(fileName, avErrorText(err));
        return false;
    }
    *out = std::move(ctx);
    return true;
}

// A stream counts only when this build has a decoder for it and it is audio with a rate and
// channels or video with a size. Subtitle and data streams never make an input usable.
bool hasUsableStream(const AVFormatContext& ic)
{
    for (unsigned i = 0; i < ic.nb_streams; ++i) {
        const AVCodecParameters* par = ic.streams[i]->codecpar;
        if (par->codec_id == AV_CODEC_ID_NONE || !avcodec_find_decoder(par->codec_id))
            continue;
        if (par->codec_type == AVMEDIA_TYPE_AUDIO && par->sample_rate > 0 &&
            par->ch_layout.nb_channels > 0)
            return true;
        if (par->codec_type == AVMEDIA_TYPE_VIDEO && par->width > 0 && par->height > 0)
            return true;
    }
    return false;
}

// The largest picture wins. Because of the strict comparison, the earlier stream wins a tie.
// Attached pictures (covers) and streams of unknown size are skipped.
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
        // Computed in 64 bits so width times height cannot overflow int. For example, 1920x1080
        // gives 2073600.
        const int64_t area = int64_t(st->codecpar->width) * st->codecpar->height;
        if (area > bestArea) {
            best = int(i);
            bestArea = area;
        }
    }
    return best;
}

// The stream with the most channels wins, and the first one wins a tie. With stereo at index 1 and
// 5.1 at index 2, index 2 is picked. Unlike hasUsableStream, no decoder is required here.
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

// This is the same test pickAudioStream applies before comparing channel counts.
bool isConvertibleAudio(const AVStream* st)
{
    const AVCodecParameters* par = st->codecpar;
    return par->codec_type == AVMEDIA_TYPE_AUDIO && par->sample_rate > 0 &&
           par->ch_layout.nb_channels > 0;
}

SubtitleHandling subtitleHandling(const AVOutputFormat* muxer, AVCodecID codec)
{
    // avformat_query_codec gives 1 for supported, 0 for unsupported and a negative value when the
    // muxer cannot tell. In that last case the muxer's own default subtitle codec is still
    // accepted.
    const int q = avformat_query_codec(muxer, codec, FF_COMPLIANCE_NORMAL);
    if (q == 1 || (q < 0 && muxer->subtitle_codec == codec))
        return SubtitleHandling::Copy;
    const AVCodecDescriptor* d = avcodec_descriptor_get(codec);
    // Only text subtitles can become mov_text. Bitmap subtitles that the muxer cannot hold are
    // dropped.
    const bool text = d && (d->props & AV_CODEC_PROP_TEXT_SUB);
    // Conversion also needs the muxer to accept mov_text, a mov_text encoder and a decoder for the
    // source codec.
    if (text && avformat_query_codec(muxer, AV_CODEC_ID_MOV_TEXT, FF_COMPLIANCE_NORMAL) == 1 &&
        avcodec_find_encoder(AV_CODEC_ID_MOV_TEXT) && avcodec_find_decoder(codec))
        return SubtitleHandling::ToMovText;
    return SubtitleHandling::Drop;
}

// Returns the first subtitle stream without checking any decoder or whether an output can hold it.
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
    // Input text is parsed with forOutput false, so output-only names such as "cover" are errors
    // here.
    if (!parseOptionLines(options.ExtraOptions, false, &f.lines, error))
        return false;
    // Values of -1 and above pass this check; anything lower is refused.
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
    // stat refuses paths that are missing, directories or devices. Empty files are refused before
    // libavformat sees them.
    struct stat st {};
    if (::stat(encodeFileName(fileName).constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
        *error = QStringLiteral("File not found: \"%1\"").arg(fileName);
        return false;
    }
    if (st.st_size == 0) {
        *error = QStringLiteral("\"%1\" is empty").arg(fileName);
        return false;
    }
    InputContextPtr ctx;
    if (!openInput(fileName, f.forcedFormat, stop, &ctx, error))
        return false;
    // AVFormatContext::duration is in AV_TIME_BASE units, which are microseconds.
    f.durationUs = ctx->duration == AV_NOPTS_VALUE ? -1 : ctx->duration;

    const int v = pickVideoStream(ctx.get(), f.lines);
    if (v >= 0) {
        const AVStream* st = ctx->streams[v];
        f.hasVideo = true;
        f.videoCodec = st->codecpar->codec_id;
        f.width = st->codecpar->width;
        f.height = st->codecpar->height;
        f.pixFmt = AVPixelFormat(st->codecpar->format);
        // av_guess_frame_rate takes a non-const stream but only reads it.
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
        f.sampleBits = sourceSampleBits(par);
    }
    // Every convertible audio stream is counted, including the picked one and even when "an"
    // excluded audio. The cover is the first attached PNG or JPEG picture that actually carries
    // data.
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
    // A file holding only subtitles or cover pictures is refused.
    if (!f.hasVideo && !f.hasAudio) {
        *error = QStringLiteral("\"%1\" holds no audio or video stream to convert").arg(fileName);
        return false;
    }
    // Without keepOpen, ctx closes the input when the function returns.
    if (keepOpen)
        f.opened = std::make_shared<InputContextPtr>(std::move(ctx));
    *out = std::move(f);
    return true;
}

} // namespace quillon::media
