// MediaPlayer over FFmpeg and SDL2 audio. The player object lives on the thread that created it
// (the UI thread); each opened file is a PlaybackSession with threads of its own. Events from
// those threads are queued to a relay object living on the player's thread, and dropped there
// when they belong to a session that has since been stopped.
#include "ff_player_session.h"
#include "media_impl.h"

#include <SDL.h>

#include <QObject>
#include <algorithm>
#include <mutex>

namespace quillon::media {
namespace {

using player::PlaybackSession;
using player::SessionEvents;
using player::SharedSettings;

// Carries calls from any thread to the player's thread. Closed when the player goes away, so
// that nothing is posted to a destroyed relay.
class EventGate {
public:
    explicit EventGate(QObject* relay) : m_relay(relay) {}

    void Post(std::function<void()> call)
    {
        std::lock_guard lock(m_mutex);
        if (m_relay)
            QMetaObject::invokeMethod(m_relay, std::move(call), Qt::QueuedConnection);
    }
    void close()
    {
        std::lock_guard lock(m_mutex);
        m_relay = nullptr;
    }

private:
    std::mutex m_mutex;
    QObject* m_relay;
};

class FfmpegPlayer final : public MediaPlayer {
public:
    FfmpegPlayer()
        : m_relay(std::make_unique<QObject>()), m_gate(std::make_shared<EventGate>(m_relay.get())),
          m_settings(std::make_shared<SharedSettings>())
    {
    }

    ~FfmpegPlayer() override
    {
        m_gate->close();
        m_session.reset();
        m_relay.reset(); // drops events still queued
        if (m_sdlAudio)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool open(const QString& fileName, VideoTarget* target, bool startPaused) override
    {
        stop(true);
        m_lastError.clear();
        ensureAudio();
        const uint64_t id = m_nextSessionId++;
        m_target = target;
        RefreshTargetSize();
        auto session = std::make_unique<PlaybackSession>(m_settings, MakeEvents(id), target);
        if (!session->open(fileName, m_videoFilter, m_sdlAudio, &m_lastError)) {
            m_target = nullptr;
            return false;
        }
        m_session = std::move(session);
        m_sessionId = id;
        m_openedFileName = fileName;
        m_session->start(startPaused);
        if (!startPaused)
            PostState(id, PlayState::psPlay);
        if (OnFileOpen) {
            const QSize frame = m_session->frameSize();
            const QSize screen = m_session->screenSize();
            OnFileOpen(m_session->durationUs(), frame.width(), frame.height(), screen.width(),
                       screen.height());
        }
        return true;
    }

    // Closes before returning in both forms: every thread of the session wakes on the abort
    // flag (reads are interrupted), so closing takes no longer than one decoding step.
    void stop(bool /*wait*/) override
    {
        if (!m_session)
            return;
        m_session->stop();
        m_session.reset();
        if (m_target)
            m_target->clear();
        m_target = nullptr;
        // Reported at once (Stop runs on the owner's thread): a report queued behind a file that
        // is opened right after would reset that file's state.
        if (OnState)
            OnState(PlayState::psStop);
    }

    void pause() override
    {
        if (!m_session || m_session->paused())
            return;
        m_session->setPaused(true);
        PostState(m_sessionId, PlayState::psPause);
    }

    void resume() override
    {
        if (!m_session || !m_session->paused())
            return;
        m_session->setPaused(false);
        PostState(m_sessionId, PlayState::psResume);
    }

    void seek(int /*flags*/, int64_t positionUs) override
    {
        if (m_session)
            m_session->seek(positionUs);
    }

    QImage grabFrame() const override { return m_session ? m_session->grab() : QImage(); }
    QString openedFileName() const override { return m_openedFileName; }
    int64_t playPosition() const override { return m_session ? m_session->positionUs() : 0; }
    int videoStreamIndex() const override { return m_session ? m_session->videoStreamIndex() : -1; }
    int audioStreamIndex() const override { return m_session ? m_session->audioStreamIndex() : -1; }
    bool isPaused() const override { return !m_session || m_session->paused(); }

    void setAudioVolume(int volume) override
    {
        m_settings->volume = std::clamp(volume, 0, SDL_MIX_MAXVOLUME);
    }
    int audioVolume() const override { return m_settings->volume; }
    void setMute(bool mute) override { m_settings->mute = mute; }
    bool mute() const override { return m_settings->mute; }
    void setScreenWidth(int width) override { m_settings->screenWidth = std::max(0, width); }
    void setScreenHeight(int height) override { m_settings->screenHeight = std::max(0, height); }
    void setVideoFilter(const QString& filter) override { m_videoFilter = filter; }
    QString lastError() const override { return m_lastError; }

private:
    // SDL's audio subsystem, started on first use. Without it (no driver, no device) files
    // still play, silently, on the system clock.
    void ensureAudio()
    {
        if (m_sdlAudio)
            return;
        // SIGINT and SIGTERM stay the program's: SDL must not turn them into quit events.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetMainReady();
        m_sdlAudio = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    }

    SessionEvents MakeEvents(uint64_t id)
    {
        SessionEvents events;
        std::shared_ptr<EventGate> gate = m_gate;
        events.position = [this, gate, id](int64_t positionUs) {
            gate->Post([this, id, positionUs] {
                if (!m_session || m_sessionId != id)
                    return;
                RefreshTargetSize();
                if (OnPosition)
                    OnPosition(positionUs);
            });
        };
        events.state = [this, id](PlayState state) { PostState(id, state); };
        return events;
    }

    // Runs on the player's thread whenever an event comes by, so that a resized target is
    // filled from the next picture on.
    void RefreshTargetSize()
    {
        const QSize size = m_target ? m_target->targetSize() : QSize();
        m_settings->targetWidth = std::max(0, size.width());
        m_settings->targetHeight = std::max(0, size.height());
    }

    void PostState(uint64_t id, PlayState state)
    {
        m_gate->Post([this, id, state] {
            if (m_session && m_sessionId == id && OnState)
                OnState(state);
        });
    }

    std::unique_ptr<QObject> m_relay;
    std::shared_ptr<EventGate> m_gate;
    std::shared_ptr<SharedSettings> m_settings;
    std::unique_ptr<PlaybackSession> m_session;
    uint64_t m_sessionId = 0;
    uint64_t m_nextSessionId = 1;
    VideoTarget* m_target = nullptr;
    QString m_openedFileName;
    QString m_lastError;
    QString m_videoFilter;
    bool m_sdlAudio = false;
};

} // namespace

std::unique_ptr<MediaPlayer> createFfPlayer()
{
    return std::make_unique<FfmpegPlayer>();
}

} // namespace quillon::media
