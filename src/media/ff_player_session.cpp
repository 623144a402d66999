#include "ff_player_session.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
}

namespace quillon::media::player {
namespace {

constexpr int64_t kMaxQueuedBytes = 15 * 1024 * 1024;
constexpr int kMinQueuedPackets = 25;
constexpr double kMinQueuedSec = 1.0;
constexpr double kRefreshSec = 0.01;
constexpr double kSyncMinSec = 0.04;
constexpr double kSyncMaxSec = 0.1;
constexpr double kFrameDupSec = 0.1;
constexpr double kNoSyncSec = 10.0;
constexpr double kPositionIntervalSec = 0.1;
constexpr int kMaxDrainFailures = 64;
constexpr int kMaxSeekRetries = 3;

double Seconds(int64_t ts, AVRational timeBase)
{
    if (ts == AV_NOPTS_VALUE)
        return NAN;
    return static_cast<double>(ts) * av_q2d(timeBase);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Decoder: the send/receive loop of one stream over its packet queue. Runs on the stream's
// decoder thread only.

class Decoder {
public:
    Decoder(CodecContextPtr context, PacketQueue& queue, const std::atomic<bool>& abort)
        : m_context(std::move(context)), m_queue(queue), m_abort(abort)
    {
    }

    // 1: a frame; 0: the stream has ended for serial(); -1: aborted.
    int Receive(AVFrame* frame)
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
            const int ret =
                avcodec_send_packet(m_context.get(), drain ? nullptr : packet.packet.get());
            if (drain)
                m_draining = true;
            if (ret == AVERROR(EAGAIN)) {
                m_pending = std::move(packet);
                m_hasPending = true;
            }
            // Other errors: a damaged packet is skipped.
        }
    }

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

// ---------------------------------------------------------------------------------------------
// PictureFilter: an avfilter graph "buffer -> description -> buffersink" for decoded pictures,
// rebuilt when the picture format changes or a seek starts a new serial.

class PictureFilter {
public:
    explicit PictureFilter(QString description) : m_description(std::move(description)) {}

    bool Configure(int width, int height, int format, AVRational timeBase, AVRational aspect,
                   QString* error)
    {
        m_graph.reset(avfilter_graph_alloc());
        m_source = m_sink = nullptr;
        if (!m_graph)
            return Fail(error, AVERROR(ENOMEM));
        const QByteArray args = QStringLiteral("video_size=%1x%2:pix_fmt=%3:time_base=%4/%5:"
                                               "pixel_aspect=%6/%7")
                                    .arg(width)
                                    .arg(height)
                                    .arg(format)
                                    .arg(timeBase.num)
                                    .arg(timeBase.den)
                                    .arg(aspect.num > 0 ? aspect.num : 1)
                                    .arg(aspect.den > 0 ? aspect.den : 1)
                                    .toLatin1();
        int ret = avfilter_graph_create_filter(&m_source, avfilter_get_by_name("buffer"), "in",
                                               args.constData(), nullptr, m_graph.get());
        if (ret < 0)
            return Fail(error, ret);
        ret = avfilter_graph_create_filter(&m_sink, avfilter_get_by_name("buffersink"), "out",
                                           nullptr, nullptr, m_graph.get());
        if (ret < 0)
            return Fail(error, ret);
        AVFilterInOut* outputs = avfilter_inout_alloc();
        AVFilterInOut* inputs = avfilter_inout_alloc();
        if (outputs && inputs) {
            outputs->name = av_strdup("in");
            outputs->filter_ctx = m_source;
            inputs->name = av_strdup("out");
            inputs->filter_ctx = m_sink;
            ret = avfilter_graph_parse_ptr(m_graph.get(), m_description.toUtf8().constData(),
                                           &inputs, &outputs, nullptr);
        } else {
            ret = AVERROR(ENOMEM);
        }
        avfilter_inout_free(&inputs);
        avfilter_inout_free(&outputs);
        if (ret >= 0)
            ret = avfilter_graph_config(m_graph.get(), nullptr);
        if (ret < 0)
            return Fail(error, ret);
        m_width = width;
        m_height = height;
        m_format = format;
        return true;
    }

    bool Matches(const AVFrame* frame, int serial) const
    {
        return m_graph && frame->width == m_width && frame->height == m_height &&
               frame->format == m_format && serial == m_serial;
    }
    void SetSerial(int serial) { m_serial = serial; }
    void reset() { m_graph.reset(); }
    bool Ready() const { return m_graph != nullptr; }
    int push(AVFrame* frame) { return av_buffersrc_add_frame(m_source, frame); }
    int Pull(AVFrame* frame) { return av_buffersink_get_frame(m_sink, frame); }
    AVRational OutputTimeBase() const { return av_buffersink_get_time_base(m_sink); }

private:
    bool Fail(QString* error, int code)
    {
        m_graph.reset();
        if (error)
            *error = QStringLiteral("Invalid video filter \"%1\": %2")
                         .arg(m_description, avErrorText(code));
        return false;
    }

    QString m_description;
    FilterGraphPtr m_graph;
    AVFilterContext* m_source = nullptr;
    AVFilterContext* m_sink = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_format = -1;
    int m_serial = -1;
};

// ---------------------------------------------------------------------------------------------
// PlaybackSession

PlaybackSession::PlaybackSession(std::shared_ptr<SharedSettings> settings, SessionEvents events,
                                 VideoTarget* target)
    : m_settings(std::move(settings)), m_events(std::move(events)), m_target(target)
{
}

PlaybackSession::~PlaybackSession()
{
    stop();
    av_channel_layout_uninit(&m_resamplerInLayout);
}

int PlaybackSession::interruptCallback(void* opaque)
{
    return static_cast<PlaybackSession*>(opaque)->m_abort.load() ? 1 : 0;
}

namespace {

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
        context->pkt_timebase = stream->time_base;
        if (codec->type == AVMEDIA_TYPE_VIDEO)
            context->thread_count = 0; // as many as the machine has
        ret = avcodec_open2(context.get(), codec, nullptr);
    }
    if (ret < 0) {
        *why = avErrorText(ret);
        return {};
    }
    const bool usable = codec->type == AVMEDIA_TYPE_VIDEO
                            ? context->width > 0 && context->height > 0
                            : context->sample_rate > 0 && context->ch_layout.nb_channels > 0;
    if (!usable) {
        *why = QStringLiteral("the stream has no usable format");
        return {};
    }
    return context;
}

int FindVideoStream(AVFormatContext* format)
{
    // Cover pictures of audio files are not video to play.
    const int best = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    auto playable = [&](int i) {
        const AVStream* s = format->streams[i];
        return s->codecpar->codec_type == AVMEDIA_TYPE_VIDEO &&
               !(s->disposition & AV_DISPOSITION_ATTACHED_PIC);
    };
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
    raw->interrupt_callback.callback = &PlaybackSession::interruptCallback;
    raw->interrupt_callback.opaque = this;
    int ret = avformat_open_input(&raw, fileName.toUtf8().constData(), nullptr, nullptr);
    if (ret < 0) { // avformat_open_input frees the context on failure
        *error = QStringLiteral("Can not open \"%1\": %2").arg(fileName, avErrorText(ret));
        return false;
    }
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
            const AVRational rate = av_guess_frame_rate(raw, m_videoStream, nullptr);
            if (rate.num > 0 && rate.den > 0 && av_q2d(rate) < 1000)
                m_frameDurationSec = av_q2d(av_inv_q(rate));
            m_videoDecoder = std::make_unique<Decoder>(std::move(context), m_videoPackets, m_abort);
        }
    }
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
        QString why = !videoWhy.isEmpty() ? videoWhy : audioWhy;
        if (why.isEmpty())
            why = QStringLiteral("no audio or video stream");
        *error = QStringLiteral("Can not play \"%1\": %2").arg(fileName, why);
        return false;
    }
    for (unsigned i = 0; i < raw->nb_streams; ++i)
        if (static_cast<int>(i) != m_videoIndex && static_cast<int>(i) != m_audioIndex)
            raw->streams[i]->discard = AVDISCARD_ALL;

    if (raw->duration != AV_NOPTS_VALUE && raw->duration > 0)
        m_durationUs = raw->duration;
    if (raw->start_time != AV_NOPTS_VALUE)
        m_startSec = static_cast<double>(raw->start_time) / AV_TIME_BASE;

    if (!videoFilter.trimmed().isEmpty() && m_videoDecoder) {
        // Checked here with the stream's format so that a bad description fails the open.
        m_videoFilter = videoFilter.trimmed();
        const AVCodecContext* c = m_videoDecoder->Context();
        PictureFilter probe(m_videoFilter);
        if (!probe.Configure(c->width, c->height,
                             c->pix_fmt == AV_PIX_FMT_NONE ? AV_PIX_FMT_YUV420P : c->pix_fmt,
                             m_videoStream->time_base, c->sample_aspect_ratio, error))
            return false;
        m_pictureFilter = std::make_unique<PictureFilter>(m_videoFilter);
    }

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
    wanted.channels = static_cast<Uint8>(std::clamp(codec->ch_layout.nb_channels, 1, 2));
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
    if (obtained.format != AUDIO_S16SYS || obtained.channels < 1 || obtained.freq <= 0) {
        SDL_CloseAudioDevice(device);
        return false;
    }
    m_device = device;
    m_deviceRate = obtained.freq;
    m_deviceChannels = obtained.channels;
    m_deviceBytesPerSec = static_cast<double>(obtained.freq) * obtained.channels * 2;
    m_deviceLatencySec = 2.0 * obtained.size / m_deviceBytesPerSec;
    return true;
}

void PlaybackSession::start(bool paused)
{
    m_paused = paused;
    m_pausedAtSec = nowSec();
    m_externalClock.set(m_startSec, m_serial);
    for (PlayClock* clock : {&m_audioClock, &m_videoClock, &m_externalClock})
        clock->setPaused(paused);
    m_readThread = std::thread([this] { readLoop(); });
    if (m_videoDecoder)
        m_videoThread = std::thread([this] { videoLoop(); });
    if (m_audioDecoder)
        m_audioThread = std::thread([this] { audioLoop(); });
    m_presenterThread = std::thread([this] { presentLoop(); });
    if (m_device)
        SDL_PauseAudioDevice(m_device, 0);
}

void PlaybackSession::stop()
{
    m_abort = true;
    {
        std::lock_guard lock(m_targetMutex);
        m_targetClosed = true;
    }
    m_videoPackets.abort();
    m_audioPackets.abort();
    m_pictures.abort();
    m_chunks.abort();
    {
        std::lock_guard lock(m_readMutex);
        m_readCv.notify_all();
    }
    {
        std::lock_guard lock(m_presenterMutex);
        m_presenterCv.notify_all();
    }
    if (m_device) {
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
    positionUs = std::max<int64_t>(positionUs, 0);
    if (m_durationUs > 0)
        positionUs = std::min(positionUs, m_durationUs);
    std::lock_guard lock(m_readMutex);
    m_seekPending = true;
    m_seekTargetUs = positionUs;
    m_readCv.notify_all();
}

QSize PlaybackSession::screenSize() const
{
    const int w = m_settings->screenWidth;
    const int h = m_settings->screenHeight;
    if (w > 0 && h > 0)
        return {w, h};
    if (m_frameSize.isEmpty())
        return {};
    if (w > 0) // keep the picture's shape for the side left open
        return {w, std::max(1, w * m_frameSize.height() / m_frameSize.width())};
    if (h > 0)
        return {std::max(1, h * m_frameSize.width() / m_frameSize.height()), h};
    const QSize target(m_settings->targetWidth, m_settings->targetHeight);
    return target.isEmpty() ? m_frameSize : target;
}

// ---------------------------------------------------------------------------------------------
// Read thread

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
            m_videoPackets.put(packet.get(), Seconds(packet->duration, m_videoStream->time_base));
        } else if (packet->stream_index == m_audioIndex) {
            m_audioPackets.put(packet.get(), Seconds(packet->duration, m_audioStream->time_base));
        } else {
            av_packet_unref(packet.get());
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Video decoder thread

void PlaybackSession::deliverPicture(FramePtr frame, int64_t timestamp, int serial,
                                     AVRational timeBase, double* nextPts, FramePtr* held,
                                     int* pushedSerial)
{
    double pts = Seconds(timestamp, timeBase);
    if (std::isnan(pts))
        pts = *nextPts;
    if (std::isnan(pts))
        pts = m_startSec;
    const double duration = m_frameDurationSec;
    *nextPts = pts + duration;
    const double skipBefore = m_videoDecoder->SkipBeforeSec();
    if (serial != m_overshootCheckedSerial) {
        m_overshootCheckedSerial = serial;
        if (serial == m_retrySerial && !std::isnan(skipBefore) &&
            pts > skipBefore + std::max(2 * duration, kSyncMaxSec)) {
            // The seek landed past the target: ask the read thread to seek from further back.
            std::lock_guard lock(m_readMutex);
            m_reseekSerial = serial;
            m_readCv.notify_all();
        }
    }
    if (serial == m_reseekSerial)
        return; // a new serial follows
    if (!std::isnan(skipBefore) && pts + duration <= skipBefore + 1e-6) {
        // Before the seek target. Kept in case no later picture comes (a seek to the end).
        *held = std::move(frame);
        return;
    }
    held->reset();
    QueuedPicture picture{std::move(frame), pts, duration, serial};
    if (m_pictures.push(std::move(picture), m_serial))
        *pushedSerial = serial;
}

void PlaybackSession::videoLoop()
{
    FramePtr frame = makeFrame();
    if (!frame)
        return;
    FramePtr held;
    int pushedSerial = -1;
    int lastSerial = -1;
    double nextPts = NAN;
    const AVRational streamTimeBase = m_videoStream->time_base;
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
        if (got < 0)
            return;
        const int serial = m_videoDecoder->serial();
        if (serial != lastSerial) {
            lastSerial = serial;
            nextPts = NAN;
            held.reset();
        }
        if (got == 0) {
            if (m_pictureFilter && m_pictureFilter->Ready()) {
                m_pictureFilter->push(nullptr);
                deliverFiltered(serial);
                m_pictureFilter->reset();
            }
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
            FramePtr picture = makeFrame();
            if (!picture)
                return;
            av_frame_move_ref(picture.get(), frame.get());
            const int64_t timestamp = picture->best_effort_timestamp;
            deliverPicture(std::move(picture), timestamp, serial, streamTimeBase, &nextPts, &held,
                           &pushedSerial);
            continue;
        }
        if (!m_pictureFilter->Matches(frame.get(), serial)) {
            if (!m_pictureFilter->Configure(frame->width, frame->height, frame->format,
                                            streamTimeBase, frame->sample_aspect_ratio, nullptr)) {
                av_frame_unref(frame.get());
                continue;
            }
            m_pictureFilter->SetSerial(serial);
        }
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
    if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || frame->ch_layout.nb_channels <= 0) {
        const int channels = frame->ch_layout.nb_channels > 0
                                 ? frame->ch_layout.nb_channels
                                 : m_audioDecoder->Context()->ch_layout.nb_channels;
        av_channel_layout_default(&inLayout, channels);
    } else if (av_channel_layout_copy(&inLayout, &frame->ch_layout) < 0) {
        return false;
    }
    const bool rebuild = !m_resampler || serial != m_resamplerSerial ||
                         frame->format != m_resamplerInFormat ||
                         frame->sample_rate != m_resamplerInRate ||
                         av_channel_layout_compare(&inLayout, &m_resamplerInLayout) != 0;
    if (rebuild) {
        m_resampler.reset();
        AVChannelLayout outLayout{};
        av_channel_layout_default(&outLayout, m_deviceChannels);
        SwrContext* swr = nullptr;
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
    const int capacity = swr_get_out_samples(m_resampler.get(), frame->nb_samples) + 256;
    if (capacity <= 0)
        return false;
    chunk->bytes.resize(static_cast<size_t>(capacity) * bytesPerFrame);
    uint8_t* out[1] = {chunk->bytes.data()};
    const int converted =
        swr_convert(m_resampler.get(), out, capacity,
                    const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
    if (converted < 0)
        return false;
    chunk->bytes.resize(static_cast<size_t>(converted) * bytesPerFrame);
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
            m_audioFinishedSerial = serial;
            m_chunks.notify();
            continue;
        }
        if (frame->sample_rate <= 0 || frame->nb_samples <= 0) {
            av_frame_unref(frame.get());
            continue;
        }
        double pts = Seconds(frame->best_effort_timestamp, timeBase);
        if (std::isnan(pts))
            pts = std::isnan(nextPts) ? m_startSec : nextPts;
        const double duration = frame->nb_samples / static_cast<double>(frame->sample_rate);
        nextPts = pts + duration;
        const double skipBefore = m_audioDecoder->SkipBeforeSec();
        if (!std::isnan(skipBefore) && pts + duration <= skipBefore) {
            av_frame_unref(frame.get());
            continue;
        }
        AudioChunk chunk;
        chunk.pts = pts;
        chunk.durationSec = duration;
        chunk.serial = serial;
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
                chunk.durationSec = chunk.bytes.size() / m_deviceBytesPerSec;
            } else {
                chunk.durationSec = std::max(0.0, chunk.durationSec - cut);
            }
            chunk.pts = skipBefore;
        }
        m_chunks.push(std::move(chunk), m_serial);
    }
}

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

void PlaybackSession::presentLoop()
{
    double frameTimer = 0;
    int timerSerial = -1; // serial of the pictures the frame timer runs for
    double lastPts = NAN; // picture last shown
    int endSerial = -1;   // serial whose end was reported
    while (!m_abort) {
        const int serial = m_serial;
        bool paused = false;
        double pausedAt = 0;
        {
            std::lock_guard lock(m_presenterMutex); // SetPaused changes both under it
            paused = m_paused;
            frameTimer += m_pauseShiftSec;
            m_pauseShiftSec = 0;
            pausedAt = m_pausedAtSec;
        }
        double waitSec = kRefreshSec;
        if (m_audioDecoder && !m_device)
            drainSilentAudio(serial);

        bool videoDone = true;
        if (m_videoDecoder) {
            FramePtr show;
            double showPts = NAN;
            bool firstOfSerial = false;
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
                    if (picture.serial != timerSerial) {
                        // The first picture after opening or seeking shows at once, paused
                        // or not. Paused, its time counts from the pause, which the time
                        // spent paused is added to on resuming.
                        timerSerial = picture.serial;
                        frameTimer = paused ? pausedAt : now;
                        firstOfSerial = true;
                    } else {
                        if (paused)
                            break;
                        double last = picture.pts - lastPts;
                        if (std::isnan(last) || last <= 0 || last > kNoSyncSec)
                            last = picture.durationSec;
                        const double delay = targetDelay(last, serial);
                        if (now < frameTimer + delay) {
                            waitSec = std::min(waitSec, frameTimer + delay - now);
                            break;
                        }
                        frameTimer += delay;
                        if (delay > 0 && now - frameTimer > kSyncMaxSec)
                            frameTimer = now;
                        if (pictures.size() > 1 && m_audioDecoder && m_device) {
                            double span = pictures[1].pts - picture.pts;
                            if (std::isnan(span) || span <= 0 || span > kNoSyncSec)
                                span = picture.durationSec;
                            if (now > frameTimer + span) { // too late: drop it
                                lastPts = picture.pts;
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
                lastPts = showPts;
                m_videoClock.set(showPts, serial);
                showPicture(std::move(show));
                setPosition(showPts, firstOfSerial);
            }
        }

        bool audioDone = true;
        if (m_audioDecoder) {
            auto lock = m_chunks.lock();
            m_chunks.dropStale(serial);
            audioDone = m_audioFinishedSerial == serial && m_chunks.chunks().empty();
        }
        if ((!m_videoDecoder || videoDone) && !paused) {
            // No picture moves the position: it follows the clock.
            const double clock = masterClock(serial);
            if (!std::isnan(clock) && (std::isnan(lastPts) || clock > lastPts))
                setPosition(clock, false);
        }
        if (videoDone && audioDone && !paused && endSerial != serial) {
            endSerial = serial;
            if (m_durationUs > 0 && !m_videoDecoder)
                setPosition(m_startSec + m_durationUs / 1e6, true);
            else
                postPendingPosition();
            if (m_events.state)
                m_events.state(PlayState::psEnd);
        }
        postPendingPosition();

        std::unique_lock lock(m_presenterMutex);
        m_presenterCv.wait_for(lock, std::chrono::duration<double>(waitSec),
                               [this] { return m_abort.load(); });
    }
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
