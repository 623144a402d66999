#include "sound_player_sdl.h"

#include "media_impl.h"

#include <SDL.h>

#include <QFile>
#include <memory>

namespace quillon::media {
namespace {

struct WavBufferDeleter {
    void operator()(Uint8* buffer) const { SDL_FreeWAV(buffer); }
};

QString SdlError()
{
    return QString::fromUtf8(SDL_GetError());
}

} // namespace

SdlSoundPlayer::~SdlSoundPlayer()
{
    stopSound();
    if (m_audioStarted)
        SDL_QuitSubSystem(SDL_INIT_AUDIO); // reference-counted: the player's use stays intact
}

bool SdlSoundPlayer::ensureAudio()
{
    if (m_audioStarted)
        return true;
    // SIGINT and SIGTERM stay the program's: SDL must not turn them into quit events.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        m_lastError = QStringLiteral("no audio output: %1").arg(SdlError());
        return false;
    }
    m_audioStarted = true;
    return true;
}

bool SdlSoundPlayer::playAsync(const QString& fileName)
{
    stopSound();
    m_lastError.clear();
    if (!QFile::exists(fileName)) {
        m_lastError = QStringLiteral("the sound file \"%1\" does not exist").arg(fileName);
        return false;
    }
    if (!ensureAudio())
        return false;

    SDL_AudioSpec spec{};
    Uint8* raw = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(QFile::encodeName(fileName).constData(), &spec, &raw, &length)) {
        m_lastError = QStringLiteral("can not read \"%1\": %2").arg(fileName, SdlError());
        return false;
    }
    std::unique_ptr<Uint8, WavBufferDeleter> samples(raw);
    spec.callback = nullptr; // queued playback: SDL's thread pulls from the queue
    spec.userdata = nullptr;

    // No allowed changes: SDL converts from the file's format to whatever the device takes.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &spec, nullptr, 0);
    if (device == 0) {
        m_lastError = QStringLiteral("no audio device: %1").arg(SdlError());
        return false;
    }
    if (SDL_QueueAudio(device, samples.get(), length) != 0) {
        m_lastError = QStringLiteral("can not play \"%1\": %2").arg(fileName, SdlError());
        SDL_CloseAudioDevice(device);
        return false;
    }
    m_device = device;
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void SdlSoundPlayer::stopSound()
{
    if (m_device != 0) {
        SDL_CloseAudioDevice(m_device); // waits for SDL's audio thread to end
        m_device = 0;
    }
}

bool SdlSoundPlayer::isPlaying() const
{
    return m_device != 0 && SDL_GetAudioDeviceStatus(m_device) == SDL_AUDIO_PLAYING &&
           SDL_GetQueuedAudioSize(m_device) > 0;
}

std::unique_ptr<SoundPlayer> createSdlSoundPlayer()
{
    return std::make_unique<SdlSoundPlayer>();
}

} // namespace quillon::media
