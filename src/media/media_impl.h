#pragma once
// Constructors of the FFmpeg/SDL implementations, used by the module's factory and by tests
// that link the implementation directly. Never included by the program.
#include "media/media_api.h"

namespace quillon::media {

std::unique_ptr<MediaProbe> createAvProbe();
std::unique_ptr<ConversionEngine> createFfmpegEngine();
std::unique_ptr<MediaPlayer> createFfPlayer();
std::unique_ptr<SnapshotWriter> createSnapshotWriterImpl();
std::unique_ptr<SoundPlayer> createSdlSoundPlayer();

} // namespace quillon::media
