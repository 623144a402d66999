/*
 * Works out the sample depths of audio outputs. sourceSampleBits reads an input stream's integer
 * depth from its parameters, and encodedSampleBits gives the depth an encoder keeps in a sample
 * format. planSampleDepth applies a bits_per_sample request to a plan: for lossless and PCM
 * encoders it may swap in a PCM encoder of that depth and pick a 16- or 32-bit sample format. It
 * then sets dither when the output keeps fewer bits than the input.
 */
#include "media/ff_sample_depth.h"

#include "media/ff_engine_plan.h"

namespace quillon::media {

namespace {

bool IsFloat(AVSampleFormat format)
{
    // Planar formats map to their packed form, so FLTP counts as float just as FLT does.
    const AVSampleFormat packed = av_get_packed_sample_fmt(format);
    return packed == AV_SAMPLE_FMT_FLT || packed == AV_SAMPLE_FMT_DBL;
}

bool Takes(const AVCodec* encoder, AVSampleFormat format)
{
    // An encoder that lists no formats is taken to accept any format.
    if (!encoder->sample_fmts)
        return true;
    for (const AVSampleFormat* f = encoder->sample_fmts; *f != AV_SAMPLE_FMT_NONE; ++f) {
        if (*f == format)
            return true;
    }
    return false;
}

// The PCM encoder of the same family and byte order for `bits` ("pcm_s16le" -> "pcm_s24le"),
// or the encoder itself when it has no such sibling.
const AVCodec* PcmSibling(const AVCodec* encoder, int bits)
{
    const QByteArray name(encoder->name);
    // Only names starting "pcm_s" with at least nine characters are renamed; for example,
    // "pcm_s24be" with 16 bits becomes "pcm_s16be".
    if (!name.startsWith("pcm_s") || name.size() < 9)
        return encoder;
    const QByteArray order = name.right(2); // "le" or "be"
    if (order != "le" && order != "be")
        return encoder;
    const QByteArray sibling = "pcm_s" + QByteArray::number(bits) + order;
    const AVCodec* found = avcodec_find_encoder_by_name(sibling.constData());
    return found ? found : encoder;
}

} // namespace

int sourceSampleBits(const AVCodecParameters* par)
{
    const AVSampleFormat format = AVSampleFormat(par->format);
    // Float samples have no integer depth, so they give 0 before any other field is read.
    if (format != AV_SAMPLE_FMT_NONE && IsFloat(format))
        return 0;
    if (par->bits_per_raw_sample > 0)
        return par->bits_per_raw_sample;
    // Fixed-size PCM codecs report their depth directly, except the float "pcm_f" family, which
    // gives 0.
    if (const int pcm = av_get_bits_per_sample(par->codec_id); pcm > 0) {
        const AVCodecDescriptor* d = avcodec_descriptor_get(par->codec_id);
        return d && QByteArray(d->name).startsWith("pcm_f") ? 0 : pcm;
    }
    if (par->codec_id == AV_CODEC_ID_FLAC || par->codec_id == AV_CODEC_ID_ALAC ||
        par->codec_id == AV_CODEC_ID_WAVPACK || par->codec_id == AV_CODEC_ID_TTA ||
        par->codec_id == AV_CODEC_ID_APE) {
        if (par->bits_per_coded_sample > 0)
            return par->bits_per_coded_sample;
    }
    // Last resort is the container size of the format: S32 gives 32 even when fewer bits are
    // significant.
    if (format != AV_SAMPLE_FMT_NONE)
        return av_get_bytes_per_sample(format) * 8;
    return 0;
}

int encodedSampleBits(const AVCodec* encoder, AVSampleFormat format)
{
    if (format == AV_SAMPLE_FMT_NONE || IsFloat(format))
        return 0;
    const int bits = av_get_bytes_per_sample(format) * 8;
    if (bits == 32 && (encoder->id == AV_CODEC_ID_FLAC || encoder->id == AV_CODEC_ID_ALAC))
        return 24; // both store 32-bit samples as 24 bits
    // PCM encoders store at most their own width: S32 samples into a 24-bit PCM encoder give
    // min(32, 24) = 24.
    if (const int pcm = av_get_bits_per_sample(encoder->id); pcm > 0)
        return std::min(bits, pcm);
    return bits;
}

bool planSampleDepth(const InputFacts& input, const OptionLines& lines, OutputPlan* plan,
                     QString* error)
{
    QByteArray asked;
    // When the line appears more than once, the last value wins.
    for (const auto& [name, value] : lines.audioEncoderOptions) {
        if (name == "bits_per_sample")
            asked = value;
    }
    const AVCodec* enc = plan->audioEncoder;
    const bool lossless = enc->id == AV_CODEC_ID_FLAC || enc->id == AV_CODEC_ID_ALAC ||
                          QByteArray(enc->name).startsWith("pcm_");
    // Encoders that are neither lossless nor PCM ignore the request, and their planned sample
    // format stays.
    if (!asked.isEmpty() && lossless) {
        int bits = 0;
        if (asked == "source") {
            // Float samples (a lossy source) have no depth of their own: 16 bits, as on a CD.
            bits = input.sampleBits > 0 ? input.sampleBits : 16;
        } else {
            bool ok = false;
            bits = asked.toInt(&ok);
            if (!ok || (bits != 16 && bits != 24)) {
                *error = QStringLiteral("Invalid bit depth \"%1\"").arg(QString::fromUtf8(asked));
                return false;
            }
        }
        // Depths between the ones the encoders store go to the next deeper one.
        bits = bits <= 16 ? 16 : bits <= 24 ? 24 : 32;
        if (enc->id != AV_CODEC_ID_FLAC && enc->id != AV_CODEC_ID_ALAC)
            plan->audioEncoder = enc = PcmSibling(enc, bits);
        // ALAC takes planar samples, while FLAC and PCM here take packed ones; 24 bits are carried
        // in 32-bit formats.
        const bool planar = enc->id == AV_CODEC_ID_ALAC;
        const AVSampleFormat wanted = bits == 16
                                          ? (planar ? AV_SAMPLE_FMT_S16P : AV_SAMPLE_FMT_S16)
                                          : (planar ? AV_SAMPLE_FMT_S32P : AV_SAMPLE_FMT_S32);
        // When the encoder does not accept the wanted format, the format planned earlier is kept.
        if (Takes(enc, wanted))
            plan->sampleFmt = wanted;
    }
    const int outBits = encodedSampleBits(enc, plan->sampleFmt);
    // For example, a 24-bit source written as S16 keeps 16 bits and gets dither; a float source
    // with sampleBits 0 never does.
    plan->dither = outBits > 0 && input.sampleBits > outBits;
    return true;
}

} // namespace quillon::media
