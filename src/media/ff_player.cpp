// TFFPlayer over FFmpeg and SDL2 audio. The player object lives on the thread that created it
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
    void Close()
    {
        std::lock_guard lock(m_mutex);
        m_relay = nullptr;
    }

private:
    std::mutex m_mutex;
    QObject* m_relay;
};

class FfPlayer final : public TFFPlayer {
public:
    FfPlayer()
        : m_relay(std::make_unique<QObject>()), m_gate(std::make_shared<EventGate>(m_relay.get())),
          m_settings(std::make_shared<SharedSettings>())
    {
    }

    ~FfPlayer() override
    {
        m_gate->Close();
        m_session.reset();
        m_relay.reset(); // drops events still queued
        if (m_sdlAudio)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool Open(const QString& fileName, TVideoTarget* target, bool startPaused) override
    {
        Stop(true);
        m_lastError.clear();
        EnsureAudio();
        const uint64_t id = m_nextSessionId++;
        m_target = target;
        RefreshTargetSize();
        auto session = std::make_unique<PlaybackSession>(m_settings, MakeEvents(id), target);
        if (!session->Open(fileName, m_videoFilter, m_sdlAudio, &m_lastError)) {
            m_target = nullptr;
            return false;
        }
        m_session = std::move(session);
        m_sessionId = id;
        m_openedFileName = fileName;
        m_session->Start(startPaused);
        if (!startPaused)
            PostState(id, TPlayState::psPlay);
        if (OnFileOpen) {
            const QSize frame = m_session->FrameSize();
            const QSize screen = m_session->ScreenSize();
            OnFileOpen(m_session->DurationUs(), frame.width(), frame.height(), screen.width(),
                       screen.height());
        }
        return true;
    }

    // Closes before returning in both forms: every thread of the session wakes on the abort
    // flag (reads are interrupted), so closing takes no longer than one decoding step.
    void Stop(bool /*wait*/) override
    {
        if (!m_session)
            return;
        m_session->Stop();
        m_session.reset();
        if (m_target)
            m_target->Clear();
        m_target = nullptr;
        // Reported at once (Stop runs on the owner's thread): a report queued behind a file that
        // is opened right after would reset that file's state.
        if (OnState)
            OnState(TPlayState::psStop);
    }

    void Pause() override
    {
        if (!m_session || m_session->Paused())
            return;
        m_session->SetPaused(true);
        PostState(m_sessionId, TPlayState::psPause);
    }

    void Resume() override
    {
        if (!m_session || !m_session->Paused())
            return;
        m_session->SetPaused(false);
        PostState(m_sessionId, TPlayState::psResume);
    }

    void Seek(int /*flags*/, int64_t positionUs) override
    {
        if (m_session)
            m_session->Seek(positionUs);
    }

    QImage GrabFrame() const override { return m_session ? m_session->Grab() : QImage(); }
    QString OpenedFileName() const override { return m_openedFileName; }
    int64_t PlayPosition() const override { return m_session ? m_session->PositionUs() : 0; }
    int VideoStreamIndex() const override { return m_session ? m_session->VideoStreamIndex() : -1; }
    int AudioStreamIndex() const override { return m_session ? m_session->AudioStreamIndex() : -1; }
    bool IsPaused() const override { return !m_session || m_session->Paused(); }

    void SetAudioVolume(int volume) override
    {
        m_settings->volume = std::clamp(volume, 0, SDL_MIX_MAXVOLUME);
    }
    int AudioVolume() const override { return m_settings->volume; }
    void SetMute(bool mute) override { m_settings->mute = mute; }
    bool Mute() const override { return m_settings->mute; }
    void SetScreenWidth(int width) override { m_settings->screenWidth = std::max(0, width); }
    void SetScreenHeight(int height) override { m_settings->screenHeight = std::max(0, height); }
    void SetVideoFilter(const QString& filter) override { m_videoFilter = filter; }
    QString LastError() const override { return m_lastError; }

private:
    // SDL's audio subsystem, started on first use. Without it (no driver, no device) files
    // still play, silently, on the system clock.
    void EnsureAudio()
    {
        if (m_sdlAudio)
            return;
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
        events.state = [this, id](TPlayState state) { PostState(id, state); };
        return events;
    }

    // Runs on the player's thread whenever an event comes by, so that a resized target is
    // filled from the next picture on.
    void RefreshTargetSize()
    {
        const QSize size = m_target ? m_target->TargetSize() : QSize();
        m_settings->targetWidth = std::max(0, size.width());
        m_settings->targetHeight = std::max(0, size.height());
    }

    void PostState(uint64_t id, TPlayState state)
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
    TVideoTarget* m_target = nullptr;
    QString m_openedFileName;
    QString m_lastError;
    QString m_videoFilter;
    bool m_sdlAudio = false;
};

} // namespace

std::unique_ptr<TFFPlayer> CreateFfPlayer()
{
    return std::make_unique<FfPlayer>();
}

} // namespace quillon::media
