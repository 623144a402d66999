#pragma once
// Constructors of the FFmpeg/SDL implementations, used by the module's factory and by tests
// that link the implementation directly. Never included by the program.
#include "media/media_api.h"

namespace quillon::media {

std::unique_ptr<TAVProbe> CreateAvProbe();
std::unique_ptr<TFFmpegVCL> CreateFfmpegEngine();
std::unique_ptr<TFFPlayer> CreateFfPlayer();
std::unique_ptr<TSnapshotWriter> CreateSnapshotWriterImpl();
std::unique_ptr<TSoundPlayer> CreateSdlSoundPlayer();

} // namespace quillon::media
