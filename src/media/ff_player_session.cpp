/*
 * Sets up and tears down one playback session. open() opens the demuxer with an interrupt callback
 * tied to m_abort, picks one video and one audio stream, opens a decoder for each and makes the
 * demuxer discard every other stream. It also checks the optional picture filter against the video
 * format and, when asked, opens the SDL audio device. start() launches the read thread, the
 * presenter thread and one thread per opened decoder. stop() raises m_abort, closes the target,
 * aborts every queue, wakes the waiting threads, closes the device and joins the threads.
 * setPaused() and seek() only change state under the mutexes that the presenter and read threads
 * wait on.
 */
#include "media/ff_player_session.h"
#include "media/ff_player_decoder.h"
#include "media/ff_player_picture_filter.h"

#include <SDL.h>

#include <algorithm>

namespace quillon::media::player {

PlaybackSession::PlaybackSession(std::shared_ptr<SharedSettings> settings, SessionEvents events,
                                 VideoTarget* target)
    : m_settings(std::move(settings)), m_events(std::move(events)), m_target(target)
{
}

PlaybackSession::~PlaybackSession()
{
    // stop() resets m_device to 0 and joins only joinable threads, so running it here after an
    // explicit stop() neither closes the device nor joins a thread a second time.
    stop();
    av_channel_layout_uninit(&m_resamplerInLayout);
}

int PlaybackSession::interruptCallback(void* opaque)
{
    // A nonzero return makes FFmpeg's blocking input calls give up, so raising m_abort also ends
    // an open, a probe or an av_read_frame that is waiting on slow input.
    return static_cast<PlaybackSession*>(opaque)->m_abort.load() ? 1 : 0;
}

namespace {

// Returns an empty pointer and writes the reason to *why on every failure; why must not be null.
CodecContextPtr OpenDecoder(AVStream* stream, QString* why)
{
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) {
        *why = QStringLiteral("no decoder for %1")
                   .arg(QString::fromUtf8(avcodec_get_name(stream->codecpar->codec_id)));
        return {};
    }
    CodecContextPtr context(avcodec_alloc_context3(codec));
    if (!context) {
        *why = avErrorText(AVERROR(ENOMEM));
        return {};
    }
    int ret = avcodec_parameters_to_context(context.get(), stream->codecpar);
    if (ret >= 0) {
        // Tells the decoder which time base the packets' timestamps are in, so its frames carry
        // timestamps in the stream's time base.
        context->pkt_timebase = stream->time_base;
        if (codec->type == AVMEDIA_TYPE_VIDEO)
            context->thread_count = 0; // as many as the machine has
        ret = avcodec_open2(context.get(), codec, nullptr);
    }
    if (ret < 0) {
        *why = avErrorText(ret);
        return {};
    }
    // A stream that opens but reports no picture size, or no sample rate or channels, counts as
    // unplayable; for example, a video stream with width 0.
    const bool usable = codec->type == AVMEDIA_TYPE_VIDEO
                            ? context->width > 0 && context->height > 0
                            : context->sample_rate > 0 && context->ch_layout.nb_channels > 0;
    if (!usable) {
        *why = QStringLiteral("the stream has no usable format");
        return {};
    }
    return context;
}

// Prefers FFmpeg's pick of the best video stream; otherwise it takes the first playable one in
// index order. Returns -1 when there is none.
int FindVideoStream(AVFormatContext* format)
{
    // Cover pictures of audio files are not video to play.
    const int best = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    auto playable = [&](int i) {
        const AVStream* s = format->streams[i];
        return s->codecpar->codec_type == AVMEDIA_TYPE_VIDEO &&
               !(s->disposition & AV_DISPOSITION_ATTACHED_PIC);
    };
    // FFmpeg's pick can be an attached cover picture, which is why the loop below scans for a real
    // video stream.
    if (best >= 0 && playable(best))
        return best;
    for (unsigned i = 0; i < format->nb_streams; ++i)
        if (playable(static_cast<int>(i)))
            return static_cast<int>(i);
    return -1;
}

} // namespace

bool PlaybackSession::open(const QString& fileName, const QString& videoFilter, bool audioOutput,
                           QString* error)
{
    AVFormatContext* raw = avformat_alloc_context();
    if (!raw) {
        *error = avErrorText(AVERROR(ENOMEM));
        return false;
    }
    // Set before avformat_open_input, so the open and the stream probing already give up once
    // m_abort is raised.
    raw->interrupt_callback.callback = &PlaybackSession::interruptCallback;
    raw->interrupt_callback.opaque = this;
    int ret = avformat_open_input(&raw, fileName.toUtf8().constData(), nullptr, nullptr);
    if (ret < 0) { // avformat_open_input frees the context on failure
        *error = QStringLiteral("Can not open \"%1\": %2").arg(fileName, avErrorText(ret));
        return false;
    }
    // From here m_format owns the context, so the returns below need no manual free.
    m_format.reset(raw);
    LimitPcmCodecProbe(*raw);
    ret = avformat_find_stream_info(raw, nullptr);
    if (ret < 0) {
        *error = QStringLiteral("Can not read the streams of \"%1\": %2")
                     .arg(fileName, avErrorText(ret));
        return false;
    }

    QString videoWhy, audioWhy;
    const int video = FindVideoStream(raw);
    if (video >= 0) {
        CodecContextPtr context = OpenDecoder(raw->streams[video], &videoWhy);
        if (context) {
            m_videoIndex = video;
            m_videoStream = raw->streams[video];
            m_frameSize = QSize(context->width, context->height);
            // Only sane guessed rates replace the default 0.04 s per frame; for example,
            // 30000/1001 gives about 0.0334 s. A rate of 1000 or more is not used.
            const AVRational rate = av_guess_frame_rate(raw, m_videoStream, nullptr);
            if (rate.num > 0 && rate.den > 0 && av_q2d(rate) < 1000)
                m_frameDurationSec = av_q2d(av_inv_q(rate));
            m_videoDecoder = std::make_unique<Decoder>(std::move(context), m_videoPackets, m_abort);
        }
    }
    // Passes the chosen video stream as the related stream, so an audio stream tied to it is
    // preferred; with -1 there is no such preference.
    const int audio = av_find_best_stream(raw, AVMEDIA_TYPE_AUDIO, -1, video, nullptr, 0);
    if (audio >= 0) {
        CodecContextPtr context = OpenDecoder(raw->streams[audio], &audioWhy);
        if (context) {
            m_audioIndex = audio;
            m_audioStream = raw->streams[audio];
            m_audioDecoder = std::make_unique<Decoder>(std::move(context), m_audioPackets, m_abort);
        }
    }
    if (m_videoIndex < 0 && m_audioIndex < 0) {
        // The video decoder's reason wins over the audio one's. Both reasons stay empty when the
        // file has neither kind of stream.
        QString why = !videoWhy.isEmpty() ? videoWhy : audioWhy;
        if (why.isEmpty())
            why = QStringLiteral("no audio or video stream");
        *error = QStringLiteral("Can not play \"%1\": %2").arg(fileName, why);
        return false;
    }
    // The demuxer then drops packets of the unused streams; the read loop also drops any packet
    // whose index matches neither stream.
    for (unsigned i = 0; i < raw->nb_streams; ++i)
        if (static_cast<int>(i) != m_videoIndex && static_cast<int>(i) != m_audioIndex)
            raw->streams[i]->discard = AVDISCARD_ALL;

    // An unknown duration leaves m_durationUs at 0, and seek() then skips clamping to the end.
    if (raw->duration != AV_NOPTS_VALUE && raw->duration > 0)
        m_durationUs = raw->duration;
    if (raw->start_time != AV_NOPTS_VALUE)
        m_startSec = static_cast<double>(raw->start_time) / AV_TIME_BASE;

    // A filter description is ignored when no video decoder opened. The probe is thrown away, and
    // m_pictureFilter is built from the same description but is not configured here.
    if (!videoFilter.trimmed().isEmpty() && m_videoDecoder) {
        // Checked here with the stream's format so that a bad description fails the open.
        m_videoFilter = videoFilter.trimmed();
        const AVCodecContext* c = m_videoDecoder->Context();
        PictureFilter probe(m_videoFilter);
        // While the decoder reports no pixel format yet, the probe is configured for YUV420P.
        if (!probe.Configure(c->width, c->height,
                             c->pix_fmt == AV_PIX_FMT_NONE ? AV_PIX_FMT_YUV420P : c->pix_fmt,
                             m_videoStream->time_base, c->sample_aspect_ratio, error))
            return false;
        m_pictureFilter = std::make_unique<PictureFilter>(m_videoFilter);
    }

    // The result is not checked: without a device the file still opens and plays on another clock.
    if (m_audioDecoder && audioOutput)
        openAudioDevice(m_audioDecoder->Context());
    return true;
}

bool PlaybackSession::openAudioDevice(const AVCodecContext* codec)
{
    SDL_AudioSpec wanted{};
    SDL_AudioSpec obtained{};
    wanted.freq = codec->sample_rate;
    wanted.format = AUDIO_S16SYS;
    // Clamped to one or two channels; 6-channel audio asks for 2. SDL may still change the count,
    // because channel changes are allowed.
    wanted.channels = static_cast<Uint8>(std::clamp(codec->ch_layout.nb_channels, 1, 2));
    // Doubles from 512 while below 8192 and below a thirtieth of the rate. At 48000 Hz the limit
    // is 1600, so the steps are 512, 1024, 2048, and 2048 samples are asked for.
    int samples = 512;
    while (samples < 8192 && samples < wanted.freq / 30)
        samples *= 2;
    wanted.samples = static_cast<Uint16>(samples);
    wanted.callback = &PlaybackSession::audioCallback;
    wanted.userdata = this;
    const SDL_AudioDeviceID device =
        SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device == 0)
        return false; // played on the system clock, silently
    // The player writes only packed signed 16-bit samples, so any other obtained format closes the
    // device and plays without it.
    if (obtained.format != AUDIO_S16SYS || obtained.channels < 1 || obtained.freq <= 0) {
        SDL_CloseAudioDevice(device);
        return false;
    }
    m_device = device;
    m_deviceRate = obtained.freq;
    m_deviceChannels = obtained.channels;
    // Two bytes per sample per channel: 48000 Hz stereo gives 192000 bytes per second.
    m_deviceBytesPerSec = static_cast<double>(obtained.freq) * obtained.channels * 2;
    // Counts two device buffers. A 2048-sample stereo buffer is 8192 bytes, giving 2 × 8192 /
    // 192000 ≈ 0.085 s.
    m_deviceLatencySec = 2.0 * obtained.size / m_deviceBytesPerSec;
    return true;
}

void PlaybackSession::start(bool paused)
{
    m_paused = paused;
    m_pausedAtSec = nowSec();
    // The external clock starts at the file's start time before any thread reads it.
    m_externalClock.set(m_startSec, m_serial);
    for (PlayClock* clock : {&m_audioClock, &m_videoClock, &m_externalClock})
        clock->setPaused(paused);
    m_readThread = std::thread([this] { readLoop(); });
    if (m_videoDecoder)
        m_videoThread = std::thread([this] { videoLoop(); });
    if (m_audioDecoder)
        m_audioThread = std::thread([this] { audioLoop(); });
    m_presenterThread = std::thread([this] { presentLoop(); });
    // Unpaused even when starting paused; pausing is carried by m_paused and the clocks, not by
    // the device.
    if (m_device)
        SDL_PauseAudioDevice(m_device, 0);
}

void PlaybackSession::stop()
{
    // Raised first so that every loop and the interrupt callback see it before being woken below.
    m_abort = true;
    {
        std::lock_guard lock(m_targetMutex);
        // After this, under m_targetMutex, the threads no longer call the target.
        m_targetClosed = true;
    }
    // Aborting the queues releases any thread blocked putting into or taking from them.
    m_videoPackets.abort();
    m_audioPackets.abort();
    m_pictures.abort();
    m_chunks.abort();
    {
        std::lock_guard lock(m_readMutex);
        // Notifying while holding the mutex means a waiter either saw m_abort already or is
        // waiting and gets woken.
        m_readCv.notify_all();
    }
    {
        std::lock_guard lock(m_presenterMutex);
        m_presenterCv.notify_all();
    }
    if (m_device) {
        // Closed before the joins, so no callback runs while the session's threads wind down.
        SDL_CloseAudioDevice(m_device); // returns once the callback has finished
        m_device = 0;
    }
    for (std::thread* t : {&m_readThread, &m_videoThread, &m_audioThread, &m_presenterThread})
        if (t->joinable())
            t->join();
}

void PlaybackSession::setPaused(bool paused)
{
    if (m_paused == paused)
        return;
    {
        std::lock_guard lock(m_presenterMutex);
        const double now = nowSec();
        if (paused)
            m_pausedAtSec = now;
        else
            m_pauseShiftSec += now - m_pausedAtSec;
        m_paused = paused;
        for (PlayClock* clock : {&m_audioClock, &m_videoClock, &m_externalClock})
            clock->setPaused(paused);
        m_presenterCv.notify_all();
    }
}

void PlaybackSession::seek(int64_t positionUs)
{
    // Clamped to [0, duration] when the duration is known; -5 s becomes 0.
    positionUs = std::max<int64_t>(positionUs, 0);
    if (m_durationUs > 0)
        positionUs = std::min(positionUs, m_durationUs);
    std::lock_guard lock(m_readMutex);
    // Only records the request for the read thread. Several seeks before it wakes leave only the
    // last target.
    m_seekPending = true;
    m_seekTargetUs = positionUs;
    m_readCv.notify_all();
}

QSize PlaybackSession::screenSize() const
{
    const int w = m_settings->screenWidth;
    const int h = m_settings->screenHeight;
    // Both dimensions set: they are used as they are.
    if (w > 0 && h > 0)
        return {w, h};
    if (m_frameSize.isEmpty())
        return {};
    // Integer arithmetic: a 1920×1080 frame with width 1280 gives a height of 1280 × 1080 / 1920 =
    // 720.
    if (w > 0) // keep the picture's shape for the side left open
        return {w, std::max(1, w * m_frameSize.height() / m_frameSize.width())};
    if (h > 0)
        return {std::max(1, h * m_frameSize.width() / m_frameSize.height()), h};
    const QSize target(m_settings->targetWidth, m_settings->targetHeight);
    // With no screen size set, a target size with either side at 0 counts as empty, and the
    // frame's own size is used.
    return target.isEmpty() ? m_frameSize : target;
}

} // namespace quillon::media::player
