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

struct InputContextDeleter {
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
// An output context; closes its AVIOContext when the format writes a file.
struct OutputContextDeleter {
    void operator()(AVFormatContext* c) const
    {
        if (c && c->oformat && !(c->oformat->flags & AVFMT_NOFILE) && c->pb)
            avio_closep(&c->pb);
        avformat_free_context(c);
    }
};
// SVT-AV1 (FFmpeg 5.1 with SVT-AV1 1.4) waits for the end of the stream before it lets an
// encoder go: freeing one that was opened but never flushed (a trial open, a stopped or failed
// conversion) would hang. Such an encoder is told the stream ended and drained first.
struct CodecContextDeleter {
    void operator()(AVCodecContext* c) const
    {
        if (c && c->codec && avcodec_is_open(c) && av_codec_is_encoder(c->codec) &&
            QLatin1String(c->codec->name) == QLatin1String("libsvtav1")) {
            avcodec_send_frame(c, nullptr); // refused once it was flushed already
            AVPacket* p = av_packet_alloc();
            while (p && avcodec_receive_packet(c, p) >= 0)
                av_packet_unref(p);
            av_packet_free(&p);
        }
        avcodec_free_context(&c);
    }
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
