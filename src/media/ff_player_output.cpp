// The player's output: the SDL audio callback that plays the sound and sets the audio clock,
// and the presenter thread that shows each picture at its time and reports the position and
// the end of playback.
#include "media/ff_player_decoder.h"
#include "media/ff_player_session.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace quillon::media::player {
namespace {

constexpr double kRefreshSec = 0.01; // the presenter's longest sleep
constexpr double kSyncMinSec = 0.04; // smallest picture-to-sound gap that is corrected
constexpr double kFrameDupSec = 0.1; // longer frames are held for the whole gap at once
constexpr double kNoSyncSec = 10.0;  // a gap this large is a jump, not drift
constexpr double kPositionIntervalSec = 0.1;

} // namespace

// ---------------------------------------------------------------------------------------------
// SDL audio thread

void PlaybackSession::audioCallback(void* opaque, uint8_t* stream, int len)
{
    static_cast<PlaybackSession*>(opaque)->fillAudio(stream, len);
}

void PlaybackSession::fillAudio(uint8_t* out, int len)
{
    const int serial = m_serial;
    const bool paused = m_paused;
    const int volume = m_settings->mute ? 0 : std::clamp(m_settings->volume.load(), 0, 128);
    double playedUpTo = NAN;
    {
        auto lock = m_chunks.lock();
        m_chunks.dropStale(serial);
        auto& chunks = m_chunks.chunks();
        while (!paused && len > 0 && !chunks.empty()) {
            AudioChunk& chunk = chunks.front();
            const size_t n = std::min(static_cast<size_t>(len), chunk.bytes.size() - chunk.offset);
            const uint8_t* src = chunk.bytes.data() + chunk.offset;
            if (volume == SDL_MIX_MAXVOLUME) {
                std::memcpy(out, src, n);
            } else {
                std::memset(out, 0, n);
                if (volume > 0)
                    SDL_MixAudioFormat(out, src, AUDIO_S16SYS, static_cast<Uint32>(n), volume);
            }
            chunk.offset += n;
            out += n;
            len -= static_cast<int>(n);
            playedUpTo = chunk.pts + static_cast<double>(chunk.offset) / m_deviceBytesPerSec;
            if (chunk.offset >= chunk.bytes.size())
                m_chunks.popFront();
        }
    }
    if (len > 0)
        std::memset(out, 0, static_cast<size_t>(len));
    if (!std::isnan(playedUpTo))
        m_audioClock.set(playedUpTo - m_deviceLatencySec, serial);
}

// ---------------------------------------------------------------------------------------------
// Presenter thread

double PlaybackSession::masterClock(int serial) const
{
    if (m_audioDecoder && m_device)
        return m_audioClock.get(serial);
    if (m_videoDecoder)
        return m_videoClock.get(serial);
    return m_externalClock.get(serial);
}

double PlaybackSession::targetDelay(double delay, int serial) const
{
    if (!(m_audioDecoder && m_device))
        return delay; // the video is the master
    const double diff = m_videoClock.get(serial) - m_audioClock.get(serial);
    if (std::isnan(diff) || std::fabs(diff) >= kNoSyncSec)
        return delay;
    const double threshold = std::clamp(delay, kSyncMinSec, kSyncMaxSec);
    if (diff <= -threshold)
        return std::max(0.0, delay + diff);
    if (diff >= threshold && delay > kFrameDupSec)
        return delay + diff;
    if (diff >= threshold)
        return 2 * delay;
    return delay;
}

void PlaybackSession::drainSilentAudio(int serial)
{
    // Without a device nothing consumes the audio: it is let go as the clock passes it.
    const double clock = masterClock(serial);
    auto lock = m_chunks.lock();
    m_chunks.dropStale(serial);
    auto& chunks = m_chunks.chunks();
    while (!std::isnan(clock) && !chunks.empty() &&
           chunks.front().pts + chunks.front().durationSec <= clock)
        m_chunks.popFront();
}

void PlaybackSession::setPosition(double ptsSec, bool post)
{
    int64_t us = std::llround((ptsSec - m_startSec) * 1e6);
    us = std::max<int64_t>(us, 0);
    if (m_durationUs > 0)
        us = std::min(us, m_durationUs);
    std::lock_guard lock(m_positionMutex);
    m_positionUs = us;
    if (post || (us != m_postedUs && nowSec() - m_postedAtSec >= kPositionIntervalSec)) {
        m_postedUs = us;
        m_postedAtSec = nowSec();
        if (m_events.position)
            m_events.position(us);
    }
}

void PlaybackSession::postPendingPosition()
{
    std::lock_guard lock(m_positionMutex);
    const int64_t us = m_positionUs;
    if (us != m_postedUs && nowSec() - m_postedAtSec >= kPositionIntervalSec) {
        m_postedUs = us;
        m_postedAtSec = nowSec();
        if (m_events.position)
            m_events.position(us);
    }
}

void PlaybackSession::showPicture(FramePtr frame)
{
    const QSize size = screenSize();
    if (!size.isEmpty() && m_target) {
        m_scaler.reset(sws_getCachedContext(m_scaler.release(), frame->width, frame->height,
                                            static_cast<AVPixelFormat>(frame->format), size.width(),
                                            size.height(), AV_PIX_FMT_RGB32, SWS_BICUBIC, nullptr,
                                            nullptr, nullptr));
        QImage image(size, QImage::Format_RGB32);
        if (m_scaler && !image.isNull()) {
            uint8_t* dst[4] = {image.bits(), nullptr, nullptr, nullptr};
            int dstStride[4] = {static_cast<int>(image.bytesPerLine()), 0, 0, 0};
            sws_scale(m_scaler.get(), frame->data, frame->linesize, 0, frame->height, dst,
                      dstStride);
            std::lock_guard lock(m_targetMutex);
            if (!m_targetClosed)
                m_target->present(image);
        }
    }
    std::lock_guard lock(m_grabMutex);
    m_lastPicture = std::move(frame);
}

// What the presenter keeps from one round to the next.
struct PlaybackSession::PresenterState {
    double frameTimer = 0; // when the picture last shown was due
    int timerSerial = -1;  // serial of the pictures the frame timer runs for
    double lastPts = NAN;  // picture last shown
    int endSerial = -1;    // serial whose end was reported
    // This round: the pause as the UI thread left it.
    bool paused = false;
    double pausedAt = 0;
};

void PlaybackSession::presentLoop()
{
    PresenterState state;
    while (!m_abort) {
        const int serial = m_serial;
        {
            std::lock_guard lock(m_presenterMutex); // SetPaused changes both under it
            state.paused = m_paused;
            state.frameTimer += m_pauseShiftSec;
            m_pauseShiftSec = 0;
            state.pausedAt = m_pausedAtSec;
        }
        double waitSec = kRefreshSec;
        if (m_audioDecoder && !m_device)
            drainSilentAudio(serial);
        const bool videoDone = !m_videoDecoder || presentPicture(state, serial, &waitSec);
        bool audioDone = true;
        if (m_audioDecoder) {
            auto lock = m_chunks.lock();
            m_chunks.dropStale(serial);
            audioDone = m_audioFinishedSerial == serial && m_chunks.chunks().empty();
        }
        reportPlayback(state, serial, videoDone, audioDone);

        std::unique_lock lock(m_presenterMutex);
        m_presenterCv.wait_for(lock, std::chrono::duration<double>(waitSec),
                               [this] { return m_abort.load(); });
    }
}

// Shows the picture of `serial` that is due, dropping those too late to show (with sound);
// lowers *waitSec to when the next one is due. True when the video of `serial` has ended and
// every picture of it was taken.
bool PlaybackSession::presentPicture(PresenterState& state, int serial, double* waitSec)
{
    FramePtr show;
    double showPts = NAN;
    bool firstOfSerial = false;
    bool videoDone = false;
    {
        auto lock = m_pictures.lock();
        auto& pictures = m_pictures.pictures();
        const double now = nowSec();
        while (!pictures.empty()) {
            QueuedPicture& picture = pictures.front();
            if (picture.serial != serial) {
                m_pictures.popFront();
                continue;
            }
            if (picture.serial != state.timerSerial) {
                // The first picture after opening or seeking shows at once, paused or not.
                // Paused, its time counts from the pause, which the time spent paused is added
                // to on resuming.
                state.timerSerial = picture.serial;
                state.frameTimer = state.paused ? state.pausedAt : now;
                firstOfSerial = true;
            } else {
                if (state.paused)
                    break;
                double last = picture.pts - state.lastPts;
                if (std::isnan(last) || last <= 0 || last > kNoSyncSec)
                    last = picture.durationSec;
                const double delay = targetDelay(last, serial);
                if (now < state.frameTimer + delay) {
                    *waitSec = std::min(*waitSec, state.frameTimer + delay - now);
                    break;
                }
                state.frameTimer += delay;
                if (delay > 0 && now - state.frameTimer > kSyncMaxSec)
                    state.frameTimer = now;
                if (pictures.size() > 1 && m_audioDecoder && m_device) {
                    double span = pictures[1].pts - picture.pts;
                    if (std::isnan(span) || span <= 0 || span > kNoSyncSec)
                        span = picture.durationSec;
                    if (now > state.frameTimer + span) { // too late: drop it
                        state.lastPts = picture.pts;
                        m_pictures.popFront();
                        continue;
                    }
                }
            }
            show = std::move(picture.frame);
            showPts = picture.pts;
            m_pictures.popFront();
            break;
        }
        videoDone = m_videoFinishedSerial == serial && pictures.empty();
    }
    if (show) {
        state.lastPts = showPts;
        m_videoClock.set(showPts, serial);
        showPicture(std::move(show));
        setPosition(showPts, firstOfSerial);
    }
    return videoDone;
}

// The position once no picture moves it (it follows the clock), and the end of playback once
// both streams of `serial` have ended.
void PlaybackSession::reportPlayback(PresenterState& state, int serial, bool videoDone,
                                     bool audioDone)
{
    if (videoDone && !state.paused) {
        const double clock = masterClock(serial);
        if (!std::isnan(clock) && (std::isnan(state.lastPts) || clock > state.lastPts))
            setPosition(clock, false);
    }
    if (videoDone && audioDone && !state.paused && state.endSerial != serial) {
        state.endSerial = serial;
        if (m_durationUs > 0 && !m_videoDecoder)
            setPosition(m_startSec + m_durationUs / 1e6, true);
        else
            postPendingPosition();
        if (m_events.state)
            m_events.state(PlayState::psEnd);
    }
    postPendingPosition();
}

QImage PlaybackSession::grab() const
{
    std::lock_guard lock(m_grabMutex);
    const AVFrame* frame = m_lastPicture.get();
    if (!frame || frame->width <= 0 || frame->height <= 0)
        return {};
    SwsPtr scaler(sws_getContext(
        frame->width, frame->height, static_cast<AVPixelFormat>(frame->format), frame->width,
        frame->height, AV_PIX_FMT_RGB32, SWS_BICUBIC, nullptr, nullptr, nullptr));
    QImage image(frame->width, frame->height, QImage::Format_RGB32);
    if (!scaler || image.isNull())
        return {};
    uint8_t* dst[4] = {image.bits(), nullptr, nullptr, nullptr};
    int dstStride[4] = {static_cast<int>(image.bytesPerLine()), 0, 0, 0};
    sws_scale(scaler.get(), frame->data, frame->linesize, 0, frame->height, dst, dstStride);
    return image;
}

} // namespace quillon::media::player
