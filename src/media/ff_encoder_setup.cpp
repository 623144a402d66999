/*
 * Builds unopened encoder contexts from an OutputPlan, then opens them with the plan's options and
 * counts the video encoders opened. Callers make a context with makeVideoEncoder or
 * makeAudioEncoder and then pass it to openEncoder. openEncoder applies the preset and per-stream
 * options, turns "q" into a fixed quality scale, and turns leftover options or a refusal into
 * error text.
 */
#include "media/ff_encoder_setup.h"

#include <atomic>

extern "C" {
#include <libavutil/channel_layout.h>
}

#include <cmath>

namespace quillon::media {

CodecContextPtr makeVideoEncoder(const OutputPlan& plan, bool globalHeader)
{
    // An allocation failure returns the empty pointer, so callers must check it before opening.
    CodecContextPtr ctx(avcodec_alloc_context3(plan.videoEncoder));
    if (!ctx)
        return ctx;
    ctx->width = plan.outWidth;
    ctx->height = plan.outHeight;
    ctx->pix_fmt = plan.pixFmt;
    ctx->framerate = plan.frameRate;
    // One tick per frame: 30000/1001 fps gives a time base of 1001/30000.
    ctx->time_base = av_inv_q(plan.frameRate);
    if (plan.displayAspect.num > 0) {
        // The sample aspect is the display aspect divided by the frame's shape: 16/9 at 720x576 is
        // (16/9)/(720/576) = 64/45.
        AVRational sar = av_div_q(plan.displayAspect, AVRational{plan.outWidth, plan.outHeight});
        // Keeps the numerator and denominator at 255 or below, approximating the ratio if needed.
        av_reduce(&sar.num, &sar.den, sar.num, sar.den, 255);
        ctx->sample_aspect_ratio = sar;
    } else {
        ctx->sample_aspect_ratio = AVRational{1, 1};
    }
    if (plan.videoBitrate > 0)
        ctx->bit_rate = plan.videoBitrate;
    ctx->codec_tag = plan.codecTag;
    // 0 lets libavcodec choose the thread count.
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
    // Releases any layout the context already holds before the default for the channel count
    // replaces it.
    av_channel_layout_uninit(&ctx->ch_layout);
    av_channel_layout_default(&ctx->ch_layout, plan.channels);
    ctx->sample_fmt = plan.sampleFmt;
    // FLAC and ALAC keep 32-bit samples as 24 bits: said here, so they do not warn of it.
    if ((plan.audioEncoder->id == AV_CODEC_ID_FLAC || plan.audioEncoder->id == AV_CODEC_ID_ALAC) &&
        av_get_bytes_per_sample(plan.sampleFmt) == 4)
        ctx->bits_per_raw_sample = 24;
    // One tick per sample: 48000 Hz gives 1/48000.
    ctx->time_base = AVRational{1, plan.sampleRate};
    if (plan.audioBitrate > 0)
        ctx->bit_rate = plan.audioBitrate;
    ctx->thread_count = 0;
    if (globalHeader)
        ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    return ctx;
}

namespace {
// Atomic because encoders may be opened from any thread.
std::atomic<int64_t> g_videoEncodersOpened{0};
} // namespace

int64_t videoEncodersOpened()
{
    return g_videoEncodersOpened.load();
}

bool openEncoder(AVCodecContext* ctx, const OutputPlan& plan, QString* error)
{
    AVDictionary* opts = nullptr;
    const bool video = ctx->codec_type == AVMEDIA_TYPE_VIDEO;
    if (video && !plan.x264Preset.isEmpty())
        av_dict_set(&opts, "preset", plan.x264Preset.toUtf8().constData(), 0);
    for (const auto& [name, value] :
         video ? plan.crop.videoEncoderOptions : plan.crop.audioEncoderOptions) {
        // The make functions already set these from the plan, so an option here must not override
        // them.
        if (name == "pix_fmt" || name == "sample_fmt" || name == "bits_per_sample")
            continue; // chosen by the plan
        if (name == "q") {
            bool ok = false;
            const double q = QString::fromUtf8(value).toDouble(&ok);
            if (!ok || q < 0) {
                *error = QStringLiteral("Invalid quality \"%1\"").arg(QString::fromUtf8(value));
                return false;
            }
            ctx->flags |= AV_CODEC_FLAG_QSCALE;
            // Fixed-quality mode takes lambda units, so q is multiplied by FF_QP2LAMBDA and
            // rounded.
            ctx->global_quality = int(std::lround(q * FF_QP2LAMBDA));
            continue;
        }
        av_dict_set(&opts, name.constData(), value.constData(), 0);
    }
    // avcodec_open2 forgets the codec and may clear the size on failure: name what was asked.
    const AVCodec* codec = ctx->codec;
    // Read before opening, because a failed open may clear these and the error message needs them.
    const int width = ctx->width, height = ctx->height;
    const AVRational rate = ctx->framerate;
    const int err = avcodec_open2(ctx, codec, &opts);
    // Only successful video opens count toward videoEncodersOpened.
    if (err >= 0 && ctx->codec_type == AVMEDIA_TYPE_VIDEO)
        ++g_videoEncodersOpened;
    // An option the encoder did not consume fails the call even though the open succeeded.
    if (err >= 0 && av_dict_count(opts) > 0) {
        // An option the encoder does not have is left over in the dictionary.
        const AVDictionaryEntry* left = av_dict_get(opts, "", nullptr, AV_DICT_IGNORE_SUFFIX);
        *error = QStringLiteral("Encoder \"%1\" has no option \"%2\"")
                     .arg(QString::fromUtf8(codec->name), QString::fromUtf8(left->key));
        av_dict_free(&opts);
        return false;
    }
    av_dict_free(&opts);
    // The refusal names the settings that were asked for, using the values saved before opening.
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

} // namespace quillon::media
