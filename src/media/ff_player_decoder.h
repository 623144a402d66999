#pragma once
// The send/receive loop of one stream of the player over its packet queue. Runs on the
// stream's decoder thread only.
#include "media/ff_player_queues.h"

#include <atomic>

namespace quillon::media::player {

class Decoder {
public:
    Decoder(CodecContextPtr context, PacketQueue& queue, const std::atomic<bool>& abort)
        : m_context(std::move(context)), m_queue(queue), m_abort(abort)
    {
    }

    // 1: a frame; 0: the stream has ended for serial(); -1: aborted.
    int Receive(AVFrame* frame);

    int serial() const { return m_serial; }
    double SkipBeforeSec() const { return m_skipBeforeSec; }
    AVCodecContext* Context() const { return m_context.get(); }

private:
    CodecContextPtr m_context;
    PacketQueue& m_queue;
    const std::atomic<bool>& m_abort;
    QueuedPacket m_pending;
    bool m_hasPending = false;
    bool m_draining = false; // the end of the stream was sent for m_serial
    int m_failures = 0;
    int m_serial = -1;
    double m_skipBeforeSec = NAN;
};

} // namespace quillon::media::player
