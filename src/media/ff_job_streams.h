#pragma once
// The streams of one conversion job: each output stream with what has been written to it, and
// each selected stream of the input being converted. Worker thread only.
#include "media/ff_common.h"
#include "media/ff_split_encode.h"

extern "C" {
#include <libavutil/audio_fifo.h>
}

#include <memory>

namespace quillon::media {

struct AudioFifoDeleter {
    void operator()(AVAudioFifo* fifo) const { av_audio_fifo_free(fifo); }
};
using AudioFifoPtr = std::unique_ptr<AVAudioFifo, AudioFifoDeleter>;

// One output stream and what has been written to it.
struct OutStream {
    AVStream* st = nullptr;
    CodecContextPtr enc; // null when copying
    int64_t endUs = 0;   // end of the last frame/packet given, output timeline
    int64_t lastDts = AV_NOPTS_VALUE;
    int64_t lastVideoPts = AV_NOPTS_VALUE; // encoder time base
    int64_t nextSample = 0;                // audio encoder: next frame's pts in samples
    int source = -1; // input stream index for streams beyond the picked ones (first input)
    CodecContextPtr subtitleDecoder; // text subtitles converted to mov_text
    // Audio encoder: the decoded sound of every input flows through one queue, so the encoder
    // gets whole frames across the seams of joined inputs; only the very last frame is short.
    AudioFifoPtr fifo;
    int64_t sentSample = 0;                   // pts of the next frame taken from the queue
    std::unique_ptr<SplitAudioEncoder> split; // audio encoded in chunks on several threads
};

// One selected input stream while its input is open.
struct InStream {
    int index = -1;
    AVStream* st = nullptr;
    OutStream* out = nullptr;
    bool copy = false;
    CodecContextPtr dec;
    FilterGraphPtr graph;
    AVFilterContext* src = nullptr;
    AVFilterContext* sink = nullptr;
    // Source parameters the graph was built for (audio graphs are rebuilt when they change).
    int srcRate = 0, srcFormat = -1, srcChannels = 0;
    int64_t lastPts = AV_NOPTS_VALUE; // stream time base, rebased
    int64_t endPts = 0;               // end of the last frame given to the graph
    bool done = false;                // nothing more wanted from this input
    // Stream copy state.
    bool started = false;
    bool firstPacket = true;
    int64_t shift = 0; // output time base
    // The decoding time the next packet would have (stream time base): packets a demuxer
    // leaves without one (Matroska's first pictures before reordering) get it, so the muxer
    // receives increasing times.
    int64_t nextDts = AV_NOPTS_VALUE;
};

} // namespace quillon::media
