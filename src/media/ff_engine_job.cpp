// One conversion job: the inputs read in turn, each packet sent down its stream's pipeline
// (stream copy, subtitle conversion, or decode-filter-encode) into the job's output.
#include "media/ff_engine_job.h"
#include "media/ff_job_copy.h"
#include "media/ff_job_output.h"
#include "media/ff_job_transcode.h"
#include "media/ff_loudness_pass.h"
#include "media/ff_verify.h"
#include "media/output_staging.h"

#include <cmath>
#include <optional>

#include <vector>

namespace quillon::media {
namespace {

class Job {
public:
    Job(const std::vector<InputFacts>& inputs, const OutputPlan& plan, const JobHooks& hooks)
        : m_inputs(inputs), m_plan(plan), m_hooks(hooks), m_output(inputs, plan, hooks),
          m_copier(m_output, m_window, m_counters, hooks),
          m_transcoder(plan, hooks, m_output, m_window, m_counters)
    {
    }

    JobOutcome Run(QString* error, QString* warning, std::optional<TrackLoudness>* loudness)
    {
        try {
            std::optional<TrackLoudness> replayGain;
            if (m_plan.replayGain && m_plan.audio && m_plan.loudnessTarget >= 0) {
                replayGain = MeasureReplayGain();
                m_output.setReplayGain(*replayGain);
            }
            m_output.open();
            const size_t count = m_plan.join ? m_inputs.size() : 1;
            for (size_t k = 0; k < count; ++k) {
                if (!ConvertInput(k))
                    break;
            }
            if (m_counters.framesOut == 0)
                throw JobError(NothingConvertedText());
            Finish();
            if (replayGain && usesMp4FreeformTags(m_plan.muxer)) {
                QString why;
                if (!addMp4ReplayGain(partFileName(m_plan.fileName), *replayGain, &why))
                    throw JobError(QStringLiteral("Cannot add the ReplayGain tags: %1").arg(why));
            }
            if (m_plan.verify) {
                if (const QString failed = verifyOutput(m_inputs, m_plan, m_hooks);
                    !failed.isEmpty())
                    throw JobError(failed);
            }
            *warning = m_warning;
            if (replayGain && loudness)
                *loudness = std::move(*replayGain);
            return JobOutcome::Finished;
        } catch (const JobStopped&) {
            return FinishStopped(error);
        } catch (const JobError& e) {
            *error = QString::fromStdString(e.what());
        } catch (const std::bad_alloc&) {
            *error = QStringLiteral("Out of memory");
        }
        return JobOutcome::Failed;
    }

private:
    // A stopped output is closed with its trailer so what was written plays; when that fails
    // the task fails with the reason.
    JobOutcome FinishStopped(QString* error)
    {
        try {
            Finish();
            return JobOutcome::Stopped;
        } catch (const JobError& e) {
            *error = QString::fromStdString(e.what());
        } catch (const std::bad_alloc&) {
            *error = QStringLiteral("Out of memory");
        }
        return JobOutcome::Failed;
    }

    // The loudness of the sound as the output will hold it: each converted input measured
    // (joined ones together, their energies weighted by length), with the plan's volume.
    TrackLoudness MeasureReplayGain()
    {
        const size_t count = m_plan.join ? m_inputs.size() : 1;
        double energy = 0;
        double seconds = 0;
        TrackLoudness total;
        for (size_t k = 0; k < count; ++k) {
            InputWindow window;
            window.trimStartUs = std::max<int64_t>(0, m_inputs[k].options.StartTimeUs) +
                                 (k == 0 ? m_plan.startUs : 0);
            if (m_plan.durationUs > 0)
                window.trimEndUs = window.trimStartUs + m_plan.durationUs;
            const TrackLoudness t = measureTrackLoudness(m_inputs[k], m_plan, window, m_hooks);
            const double length =
                count == 1 ? 1.0 : std::max<int64_t>(1, m_inputs[k].durationUs) / 1e6;
            if (t.integratedLufs > -69.9)
                energy += length * std::pow(10.0, t.integratedLufs / 10);
            seconds += length;
            total.peak = std::max(total.peak, t.peak);
            total.blocks.insert(total.blocks.end(), t.blocks.begin(), t.blocks.end());
        }
        if (energy > 0)
            total.integratedLufs = 10 * std::log10(energy / seconds);
        if (m_plan.volume != 1.0 && m_plan.volume > 0) {
            total.integratedLufs += 20 * std::log10(m_plan.volume);
            total.peak *= m_plan.volume;
            for (double& block : total.blocks)
                block *= m_plan.volume * m_plan.volume;
        }
        return total;
    }

    void Finish()
    {
        m_streams.clear();
        m_output.finish();
    }

    // Returns false when the output is complete (the recording time is used up).
    bool ConvertInput(size_t k)
    {
        const InputFacts& facts = m_inputs[k];
        throwIfStopped(m_hooks);
        const int64_t offsetUs = m_output.endUs();
        int64_t limitUs = -1;
        if (m_plan.durationUs > 0) {
            limitUs = m_plan.durationUs - offsetUs;
            if (limitUs <= 0)
                return false;
        }
        InputContextPtr ic = k == 0 ? m_output.takeFirstInput() : nullptr;
        if (!ic)
            ic = openJobInput(facts, m_hooks);
        const int64_t seekUs = std::max<int64_t>(0, facts.options.StartTimeUs);
        SetWindow(k, ic.get(), seekUs, limitUs, offsetUs);
        m_counters.damagedAtUs = -1; // damage is told per input
        if (seekUs > 0) {
            const int64_t ts = m_window.inputStartUs + seekUs;
            // Land on the key frame before the position; the frames up to it are dropped.
            if (avformat_seek_file(ic.get(), -1, INT64_MIN, ts, ts, 0) < 0)
                avformat_seek_file(ic.get(), -1, INT64_MIN, ts, INT64_MAX, 0);
        }
        if (m_plan.loudnessTarget < 0 && m_output.audio().enc)
            m_transcoder.setGain(measureLoudness(facts, m_plan, m_window, m_hooks));

        SelectStreams(k, ic.get());
        const QString readError = ReadPackets(ic.get(), facts);
        // Drain what the decoders and filters still hold: a frame-threaded decoder gives its
        // first frames only now, so a read error is judged after the drain.
        for (InStream& s : m_streams) {
            if (!s.copy && s.dec)
                m_transcoder.endInput(s);
        }
        if (!readError.isEmpty())
            BrokenOff(facts, readError);
        m_streams.clear();
        return true;
    }

    // The window of input k: from its start position (and, for the first, the output's) for
    // what the recording time leaves, placed at the output's end.
    void SetWindow(size_t k, const AVFormatContext* ic, int64_t seekUs, int64_t limitUs,
                   int64_t offsetUs)
    {
        const InputFacts& facts = m_inputs[k];
        m_window.inputStartUs = ic->start_time == AV_NOPTS_VALUE ? 0 : ic->start_time;
        m_window.trimStartUs = seekUs + (k == 0 ? m_plan.startUs : 0);
        m_window.trimEndUs = limitUs > 0 ? m_window.trimStartUs + limitUs : -1;
        if (m_plan.join && m_inputs.size() > 1 && facts.durationUs > 0) {
            // A joined part ends where its container says: the padding its encoder added after
            // the last real sample would be a gap at the seam.
            m_window.trimEndUs = m_window.trimEndUs > 0
                                     ? std::min(m_window.trimEndUs, facts.durationUs)
                                     : facts.durationUs;
        }
        m_window.offsetUs = offsetUs;
        m_window.audioOffsetPending = true;
    }

    // The streams of input k that feed the output; the others are discarded by the demuxer.
    void SelectStreams(size_t k, AVFormatContext* ic)
    {
        const InputFacts& facts = m_inputs[k];
        m_streams.clear();
        m_streams.reserve(3);
        if (m_output.video().st) {
            const int idx = pickVideoStream(ic, facts.lines);
            if (idx >= 0)
                AddInStream(ic, idx, &m_output.video(), m_plan.videoCopy);
        }
        if (m_output.audio().st) {
            const int idx = pickAudioStream(ic, facts.lines);
            if (idx >= 0)
                AddInStream(ic, idx, &m_output.audio(), m_plan.audioCopy);
        }
        if (k == 0) {
            for (const auto& o : m_output.extraAudio())
                AddInStream(ic, o->source, o.get(), false);
            for (const auto& o : m_output.subtitles())
                AddInStream(ic, o->source, o.get(), !o->subtitleDecoder);
        }
        for (unsigned i = 0; i < ic->nb_streams; ++i)
            ic->streams[i]->discard = AVDISCARD_ALL;
        for (InStream& s : m_streams)
            s.st->discard = AVDISCARD_DEFAULT;
    }

    void AddInStream(AVFormatContext* ic, int idx, OutStream* out, bool copy)
    {
        InStream s;
        s.index = idx;
        s.st = ic->streams[idx];
        s.out = out;
        s.copy = copy;
        if (!copy && !out->subtitleDecoder)
            Transcoder::openDecoder(s);
        m_streams.push_back(std::move(s));
    }

    // Reads the input to its end (or until every stream is done), each packet down its
    // stream's pipeline. Returns the read error that ended the input early, empty at its end.
    QString ReadPackets(AVFormatContext* ic, const InputFacts& facts)
    {
        PacketPtr pkt = makePacket();
        if (!pkt)
            throw std::bad_alloc();
        while (!m_streams.empty()) {
            if (m_hooks.gate)
                m_hooks.gate();
            throwIfStopped(m_hooks);
            const int r = av_read_frame(ic, pkt.get());
            if (r == AVERROR(EAGAIN)) {
                if (m_hooks.retryWait)
                    m_hooks.retryWait();
                continue;
            }
            if (r < 0) {
                throwIfStopped(m_hooks);
                if (r != AVERROR_EOF)
                    return avErrorText(r); // a read error ends the input, as the tool does
                CheckEndedEarly(ic, facts);
                return {};
            }
            InStream* s = Find(pkt->stream_index);
            if (s && !s->done) {
                if (s->copy)
                    m_copier.copy(*s, pkt.get());
                else if (s->out->subtitleDecoder)
                    m_copier.convertSubtitle(*s, pkt.get());
                else
                    m_transcoder.decode(*s, pkt.get());
            }
            av_packet_unref(pkt.get());
            if (AllDone())
                return {};
        }
        return {};
    }

    InStream* Find(int index)
    {
        for (InStream& s : m_streams) {
            if (s.index == index)
                return &s;
        }
        return nullptr;
    }

    // Sparse subtitle streams never hold the input open on their own.
    bool AllDone() const
    {
        for (const InStream& s : m_streams) {
            if (!s.done && s.out->st->codecpar->codec_type != AVMEDIA_TYPE_SUBTITLE)
                return false;
        }
        return true;
    }

    // A read error, once the decoders are drained: with no frame at all the task fails; after
    // good data the decoded part is kept and the task carries a warning saying where the input
    // broke off.
    void BrokenOff(const InputFacts& facts, const QString& why)
    {
        if (m_counters.decodedFrames == 0 && m_counters.framesOut == 0)
            throw JobError(QStringLiteral("Cannot read \"%1\": %2").arg(facts.fileName, why));
        AddWarning(QStringLiteral("\"%1\" breaks off at %2: %3")
                       .arg(facts.fileName, clockText(m_counters.inputReachedUs), why));
    }

    // An input whose data ends well before the duration its header states was cut short.
    void CheckEndedEarly(const AVFormatContext* ic, const InputFacts& facts)
    {
        const int64_t reachedUs = m_counters.inputReachedUs;
        if (ic->duration_estimation_method == AVFMT_DURATION_FROM_BITRATE ||
            m_counters.decodedFrames == 0 ||
            (m_window.trimEndUs > 0 && reachedUs >= m_window.trimEndUs))
            return;
        // The end the converted streams' own headers promise (a shorter sound track beside a
        // longer picture is no damage); the container's duration when they say nothing.
        int64_t expectedUs = -1;
        for (const InStream& s : m_streams) {
            if (s.st->codecpar->codec_type == AVMEDIA_TYPE_SUBTITLE ||
                s.st->duration == AV_NOPTS_VALUE || s.st->duration <= 0)
                continue;
            const int64_t start = s.st->start_time == AV_NOPTS_VALUE ? 0 : s.st->start_time;
            expectedUs = std::max(expectedUs,
                                  av_rescale_q(start + s.st->duration, s.st->time_base, kMicros) -
                                      m_window.inputStartUs);
        }
        if (expectedUs < 0 && ic->duration != AV_NOPTS_VALUE)
            expectedUs = ic->duration;
        if (expectedUs <= 0)
            return;
        const int64_t slackUs = std::max<int64_t>(AV_TIME_BASE, expectedUs / 20);
        if (reachedUs + slackUs >= expectedUs)
            return;
        if (m_counters.damagedAtUs >= 0 && m_counters.decodedFrames > m_counters.decodedAtDamage)
            // The decoder met damaged data and went on after it: what is missing lies there.
            AddWarning(QStringLiteral("\"%1\" is damaged at %2: data there could not be read "
                                      "and was skipped (%3 of its stated duration of %4 kept)")
                           .arg(facts.fileName, clockText(m_counters.damagedAtUs),
                                clockText(reachedUs), clockText(expectedUs)));
        else
            AddWarning(QStringLiteral("\"%1\" breaks off at %2: its data ends before its stated "
                                      "duration of %3")
                           .arg(facts.fileName, clockText(reachedUs), clockText(expectedUs)));
    }

    void AddWarning(const QString& text)
    {
        if (!m_warning.isEmpty())
            m_warning += QLatin1Char('\n');
        m_warning += text;
    }

    // Why an output got no frame at all.
    QString NothingConvertedText() const
    {
        const InputFacts& first = m_inputs[0];
        const QString name = first.fileName;
        const int64_t clipStartUs =
            std::max<int64_t>(0, first.options.StartTimeUs) + m_plan.startUs;
        const int64_t endUs = first.durationUs > 0 ? first.durationUs : m_counters.inputReachedUs;
        if (clipStartUs > 0 && (m_counters.decodedFrames > 0 || first.durationUs > 0) &&
            clipStartUs >= endUs)
            return QStringLiteral("The clip starts at %1, beyond the end of \"%2\" (%3)")
                .arg(clockText(clipStartUs), name, clockText(endUs));
        if (m_counters.decodedFrames == 0)
            return m_counters.decodeError.isEmpty()
                       ? QStringLiteral("No frame could be read from \"%1\"").arg(name)
                       : QStringLiteral("No frame could be decoded from \"%1\": %2")
                             .arg(name, m_counters.decodeError);
        return QStringLiteral("No frame of \"%1\" lies in the part to convert").arg(name);
    }

    const std::vector<InputFacts>& m_inputs;
    const OutputPlan& m_plan;
    const JobHooks& m_hooks;
    InputWindow m_window;
    JobCounters m_counters;
    JobOutput m_output;
    StreamCopier m_copier;
    Transcoder m_transcoder;
    std::vector<InStream> m_streams; // of the input being converted
    QString m_warning;               // kept part of a damaged input: where and why it broke off
};

} // namespace

JobOutcome runJob(const std::vector<InputFacts>& inputs, const OutputPlan& plan,
                  const JobHooks& hooks, QString* error, QString* warning,
                  std::optional<TrackLoudness>* loudness)
{
    Job job(inputs, plan, hooks);
    QString ignored;
    return job.Run(error, warning ? warning : &ignored, loudness);
}

} // namespace quillon::media
