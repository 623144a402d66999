#pragma once
// Plays wave files on SDL's audio thread: the stand-in for an asynchronous system sound.
#include "media_api.h"

#include <QString>
#include <cstdint>

namespace quillon::media {

class SdlSoundPlayer final : public SoundPlayer {
public:
    SdlSoundPlayer() = default;
    ~SdlSoundPlayer() override;
    SdlSoundPlayer(const SdlSoundPlayer&) = delete;
    SdlSoundPlayer& operator=(const SdlSoundPlayer&) = delete;

    // Loads the whole wave file, opens an output device in its format and queues the samples;
    // SDL's audio thread plays them while the caller goes on. False (LastError) when the file
    // is no readable wave file or no audio device can be opened. SDL's audio subsystem starts
    // on the first call.
    bool playAsync(const QString& fileName) override;
    // Cuts the sound off and releases the device.
    void stopSound() override;

    // True while samples of the current sound are still waiting to be played.
    bool isPlaying() const;
    QString lastError() const { return m_lastError; }

private:
    bool ensureAudio();

    bool m_audioStarted = false;
    uint32_t m_device = 0; // SDL_AudioDeviceID, 0 = none
    QString m_lastError;
};

} // namespace quillon::media
