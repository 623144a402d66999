/*
 * Carries the pipeline's timing and hand-off between threads: PlayClock extrapolates a timestamp
 * from the monotonic clock, and three mutex-and-condition-variable queues move packets, pictures
 * and audio chunks, each stamped with a serial. Consumers discard entries whose serial no longer
 * matches, and the bounded queues wake a blocked producer when room appears, when it is aborted,
 * or when notify asks it to recheck the serial.
 */
#include "ff_player_queues.h"

#include <cmath>

extern "C" {
#include <libavutil/time.h>
}

namespace quillon::media::player {

double nowSec()
{
    return static_cast<double>(av_gettime_relative()) / 1e6;
}

// ---------------------------------------------------------------------------------------------
// PlayClock

double PlayClock::getLocked(double now) const
{
    // Paused, the frozen value is returned; running, the value advances in real time from the last
    // set.
    if (m_paused)
        return m_pts;
    return m_drift + now;
}

double PlayClock::get(int serial) const
{
    const double now = nowSec();
    std::lock_guard lock(m_mutex);
    // After a seek, readers of the new serial get NAN instead of the old stream's time.
    if (m_serial != serial)
        return NAN;
    return getLocked(now);
}

double PlayClock::getAny() const
{
    const double now = nowSec();
    std::lock_guard lock(m_mutex);
    return getLocked(now);
}

void PlayClock::set(double pts, int serial)
{
    const double now = nowSec();
    std::lock_guard lock(m_mutex);
    m_pts = pts;
    // Example: set(10.0) at now = 100.0 gives drift -90.0, so a read at now = 100.5 returns 10.5.
    m_drift = pts - now;
    m_serial = serial;
}

void PlayClock::setPaused(bool paused)
{
    const double now = nowSec();
    std::lock_guard lock(m_mutex);
    if (paused == m_paused)
        return;
    if (paused) {
        // Pausing freezes the current reading, e.g. 10.5, into m_pts.
        m_pts = getLocked(now);
    } else {
        // Resuming counts from the frozen value again, so the time spent paused is not added to
        // the clock.
        m_drift = m_pts - now;
    }
    m_paused = paused;
}

int PlayClock::serial() const
{
    std::lock_guard lock(m_mutex);
    return m_serial;
}

// ---------------------------------------------------------------------------------------------
// PacketQueue

void PacketQueue::putLocked(PacketPtr packet, double durationSec)
{
    // After abort, new packets are not queued.
    if (m_aborted)
        return;
    m_bytes += packet->size;
    m_durationSec += durationSec;
    // Each entry takes the serial and skip time current at put, so packets put after flush belong
    // to the new serial.
    m_packets.push_back({std::move(packet), m_serial.load(), m_skipBeforeSec});
    m_cv.notify_one();
}

void PacketQueue::put(AVPacket* packet, double durationSec)
{
    PacketPtr owned = makePacket();
    if (!owned) {
        // Even on allocation failure the caller's reference is released, so put always takes it.
        av_packet_unref(packet);
        return;
    }
    av_packet_move_ref(owned.get(), packet);
    std::lock_guard lock(m_mutex);
    putLocked(std::move(owned), durationSec);
}

void PacketQueue::putDrain()
{
    // The empty packet has no data and size 0, which the decoder takes as a request to drain.
    PacketPtr owned = makePacket();
    if (!owned)
        return;
    std::lock_guard lock(m_mutex);
    putLocked(std::move(owned), 0);
}

bool PacketQueue::get(QueuedPacket& out)
{
    std::unique_lock lock(m_mutex);
    m_cv.wait(lock, [this] { return m_aborted || !m_packets.empty(); });
    if (m_aborted)
        return false;
    out = std::move(m_packets.front());
    m_packets.pop_front();
    // Only bytes are subtracted per packet; the total duration only grows until the queue empties.
    m_bytes -= out.packet->size;
    if (m_packets.empty()) {
        // Both totals restart at zero when the queue empties.
        m_bytes = 0;
        m_durationSec = 0;
    }
    return true;
}

void PacketQueue::flush(int serial, double skipBeforeSec)
{
    std::lock_guard lock(m_mutex);
    m_packets.clear();
    m_bytes = 0;
    m_durationSec = 0;
    m_serial = serial;
    m_skipBeforeSec = skipBeforeSec;
    m_cv.notify_all();
}

void PacketQueue::abort()
{
    std::lock_guard lock(m_mutex);
    m_aborted = true;
    m_cv.notify_all();
}

int PacketQueue::count() const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_packets.size());
}

int64_t PacketQueue::bytes() const
{
    std::lock_guard lock(m_mutex);
    return m_bytes;
}

double PacketQueue::durationSec() const
{
    std::lock_guard lock(m_mutex);
    return m_durationSec;
}

// ---------------------------------------------------------------------------------------------
// PictureQueue

bool PictureQueue::push(QueuedPicture picture, const std::atomic<int>& currentSerial)
{
    std::unique_lock lock(m_mutex);
    // Pictures of older serials are dropped before waiting, so the room a seek frees counts at
    // once.
    std::erase_if(m_pictures, [&](const QueuedPicture& p) { return p.serial != picture.serial; });
    m_cv.wait(lock, [&] {
        // A serial change does not signal this condition variable by itself; notify() is needed to
        // wake a pusher so it rechecks.
        return m_aborted || m_pictures.size() < m_capacity || currentSerial != picture.serial;
    });
    if (m_aborted || currentSerial != picture.serial)
        return false;
    m_pictures.push_back(std::move(picture));
    return true;
}

void PictureQueue::abort()
{
    std::lock_guard lock(m_mutex);
    m_aborted = true;
    m_cv.notify_all();
}

void PictureQueue::notify()
{
    std::lock_guard lock(m_mutex);
    m_cv.notify_all();
}

void PictureQueue::popFront()
{
    // Runs under lock() on a non-empty queue; the notify wakes a pusher waiting for room.
    m_pictures.pop_front();
    m_cv.notify_all();
}

// ---------------------------------------------------------------------------------------------
// AudioChunkQueue

bool AudioChunkQueue::push(AudioChunk chunk, const std::atomic<int>& currentSerial)
{
    std::unique_lock lock(m_mutex);
    dropStale(chunk.serial);
    m_cv.wait(lock, [&] {
        // An empty queue always takes a chunk, so a chunk longer than the capacity (0.8 s against
        // 0.5 s) is not blocked forever.
        return m_aborted || m_chunks.empty() || m_queuedSec < m_capacitySec ||
               currentSerial != chunk.serial;
    });
    if (m_aborted || currentSerial != chunk.serial)
        return false;
    m_queuedSec += chunk.durationSec;
    m_chunks.push_back(std::move(chunk));
    return true;
}

void AudioChunkQueue::abort()
{
    std::lock_guard lock(m_mutex);
    m_aborted = true;
    m_cv.notify_all();
}

void AudioChunkQueue::notify()
{
    std::lock_guard lock(m_mutex);
    m_cv.notify_all();
}

void AudioChunkQueue::popFront()
{
    m_queuedSec -= m_chunks.front().durationSec;
    m_chunks.pop_front();
    // Subtracting doubles can leave a small remainder, so an empty queue's total is set to zero
    // exactly.
    if (m_chunks.empty())
        m_queuedSec = 0;
    m_cv.notify_all();
}

void AudioChunkQueue::dropStale(int serial)
{
    // Only leading chunks are checked; the scan stops at the first chunk of `serial`.
    while (!m_chunks.empty() && m_chunks.front().serial != serial)
        popFront();
}

} // namespace quillon::media::player
