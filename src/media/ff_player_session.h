#pragma once
// One opened file of the player: the demuxer, the decoders, the audio device and the four
// threads that play it.
//
//   read thread     av_read_frame -> packet queue per stream; performs seeks
//   video decoder   packets -> pictures (optional filter graph) -> picture queue
//   audio decoder   packets -> samples resampled to the device format -> audio chunk queue
//   presenter       shows each picture at its time against the master clock, reports the
//                   position and the end of playback
//   SDL callback    (SDL's audio thread) drains the audio chunks, applies the volume and sets
//                   the audio clock; it never touches Qt and never blocks for long
//
// The master clock is the audio clock when the file has audio and a device is open, otherwise
// the video clock (video-only) or a system clock (audio without a device).
//
// A session is created, opened, started and stopped by the player on the UI thread; its
// events go out through the callbacks in SessionEvents from any of its threads. Each thread's
// part is defined in a file of its own: ff_player_read.cpp, ff_player_decode.cpp (both
// decoders) and ff_player_output.cpp (SDL callback and presenter).
#include "media/ff_player_queues.h"
#include "media/media_api.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace quillon::media::player {

// Settings the UI thread changes at any time and the player's threads read.
struct SharedSettings {
    std::atomic<int> volume{128}; // 0..128
    std::atomic<bool> mute{false};
    std::atomic<int> screenWidth{0};
    std::atomic<int> screenHeight{0};
    // The target's client size, read by the player on its own thread whenever it runs there
    // (targetSize() itself is only called on the UI thread).
    std::atomic<int> targetWidth{0};
    std::atomic<int> targetHeight{0};
};

struct SessionEvents {
    std::function<void(int64_t positionUs)> position; // called from the session's threads
    std::function<void(PlayState state)> state;
};

class Decoder;
class PictureFilter;

class PlaybackSession {
public:
    PlaybackSession(std::shared_ptr<SharedSettings> settings, SessionEvents events,
                    VideoTarget* target);
    ~PlaybackSession();
    PlaybackSession(const PlaybackSession&) = delete;
    PlaybackSession& operator=(const PlaybackSession&) = delete;

    // Opens the file, its decoders and (with audioOutput) an SDL audio device. False with a
    // reason in *error when nothing of the file can be played.
    bool open(const QString& fileName, const QString& videoFilter, bool audioOutput,
              QString* error);
    // Starts the threads. Paused, the first picture is still shown.
    void start(bool paused);
    // Ends every thread and closes the device. After it returns the target is never called.
    void stop();

    void setPaused(bool paused);
    bool paused() const { return m_paused.load(); }
    // Position from the start of the file, clamped to the duration.
    void seek(int64_t positionUs);

    QImage grab() const;
    int64_t positionUs() const { return m_positionUs.load(); }
    int64_t durationUs() const { return m_durationUs; }
    int videoStreamIndex() const { return m_videoIndex; }
    int audioStreamIndex() const { return m_audioIndex; }
    QSize frameSize() const { return m_frameSize; }
    // The size pictures are scaled to at the moment.
    QSize screenSize() const;

private:
    static int interruptCallback(void* opaque);
    static void audioCallback(void* opaque, uint8_t* stream, int len);

    bool openAudioDevice(const AVCodecContext* codec);
    void readLoop();
    void videoLoop();
    void audioLoop();
    void presentLoop();
    struct PresenterState;
    bool presentPicture(PresenterState& state, int serial, double* waitSec);
    void reportPlayback(PresenterState& state, int serial, bool videoDone, bool audioDone);
    void fillAudio(uint8_t* out, int len);

    bool queuesFull() const;
    void performSeek(int64_t positionUs, int attempt);
    void deliverPicture(FramePtr frame, int64_t timestamp, int serial, AVRational timeBase,
                        double* nextPts, FramePtr* held, int* pushedSerial);
    bool convertAudio(const AVFrame* frame, AudioChunk* chunk, int serial);
    void showPicture(FramePtr frame);
    double masterClock(int serial) const;
    double targetDelay(double delay, int serial) const;
    void drainSilentAudio(int serial);
    void setPosition(double ptsSec, bool post);
    void postPendingPosition();

    std::shared_ptr<SharedSettings> m_settings;
    SessionEvents m_events;
    VideoTarget* m_target;

    InputContextPtr m_format;
    int m_videoIndex = -1;
    int m_audioIndex = -1;
    AVStream* m_videoStream = nullptr;
    AVStream* m_audioStream = nullptr;
    std::unique_ptr<Decoder> m_videoDecoder;
    std::unique_ptr<Decoder> m_audioDecoder;
    QString m_videoFilter;
    std::unique_ptr<PictureFilter> m_pictureFilter;
    int64_t m_durationUs = 0;
    double m_startSec = 0; // the file's start time; positions count from here
    QSize m_frameSize;
    double m_frameDurationSec = 0.04;

    // Audio device (0 when none) in its obtained format: packed signed 16-bit.
    uint32_t m_device = 0;
    int m_deviceRate = 0;
    int m_deviceChannels = 0;
    double m_deviceBytesPerSec = 0;
    double m_deviceLatencySec = 0;
    SwrPtr m_resampler;
    AVChannelLayout m_resamplerInLayout{};
    int m_resamplerInRate = 0;
    int m_resamplerInFormat = -1;
    int m_resamplerSerial = -1;

    PacketQueue m_videoPackets;
    PacketQueue m_audioPackets;
    PictureQueue m_pictures{3};
    AudioChunkQueue m_chunks{0.5};

    PlayClock m_audioClock;
    PlayClock m_videoClock;
    PlayClock m_externalClock;

    std::atomic<bool> m_abort{false};
    std::atomic<bool> m_paused{false};
    std::atomic<int> m_serial{0};
    std::atomic<int> m_videoFinishedSerial{-1};
    std::atomic<int> m_audioFinishedSerial{-1};

    // Seek request from the UI thread to the read thread.
    std::mutex m_readMutex;
    std::condition_variable m_readCv;
    bool m_seekPending = false;
    int64_t m_seekTargetUs = 0;
    // A seek that landed past its target is done again from further back.
    int64_t m_seekUs = 0;                // read thread: the last seek's target
    int m_seekAttempt = 0;               // read thread
    std::atomic<int> m_retrySerial{-1};  // serial whose seek may still be retried
    std::atomic<int> m_reseekSerial{-1}; // serial the video decoder found past its target
    int m_overshootCheckedSerial = -1;   // video decoder thread

    std::mutex m_presenterMutex;
    std::condition_variable m_presenterCv;
    double m_pauseShiftSec = 0; // time spent paused, added to the presenter's frame timer
    double m_pausedAtSec = 0;

    // Position last presented, and what was last posted.
    std::atomic<int64_t> m_positionUs{0};
    std::mutex m_positionMutex;
    int64_t m_postedUs = -1;
    double m_postedAtSec = 0;

    // The picture last shown, kept at its own size for grab().
    mutable std::mutex m_grabMutex;
    FramePtr m_lastPicture;
    SwsPtr m_scaler; // presenter thread only

    // Held while calling the target; stop() takes it to make sure no call comes after.
    std::mutex m_targetMutex;
    bool m_targetClosed = false;

    std::thread m_readThread;
    std::thread m_videoThread;
    std::thread m_audioThread;
    std::thread m_presenterThread;
};

} // namespace quillon::media::player
