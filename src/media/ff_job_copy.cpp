/*
 * Handles the packets of a job that are not decoded. StreamCopier::copy moves each packet of a
 * copied stream onto the output timeline and writes it. convertSubtitle decodes a text subtitle
 * and encodes it again for the output's mov_text stream. Both read the trim window and write
 * through the shared JobOutput. copy keeps state per input stream (nextDts, started, done,
 * firstPacket, shift) and per output stream (lastDts, endUs), so it must see the packets of one
 * stream in demux order.
 */
#include "media/ff_job_copy.h"

#include <cstring>
#include <vector>

namespace quillon::media {

namespace {

// A packet without a decoding time gets the one that follows its predecessor's; the first of
// a stream with reordered pictures starts as many frame durations before its presentation time
// as the codec delays pictures. Stream time base.
void FillDecodingTime(InStream& s, AVPacket* pkt)
{
    int64_t duration = pkt->duration;
    // Without a packet duration, one frame is assumed at the average or else the real frame rate,
    // with at least 1 tick. For example, 25 fps in a 1/90000 time base gives 3600.
    if (duration <= 0) {
        const AVRational rate =
            s.st->avg_frame_rate.num > 0 ? s.st->avg_frame_rate : s.st->r_frame_rate;
        duration = rate.num > 0
                       ? std::max<int64_t>(1, av_rescale_q(1, av_inv_q(rate), s.st->time_base))
                       : 1;
    }
    if (pkt->dts == AV_NOPTS_VALUE) {
        if (s.nextDts != AV_NOPTS_VALUE)
            pkt->dts = s.nextDts;
        else if (pkt->pts != AV_NOPTS_VALUE)
            pkt->dts = pkt->pts - int64_t(std::max(0, s.st->codecpar->video_delay)) * duration;
        // A guessed dts is never later than the pts.
        if (pkt->pts != AV_NOPTS_VALUE && pkt->dts != AV_NOPTS_VALUE && pkt->dts > pkt->pts)
            pkt->dts = pkt->pts;
    }
    // Every packet with a dts, given or guessed, sets the expected dts of the next one.
    if (pkt->dts != AV_NOPTS_VALUE)
        s.nextDts = pkt->dts + duration;
}

} // namespace

void StreamCopier::copy(InStream& s, AVPacket* pkt)
{
    const bool video = s.st->codecpar->codec_type == AVMEDIA_TYPE_VIDEO;
    FillDecodingTime(s, pkt);
    const int64_t ts = pkt->pts != AV_NOPTS_VALUE ? pkt->pts : pkt->dts;
    // Before a stream has started, a packet with no time cannot be placed against the trim and is
    // skipped.
    if (ts == AV_NOPTS_VALUE && !s.started)
        return;
    // After the start, a packet with no time counts as 0, so it never reaches the trim end.
    const int64_t relUs = ts == AV_NOPTS_VALUE
                              ? 0
                              : av_rescale_q(ts, s.st->time_base, kMicros) - m_window.inputStartUs;
    if (!s.started) {
        if (relUs < m_window.trimStartUs)
            return;
        // Video begins only at a key frame so the copy is decodable from its first packet. Audio
        // and subtitles begin at the first packet at or after the trim start.
        if (video && !(pkt->flags & AV_PKT_FLAG_KEY))
            return;
        s.started = true;
    }
    // A trimEndUs of 0 means there is no end.
    if (m_window.trimEndUs > 0 && relUs >= m_window.trimEndUs) {
        s.done = true;
        return;
    }
    AVStream* ost = s.out->st;
    // Input time inputStartUs+trimStartUs maps to offsetUs on the output. With an input start of 1
    // s, a trim of 10 s and an offset of 30 s, a packet at 11 s lands at 30 s.
    const int64_t base = av_rescale_q(
        m_window.inputStartUs + m_window.trimStartUs - m_window.offsetUs, kMicros, ost->time_base);
    av_packet_rescale_ts(pkt, s.st->time_base, ost->time_base);
    if (pkt->pts != AV_NOPTS_VALUE)
        pkt->pts -= base;
    if (pkt->dts != AV_NOPTS_VALUE)
        pkt->dts -= base;
    // On the stream's first written packet, if the output stream already holds packets up to or
    // past its dts, one shift is chosen that puts it just after lastDts. Later packets keep their
    // spacing under the same shift.
    if (s.firstPacket) {
        s.firstPacket = false;
        const int64_t dts = pkt->dts != AV_NOPTS_VALUE ? pkt->dts : pkt->pts;
        if (s.out->lastDts != AV_NOPTS_VALUE && dts != AV_NOPTS_VALUE && dts <= s.out->lastDts)
            s.shift = s.out->lastDts + 1 - dts;
    }
    if (pkt->pts != AV_NOPTS_VALUE)
        pkt->pts += s.shift;
    if (pkt->dts != AV_NOPTS_VALUE)
        pkt->dts += s.shift;
    // A single packet that still overlaps is pushed to lastDts+1 so decoding times strictly
    // increase, and its pts is raised when needed so that pts is never below dts.
    if (pkt->dts != AV_NOPTS_VALUE && s.out->lastDts != AV_NOPTS_VALUE &&
        pkt->dts <= s.out->lastDts) {
        pkt->dts = s.out->lastDts + 1;
        if (pkt->pts != AV_NOPTS_VALUE && pkt->pts < pkt->dts)
            pkt->pts = pkt->dts;
    }
    if (pkt->dts != AV_NOPTS_VALUE)
        s.out->lastDts = pkt->dts;
    // endUs is the farthest presentation end in microseconds, used for progress and for
    // JobOutput::endUs.
    const int64_t end = (pkt->pts != AV_NOPTS_VALUE ? pkt->pts : pkt->dts) + pkt->duration;
    if (pkt->pts != AV_NOPTS_VALUE || pkt->dts != AV_NOPTS_VALUE)
        s.out->endUs = std::max(s.out->endUs, av_rescale_q(end, ost->time_base, kMicros));
    pkt->stream_index = ost->index;
    // The input's byte position has no meaning in the output file.
    pkt->pos = -1;
    if (s.st->codecpar->codec_type != AVMEDIA_TYPE_SUBTITLE)
        ++m_counters.framesOut;
    if (s.st->codecpar->codec_type != AVMEDIA_TYPE_SUBTITLE && relUs >= 0) {
        ++m_counters.decodedFrames; // a copied packet counts as read
        m_counters.inputReachedUs = std::max(m_counters.inputReachedUs, relUs);
    }
    reportProgress(m_hooks, s.out->endUs);
    m_output.writePacket(pkt);
}

void StreamCopier::convertSubtitle(InStream& s, AVPacket* pkt)
{
    OutStream& o = *s.out;
    AVSubtitle sub{};
    int got = 0;
    // A packet that fails to decode, or yields no subtitle, is dropped without error.
    if (avcodec_decode_subtitle2(o.subtitleDecoder.get(), &sub, &got, pkt) < 0 || !got)
        return;
    // The guard frees the decoded subtitle on every return from here on.
    struct Release {
        AVSubtitle* sub;
        ~Release() { avsubtitle_free(sub); }
    } release{&sub};
    if (sub.pts == AV_NOPTS_VALUE)
        return;
    // The AVSubtitle pts is in microseconds and start_display_time is in milliseconds after it. A
    // pts of 5000000 with a start of 500 gives 5.5 s.
    const int64_t relUs = sub.pts + int64_t(sub.start_display_time) * 1000 - m_window.inputStartUs;
    if (relUs < m_window.trimStartUs || (m_window.trimEndUs > 0 && relUs >= m_window.trimEndUs))
        return;
    // The display start moves into the packet time. With start 500 and end 3000, the subtitle
    // becomes start 0 and end 2500, and the end then serves as the duration.
    sub.end_display_time -= sub.start_display_time;
    sub.start_display_time = 0;
    // The subtitle is encoded into a 64 KiB buffer, then copied into a packet of exactly the
    // encoded size.
    std::vector<uint8_t> buffer(1 << 16);
    const int size = avcodec_encode_subtitle(o.enc.get(), buffer.data(), int(buffer.size()), &sub);
    if (size <= 0)
        return;
    PacketPtr out = makePacket();
    if (!out || av_new_packet(out.get(), size) < 0)
        throw std::bad_alloc();
    memcpy(out->data, buffer.data(), size_t(size));
    const int64_t outUs = relUs - m_window.trimStartUs + m_window.offsetUs;
    out->pts = out->dts = av_rescale_q(outUs, kMicros, o.st->time_base);
    out->duration =
        av_rescale_q(int64_t(sub.end_display_time), AVRational{1, 1000}, o.st->time_base);
    out->stream_index = o.st->index;
    // The output end is advanced by the subtitle's start only, not by its duration.
    o.endUs = std::max(o.endUs, outUs);
    m_output.writePacket(out.get());
}

} // namespace quillon::media
