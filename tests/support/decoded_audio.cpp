/*
 * Reads audio files back for comparison with what the program wrote. decodeAudio opens the file,
 * picks the best audio stream and its decoder, and sends that stream's packets one by one. After
 * each packet it drains every ready frame, and at the end it flushes with a null packet. Each
 * sample passes through LeftAligned into one interleaved 32-bit vector. readFlacStreamInfo parses
 * the STREAMINFO block straight from the file's first bytes. flacSignature turns decoded samples
 * back into the byte layout FLAC hashes, so the stored MD5 can be checked against the decoded
 * data.
 */
#include "decoded_audio.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <QCryptographicHash>
#include <QFile>
#include <cmath>
#include <memory>

namespace quillon::test {

namespace {

// Planar formats keep one buffer per channel indexed by sample, while packed formats interleave,
// so packed stereo sample 3 of channel 1 is element 7. Unsigned 8-bit is centred first (0x80
// becomes 0). Float and double are scaled by 2^31 and clamped, so 1.0 gives 2147483647. Unlisted
// formats give 0.
int32_t LeftAligned(const AVFrame* f, int channel, int index, int channels)
{
    const auto format = AVSampleFormat(f->format);
    const bool planar = av_sample_fmt_is_planar(format);
    const int i = planar ? index : index * channels + channel;
    const uint8_t* data = f->extended_data[planar ? channel : 0];
    switch (av_get_packed_sample_fmt(format)) {
    case AV_SAMPLE_FMT_U8:
        return int32_t((uint32_t(data[i]) - 128u) << 24);
    case AV_SAMPLE_FMT_S16:
        // Widening to unsigned before shifting avoids shifting a negative signed value: -1
        // (0xFFFF) becomes 0xFFFF0000, which is -65536.
        return int32_t(uint32_t(reinterpret_cast<const int16_t*>(data)[i]) << 16);
    case AV_SAMPLE_FMT_S32:
        return reinterpret_cast<const int32_t*>(data)[i];
    case AV_SAMPLE_FMT_FLT: {
        const double v = reinterpret_cast<const float*>(data)[i];
        return int32_t(std::clamp(std::lround(v * 2147483648.0), -2147483648L, 2147483647L));
    }
    case AV_SAMPLE_FMT_DBL: {
        const double v = reinterpret_cast<const double*>(data)[i];
        return int32_t(std::clamp(std::lround(v * 2147483648.0), -2147483648L, 2147483647L));
    }
    default:
        return 0;
    }
}

} // namespace

DecodedAudio decodeAudio(const QString& path)
{
    DecodedAudio out;
    AVFormatContext* raw = nullptr;
    if (avformat_open_input(&raw, path.toUtf8().constData(), nullptr, nullptr) < 0) {
        out.error = QStringLiteral("cannot open %1").arg(path);
        return out;
    }
    // The deleter closes the input on every later return. avformat_close_input takes a pointer to
    // the pointer, hence the lambda.
    std::unique_ptr<AVFormatContext, void (*)(AVFormatContext*)> ic(
        raw, [](AVFormatContext* c) { avformat_close_input(&c); });
    if (avformat_find_stream_info(ic.get(), nullptr) < 0) {
        out.error = QStringLiteral("no stream info");
        return out;
    }
    const int idx = av_find_best_stream(ic.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (idx < 0) {
        out.error = QStringLiteral("no audio stream");
        return out;
    }
    const AVStream* st = ic->streams[idx];
    const AVCodec* codec = avcodec_find_decoder(st->codecpar->codec_id);
    // The context is created before the checks below, so the deleter frees it on any of their
    // failures: no decoder, no context, failed parameter copy or failed open.
    std::unique_ptr<AVCodecContext, void (*)(AVCodecContext*)> dec(
        avcodec_alloc_context3(codec), [](AVCodecContext* c) { avcodec_free_context(&c); });
    if (!codec || !dec || avcodec_parameters_to_context(dec.get(), st->codecpar) < 0 ||
        avcodec_open2(dec.get(), codec, nullptr) < 0) {
        out.error = QStringLiteral("cannot open the decoder");
        return out;
    }
    out.sampleRate = st->codecpar->sample_rate;
    out.channels = st->codecpar->ch_layout.nb_channels;
    AVPacket* pkt = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    bool failed = false;
    // Uses the stream's channel count rather than each frame's, and appends one whole sample for
    // all channels before the next.
    const auto receive = [&] {
        while (avcodec_receive_frame(dec.get(), frame) >= 0) {
            for (int s = 0; s < frame->nb_samples; ++s)
                for (int c = 0; c < out.channels; ++c)
                    out.samples.push_back(LeftAligned(frame, c, s, out.channels));
            av_frame_unref(frame);
        }
    };
    // Packets of other streams are only released. A failed send marks the result as failed, but
    // reading and collecting continue.
    while (av_read_frame(ic.get(), pkt) >= 0) {
        if (pkt->stream_index == idx && avcodec_send_packet(dec.get(), pkt) < 0)
            failed = true;
        av_packet_unref(pkt);
        receive();
    }
    // The null packet puts the decoder into draining, so frames it still buffers come out in the
    // final receive.
    avcodec_send_packet(dec.get(), nullptr);
    receive();
    // Takes the decoder's declared depth, then the stream's, then the codec's nominal bits per
    // sample. Float streams may end with 0.
    out.bitsPerSample = dec->bits_per_raw_sample;
    if (out.bitsPerSample <= 0)
        out.bitsPerSample = st->codecpar->bits_per_raw_sample;
    if (out.bitsPerSample <= 0)
        out.bitsPerSample = av_get_bits_per_sample(st->codecpar->codec_id);
    av_frame_free(&frame);
    av_packet_free(&pkt);
    out.ok = !failed;
    if (failed)
        out.error = QStringLiteral("decoding failed");
    return out;
}

// Block type 0 in the low seven bits of byte 4 is STREAMINFO. s points at its data. Bits per
// sample are 5 bits stored minus one, spread over bit 0 of s[12] and the high nibble of s[13]:
// s[12] bit 0 = 0 with s[13] = 0xF0 gives 15 + 1 = 16. The 36-bit sample count follows, and the
// MD5 starts at data offset 18.
FlacStreamInfo readFlacStreamInfo(const QString& path)
{
    FlacStreamInfo info;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return info;
    const QByteArray b = file.read(42);
    // "fLaC", then the STREAMINFO block header (4 bytes) and its 34 bytes.
    if (b.size() < 42 || !b.startsWith("fLaC") || (uchar(b[4]) & 0x7f) != 0)
        return info;
    const auto* s = reinterpret_cast<const uchar*>(b.constData()) + 8;
    info.bitsPerSample = (((s[12] & 1) << 4) | (s[13] >> 4)) + 1;
    info.totalSamples = (int64_t(s[13] & 0x0f) << 32) | (int64_t(s[14]) << 24) |
                        (int64_t(s[15]) << 16) | (int64_t(s[16]) << 8) | int64_t(s[17]);
    info.md5 = b.mid(8 + 18, 16);
    info.ok = true;
    return info;
}

// Each value is shifted back down to `bits` significant bits, and its low bytes are written
// little-endian. With bits 16, 0x12340000 becomes 0x1234 and is stored as 0x34, 0x12. The
// arithmetic shift keeps negative samples in two's complement.
QByteArray flacSignature(const DecodedAudio& audio, int bits)
{
    const int bytes = (bits + 7) / 8;
    QByteArray raw;
    raw.reserve(int(audio.samples.size()) * bytes);
    for (int32_t v : audio.samples) {
        const int32_t value = v >> (32 - bits);
        for (int i = 0; i < bytes; ++i)
            raw.append(char((value >> (8 * i)) & 0xff));
    }
    return QCryptographicHash::hash(raw, QCryptographicHash::Md5);
}

} // namespace quillon::test
