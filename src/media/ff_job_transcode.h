#pragma once
// The pipeline of a job that decodes, filters and encodes: packets of an input stream through
// its decoder and filter graph (trim, frame rate, crop, scale, pad, pixel or sample format,
// volume or loudness gain) to the output's encoder. Worker thread only.
#include "media/ff_job_output.h"
#include "media/ff_job_pictures.h"
#include "media/ff_loudness_pass.h"

namespace quillon::media {

class Transcoder {
public:
    // Every reference outlives the transcoder; `window` describes the input being converted.
    Transcoder(const OutputPlan& plan, const JobHooks& hooks, JobOutput& output,
               InputWindow& window, JobCounters& counters)
        : m_plan(plan), m_hooks(hooks), m_output(output), m_window(window), m_counters(counters)
    {
    }

    // Opens the decoder of `s` (a stream that is neither copied nor a subtitle).
    static void openDecoder(InStream& s);
    // The loudness gain for the sound of the input being converted.
    void setGain(const LoudnessGain& gain) { m_gain = gain; }

    // Decodes a packet of `s` (null: drains the decoder) and sends what comes out on. A decoder
    // error costs the packet, never the task, as with the tool.
    void decode(InStream& s, AVPacket* pkt);
    // The input has ended: what the decoder and the filters of `s` still hold goes out.
    void endInput(InStream& s);

private:
    void filterFrame(InStream& s, AVFrame* frame);
    void buildGraph(InStream& s, const AVFrame* frame);
    QString trimFilter(bool video) const;
    QString videoFilters() const;
    QString audioFilters() const;
    void drain(InStream& s);
    void encodeVideo(InStream& s, AVFrame* frame);
    void encodeAudio(InStream& s, AVFrame* frame);

    const OutputPlan& m_plan;
    const JobHooks& m_hooks;
    JobOutput& m_output;
    InputWindow& m_window;
    JobCounters& m_counters;
    LoudnessGain m_gain;
    JobPictures m_pictures;
};

} // namespace quillon::media
