#pragma once
// A scripted stand-in for the player: it records what the program asks of it and lets a test
// fire the player's events by hand. open() reports the configured duration through OnFileOpen
// before it returns, as the real player does; names containing "broken" fail to open.
#include "media/media_api.h"

#include <QStringList>

namespace quillon::test {

class FakePlayer : public media::MediaPlayer {
public:
    int64_t duration = 399000000; // what OnFileOpen reports
    int64_t position = 0;         // PlayPosition
    bool hasVideo = true;
    bool opened = false;
    bool paused = true;
    int volume = 128;
    bool muted = false;
    QString fileName;
    media::VideoTarget* target = nullptr;
    QStringList calls; // "Open <name> paused|playing", "Stop wait", "Pause", "Resume",
                       // "Seek <us>"

    bool open(const QString& name, media::VideoTarget* videoTarget, bool startPaused) override
    {
        calls << QStringLiteral("Open %1 %2").arg(name, startPaused ? "paused" : "playing");
        if (name.contains(QLatin1String("broken")))
            return false;
        opened = true;
        paused = startPaused;
        fileName = name;
        target = videoTarget;
        position = 0;
        if (OnFileOpen)
            OnFileOpen(duration, 320, 240, 0, 0);
        return true;
    }
    void stop(bool wait) override
    {
        calls << (wait ? QStringLiteral("Stop wait") : QStringLiteral("Stop nowait"));
        opened = false;
        paused = true;
    }
    void pause() override
    {
        calls << QStringLiteral("Pause");
        paused = true;
    }
    void resume() override
    {
        calls << QStringLiteral("Resume");
        if (opened)
            paused = false;
    }
    void seek(int, int64_t positionUs) override
    {
        calls << QStringLiteral("Seek %1").arg(positionUs);
        position = positionUs;
    }
    QImage grabFrame() const override { return {}; }
    QString openedFileName() const override { return fileName; }
    int64_t playPosition() const override { return position; }
    int videoStreamIndex() const override { return opened && hasVideo ? 0 : -1; }
    int audioStreamIndex() const override { return opened ? 1 : -1; }
    bool isPaused() const override { return !opened || paused; }
    void setAudioVolume(int v) override { volume = v; }
    int audioVolume() const override { return volume; }
    void setMute(bool m) override { muted = m; }
    bool mute() const override { return muted; }
    void setScreenWidth(int) override {}
    void setScreenHeight(int) override {}
    void setVideoFilter(const QString&) override {}
    QString lastError() const override { return {}; }

    // The player reached a position.
    void reach(int64_t positionUs)
    {
        position = positionUs;
        if (OnPosition)
            OnPosition(positionUs);
    }
    void report(media::PlayState state)
    {
        if (OnState)
            OnState(state);
    }
};

} // namespace quillon::test
