#include "media/ff_split_encode.h"
#include "media/ff_encoder_setup.h"

extern "C" {
#include <libavutil/crc.h>
#include <libavutil/intreadwrite.h>
#include <libavutil/md5.h>
#include <libavutil/opt.h>
}

#include <condition_variable>
#include <deque>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace quillon::media {
namespace {

constexpr int64_t kChunkSeconds = 10;
constexpr int64_t kLongChunkSeconds = 20;    // AAC, Opus: longer, as their lead-in is longer
constexpr int64_t kMaxLongChunkSeconds = 40; // AAC, Opus in a long stream: fewer lead-ins
constexpr int64_t kOpeningChunkSeconds = 10; // the first round of chunks of a long stream
constexpr int64_t kVorbisGrid = 2048;        // whole long blocks
constexpr int64_t kMaxGridShift = 2 * kVorbisGrid;
constexpr int kRealignAttempts = 3;
constexpr int kFlacStreamInfoSize = 34;
constexpr int kBlockSamples = 16384; // about, in whole encoder frames

struct Chunk {
    int64_t bodyStart = 0; // samples: the part of the stream this chunk stands for
    int64_t bodyEnd = 0;
    bool last = false;            // job thread only
    std::vector<FramePtr> blocks; // covering lead-in + body + tail; let go as encoded
                                  // (Vorbis: once joined)
    int64_t encodeFrom = 0;       // samples: what the encoder is given
    int64_t encodeTo = 0;
    std::vector<PacketPtr> packets; // in stream order, encoder time base
    bool done = false;              // under Shared::mutex
    bool aborted = false;
    QString error;
};

int64_t RoundUp(int64_t value, int64_t unit)
{
    return (value + unit - 1) / unit * unit;
}

struct ChunkPlan {
    int64_t samples = 0;        // per chunk
    int64_t openingSamples = 0; // per chunk of the first `openingChunks`
    int openingChunks = 0;
};

// AAC, Opus: a stream of known length is cut into chunks of up to kMaxLongChunkSeconds, in a
// number the threads share evenly (so none idles at the end while another finishes a chunk of
// its own), never shorter than kLongChunkSeconds. A thread starts on its chunk once the stream
// has been read to the chunk's end: when there are more chunks than threads, a first round of
// shorter ones sets every thread going within moments, and the threads keep in step after it.
ChunkPlan LongChunkPlan(int64_t expected, int64_t rate, int threads)
{
    ChunkPlan plan;
    plan.samples = rate * kLongChunkSeconds;
    if (expected <= 0 || threads < 1)
        return plan;
    auto even = [&](int64_t length) {
        const int64_t perRound = int64_t(threads) * rate * kMaxLongChunkSeconds;
        const int64_t chunks = (length + perRound - 1) / perRound * threads;
        return std::max(plan.samples, (length + chunks - 1) / chunks);
    };
    const int64_t opening = int64_t(threads) * rate * kOpeningChunkSeconds;
    if (expected <= int64_t(threads) * rate * kMaxLongChunkSeconds + opening) {
        plan.samples = even(expected);
        return plan;
    }
    plan.openingSamples = rate * kOpeningChunkSeconds;
    plan.openingChunks = threads;
    plan.samples = even(expected - opening);
    return plan;
}

bool SameTiming(const AVPacket* a, const AVPacket* b)
{
    return a->pts == b->pts && a->duration == b->duration;
}

// FLAC frame header's "UTF-8" coded number.
int Utf8Length(uint8_t first)
{
    if (first < 0x80)
        return 1;
    int n = 0;
    while (n < 8 && (first & (0x80 >> n)))
        ++n;
    return n >= 2 && n <= 7 ? n : -1;
}

QByteArray Utf8Number(uint64_t v)
{
    QByteArray out;
    if (v < 0x80) {
        out.append(char(v));
        return out;
    }
    int bytes = 2;
    while (bytes < 7 && v >= (uint64_t(1) << (5 * bytes + 1)))
        ++bytes;
    out.resize(bytes);
    for (int i = bytes - 1; i > 0; --i) {
        out[i] = char(0x80 | (v & 0x3F));
        v >>= 6;
    }
    out[0] = char((0xFF00 >> bytes) | v);
    return out;
}

// Rewrites the frame number of a fixed-blocksize FLAC frame, with both checksums. False when
// the packet is not such a frame.
bool RenumberFlacFrame(AVPacket* pkt, uint64_t number)
{
    const uint8_t* d = pkt->data;
    if (pkt->size < 8 || d[0] != 0xFF || d[1] != 0xF8)
        return false;
    const int len = Utf8Length(d[4]);
    if (len < 0)
        return false;
    int extra = 0;
    const int blockCode = d[2] >> 4, rateCode = d[2] & 0x0F;
    extra += blockCode == 6 ? 1 : blockCode == 7 ? 2 : 0;
    extra += rateCode == 12 ? 1 : (rateCode == 13 || rateCode == 14) ? 2 : 0;
    const int oldHeader = 4 + len + extra; // without the CRC-8
    if (pkt->size < oldHeader + 1 + 2)
        return false;
    const QByteArray num = Utf8Number(number);
    QByteArray frame;
    frame.reserve(pkt->size + 8);
    frame.append(reinterpret_cast<const char*>(d), 4);
    frame.append(num);
    frame.append(reinterpret_cast<const char*>(d + 4 + len), extra);
    const auto* crc8 = av_crc_get_table(AV_CRC_8_ATM);
    frame.append(char(av_crc(crc8, 0, reinterpret_cast<const uint8_t*>(frame.constData()),
                             size_t(frame.size()))));
    frame.append(reinterpret_cast<const char*>(d + oldHeader + 1), pkt->size - (oldHeader + 1) - 2);
    const auto* crc16 = av_crc_get_table(AV_CRC_16_ANSI);
    const uint16_t footer = av_bswap16(uint16_t(av_crc(
        crc16, 0, reinterpret_cast<const uint8_t*>(frame.constData()), size_t(frame.size()))));
    frame.append(char(footer >> 8));
    frame.append(char(footer & 0xFF));
    if (frame.size() != pkt->size) {
        PacketPtr copy = makePacket();
        if (!copy || av_new_packet(copy.get(), int(frame.size())) < 0 ||
            av_packet_copy_props(copy.get(), pkt) < 0)
            throw std::bad_alloc();
        memcpy(copy->data, frame.constData(), size_t(frame.size()));
        av_packet_unref(pkt);
        av_packet_move_ref(pkt, copy.get());
    } else {
        if (av_packet_make_writable(pkt) < 0)
            throw std::bad_alloc();
        memcpy(pkt->data, frame.constData(), size_t(frame.size()));
    }
    return true;
}

} // namespace

bool splitSuitsPlan(const OutputPlan& plan)
{
    if (!plan.audio || plan.audioCopy || !plan.audioEncoder || plan.video || plan.subtitleCopy ||
        plan.join || plan.frameHook)
        return false;
    static const char* const kNames[] = {"libmp3lame", "aac", "flac",    "wmav1",    "wmav2",
                                         "ac3",        "mp2", "libopus", "libvorbis"};
    for (const char* name : kNames) {
        if (QLatin1String(plan.audioEncoder->name) == QLatin1String(name))
            return true;
    }
    return false;
}

struct SplitAudioEncoder::Shared {
    OutputPlan plan;
    bool globalHeader = false;
    AVCodecID codec = AV_CODEC_ID_NONE;
    int frameSize = 0;
    int64_t delay = 0; // encoder's initial padding, samples
    int64_t chunkSamples = 0;
    int64_t openingSamples = 0; // the body of each of the first openingChunks chunks
    int openingChunks = 0;
    int64_t leadIn = 0;
    int64_t tail = 0;
    // Vorbis: libvorbis places its blocks by the signal, so a chunk's blocks need not fall on
    // its predecessor's (its start lies on a multiple of the long block, but how the encoder
    // begins depends on the signal there). A chunk out of step is encoded again, started later
    // by the difference, and later chunks start shifted alike; should that not bring it into
    // step, one encoder takes over from the chunk before it to the end of the stream.
    bool realign = false;
    int64_t gridShift = 0;
    CodecContextPtr serial; // Vorbis, once two chunks could not be brought into step
    int64_t serialFed = 0;  // end of the frames fed to it
    int threadCount = 0;
    QByteArray extradata;

    // Pool.
    std::mutex mutex;
    std::condition_variable workCv;
    std::condition_variable doneCv;
    std::deque<std::shared_ptr<Chunk>> queue;
    bool closing = false;
    std::atomic<bool> abort{false};
    std::vector<std::thread> threads;

    // Job thread.
    // The stream from (chunkStart - leadIn) on, copied into blocks of whole encoder frames:
    // encoders such as libvorbis take frames of 64 samples, too small to keep one by one.
    std::deque<FramePtr> recent;
    int blockSamples = 0;
    bool blockOpen = false; // recent.back() takes more samples (no chunk refers to it yet)
    int64_t chunkStart = 0;
    int64_t received = 0;
    int dispatched = 0;
    std::deque<std::shared_ptr<Chunk>> inFlight; // dispatched, not yet joined, in order
    int64_t cutStart = INT64_MIN;
    AVMD5* md5 = nullptr; // FLAC: the signature of the whole stream
    int bytesPerFlacSample = 0;
    int minFrameBytes = INT_MAX;
    int maxFrameBytes = 0;
    int64_t totalSamples = 0;

    ~Shared()
    {
        {
            std::lock_guard lock(mutex);
            closing = true;
            queue.clear();
        }
        abort = true;
        workCv.notify_all();
        for (std::thread& t : threads)
            t.join();
        av_free(md5);
    }

    CodecContextPtr OpenEncoder(QString* error) const
    {
        CodecContextPtr enc = makeAudioEncoder(plan, globalHeader);
        if (!enc) {
            *error = QStringLiteral("Out of memory");
            return nullptr;
        }
        // Each MP3 chunk starts with an empty bit reservoir; a frame must not borrow bytes
        // from the thrown-away lead-in.
        if (codec == AV_CODEC_ID_MP3)
            av_opt_set_int(enc->priv_data, "reservoir", 0, 0);
        if (!openEncoder(enc.get(), plan, error))
            return nullptr;
        return enc;
    }

    void PoolThread()
    {
        for (;;) {
            std::shared_ptr<Chunk> chunk;
            {
                std::unique_lock lock(mutex);
                workCv.wait(lock, [this] { return closing || !queue.empty(); });
                if (queue.empty())
                    return;
                chunk = queue.front();
                queue.pop_front();
            }
            QString error;
            bool aborted = false;
            try {
                Encode(*chunk, &error, &aborted);
            } catch (const std::bad_alloc&) {
                error = QStringLiteral("Out of memory");
            }
            {
                std::lock_guard lock(mutex);
                if (!realign)
                    chunk->blocks.clear();
                chunk->done = true;
                chunk->aborted = aborted;
                chunk->error = error;
            }
            doneCv.notify_all();
        }
    }

    void Encode(Chunk& chunk, QString* error, bool* aborted) const
    {
        CodecContextPtr enc = OpenEncoder(error);
        if (!enc)
            return;
        PacketPtr pkt = makePacket();
        if (!pkt)
            throw std::bad_alloc();
        auto receive = [&]() -> bool {
            for (;;) {
                const int r = avcodec_receive_packet(enc.get(), pkt.get());
                if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
                    return true;
                if (r < 0) {
                    *error = QStringLiteral("Encoding failed: %1").arg(avErrorText(r));
                    return false;
                }
                PacketPtr kept = makePacket();
                if (!kept)
                    throw std::bad_alloc();
                av_packet_move_ref(kept.get(), pkt.get());
                chunk.packets.push_back(std::move(kept));
            }
        };
        auto take = [&](const AVFrame* piece) {
            if (abort.load()) {
                *aborted = true;
                return false;
            }
            const int r = avcodec_send_frame(enc.get(), piece);
            if (r < 0) {
                *error = QStringLiteral("Encoding failed: %1").arg(avErrorText(r));
                return false;
            }
            return receive();
        };
        // A block is let go once encoded (Vorbis keeps them: its chunk may be encoded again),
        // so a chunk being encoded holds less and less of the stream.
        for (FramePtr& block : chunk.blocks) {
            if (!ForEachPiece(std::span(&block, 1), chunk.encodeFrom, chunk.encodeTo, take))
                return;
            if (!realign)
                block.reset();
        }
        const int r = avcodec_send_frame(enc.get(), nullptr);
        if (r < 0 && r != AVERROR_EOF) {
            *error = QStringLiteral("Encoding failed: %1").arg(avErrorText(r));
            return;
        }
        receive();
    }

    // A frame with room for `samples` samples in the format, rate and channels of `like`.
    static FramePtr AudioFrameLike(const AVFrame& like, int samples)
    {
        FramePtr frame = makeFrame();
        if (!frame)
            throw std::bad_alloc();
        frame->format = like.format;
        frame->sample_rate = like.sample_rate;
        frame->nb_samples = samples;
        if (av_channel_layout_copy(&frame->ch_layout, &like.ch_layout) < 0 ||
            av_frame_get_buffer(frame.get(), 0) < 0)
            throw std::bad_alloc();
        return frame;
    }

    // Calls `take` with the encoder frames the blocks hold from `from` to `to` (samples), in a
    // frame of its own; stops when it returns false. False then.
    template <typename Blocks, typename Take>
    bool ForEachPiece(const Blocks& blocks, int64_t from, int64_t to, Take&& take) const
    {
        FramePtr piece;
        for (const FramePtr& block : blocks) {
            const int64_t end = std::min(to, block->pts + block->nb_samples);
            for (int64_t at = std::max(from, block->pts); at < end;) {
                if (!piece)
                    piece = AudioFrameLike(*block, frameSize);
                piece->nb_samples = frameSize; // what make_writable allocates, if it has to
                if (av_frame_make_writable(piece.get()) < 0)
                    throw std::bad_alloc();
                const int count = int(std::min<int64_t>(frameSize, end - at));
                av_samples_copy(piece->extended_data, block->extended_data, 0, int(at - block->pts),
                                count, block->ch_layout.nb_channels, AVSampleFormat(block->format));
                piece->nb_samples = count;
                piece->pts = at;
                if (!take(piece.get()))
                    return false;
                at += count;
            }
        }
        return true;
    }

    // Appends a frame of the stream to `recent`.
    void Keep(const AVFrame* frame)
    {
        AVFrame* block = blockOpen ? recent.back().get() : nullptr;
        if (!block || block->nb_samples + frame->nb_samples > blockSamples ||
            block->pts + block->nb_samples != frame->pts) {
            FramePtr fresh = AudioFrameLike(*frame, blockSamples);
            fresh->nb_samples = 0;
            fresh->pts = frame->pts;
            block = fresh.get();
            recent.push_back(std::move(fresh));
            blockOpen = true;
        }
        av_samples_copy(block->extended_data, frame->extended_data, block->nb_samples, 0,
                        frame->nb_samples, frame->ch_layout.nb_channels,
                        AVSampleFormat(frame->format));
        block->nb_samples += frame->nb_samples;
    }

    // Samples in the body of the chunk starting at chunkStart.
    int64_t NextBody() const { return dispatched < openingChunks ? openingSamples : chunkSamples; }

    // Hands the gathered frames of the chunk starting at chunkStart to the pool.
    void Dispatch(bool last)
    {
        auto chunk = std::make_shared<Chunk>();
        chunk->bodyStart = chunkStart;
        chunk->bodyEnd = last ? received : chunkStart + NextBody();
        ++dispatched;
        chunk->last = last;
        const int64_t from = std::max<int64_t>(0, chunkStart - leadIn);
        const int64_t to = last ? received : chunk->bodyEnd + tail;
        chunk->encodeFrom = from > 0 && gridShift < leadIn ? from + gridShift : from;
        chunk->encodeTo = to;
        blockOpen = false; // the chunk refers to it: written no more
        for (const FramePtr& f : recent) {
            if (f->pts + f->nb_samples <= from || f->pts >= to)
                continue;
            FramePtr ref(av_frame_clone(f.get()));
            if (!ref)
                throw std::bad_alloc();
            chunk->blocks.push_back(std::move(ref));
        }
        chunkStart = chunk->bodyEnd;
        while (!recent.empty() &&
               recent.front()->pts + recent.front()->nb_samples <= chunkStart - leadIn)
            recent.pop_front();
        {
            std::lock_guard lock(mutex);
            queue.push_back(chunk);
        }
        inFlight.push_back(std::move(chunk));
        workCv.notify_one();
    }

    // Where the stream passes from chunk a to chunk b: the first packet of b past its lead-in
    // that a also produced with the same timing, after a packet both produced alike (so block
    // sizes and overlaps agree on both sides of the seam).
    int64_t SeamCut(const Chunk& a, const Chunk& b) const
    {
        const int64_t earliest = b.bodyStart - delay;
        auto findInA = [&](int64_t pts) -> int {
            for (size_t i = 0; i < a.packets.size(); ++i) {
                if (a.packets[i]->size > 0 && a.packets[i]->pts == pts)
                    return int(i);
            }
            return -1;
        };
        int64_t firstShared = INT64_MIN;
        int64_t firstOwn = INT64_MIN;
        for (size_t j = 0; j < b.packets.size(); ++j) {
            const AVPacket* pb = b.packets[j].get();
            if (pb->size <= 0 || pb->pts < earliest)
                continue;
            if (firstOwn == INT64_MIN)
                firstOwn = pb->pts;
            const int i = findInA(pb->pts);
            if (i < 0)
                continue;
            if (firstShared == INT64_MIN)
                firstShared = pb->pts;
            if (!SameTiming(a.packets[size_t(i)].get(), pb))
                continue;
            if (i == 0 || j == 0 ||
                SameTiming(a.packets[size_t(i - 1)].get(), b.packets[j - 1].get()))
                return pb->pts;
        }
        if (firstShared != INT64_MIN)
            return firstShared;
        return firstOwn != INT64_MIN ? firstOwn : b.bodyStart - delay;
    }

    // Vorbis: the first packet of b past its lead-in that a also produced with the same
    // timing, both it and the one before it of the same length as each other (the blocks on
    // both sides of the seam have the same sizes in both chunks). INT64_MIN: none.
    int64_t InStepSeam(const Chunk& a, const Chunk& b) const
    {
        const int64_t earliest = b.bodyStart - delay;
        size_t i = 0;
        for (size_t j = 1; j < b.packets.size(); ++j) {
            const AVPacket* pb = b.packets[j].get();
            if (pb->pts < earliest || pb->size <= 0)
                continue;
            while (i < a.packets.size() && a.packets[i]->pts < pb->pts)
                ++i;
            if (i >= a.packets.size())
                return INT64_MIN;
            if (i == 0 || a.packets[i]->pts != pb->pts)
                continue;
            const AVPacket* pa = a.packets[i].get();
            if (SameTiming(pa, pb) && SameTiming(a.packets[i - 1].get(), b.packets[j - 1].get()) &&
                pa->duration == a.packets[i - 1]->duration)
                return pb->pts;
        }
        return INT64_MIN;
    }

    // How much later b must start for its steady blocks to fall on a's: the distance from a
    // run of equal packets in b past its lead-in start to the next such position in a.
    int64_t GridOffset(const Chunk& a, const Chunk& b) const
    {
        auto steady = [](const Chunk& c, int64_t from, int64_t* pts, int64_t* hop) {
            for (size_t k = 1; k < c.packets.size(); ++k) {
                const AVPacket* p = c.packets[k].get();
                if (p->pts >= from && p->duration > 0 &&
                    p->duration == c.packets[k - 1]->duration) {
                    *pts = p->pts;
                    *hop = p->duration;
                    return true;
                }
            }
            return false;
        };
        int64_t pb = 0, hopB = 0, pa = 0, hopA = 0;
        if (!steady(b, b.bodyStart - delay, &pb, &hopB) || !steady(a, pb, &pa, &hopA) ||
            hopA != hopB)
            return 0;
        return ((pa - pb) % hopA + hopA) % hopA;
    }

    // Vorbis: the seam between a and b, after encoding b again started a little later where its
    // blocks did not fall on a's grid. INT64_MIN when they cannot be brought into step (or *error).
    int64_t Realign(const Chunk& a, Chunk& b, QString* error)
    {
        const int64_t unshifted = b.bodyStart - leadIn;
        std::vector<int64_t> tried{(b.encodeFrom - unshifted) % kVorbisGrid};
        for (int attempt = 0;; ++attempt) {
            const int64_t seam = InStepSeam(a, b);
            if (seam != INT64_MIN) {
                gridShift = b.encodeFrom - unshifted; // later chunks most likely need the same
                return seam;
            }
            const int64_t shift = GridOffset(a, b);
            const int64_t total = b.encodeFrom + shift - unshifted;
            if (attempt == kRealignAttempts || shift <= 0 || total > kMaxGridShift ||
                std::find(tried.begin(), tried.end(), total % kVorbisGrid) != tried.end())
                return INT64_MIN;
            tried.push_back(total % kVorbisGrid);
            b.encodeFrom += shift;
            b.packets.clear();
            bool aborted = false;
            Encode(b, error, &aborted);
            if (!error->isEmpty())
                return INT64_MIN;
        }
    }

    // Ends the split: the chunk at the front and everything after it is encoded by one encoder,
    // which repeats the front chunk's packets (same input from the same start) and goes on.
    bool StartSerial(const PacketSink& sink, QString* error)
    {
        {
            std::lock_guard lock(mutex);
            for (const std::shared_ptr<Chunk>& c : queue) {
                c->done = true;
                c->aborted = true;
            }
            queue.clear();
        }
        abort = true; // chunks being encoded are of no more use
        serial = OpenEncoder(error);
        if (!serial)
            return false;
        serialFed = inFlight.front()->encodeFrom;
        auto feed = [&](const AVFrame* piece) { return SerialSend(piece, sink, error); };
        for (const std::shared_ptr<Chunk>& c : inFlight) {
            if (!ForEachPiece(c->blocks, serialFed, c->encodeTo, feed))
                return false;
        }
        if (!ForEachPiece(recent, serialFed, INT64_MAX, feed))
            return false;
        inFlight.clear();
        recent.clear();
        blockOpen = false;
        return true;
    }

    // Serial encoding: one frame (null: the end), the packets past the last seam to the sink.
    bool SerialSend(const AVFrame* frame, const PacketSink& sink, QString* error)
    {
        int r = avcodec_send_frame(serial.get(), frame);
        if (r < 0 && !(frame == nullptr && r == AVERROR_EOF)) {
            *error = QStringLiteral("Encoding failed: %1").arg(avErrorText(r));
            return false;
        }
        if (frame)
            serialFed = frame->pts + frame->nb_samples;
        PacketPtr pkt = makePacket();
        if (!pkt)
            throw std::bad_alloc();
        for (;;) {
            r = avcodec_receive_packet(serial.get(), pkt.get());
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
                return true;
            if (r < 0) {
                *error = QStringLiteral("Encoding failed: %1").arg(avErrorText(r));
                return false;
            }
            if (pkt->pts >= cutStart)
                Deliver(pkt.get(), false, sink);
            av_packet_unref(pkt.get());
        }
    }

    enum class Emit { Done, NotReady, Failed };

    // Joins the front chunk into the stream once it and its successor are encoded. `stopping`:
    // the stream ends early; a chunk whose successor was dropped ends at its own end.
    Emit EmitFront(bool wait, bool stopping, const PacketSink& sink, QString* error)
    {
        if (inFlight.empty())
            return Emit::NotReady;
        const std::shared_ptr<Chunk> front = inFlight[0];
        const std::shared_ptr<Chunk> next = inFlight.size() > 1 ? inFlight[1] : nullptr;
        if (!front->last && !next && !stopping)
            return Emit::NotReady;
        {
            std::unique_lock lock(mutex);
            auto ready = [&] { return front->done && (front->last || !next || next->done); };
            if (!ready()) {
                if (!wait)
                    return Emit::NotReady;
                doneCv.wait(lock, ready);
            }
        }
        if (!front->error.isEmpty() && !stopping) {
            *error = front->error;
            return Emit::Failed;
        }
        if (!front->error.isEmpty() || front->aborted)
            return Emit::NotReady;
        const bool nextUsable = next && next->error.isEmpty() && !next->aborted;
        if (next && !next->error.isEmpty() && !stopping) {
            *error = next->error;
            return Emit::Failed;
        }
        int64_t cut = INT64_MAX;
        if (realign && nextUsable && !front->last) {
            const int64_t inStep = Realign(*front, *next, error);
            if (!error->isEmpty())
                return Emit::Failed;
            if (inStep == INT64_MIN)
                return StartSerial(sink, error) ? Emit::NotReady : Emit::Failed;
            cut = inStep;
        }
        if (!front->last && cut == INT64_MAX)
            cut = nextUsable ? SeamCut(*front, *next) : front->bodyEnd - delay;
        for (PacketPtr& pkt : front->packets) {
            if (pkt->pts < cutStart || pkt->pts >= cut)
                continue;
            Deliver(pkt.get(), front->last, sink);
        }
        cutStart = cut;
        inFlight.pop_front();
        if (!nextUsable && !front->last)
            inFlight.clear(); // nothing joins on after a dropped chunk
        return Emit::Done;
    }

    void Deliver(AVPacket* pkt, bool lastChunk, const PacketSink& sink)
    {
        if (codec == AV_CODEC_ID_FLAC) {
            if (pkt->size > 0) {
                RenumberFlacFrame(pkt, uint64_t(pkt->pts / frameSize));
                minFrameBytes = std::min(minFrameBytes, pkt->size);
                maxFrameBytes = std::max(maxFrameBytes, pkt->size);
            } else if (lastChunk) {
                PatchStreamInfo(pkt);
            }
        }
        sink(pkt);
    }

    // The encoder's closing STREAMINFO speaks of its own chunk; make it speak of the stream.
    void PatchStreamInfo(AVPacket* pkt)
    {
        size_t size = 0;
        uint8_t* info = av_packet_get_side_data(pkt, AV_PKT_DATA_NEW_EXTRADATA, &size);
        if (!info || size != size_t(kFlacStreamInfoSize) || !md5)
            return;
        if (maxFrameBytes > 0) {
            AV_WB24(info + 4, minFrameBytes);
            AV_WB24(info + 7, maxFrameBytes);
        }
        uint64_t word = AV_RB64(info + 10);
        word = (word & ~((uint64_t(1) << 36) - 1)) | (uint64_t(totalSamples) & ((1ULL << 36) - 1));
        AV_WB64(info + 10, word);
        av_md5_final(md5, info + 18);
        av_freep(&md5);
    }

    void UpdateSignature(const AVFrame* frame)
    {
        if (!md5)
            return;
        const int count = frame->nb_samples * frame->ch_layout.nb_channels;
        if (bytesPerFlacSample == 2) {
            av_md5_update(md5, frame->data[0], size_t(count) * 2);
            return;
        }
        std::vector<uint8_t> bytes(size_t(count) * 3);
        const auto* samples = reinterpret_cast<const int32_t*>(frame->data[0]);
        for (int i = 0; i < count; ++i)
            AV_WL24(bytes.data() + 3 * i, samples[i] >> 8);
        av_md5_update(md5, bytes.data(), bytes.size());
    }
};

SplitAudioEncoder::SplitAudioEncoder(std::unique_ptr<Shared> shared) : m_shared(std::move(shared))
{
}

SplitAudioEncoder::~SplitAudioEncoder() = default;

std::unique_ptr<SplitAudioEncoder>
SplitAudioEncoder::create(const OutputPlan& plan, const AVCodecContext* reference, int threads)
{
    if (threads < 2 || !reference || reference->frame_size <= 0 || !splitSuitsPlan(plan))
        return nullptr;
    auto s = std::make_unique<Shared>();
    s->plan = plan;
    s->globalHeader = reference->flags & AV_CODEC_FLAG_GLOBAL_HEADER;
    s->codec = reference->codec_id;
    s->frameSize = reference->frame_size;
    s->delay = std::max(0, reference->initial_padding);
    s->threadCount = threads;
    s->blockSamples = int(RoundUp(kBlockSamples, s->frameSize));
    if (reference->extradata_size > 0)
        s->extradata = QByteArray(reinterpret_cast<const char*>(reference->extradata),
                                  reference->extradata_size);
    if (s->codec == AV_CODEC_ID_FLAC) {
        if (reference->sample_fmt != AV_SAMPLE_FMT_S16 &&
            reference->sample_fmt != AV_SAMPLE_FMT_S32)
            return nullptr;
        s->bytesPerFlacSample = reference->bits_per_raw_sample > 16 ? 3 : 2;
        s->md5 = av_md5_alloc();
        if (!s->md5)
            return nullptr;
        av_md5_init(s->md5);
    }

    // Every chunk's encoder must declare the stream exactly as the reference did, or the
    // joined packets would not match the header the output carries.
    QString error;
    CodecContextPtr probe = s->OpenEncoder(&error);
    if (!probe || probe->frame_size != reference->frame_size ||
        probe->initial_padding != reference->initial_padding ||
        QByteArray(reinterpret_cast<const char*>(probe->extradata), probe->extradata_size) !=
            s->extradata)
        return nullptr;

    const int64_t rate = reference->sample_rate;
    const int64_t unit = s->frameSize;
    if (s->codec == AV_CODEC_ID_FLAC) {
        s->chunkSamples = RoundUp(rate * kChunkSeconds, unit); // frames stand alone
    } else {
        // AAC's rate control takes about a second to settle; the others a few frames. Opus
        // predicts each frame's band energies and pitch from the frame before, and its signal
        // analysis looks a few hundred milliseconds back: after half a second of lead-in a
        // chunk's encoder has fallen into step with its predecessor (in plain VBR it decodes to
        // the very same samples from the seam on), so the decoder's state there fits the next
        // chunk. Constrained VBR's long-term bit account never quite falls into step (the pieces
        // differ from a one-piece encode by a few dB here and there, either way, a second of
        // lead-in or half), which a longer lead-in does not mend.
        const bool aac = s->codec == AV_CODEC_ID_AAC;
        const bool opus = s->codec == AV_CODEC_ID_OPUS;
        const int64_t settle = aac ? rate : opus ? rate / 2 : rate / 5;
        s->leadIn = RoundUp(std::max<int64_t>(s->delay + 4 * s->frameSize, settle), unit);
        s->tail = RoundUp(std::max<int64_t>(s->delay + 3 * s->frameSize, rate / 10), unit);
        s->chunkSamples = RoundUp(rate * kChunkSeconds, unit);
        if (aac || opus) {
            const ChunkPlan chunks =
                LongChunkPlan(av_rescale(plan.totalUs, rate, AV_TIME_BASE), rate, threads);
            s->chunkSamples = RoundUp(chunks.samples, unit);
            s->openingSamples = RoundUp(chunks.openingSamples, unit);
            s->openingChunks = chunks.openingChunks;
        }
        if (s->codec == AV_CODEC_ID_VORBIS) {
            s->realign = true;
            s->leadIn = RoundUp(s->leadIn, kVorbisGrid) + kMaxGridShift;
            s->chunkSamples = RoundUp(s->chunkSamples, kVorbisGrid);
        }
    }
    Shared* raw = s.get();
    for (int i = 0; i < threads; ++i)
        s->threads.emplace_back([raw] { raw->PoolThread(); });
    return std::unique_ptr<SplitAudioEncoder>(new SplitAudioEncoder(std::move(s)));
}

bool SplitAudioEncoder::send(const AVFrame* frame, const PacketSink& sink, QString* error)
{
    Shared& s = *m_shared;
    s.UpdateSignature(frame);
    s.totalSamples += frame->nb_samples;
    s.received = frame->pts + frame->nb_samples;
    if (s.serial)
        return s.SerialSend(frame, sink, error);
    s.Keep(frame);
    if (s.received >= s.chunkStart + s.NextBody() + s.tail)
        s.Dispatch(false);
    // Join what is ready; wait while more chunks are in flight than the pool can work on.
    for (;;) {
        const bool full = s.inFlight.size() > size_t(s.threadCount) + 1;
        const Shared::Emit e = s.EmitFront(full, false, sink, error);
        if (e == Shared::Emit::Failed)
            return false;
        if (e == Shared::Emit::NotReady)
            return true;
    }
}

bool SplitAudioEncoder::finish(bool complete, const PacketSink& sink, QString* error)
{
    Shared& s = *m_shared;
    if (s.serial) {
        // One encoder took over; nothing is in flight.
    } else if (complete) {
        if (s.received > s.chunkStart || s.inFlight.empty())
            s.Dispatch(true);
        else
            s.inFlight.back()->last = true; // the stream ended right at a chunk's end
    } else {
        // Chunks being encoded are finished, so the file ends with what they stand for; those
        // no thread has taken yet are dropped.
        std::lock_guard lock(s.mutex);
        for (const std::shared_ptr<Chunk>& c : s.queue) {
            c->done = true;
            c->aborted = true;
        }
        s.queue.clear();
    }
    {
        std::lock_guard lock(s.mutex);
        s.closing = true;
    }
    s.workCv.notify_all();
    bool ok = true;
    for (;;) {
        const Shared::Emit e = s.EmitFront(true, !complete, sink, error);
        if (e == Shared::Emit::Failed)
            ok = false;
        if (e != Shared::Emit::Done)
            break;
    }
    if (ok && s.serial)
        ok = s.SerialSend(nullptr, sink, error);
    if (!ok) {
        s.abort = true;
        std::lock_guard lock(s.mutex);
        s.queue.clear();
    }
    for (std::thread& t : s.threads)
        t.join();
    s.threads.clear();
    return ok;
}

} // namespace quillon::media
