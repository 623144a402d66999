#pragma once
// The pipelines of a job that pass packets through: streams copied as they are, and text
// subtitles coded again as mov_text. Worker thread only.
#include "media/ff_job_output.h"

namespace quillon::media {

class StreamCopier {
public:
    // Every reference outlives the copier; `window` describes the input being converted.
    StreamCopier(JobOutput& output, const InputWindow& window, JobCounters& counters,
                 const JobHooks& hooks)
        : m_output(output), m_window(window), m_counters(counters), m_hooks(hooks)
    {
    }

    // Writes a packet of `s` moved onto the output timeline: from the first key frame at or
    // after the trim start (video), until the trim end, after what the output already holds.
    void copy(InStream& s, AVPacket* pkt);
    // Decodes a text subtitle packet and writes it as mov_text, when it lies in the trim.
    void convertSubtitle(InStream& s, AVPacket* pkt);

private:
    JobOutput& m_output;
    const InputWindow& m_window;
    JobCounters& m_counters;
    const JobHooks& m_hooks;
};

} // namespace quillon::media
