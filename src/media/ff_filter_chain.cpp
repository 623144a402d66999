/*
 * Builds the pieces of a libavfilter graph: it links a textual filter chain between a given source
 * and sink, and it formats the argument string for an audio buffer source from a decoded frame.
 * The source is named "in" and the sink "out", which are the labels the chain text connects to.
 */
#include "media/ff_filter_chain.h"

extern "C" {
#include <libavutil/channel_layout.h>
}

namespace quillon::media {

int linkFilterChain(AVFilterGraph* graph, AVFilterContext* source, AVFilterContext* sink,
                    const QString& chain)
{
    FilterInOutPtr outputs(avfilter_inout_alloc());
    FilterInOutPtr inputs(avfilter_inout_alloc());
    if (!outputs || !inputs)
        return AVERROR(ENOMEM);
    outputs->name = av_strdup("in");
    outputs->filter_ctx = source;
    inputs->name = av_strdup("out");
    inputs->filter_ctx = sink;
    const QByteArray text = chain.toUtf8();
    // The parser takes over these lists and may replace them, so the smart pointers give them up
    // before the call.
    AVFilterInOut* in = inputs.release();
    AVFilterInOut* out = outputs.release();
    const int r = avfilter_graph_parse_ptr(graph, text.constData(), &in, &out, nullptr);
    // What the parser left in the lists (it may have replaced them) is freed here.
    inputs.reset(in);
    outputs.reset(out);
    return r;
}

QByteArray defaultLayoutName(int channels)
{
    AVChannelLayout layout;
    av_channel_layout_default(&layout, channels);
    char name[128] = {};
    av_channel_layout_describe(&layout, name, sizeof name);
    av_channel_layout_uninit(&layout);
    return QByteArray(name);
}

QByteArray audioSourceArgs(AVRational timeBase, const AVFrame* frame)
{
    QByteArray layout;
    // With an unspecified order only the channel count is known, so FFmpeg's default layout for
    // that count stands in, e.g. 2 channels becomes "stereo".
    if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
        layout = defaultLayoutName(frame->ch_layout.nb_channels);
    } else {
        char name[128] = {};
        av_channel_layout_describe(&frame->ch_layout, name, sizeof name);
        layout = QByteArray(name);
    }
    char args[512];
    snprintf(args, sizeof args, "time_base=%d/%d:sample_rate=%d:sample_fmt=%s:channel_layout=%s",
             timeBase.num, timeBase.den, frame->sample_rate,
             av_get_sample_fmt_name(AVSampleFormat(frame->format)), layout.constData());
    return QByteArray(args);
}

} // namespace quillon::media
