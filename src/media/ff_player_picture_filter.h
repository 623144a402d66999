#pragma once
// The player's picture filter: an avfilter graph "buffer -> description -> buffersink" for
// decoded pictures, rebuilt when the picture format changes or a seek starts a new serial.
// Used by the video decoder thread (and once by open() to check the description).
#include "media/ff_common.h"

#include <QString>

namespace quillon::media::player {

class PictureFilter {
public:
    explicit PictureFilter(QString description) : m_description(std::move(description)) {}

    // Builds the graph for pictures of this format; false with *error (may be null) naming
    // the description when it cannot be built.
    bool Configure(int width, int height, int format, AVRational timeBase, AVRational aspect,
                   QString* error);

    bool Matches(const AVFrame* frame, int serial) const
    {
        return m_graph && frame->width == m_width && frame->height == m_height &&
               frame->format == m_format && serial == m_serial;
    }
    void SetSerial(int serial) { m_serial = serial; }
    void reset() { m_graph.reset(); }
    bool Ready() const { return m_graph != nullptr; }
    int push(AVFrame* frame);
    int Pull(AVFrame* frame);
    AVRational OutputTimeBase() const;

private:
    bool Fail(QString* error, int code);

    QString m_description;
    FilterGraphPtr m_graph;
    AVFilterContext* m_source = nullptr;
    AVFilterContext* m_sink = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_format = -1;
    int m_serial = -1;
};

} // namespace quillon::media::player
