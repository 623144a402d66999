#pragma once
// The output of one conversion job: its streams, encoders, cover picture and chapters, the
// packets and frames written to it, and its end. Worker thread only.
#include "media/ff_job_streams.h"
#include "media/ff_job_support.h"
#include "media/ff_loudness_tags.h"
#include "media/ff_output_file.h"

#include <optional>
#include <vector>

namespace quillon::media {

class JobOutput {
public:
    // The inputs, plan and hooks outlive the output.
    JobOutput(const std::vector<InputFacts>& inputs, const OutputPlan& plan, const JobHooks& hooks);
    JobOutput(const JobOutput&) = delete;
    JobOutput& operator=(const JobOutput&) = delete;

    // The ReplayGain tags open() writes; without them, open() removes the source's loudness
    // tags where the sound changes loudness (normalised, volume, joined pieces).
    void setReplayGain(const TrackLoudness& track) { m_replayGain = track; }

    // Creates the streams (encoders opened, copies set up), the chapters and the cover, then
    // writes the header and the cover picture. Throws JobError (JobStopped while opening an
    // input). The first input, opened for its metadata, is kept for takeFirstInput().
    void open();
    // The first input as open() left it; null when taken already.
    InputContextPtr takeFirstInput() { return std::move(m_firstInput); }

    OutStream& video() { return m_video; }
    OutStream& audio() { return m_audio; }
    // Further audio tracks of the first input, and its kept subtitle streams.
    const std::vector<std::unique_ptr<OutStream>>& extraAudio() const { return m_extraAudio; }
    const std::vector<std::unique_ptr<OutStream>>& subtitles() const { return m_subtitles; }
    // Where the output has got to: the later end of its picture and its sound.
    int64_t endUs() const;

    // Writes a packet already on `o`'s stream time base and index.
    void writePacket(AVPacket* pkt);
    // Gives a frame (null: the end) to `o`'s encoder and writes what comes out.
    void encode(OutStream& o, const AVFrame* frame);
    // Audio encoders: queues samples in the encoder's format (or silence) and hands whole
    // frames to the encoder.
    void queueSamples(OutStream& o, uint8_t** data, int count);
    void queueSilence(OutStream& o, int64_t count);

    // Flushes the queues and encoders and writes the trailer; nothing when no header was
    // written. A stopped job's output is closed the same way, so what was written plays.
    void finish();

private:
    void addVideoStream(bool globalHeader);
    void addAudioStream(bool globalHeader);
    void addExtraAudioTracks(bool globalHeader);
    void addSubtitleTracks();
    void addMovTextTrack(OutStream& o, const AVStream* in);
    // A cover to write: the input's attached picture, or a picture file.
    struct CoverPicture {
        AVCodecID codec = AV_CODEC_ID_NONE; // PNG or MJPEG
        QByteArray data;
        int width = 0;
        int height = 0;
        const AVStream* from = nullptr; // the input's picture stream; null for a file
    };
    // The picture file of the plan read (and scaled down as planned); false when it cannot be
    // read as a JPEG or PNG picture, which leaves the output without a cover.
    bool loadCoverFile(CoverPicture* cover) const;
    void addCover(const CoverPicture& cover);
    void writeCoverPicture(const CoverPicture& cover);
    AVRational scaledAspect() const;
    const InputFacts* firstVideoInput() const;
    template <typename Fn> void withFirstStream(AVMediaType type, Fn fn);
    void setupCopyStream(OutStream& out, AVMediaType type);
    void setupCopyFrom(OutStream& out, const AVStream* in, bool video);
    void copyStreamMetadata(OutStream& out, bool video);
    void copyChapters();
    void appendChapter(const AVChapter* from, int64_t startUs, int64_t endUs);
    FramePtr audioFrame(const OutStream& o, int samples);
    void sendQueuedAudio(OutStream& o, bool last);
    void receivePackets(OutStream& o);
    void writeEncoded(OutStream& o, AVPacket* pkt);

    const std::vector<InputFacts>& m_inputs;
    const OutputPlan& m_plan;
    const JobHooks& m_hooks;
    OutputFile m_file; // outlives m_oc, which writes through it
    OutputContextPtr m_oc;
    bool m_headerWritten = false;
    OutStream m_video;
    OutStream m_audio;
    std::vector<std::unique_ptr<OutStream>> m_extraAudio;
    std::vector<std::unique_ptr<OutStream>> m_subtitles;
    AVStream* m_cover = nullptr; // attached picture stream of the output
    CoverPicture m_coverPicture;
    AVRational m_inputSar{0, 1};
    InputContextPtr m_firstInput;
    std::optional<TrackLoudness> m_replayGain;
};

} // namespace quillon::media
