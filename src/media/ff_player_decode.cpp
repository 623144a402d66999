// The player's decoder threads: pictures (through the optional filter) into the picture
// queue, and sound resampled to the device's format into the audio chunk queue.
#include "media/ff_player_decoder.h"
#include "media/ff_player_picture_filter.h"
#include "media/ff_player_session.h"

#include <algorithm>
#include <cmath>

namespace quillon::media::player {

// Times a decoded picture, asks for a reseek when a retried seek overshoots, holds pictures that
// come before the seek target, and queues the rest.
void PlaybackSession::deliverPicture(FramePtr frame, int64_t timestamp, int serial,
                                     AVRational timeBase, double* nextPts, FramePtr* held,
                                     int* pushedSerial)
{
    double pts = streamSeconds(timestamp, timeBase);
    // Without a timestamp, the time predicted from the previous picture is used, and failing that
    // the stream start.
    if (std::isnan(pts))
        pts = *nextPts;
    if (std::isnan(pts))
        pts = m_startSec;
    // Every picture gets the session's fixed frame duration, not its own.
    const double duration = m_frameDurationSec;
    *nextPts = pts + duration;
    const double skipBefore = m_videoDecoder->SkipBeforeSec();
    // Overshoot is checked only on the first picture of each serial.
    if (serial != m_overshootCheckedSerial) {
        m_overshootCheckedSerial = serial;
        // Example: with a target of 10.0 s and 0.04 s frames, a first picture after max(0.08,
        // kSyncMaxSec) past 10.0 triggers the reseek, but only on the retry serial.
        if (serial == m_retrySerial && !std::isnan(skipBefore) &&
            pts > skipBefore + std::max(2 * duration, kSyncMaxSec)) {
            // The seek landed past the target: ask the read thread to seek from further back.
            std::lock_guard lock(m_readMutex);
            m_reseekSerial = serial;
            m_readCv.notify_all();
        }
    }
    // Every picture of a serial marked for reseek is dropped.
    if (serial == m_reseekSerial)
        return; // a new serial follows
    // Example: a picture at 9.96 s lasting 0.04 s ends at 10.0 s, within 1e-6 of a 10.0 s target,
    // so it is held and not shown.
    if (!std::isnan(skipBefore) && pts + duration <= skipBefore + 1e-6) {
        // Before the seek target. Kept in case no later picture comes (a seek to the end).
        *held = std::move(frame);
        return;
    }
    // Once a picture at or past the target arrives, the held one is no longer needed.
    held->reset();
    QueuedPicture picture{std::move(frame), pts, duration, serial};
    // push returns whether the queue took the picture; pushedSerial tells the end-of-stream path
    // that this serial already showed something.
    if (m_pictures.push(std::move(picture), m_serial))
        *pushedSerial = serial;
}

void PlaybackSession::videoLoop()
{
    // One receive frame is reused for the whole loop.
    FramePtr frame = makeFrame();
    if (!frame)
        return;
    FramePtr held;
    int pushedSerial = -1;
    int lastSerial = -1;
    double nextPts = NAN;
    const AVRational streamTimeBase = m_videoStream->time_base;
    // Drains every picture the filter has ready, stamped in the filter's output time base.
    auto deliverFiltered = [&](int serial) {
        for (;;) {
            FramePtr out = makeFrame();
            if (!out || m_pictureFilter->Pull(out.get()) < 0)
                return;
            const int64_t timestamp = out->pts;
            deliverPicture(std::move(out), timestamp, serial, m_pictureFilter->OutputTimeBase(),
                           &nextPts, &held, &pushedSerial);
        }
    };
    for (;;) {
        const int got = m_videoDecoder->Receive(frame.get());
        // A negative result ends the thread, 0 marks the end of this serial's stream, and a
        // positive result is a frame.
        if (got < 0)
            return;
        const int serial = m_videoDecoder->serial();
        // After a seek the timing prediction and the held picture belong to the old position, so
        // both are reset.
        if (serial != lastSerial) {
            lastSerial = serial;
            nextPts = NAN;
            held.reset();
        }
        if (got == 0) {
            // Flushing with null releases the filter's last pictures, and the reset makes the next
            // serial configure it again.
            if (m_pictureFilter && m_pictureFilter->Ready()) {
                m_pictureFilter->push(nullptr);
                deliverFiltered(serial);
                m_pictureFilter->reset();
            }
            // No picture reached the target (for example, a seek to the end), so the last held
            // picture is shown at the target time.
            if (held && pushedSerial != serial) {
                nextPts = m_videoDecoder->SkipBeforeSec();
                QueuedPicture picture{std::move(held), nextPts, m_frameDurationSec, serial};
                if (m_pictures.push(std::move(picture), m_serial))
                    pushedSerial = serial;
            }
            held.reset();
            m_videoFinishedSerial = serial;
            continue;
        }
        if (!m_pictureFilter) {
            // The frame is moved into a fresh one so the receive frame can be reused.
            FramePtr picture = makeFrame();
            if (!picture)
                return;
            av_frame_move_ref(picture.get(), frame.get());
            const int64_t timestamp = picture->best_effort_timestamp;
            deliverPicture(std::move(picture), timestamp, serial, streamTimeBase, &nextPts, &held,
                           &pushedSerial);
            continue;
        }
        // The filter is rebuilt when size, format or serial change; if it cannot be built, the
        // frame is dropped.
        if (!m_pictureFilter->Matches(frame.get(), serial)) {
            if (!m_pictureFilter->Configure(frame->width, frame->height, frame->format,
                                            streamTimeBase, frame->sample_aspect_ratio, nullptr)) {
                av_frame_unref(frame.get());
                continue;
            }
            m_pictureFilter->SetSerial(serial);
        }
        // The filter graph gets the best-effort timestamp as its pts.
        frame->pts = frame->best_effort_timestamp;
        if (m_pictureFilter->push(frame.get()) < 0)
            av_frame_unref(frame.get());
        deliverFiltered(serial);
    }
}

// ---------------------------------------------------------------------------------------------
// Audio decoder thread

bool PlaybackSession::convertAudio(const AVFrame* frame, AudioChunk* chunk, int serial)
{
    AVChannelLayout inLayout{};
    // An unspecified or empty layout falls back to the default layout for the frame's channel
    // count, or the decoder's.
    if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || frame->ch_layout.nb_channels <= 0) {
        const int channels = frame->ch_layout.nb_channels > 0
                                 ? frame->ch_layout.nb_channels
                                 : m_audioDecoder->Context()->ch_layout.nb_channels;
        av_channel_layout_default(&inLayout, channels);
    } else if (av_channel_layout_copy(&inLayout, &frame->ch_layout) < 0) {
        return false;
    }
    // The resampler is rebuilt on a new serial, so samples it buffered before a seek are
    // discarded, and on any change of input format, rate or layout.
    const bool rebuild = !m_resampler || serial != m_resamplerSerial ||
                         frame->format != m_resamplerInFormat ||
                         frame->sample_rate != m_resamplerInRate ||
                         av_channel_layout_compare(&inLayout, &m_resamplerInLayout) != 0;
    if (rebuild) {
        m_resampler.reset();
        AVChannelLayout outLayout{};
        av_channel_layout_default(&outLayout, m_deviceChannels);
        SwrContext* swr = nullptr;
        // The output is always interleaved signed 16-bit samples at the device's rate and channel
        // count.
        int ret = swr_alloc_set_opts2(&swr, &outLayout, AV_SAMPLE_FMT_S16, m_deviceRate, &inLayout,
                                      static_cast<AVSampleFormat>(frame->format),
                                      frame->sample_rate, 0, nullptr);
        av_channel_layout_uninit(&outLayout);
        if (ret >= 0)
            ret = swr_init(swr);
        if (ret < 0) {
            swr_free(&swr);
            av_channel_layout_uninit(&inLayout);
            return false;
        }
        m_resampler.reset(swr);
        av_channel_layout_uninit(&m_resamplerInLayout);
        av_channel_layout_copy(&m_resamplerInLayout, &inLayout);
        m_resamplerInFormat = frame->format;
        m_resamplerInRate = frame->sample_rate;
        m_resamplerSerial = serial;
    }
    av_channel_layout_uninit(&inLayout);

    const int bytesPerFrame = 2 * m_deviceChannels;
    // The 256 extra frames are headroom over swr's estimate.
    const int capacity = swr_get_out_samples(m_resampler.get(), frame->nb_samples) + 256;
    if (capacity <= 0)
        return false;
    // Each frame takes 2 bytes per channel, so stereo uses 4 bytes per frame.
    chunk->bytes.resize(static_cast<size_t>(capacity) * bytesPerFrame);
    uint8_t* out[1] = {chunk->bytes.data()};
    const int converted =
        swr_convert(m_resampler.get(), out, capacity,
                    const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
    if (converted < 0)
        return false;
    chunk->bytes.resize(static_cast<size_t>(converted) * bytesPerFrame);
    // Example: 1024 converted frames at 48000 Hz last about 0.0213 s.
    chunk->durationSec = converted / static_cast<double>(m_deviceRate);
    return true;
}

void PlaybackSession::audioLoop()
{
    FramePtr frame = makeFrame();
    if (!frame)
        return;
    const AVRational timeBase = m_audioStream->time_base;
    double nextPts = NAN;
    int lastSerial = -1;
    for (;;) {
        const int got = m_audioDecoder->Receive(frame.get());
        if (got < 0)
            return;
        const int serial = m_audioDecoder->serial();
        if (serial != lastSerial) {
            lastSerial = serial;
            nextPts = NAN;
        }
        if (got == 0) {
            // End of stream for this serial: waiters on the chunk queue are woken so they can see
            // it.
            m_audioFinishedSerial = serial;
            m_chunks.notify();
            continue;
        }
        // Frames without a rate or without samples cannot be timed, so they are skipped.
        if (frame->sample_rate <= 0 || frame->nb_samples <= 0) {
            av_frame_unref(frame.get());
            continue;
        }
        double pts = streamSeconds(frame->best_effort_timestamp, timeBase);
        if (std::isnan(pts))
            pts = std::isnan(nextPts) ? m_startSec : nextPts;
        const double duration = frame->nb_samples / static_cast<double>(frame->sample_rate);
        nextPts = pts + duration;
        const double skipBefore = m_audioDecoder->SkipBeforeSec();
        // Frames that end at or before the seek target are dropped whole.
        if (!std::isnan(skipBefore) && pts + duration <= skipBefore) {
            av_frame_unref(frame.get());
            continue;
        }
        AudioChunk chunk;
        chunk.pts = pts;
        chunk.durationSec = duration;
        chunk.serial = serial;
        // With no device, nothing is converted and the chunk carries only its timing.
        if (m_device && !convertAudio(frame.get(), &chunk, serial)) {
            av_frame_unref(frame.get());
            continue;
        }
        av_frame_unref(frame.get());
        if (!std::isnan(skipBefore) && chunk.pts < skipBefore) {
            // Starts before the seek target: play from the target on.
            const double cut = skipBefore - chunk.pts;
            if (m_device) {
                const size_t bytesPerFrame = 2 * static_cast<size_t>(m_deviceChannels);
                const size_t drop =
                    std::min(chunk.bytes.size(),
                             static_cast<size_t>(std::llround(cut * m_deviceRate)) * bytesPerFrame);
                chunk.bytes.erase(chunk.bytes.begin(), chunk.bytes.begin() + drop);
                // The duration is recomputed from the bytes that remain.
                chunk.durationSec = chunk.bytes.size() / m_deviceBytesPerSec;
            } else {
                chunk.durationSec = std::max(0.0, chunk.durationSec - cut);
            }
            chunk.pts = skipBefore;
        }
        // The chunk is pushed with the session's current serial.
        m_chunks.push(std::move(chunk), m_serial);
    }
}

} // namespace quillon::media::player
