#pragma once
// Filter chains given as text between a graph's source and sink, as the engine and the player
// build them. Any thread; a graph is used by one thread at a time.
#include "media/ff_common.h"

#include <QByteArray>
#include <QString>

namespace quillon::media {

struct FilterInOutDeleter {
    void operator()(AVFilterInOut* io) const { avfilter_inout_free(&io); }
};
// A list of open filter pads; avfilter_graph_parse_ptr may replace or empty what it points to.
using FilterInOutPtr = std::unique_ptr<AVFilterInOut, FilterInOutDeleter>;

// Links `source` to `sink` of `graph` through the filters `chain` describes ("scale=320:240,
// format=pix_fmts=yuv420p"); the graph is not configured yet. Returns 0 or a negative AVERROR
// code. The pad lists are freed on every path.
int linkFilterChain(AVFilterGraph* graph, AVFilterContext* source, AVFilterContext* sink,
                    const QString& chain);

// The name of the default channel layout for `channels` ("stereo", "5.1").
QByteArray defaultLayoutName(int channels);

// Arguments of an "abuffer" source taking `frame`'s samples on time base `timeBase`; a frame
// without a channel order gets the default layout of its channel count.
QByteArray audioSourceArgs(AVRational timeBase, const AVFrame* frame);

} // namespace quillon::media
