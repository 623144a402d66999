/*
 * Checks a finished output by decoding it completely. When the plan keeps every sample, it also
 * compares a hash of the output's first audio stream with the source's. DecodeAll opens a file,
 * opens a decoder per wanted stream, feeds it every packet, flushes at the end and hands each
 * frame of the first audio stream to a SampleDigest. verifyFile runs DecodeAll on the output and
 * then on the source, comparing sample counts before hashes. planKeepsSamples decides whether that
 * comparison applies, and verifyOutput ties both to a plan.
 */
#include "media/ff_verify.h"

#include "media/ff_job_support.h"
#include "media/ff_sample_depth.h"
#include "media/output_staging.h"

#include <QCryptographicHash>

#include <algorithm>

namespace quillon::media {

namespace {

// Every decoded sample of one audio stream, as left-aligned 32-bit values in a running hash.
struct SampleDigest {
    // SHA-1 over the bytes of the shifted 32-bit values, fed frame after frame, so two digests
    // match only for the same values in the same order.
    QCryptographicHash hash{QCryptographicHash::Sha1};
    // Counts single values, samples times channels, not sample frames: a stereo frame of 1152
    // samples adds 2304.
    int64_t samples = 0;
    std::vector<int32_t> buffer;

    void take(const AVFrame* f)
    {
        const auto format = AVSampleFormat(f->format);
        const int channels = f->ch_layout.nb_channels;
        const bool planar = av_sample_fmt_is_planar(format);
        // Scratch space for one frame's values, resized to that frame each time take() runs.
        buffer.resize(size_t(f->nb_samples) * size_t(channels));
        size_t n = 0;
        for (int s = 0; s < f->nb_samples; ++s) {
            for (int c = 0; c < channels; ++c) {
                // The result is always interleaved: a planar format has one plane per channel
                // indexed by sample, a packed one a single plane indexed by sample times channels
                // plus channel.
                const int i = planar ? s : s * channels + c;
                const uint8_t* d = f->extended_data[planar ? c : 0];
                int32_t v = 0;
                // Values are moved to the top bits so integer depths line up: S16 value -1 becomes
                // 0xFFFF0000, and U8 value 200 (offset by 128) becomes 72 << 24.
                switch (av_get_packed_sample_fmt(format)) {
                case AV_SAMPLE_FMT_U8:
                    v = int32_t((uint32_t(d[i]) - 128u) << 24);
                    break;
                case AV_SAMPLE_FMT_S16:
                    v = int32_t(uint32_t(reinterpret_cast<const int16_t*>(d)[i]) << 16);
                    break;
                case AV_SAMPLE_FMT_S32:
                    v = reinterpret_cast<const int32_t*>(d)[i];
                    break;
                default: // float samples are never compared (planKeepsSamples)
                    break;
                }
                buffer[n++] = v;
            }
        }
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(buffer.data()),
                                    qsizetype(n * sizeof(int32_t))));
        samples += int64_t(n);
    }
};

// Formats microseconds as hh:mm:ss for error messages, clamping negatives to zero: 3725000000 µs
// is 3725 s, giving "01:02:05"; hours do not wrap.
QString TimeText(int64_t us)
{
    const int64_t s = std::max<int64_t>(0, us) / 1000000;
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QChar('0'))
        .arg(s / 60 % 60, 2, 10, QChar('0'))
        .arg(s % 60, 2, 10, QChar('0'));
}

// Decodes every audio and video stream of `path` (cover pictures aside); the first audio
// stream's samples go into `digest` when given. Empty when everything decoded.
QString DecodeAll(const QString& path, SampleDigest* digest, bool audioOnly,
                  std::atomic<bool>* stop, bool* hadAudio)
{
    InputContextPtr ic;
    QString error;
    if (!openInput(path, nullptr, stop, &ic, &error))
        return error;
    // Both the output and the source pick their first audio stream this way, and only that stream
    // feeds the digest.
    const int firstAudio = av_find_best_stream(ic.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    *hadAudio = firstAudio >= 0;
    std::vector<CodecContextPtr> decoders(ic->nb_streams);
    for (unsigned i = 0; i < ic->nb_streams; ++i) {
        AVStream* st = ic->streams[i];
        const AVMediaType type = st->codecpar->codec_type;
        // For the source (audioOnly) just that one stream is decoded; otherwise every audio stream
        // and every video stream that is not a cover picture is decoded. Every other stream is
        // discarded so the demuxer drops its packets.
        const bool wanted = audioOnly ? int(i) == firstAudio
                                      : (type == AVMEDIA_TYPE_AUDIO ||
                                         (type == AVMEDIA_TYPE_VIDEO &&
                                          !(st->disposition & AV_DISPOSITION_ATTACHED_PIC)));
        if (!wanted) {
            st->discard = AVDISCARD_ALL;
            continue;
        }
        const AVCodec* codec = avcodec_find_decoder(st->codecpar->codec_id);
        if (!codec)
            return QStringLiteral("no decoder for its %1 stream")
                .arg(QString::fromUtf8(avcodec_get_name(st->codecpar->codec_id)));
        CodecContextPtr dec(avcodec_alloc_context3(codec));
        // Running out of memory is thrown, not returned, so it is never reported as a fault of the
        // file.
        if (!dec)
            throw std::bad_alloc();
        if (avcodec_parameters_to_context(dec.get(), st->codecpar) < 0)
            return QStringLiteral("its stream %1 cannot be read").arg(i);
        // Gives the decoder the stream's time base for the packets' timestamps.
        dec->pkt_timebase = st->time_base;
        if (const int r = avcodec_open2(dec.get(), codec, nullptr); r < 0)
            return avErrorText(r);
        decoders[i] = std::move(dec);
    }
    // Reached when no stream qualified, for instance a file with only subtitles or only a cover
    // picture.
    if (std::none_of(decoders.begin(), decoders.end(),
                     [](const CodecContextPtr& d) { return bool(d); }))
        return QStringLiteral("holds no sound or picture");
    PacketPtr pkt = makePacket();
    FramePtr frame = makeFrame();
    if (!pkt || !frame)
        throw std::bad_alloc();
    int64_t frames = 0;
    // Drains every frame the decoder has ready, counting each and digesting those of the first
    // audio stream. EAGAIN (needs more input) and EOF (fully flushed) count as success.
    const auto receive = [&](unsigned i) -> int {
        int r = 0;
        while ((r = avcodec_receive_frame(decoders[i].get(), frame.get())) >= 0) {
            ++frames;
            if (digest && int(i) == firstAudio)
                digest->take(frame.get());
            av_frame_unref(frame.get());
        }
        return r == AVERROR(EAGAIN) || r == AVERROR_EOF ? 0 : r;
    };
    for (;;) {
        // The stop flag is read once per packet, so a stop takes effect within one packet.
        if (stop && stop->load())
            throw JobStopped();
        const int r = av_read_frame(ic.get(), pkt.get());
        if (r == AVERROR(EAGAIN))
            continue;
        if (r == AVERROR_EOF)
            break;
        if (r < 0)
            return QStringLiteral("cannot be read: %1").arg(avErrorText(r));
        const unsigned i = unsigned(pkt->stream_index);
        if (i < decoders.size() && decoders[i]) {
            const AVStream* st = ic->streams[i];
            // The packet's time in microseconds serves only to say where decoding failed; a packet
            // without pts is reported at 0.
            const int64_t at =
                pkt->pts == AV_NOPTS_VALUE ? 0 : av_rescale_q(pkt->pts, st->time_base, kMicros);
            int e = avcodec_send_packet(decoders[i].get(), pkt.get());
            if (e >= 0 || e == AVERROR(EAGAIN))
                e = receive(i);
            if (e < 0)
                return QStringLiteral("cannot be decoded at %1: %2")
                    .arg(TimeText(at), avErrorText(e));
        }
        // Releases the packet's data before the next read refills it.
        av_packet_unref(pkt.get());
    }
    for (unsigned i = 0; i < decoders.size(); ++i) {
        if (!decoders[i])
            continue;
        // A null packet puts the decoder into draining, so frames it still holds come out and are
        // digested before the totals are compared.
        avcodec_send_packet(decoders[i].get(), nullptr);
        if (const int e = receive(i); e < 0)
            return QStringLiteral("cannot be decoded at its end: %1").arg(avErrorText(e));
    }
    // Streams that opened but gave not a single frame count as failure.
    if (frames == 0)
        return QStringLiteral("holds nothing that decodes");
    return {};
}

QString Failed(const QString& why)
{
    return QStringLiteral("Verification failed: the output %1").arg(why);
}

} // namespace

// Compares only when the output is a lossless encode of one input's audio alone, with nothing that
// changes values or their number. That rules out joining, new rate or channels, gain, loudness
// target, dither, trim and start offset.
bool planKeepsSamples(const std::vector<InputFacts>& inputs, const OutputPlan& plan)
{
    if (inputs.size() != 1 || !plan.audio || plan.audioCopy || !plan.audioEncoder || plan.video ||
        plan.join)
        return false;
    const InputFacts& in = inputs[0];
    const AVCodec* enc = plan.audioEncoder;
    // Lossless here means FLAC, ALAC or any encoder whose name starts with "pcm_".
    const bool lossless = enc->id == AV_CODEC_ID_FLAC || enc->id == AV_CODEC_ID_ALAC ||
                          QByteArray(enc->name).startsWith("pcm_");
    const int outBits = encodedSampleBits(enc, plan.sampleFmt);
    // The output must hold at least the source's bits, and a sampleBits of 0 (unknown) blocks the
    // comparison. A 16-bit source into a 24-bit output passes; 24-bit into 16-bit does not.
    return lossless && in.sampleBits > 0 && outBits >= in.sampleBits && !plan.dither &&
           plan.volume == 1.0 && plan.loudnessTarget == 0 && plan.sampleRate == in.sampleRate &&
           plan.channels == in.channels && plan.startUs == 0 && plan.durationUs <= 0 &&
           in.options.StartTimeUs <= 0 && !in.lines.noAudio;
}

QString verifyFile(const QString& output, const QString& source, std::atomic<bool>* stop)
{
    SampleDigest out;
    bool outAudio = false;
    // The output is digested only when a source will be compared; otherwise decoding it through
    // proves only that it reads.
    QString why = DecodeAll(output, source.isEmpty() ? nullptr : &out, false, stop, &outAudio);
    if (!why.isEmpty())
        return Failed(why);
    if (source.isEmpty())
        return {};
    if (!outAudio)
        return Failed(QStringLiteral("holds no sound"));
    SampleDigest in;
    bool inAudio = false;
    // The source is decoded in audio-only mode, so only its first audio stream is read.
    why = DecodeAll(source, &in, true, stop, &inAudio);
    if (!why.isEmpty())
        return QStringLiteral("Verification failed: the source %1").arg(why);
    // Counts are compared first so a length difference gives a clearer message than a hash
    // mismatch.
    if (out.samples != in.samples)
        return Failed(
            QStringLiteral("holds %1 samples, the source %2").arg(out.samples).arg(in.samples));
    if (out.hash.result() != in.hash.result())
        return Failed(QStringLiteral("decodes to other samples than the source"));
    return {};
}

QString verifyOutput(const std::vector<InputFacts>& inputs, const OutputPlan& plan,
                     const JobHooks& hooks)
{
    // An empty source tells verifyFile to skip the sample comparison and only decode the output.
    const QString source = planKeepsSamples(inputs, plan) ? inputs[0].fileName : QString();
    return verifyFile(partFileName(plan.fileName), source, hooks.stop);
}

} // namespace quillon::media
