#pragma once
// One long audio stream encoded on several cores by single-threaded encoders.
//
// The stream is cut into chunks at encoder-frame boundaries. Every chunk is encoded by a fresh
// encoder on a pool thread, with a lead-in of the samples before it (thrown away, so the encoder's
// priming, psychoacoustic and bit-rate state has settled when the chunk starts) and a tail of
// the samples after it (so its last frames see what follows). The packets are joined in order:
// at each seam the cut falls on a packet boundary where both neighbours produced the same packet
// timing (for Vorbis, where their blocks fall on the same grid, a chunk being encoded again from
// a shifted start if they do not), so the joined stream has the timeline of a one-piece encode,
// with the encoder's own delay at the start and its padding at the end, sample for sample.
//
// Threads: create(), send() and finish() are called by the job's worker thread; the packet sink
// runs on that thread too, in stream order. The pool threads only encode.
#include "media/ff_engine_plan.h"

#include <functional>
#include <memory>

namespace quillon::media {

// True when the plan's audio can be split: one input, audio alone, encoded (not copied) by one
// of the single-threaded encoders whose output this class joins seamlessly (MP3, AAC, FLAC,
// WMA, AC-3, MP2, Opus, Vorbis).
bool splitSuitsPlan(const OutputPlan& plan);

class SplitAudioEncoder {
public:
    // Receives the joined packets in encoder time base; may throw to end the job.
    using PacketSink = std::function<void(AVPacket* packet)>;

    // `reference` is the opened encoder the output stream was declared from (its parameters and
    // header). Null when the encoder cannot be split safely on this machine (for instance when
    // two instances write different headers); the caller then encodes in one piece.
    static std::unique_ptr<SplitAudioEncoder> create(const OutputPlan& plan,
                                                     const AVCodecContext* reference, int threads);
    ~SplitAudioEncoder();
    SplitAudioEncoder(const SplitAudioEncoder&) = delete;
    SplitAudioEncoder& operator=(const SplitAudioEncoder&) = delete;

    // Takes the next frame of the stream: frame_size samples (the last may be shorter), pts in
    // samples, contiguous from 0. Hands finished packets to `sink`; blocks while enough chunks
    // are in flight, so memory stays bounded whatever the stream's length. False with *error
    // when an encoder failed.
    bool send(const AVFrame* frame, const PacketSink& sink, QString* error);

    // End of the stream. With `complete`, encodes the rest and hands every remaining packet to
    // `sink`; without (the user stopped), drops unfinished chunks and hands over what is joined
    // so far, so the output ends cleanly at a seam.
    bool finish(bool complete, const PacketSink& sink, QString* error);

private:
    struct Shared;
    explicit SplitAudioEncoder(std::unique_ptr<Shared> shared);
    std::unique_ptr<Shared> m_shared;
};

} // namespace quillon::media
