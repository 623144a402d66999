#include "media/ff_player_decoder.h"

namespace quillon::media::player {
namespace {

// Draining, a decoder that fails this many frames in a row is taken as ended.
constexpr int kMaxDrainFailures = 64;

} // namespace

int Decoder::Receive(AVFrame* frame)
{
    for (;;) {
        if (m_abort)
            return -1;
        if (m_serial == m_queue.serial()) {
            const int ret = avcodec_receive_frame(m_context.get(), frame);
            if (ret >= 0) {
                m_failures = 0;
                return 1;
            }
            // Draining, a damaged frame is skipped and the rest still comes out; a
            // decoder that keeps failing is taken as ended.
            const bool ended =
                ret == AVERROR_EOF || (m_draining && ++m_failures > kMaxDrainFailures);
            if (ended) {
                avcodec_flush_buffers(m_context.get());
                m_draining = false;
                m_failures = 0;
                return 0;
            }
            if (m_draining)
                continue;
            // EAGAIN, or a damaged frame: feed more input.
        }
        QueuedPacket packet;
        bool have = false;
        if (m_hasPending) {
            m_hasPending = false;
            if (m_pending.serial == m_queue.serial()) {
                packet = std::move(m_pending);
                have = true;
            }
        }
        while (!have) {
            if (!m_queue.get(packet))
                return -1;
            if (packet.serial != m_serial) {
                avcodec_flush_buffers(m_context.get());
                m_draining = false;
                m_failures = 0;
                m_serial = packet.serial;
                m_skipBeforeSec = packet.skipBeforeSec;
            }
            have = packet.serial == m_queue.serial();
        }
        const bool drain = !packet.packet->data && packet.packet->size == 0;
        const int ret = avcodec_send_packet(m_context.get(), drain ? nullptr : packet.packet.get());
        if (drain)
            m_draining = true;
        if (ret == AVERROR(EAGAIN)) {
            m_pending = std::move(packet);
            m_hasPending = true;
        }
        // Other errors: a damaged packet is skipped.
    }
}

} // namespace quillon::media::player
