#pragma once
// Building blocks of the player's pipeline: the playback clock, the bounded packet queues
// between the read thread and the decoders, the decoded-picture queue and the queue of
// converted audio bytes that the SDL callback drains.
//
// Every queue entry carries the seek serial it belongs to. A seek raises the serial; whoever
// meets an entry of an older serial drops it, so nothing decoded before a seek is ever shown or
// heard after it. Times are in seconds (double) inside the pipeline, NAN when unknown.
#include "media/ff_common.h"

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

namespace quillon::media::player {

// Seconds of a monotonic system clock.
double nowSec();

// Seconds of a timestamp in `timeBase`; NAN for AV_NOPTS_VALUE.
inline double streamSeconds(int64_t ts, AVRational timeBase)
{
    if (ts == AV_NOPTS_VALUE)
        return NAN;
    return static_cast<double>(ts) * av_q2d(timeBase);
}

// The largest gap between picture and sound corrected a frame at a time; a seek that lands
// further than this (or two frames) past its target is done again from further back.
constexpr double kSyncMaxSec = 0.1;

// A clock that runs at normal speed from the last time it was set, or stands still while
// paused. Thread-safe; set by one thread, read by any.
class PlayClock {
public:
    // NAN when never set or when set for another serial than `serial`.
    double get(int serial) const;
    // Value regardless of serial; NAN when never set.
    double getAny() const;
    void set(double pts, int serial);
    void setPaused(bool paused);
    int serial() const;

private:
    double getLocked(double now) const;
    mutable std::mutex m_mutex;
    double m_pts = NAN;
    double m_drift = NAN; // m_pts - time of the last Set
    bool m_paused = false;
    int m_serial = -1;
};

struct QueuedPacket {
    PacketPtr packet; // an empty packet (no data) asks the decoder to drain
    int serial = 0;
    double skipBeforeSec = NAN; // frames ending before this time are dropped after decoding
};

// Packets of one stream, unbounded here; the read thread keeps the total small.
class PacketQueue {
public:
    // Takes the packet's reference.
    void put(AVPacket* packet, double durationSec);
    void putDrain();
    // Blocks until a packet arrives; false once aborted.
    bool get(QueuedPacket& out);
    // Drops everything queued and starts a new serial.
    void flush(int serial, double skipBeforeSec);
    void abort();

    int serial() const { return m_serial.load(); }
    int count() const;
    int64_t bytes() const;
    double durationSec() const;

private:
    void putLocked(PacketPtr packet, double durationSec);
    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<QueuedPacket> m_packets;
    std::atomic<int> m_serial{0};
    double m_skipBeforeSec = NAN;
    int64_t m_bytes = 0;
    double m_durationSec = 0;
    bool m_aborted = false;
};

// A decoded picture waiting for its presentation time.
struct QueuedPicture {
    FramePtr frame;
    double pts = NAN;
    double durationSec = 0;
    int serial = 0;
};

// Decoded pictures, at most `capacity`. The presenter works on the queue under lock().
class PictureQueue {
public:
    explicit PictureQueue(size_t capacity) : m_capacity(capacity) {}
    // Waits for room; drops pictures of other serials than the new one first. Returns false
    // when aborted or when the picture became stale (a newer serial started) while waiting.
    bool push(QueuedPicture picture, const std::atomic<int>& currentSerial);
    void abort();
    // Wakes a pusher waiting for room so that it rechecks the serial.
    void notify();

    std::unique_lock<std::mutex> lock() { return std::unique_lock<std::mutex>(m_mutex); }
    // The following run with lock() held.
    std::deque<QueuedPicture>& pictures() { return m_pictures; }
    void popFront();

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<QueuedPicture> m_pictures;
    size_t m_capacity;
    bool m_aborted = false;
};

// A run of converted audio in the device's format. Without an audio device `bytes` stays empty
// and only the times matter.
struct AudioChunk {
    std::vector<uint8_t> bytes;
    size_t offset = 0; // bytes already handed to the device
    double pts = NAN;
    double durationSec = 0;
    int serial = 0;
};

// Converted audio waiting for the device, bounded by its playing time.
class AudioChunkQueue {
public:
    explicit AudioChunkQueue(double capacitySec) : m_capacitySec(capacitySec) {}
    bool push(AudioChunk chunk, const std::atomic<int>& currentSerial);
    void abort();
    void notify();

    std::unique_lock<std::mutex> lock() { return std::unique_lock<std::mutex>(m_mutex); }
    // The following run with lock() held.
    std::deque<AudioChunk>& chunks() { return m_chunks; }
    void popFront();
    // Drops leading chunks of other serials.
    void dropStale(int serial);

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<AudioChunk> m_chunks;
    double m_queuedSec = 0;
    double m_capacitySec;
    bool m_aborted = false;
};

} // namespace quillon::media::player
