/*
 * Measures the loudness and true peak of one input's sound before it is converted, giving the gain
 * that the transcoder's audio filters apply. Measure opens and seeks the input, decodes only the
 * chosen audio stream, and passes each frame to a LoudnessMeter. The meter builds a graph from the
 * first frame and reads the ebur128 figures from every output frame. It also feeds the same
 * samples, as interleaved doubles, to a GatingBlockMeter whose blocks can later be gated together
 * with other tracks. The two public entry points share the measurement and differ only in
 * returning track figures or a gain.
 */
#include "media/ff_loudness_pass.h"
#include "media/ff_filter_chain.h"
#include "media/ff_loudness_blocks.h"

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
}

#include <cmath>
#include <cstdlib>
#include <optional>

namespace quillon::media {
namespace {

// abuffer -> [atrim] -> aformat (the output's rate and channels) -> ebur128 -> abuffersink.
class LoudnessMeter {
public:
    LoudnessMeter(const OutputPlan& plan, const InputWindow& window)
        : m_plan(plan), m_window(window)
    {
    }

    // Measures one decoded frame; the first one sets the graph up for its format.
    void take(AVFrame* frame, AVRational timeBase, int64_t startPts)
    {
        if (!m_graph)
            build(timeBase, frame);
        // Counts timestamps from the input's start so that atrim's start and end are positions
        // within the input, as in the transcoder's trim.
        if (frame->pts != AV_NOPTS_VALUE)
            frame->pts -= startPts;
        // A frame the source refuses is skipped; the measurement goes on with the next one.
        if (av_buffersrc_add_frame(m_src, frame) < 0)
            return;
        drain();
    }

    // Ends the measurement.
    TrackLoudness finish()
    {
        // The null frame ends the stream, so ebur128 emits its final figures before they are read.
        if (m_graph && av_buffersrc_add_frame(m_src, nullptr) >= 0)
            drain();
        TrackLoudness track{m_integrated, m_peak, {}};
        if (m_blocks)
            track.blocks = m_blocks->blocks();
        return track;
    }

    // Ends the measurement; the gain that brings the sound to the plan's target.
    LoudnessGain finishGain()
    {
        finish();
        LoudnessGain gain;
        // m_integrated stays at -70 when nothing was measured or the sound is silent, so the
        // default gain is returned.
        if (m_integrated <= -69.9)
            return gain; // silence: nothing to bring up
        // Example: a target of -16 and a measured -23 give +7 dB. A true peak of 0.5 raised by 7
        // dB becomes about 1.12, and limiting is on whenever the raised peak exceeds kPeakCeiling.
        gain.gainDb = m_plan.loudnessTarget - m_integrated;
        gain.limitPeaks = m_peak > 0 && m_peak * std::pow(10.0, gain.gainDb / 20) > kPeakCeiling;
        return gain;
    }

private:
    void build(AVRational timeBase, const AVFrame* frame)
    {
        FilterGraphPtr graph(avfilter_graph_alloc());
        m_out = makeFrame();
        if (!graph || !m_out)
            throw std::bad_alloc();
        const QByteArray args = audioSourceArgs(timeBase, frame);
        checkAv(avfilter_graph_create_filter(&m_src, avfilter_get_by_name("abuffer"), "in",
                                             args.constData(), nullptr, graph.get()),
                "Audio source");
        checkAv(avfilter_graph_create_filter(&m_sink, avfilter_get_by_name("abuffersink"), "out",
                                             nullptr, nullptr, graph.get()),
                "Audio sink");
        QString chain;
        if (m_window.trimStartUs > 0 || m_window.trimEndUs > 0) {
            chain = QStringLiteral("atrim=start=%1").arg(secondsText(m_window.trimStartUs));
            if (m_window.trimEndUs > 0)
                chain += QStringLiteral(":end=%1").arg(secondsText(m_window.trimEndUs));
            chain += ',';
        }
        // The first aformat converts the sound to the output's rate and channels, so the measured
        // sound has the rate and channels the encoder gets. metadata=1 attaches the figures to
        // each frame. The last aformat makes packed doubles for Block.
        chain += QStringLiteral("aformat=sample_rates=%1:channel_layouts=%2,"
                                "ebur128=metadata=1:peak=true,aformat=sample_fmts=dbl")
                     .arg(m_plan.sampleRate)
                     .arg(QString::fromUtf8(defaultLayoutName(m_plan.channels)));
        checkAv(linkFilterChain(graph.get(), m_src, m_sink, chain),
                "Cannot build the loudness measurement");
        checkAv(avfilter_graph_config(graph.get(), nullptr),
                "Cannot set up the loudness measurement");
        m_graph = std::move(graph);
    }

    void drain()
    {
        for (;;) {
            const int r = av_buffersink_get_frame(m_sink, m_out.get());
            if (r < 0)
                return;
            // The integrated value is a running figure, so the one on the last frame read is the
            // result.
            if (const AVDictionaryEntry* e =
                    av_dict_get(m_out->metadata, "lavfi.r128.I", nullptr, 0))
                m_integrated = std::strtod(e->value, nullptr);
            const AVDictionaryEntry* e = nullptr;
            // The prefix search visits one key per channel, and the maximum is taken over every
            // channel and every frame.
            while ((e = av_dict_get(m_out->metadata, "lavfi.r128.true_peaks_ch", e,
                                    AV_DICT_IGNORE_SUFFIX)))
                m_peak = std::max(m_peak, std::strtod(e->value, nullptr));
            Block(*m_out);
            av_frame_unref(m_out.get());
        }
    }

    // Feeds the measured frame (interleaved doubles) to the gating blocks.
    void Block(const AVFrame& frame)
    {
        // Only packed doubles are read, which the graph's last aformat produces; frames with no
        // channels are skipped.
        if (frame.format != AV_SAMPLE_FMT_DBL || frame.ch_layout.nb_channels <= 0)
            return;
        // The block meter is created from the first usable frame's rate and layout, which the
        // graph's aformat has fixed.
        if (!m_blocks) {
            std::vector<double> weights;
            for (int c = 0; c < frame.ch_layout.nb_channels; ++c) {
                switch (av_channel_layout_channel_from_index(&frame.ch_layout, unsigned(c))) {
                case AV_CHAN_LOW_FREQUENCY:
                case AV_CHAN_LOW_FREQUENCY_2:
                    weights.push_back(0.0);
                    break;
                case AV_CHAN_SIDE_LEFT:
                case AV_CHAN_SIDE_RIGHT:
                case AV_CHAN_BACK_LEFT:
                case AV_CHAN_BACK_RIGHT:
                    weights.push_back(1.41);
                    break;
                default:
                    weights.push_back(1.0);
                }
            }
            m_blocks.emplace(frame.sample_rate, std::move(weights));
        }
        // A packed format keeps every channel interleaved in data[0].
        m_blocks->add(reinterpret_cast<const double*>(frame.data[0]), frame.nb_samples);
    }

    const OutputPlan& m_plan;
    const InputWindow& m_window;
    FilterGraphPtr m_graph;
    AVFilterContext* m_src = nullptr;
    AVFilterContext* m_sink = nullptr;
    FramePtr m_out;
    double m_integrated = -70;
    double m_peak = 0; // linear true peak over every channel
    std::optional<GatingBlockMeter> m_blocks;
};

// Unlike Transcoder::openDecoder, a missing decoder yields an empty pointer, so the measurement is
// skipped instead of failing.
CodecContextPtr OpenMeasuredDecoder(const AVStream* st)
{
    const AVCodec* codec = avcodec_find_decoder(st->codecpar->codec_id);
    if (!codec)
        return {};
    CodecContextPtr dec(avcodec_alloc_context3(codec));
    if (!dec)
        throw std::bad_alloc();
    checkAv(avcodec_parameters_to_context(dec.get(), st->codecpar), "Decoder");
    dec->pkt_timebase = st->time_base;
    checkAv(avcodec_open2(dec.get(), codec, nullptr), "Cannot open the decoder");
    return dec;
}

// Feeds the decoded sound of `facts` (its start position sought) to `meter`.
void Measure(const InputFacts& facts, const JobHooks& hooks, LoudnessMeter& meter)
{
    InputContextPtr ic = openJobInput(facts, hooks);
    const int idx = pickAudioStream(ic.get(), facts.lines);
    if (idx < 0)
        return;
    // start_time is in microseconds (AV_TIME_BASE); an unknown start counts as 0.
    const int64_t inputStartUs = ic->start_time == AV_NOPTS_VALUE ? 0 : ic->start_time;
    if (facts.options.StartTimeUs > 0) {
        const int64_t ts = inputStartUs + facts.options.StartTimeUs;
        // Seeks first to a point at or before the start, and otherwise to any point after it.
        if (avformat_seek_file(ic.get(), -1, INT64_MIN, ts, ts, 0) < 0)
            avformat_seek_file(ic.get(), -1, INT64_MIN, ts, INT64_MAX, 0);
    }
    // Discarding the other streams makes the demuxer drop their packets.
    for (unsigned i = 0; i < ic->nb_streams; ++i)
        ic->streams[i]->discard = i == unsigned(idx) ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    const AVStream* st = ic->streams[idx];
    CodecContextPtr dec = OpenMeasuredDecoder(st);
    if (!dec)
        return;

    FramePtr frame = makeFrame();
    PacketPtr pkt = makePacket();
    if (!frame || !pkt)
        throw std::bad_alloc();
    // The input's start in the stream's time base, which take subtracts from every frame.
    const int64_t startPts = av_rescale_q(inputStartUs, kMicros, st->time_base);
    bool ended = false;
    while (!ended) {
        if (hooks.gate)
            hooks.gate();
        // gate runs once per packet read, and a stop request ends the measurement by throwing.
        throwIfStopped(hooks);
        const int r = av_read_frame(ic.get(), pkt.get());
        if (r == AVERROR(EAGAIN)) {
            if (hooks.retryWait)
                hooks.retryWait();
            continue;
        }
        // Any read error other than EAGAIN ends the loop, after one null packet has flushed the
        // decoder.
        ended = r < 0;
        if (!ended && pkt->stream_index != idx) {
            av_packet_unref(pkt.get());
            continue;
        }
        // A packet the decoder refuses is skipped without ending the measurement.
        if (avcodec_send_packet(dec.get(), ended ? nullptr : pkt.get()) >= 0) {
            while (avcodec_receive_frame(dec.get(), frame.get()) >= 0) {
                // take works on pts, so the decoder's best estimate is copied there first.
                frame->pts = frame->best_effort_timestamp;
                meter.take(frame.get(), st->time_base, startPts);
                av_frame_unref(frame.get());
            }
        }
        av_packet_unref(pkt.get());
    }
}

} // namespace

LoudnessGain measureLoudness(const InputFacts& facts, const OutputPlan& plan,
                             const InputWindow& window, const JobHooks& hooks)
{
    LoudnessMeter meter(plan, window);
    Measure(facts, hooks, meter);
    return meter.finishGain();
}

TrackLoudness measureTrackLoudness(const InputFacts& facts, const OutputPlan& plan,
                                   const InputWindow& window, const JobHooks& hooks)
{
    LoudnessMeter meter(plan, window);
    Measure(facts, hooks, meter);
    return meter.finish();
}

QString loudnessFilters(const LoudnessGain& gain)
{
    QString chain = QStringLiteral("volume=volume=%1dB,").arg(QString::number(gain.gainDb, 'f', 3));
    if (gain.limitPeaks)
        chain += QStringLiteral("alimiter=limit=%1:level=0:attack=5:release=50,")
                     .arg(QString::number(kPeakCeiling, 'f', 4));
    return chain;
}

} // namespace quillon::media
