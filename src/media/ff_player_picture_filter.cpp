/*
 * Builds and runs one avfilter graph for decoded pictures: a "buffer" source named "in" that is
 * told the picture size, pixel format, time base and aspect, the chain from the description linked
 * between it and a "buffersink" named "out", then the configured graph. push feeds a frame to the
 * source, Pull takes a filtered one from the sink, and OutputTimeBase reads the sink's time base,
 * so Configure must have succeeded before any of them. Every failure goes through Fail, which
 * frees the graph, so Ready and Matches stay false until a later Configure succeeds.
 */
#include "media/ff_player_picture_filter.h"
#include "media/ff_filter_chain.h"

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
}

namespace quillon::media::player {

bool PictureFilter::Configure(int width, int height, int format, AVRational timeBase,
                              AVRational aspect, QString* error)
{
    m_graph.reset(avfilter_graph_alloc());
    // Resetting the graph frees its filter contexts, so the old pointers are cleared and never
    // reach push or Pull.
    m_source = m_sink = nullptr;
    if (!m_graph)
        return Fail(error, AVERROR(ENOMEM));
    const QByteArray args = QStringLiteral("video_size=%1x%2:pix_fmt=%3:time_base=%4/%5:"
                                           "pixel_aspect=%6/%7")
                                .arg(width)
                                .arg(height)
                                .arg(format)
                                .arg(timeBase.num)
                                .arg(timeBase.den)
                                .arg(aspect.num > 0 ? aspect.num : 1)
                                .arg(aspect.den > 0 ? aspect.den : 1)
                                .toLatin1();
    int ret = avfilter_graph_create_filter(&m_source, avfilter_get_by_name("buffer"), "in",
                                           args.constData(), nullptr, m_graph.get());
    if (ret < 0)
        return Fail(error, ret);
    ret = avfilter_graph_create_filter(&m_sink, avfilter_get_by_name("buffersink"), "out", nullptr,
                                       nullptr, m_graph.get());
    if (ret < 0)
        return Fail(error, ret);
    ret = linkFilterChain(m_graph.get(), m_source, m_sink, m_description);
    if (ret >= 0)
        ret = avfilter_graph_config(m_graph.get(), nullptr);
    if (ret < 0)
        return Fail(error, ret);
    // The format is stored only after a full build, so Matches compares frames against the graph
    // that actually exists.
    m_width = width;
    m_height = height;
    m_format = format;
    return true;
}

int PictureFilter::push(AVFrame* frame)
{
    return av_buffersrc_add_frame(m_source, frame);
}

int PictureFilter::Pull(AVFrame* frame)
{
    return av_buffersink_get_frame(m_sink, frame);
}

AVRational PictureFilter::OutputTimeBase() const
{
    return av_buffersink_get_time_base(m_sink);
}

bool PictureFilter::Fail(QString* error, int code)
{
    // With no graph left, Ready and Matches both report false and the next picture has to
    // configure again.
    m_graph.reset();
    if (error)
        *error =
            QStringLiteral("Invalid video filter \"%1\": %2").arg(m_description, avErrorText(code));
    return false;
}

} // namespace quillon::media::player
