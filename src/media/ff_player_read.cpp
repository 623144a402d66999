// The player's read thread: packets from the demuxer into the stream queues, and seeks.
#include "media/ff_player_decoder.h"
#include "media/ff_player_session.h"

namespace quillon::media::player {
namespace {

// The read thread waits while the queues hold this much (bytes), or at least this many packets
// and this long a stretch in every stream.
constexpr int64_t kMaxQueuedBytes = 15 * 1024 * 1024;
constexpr int kMinQueuedPackets = 25;
constexpr double kMinQueuedSec = 1.0;
// Seeks that land past their target are done again from further back this many times.
constexpr int kMaxSeekRetries = 3;

} // namespace

bool PlaybackSession::queuesFull() const
{
    if (m_videoPackets.bytes() + m_audioPackets.bytes() > kMaxQueuedBytes)
        return true;
    auto enough = [](const PacketQueue& q) {
        const double d = q.durationSec();
        return q.count() > kMinQueuedPackets && (d <= 0 || d > kMinQueuedSec);
    };
    return (!m_videoDecoder || enough(m_videoPackets)) &&
           (!m_audioDecoder || enough(m_audioPackets));
}

void PlaybackSession::performSeek(int64_t positionUs, int attempt)
{
    AVFormatContext* format = m_format.get();
    const int64_t start = format->start_time != AV_NOPTS_VALUE ? format->start_time : 0;
    const int64_t target = positionUs + start;
    // Land on a key frame at or before the target; the decoders drop what lies before it.
    // A retry starts further back (1 s, 2 s, 4 s): files without an index may land past
    // the target's key frame.
    const int64_t backoff = attempt > 0 ? int64_t(AV_TIME_BASE) << (attempt - 1) : 0;
    const int64_t from = std::max(target - backoff, start);
    int ret = avformat_seek_file(format, -1, INT64_MIN, from, from, 0);
    if (ret < 0)
        ret = avformat_seek_file(format, -1, INT64_MIN, from, INT64_MAX, 0);
    if (ret < 0)
        return; // not seekable: playback goes on where it is
    const int serial = m_serial + 1;
    const double targetSec = static_cast<double>(target) / AV_TIME_BASE;
    m_seekUs = positionUs;
    m_seekAttempt = attempt;
    m_retrySerial = attempt < kMaxSeekRetries && from > start ? serial : -1;
    m_serial = serial;
    m_videoPackets.flush(serial, targetSec);
    m_audioPackets.flush(serial, targetSec);
    m_externalClock.set(targetSec, serial);
    m_pictures.notify();
    m_chunks.notify();
    if (attempt == 0 && !m_videoDecoder) // with video, the first picture tells the position
        setPosition(targetSec, true);
    std::lock_guard lock(m_presenterMutex);
    m_presenterCv.notify_all();
}

void PlaybackSession::readLoop()
{
    PacketPtr packet = makePacket();
    if (!packet)
        return;
    AVFormatContext* format = m_format.get();
    bool ended = false;
    while (!m_abort) {
        int64_t seekUs = -1;
        {
            std::unique_lock lock(m_readMutex);
            if (ended || queuesFull()) {
                m_readCv.wait_for(lock, std::chrono::milliseconds(10), [this] {
                    return m_abort || m_seekPending || m_reseekSerial == m_serial;
                });
            }
            if (m_seekPending) {
                m_seekPending = false;
                seekUs = m_seekTargetUs;
            }
        }
        if (m_abort)
            break;
        if (seekUs >= 0) {
            performSeek(seekUs, 0);
            ended = false;
            continue;
        }
        if (m_reseekSerial == m_serial) {
            m_reseekSerial = -1;
            performSeek(m_seekUs, m_seekAttempt + 1);
            ended = false;
            continue;
        }
        if (ended || queuesFull())
            continue;
        const int ret = av_read_frame(format, packet.get());
        if (ret == AVERROR(EAGAIN)) {
            std::unique_lock lock(m_readMutex);
            m_readCv.wait_for(lock, std::chrono::milliseconds(10));
            continue;
        }
        if (ret < 0) {
            // The end of the file, or a read error in a damaged one: either way the decoders
            // drain what they hold.
            if (m_videoDecoder)
                m_videoPackets.putDrain();
            if (m_audioDecoder)
                m_audioPackets.putDrain();
            ended = true;
            continue;
        }
        if (packet->stream_index == m_videoIndex) {
            m_videoPackets.put(packet.get(),
                               streamSeconds(packet->duration, m_videoStream->time_base));
        } else if (packet->stream_index == m_audioIndex) {
            m_audioPackets.put(packet.get(),
                               streamSeconds(packet->duration, m_audioStream->time_base));
        } else {
            av_packet_unref(packet.get());
        }
    }
}

} // namespace quillon::media::player
