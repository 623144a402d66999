#pragma once
// RAII owners and small helpers for libav objects, shared by the probe, the engine and the
// player. Only the media module includes this (it pulls in FFmpeg headers).
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}
#include <QString>
#include <memory>

namespace quillon::media {

// A PCM stream's parameters are known from the file's header, yet FFmpeg runs every format's
// detector over its first `probesize` bytes, doubling, to find compressed sound stored as PCM
// (DTS or AC-3 in a WAV file). Their frames are a few kilobytes: 64 KB finds them as well and
// costs a fraction. Call between avformat_open_input and avformat_find_stream_info.
inline void LimitPcmCodecProbe(AVFormatContext& ic)
{
    constexpr int64_t kPcmProbeBytes = 16 * 1024;
    for (unsigned i = 0; i < ic.nb_streams; ++i) {
        const AVCodecID id = ic.streams[i]->codecpar->codec_id;
        if (id < AV_CODEC_ID_FIRST_AUDIO || id >= AV_CODEC_ID_ADPCM_IMA_QT)
            return; // not PCM: the format may need the whole window to find its streams
    }
    if (ic.nb_streams > 0 && ic.probesize > kPcmProbeBytes)
        ic.probesize = kPcmProbeBytes;
}

struct InputContextDeleter {
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
// An output context; closes its AVIOContext when the format writes a file, unless the context
// is flagged AVFMT_FLAG_CUSTOM_IO (then the AVIOContext has an owner of its own).
struct OutputContextDeleter {
    void operator()(AVFormatContext* c) const
    {
        if (c && c->oformat && !(c->oformat->flags & AVFMT_NOFILE) &&
            !(c->flags & AVFMT_FLAG_CUSTOM_IO) && c->pb)
            avio_closep(&c->pb);
        avformat_free_context(c);
    }
};
struct CodecContextDeleter {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameDeleter {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketDeleter {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct FilterGraphDeleter {
    void operator()(AVFilterGraph* g) const { avfilter_graph_free(&g); }
};
struct SwsDeleter {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};
struct SwrDeleter {
    void operator()(SwrContext* s) const { swr_free(&s); }
};

using InputContextPtr = std::unique_ptr<AVFormatContext, InputContextDeleter>;
using OutputContextPtr = std::unique_ptr<AVFormatContext, OutputContextDeleter>;
using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextDeleter>;
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;
using FilterGraphPtr = std::unique_ptr<AVFilterGraph, FilterGraphDeleter>;
using SwsPtr = std::unique_ptr<SwsContext, SwsDeleter>;
using SwrPtr = std::unique_ptr<SwrContext, SwrDeleter>;

// An option dictionary for libav calls that take `AVDictionary**` (and may replace or empty
// it); whatever is left in it is freed with the owner.
struct OptionDictionary {
    AVDictionary* d = nullptr;
    OptionDictionary() = default;
    OptionDictionary(const OptionDictionary&) = delete;
    OptionDictionary& operator=(const OptionDictionary&) = delete;
    ~OptionDictionary() { av_dict_free(&d); }
};

inline FramePtr makeFrame()
{
    return FramePtr(av_frame_alloc());
}
inline PacketPtr makePacket()
{
    return PacketPtr(av_packet_alloc());
}

// av_strerror into a local buffer (thread-safe, unlike av_err2str's shared one).
inline QString avErrorText(int err)
{
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(err, buf, sizeof buf);
    return QString::fromUtf8(buf);
}

} // namespace quillon::media
