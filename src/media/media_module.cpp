#include "media_impl.h"

extern "C" {
#include <libavutil/log.h>
}

namespace quillon::media {
namespace {

class FfmpegMediaModule final : public MediaModule {
public:
    std::unique_ptr<MediaProbe> createProbe() override { return createAvProbe(); }
    std::unique_ptr<ConversionEngine> createEngine() override { return createFfmpegEngine(); }
    std::unique_ptr<MediaPlayer> createPlayer() override { return createFfPlayer(); }
    std::unique_ptr<SnapshotWriter> createSnapshotWriter() override
    {
        return createSnapshotWriterImpl();
    }
    std::unique_ptr<SoundPlayer> createSoundPlayer() override { return createSdlSoundPlayer(); }
};

} // namespace
} // namespace quillon::media

extern "C" __attribute__((visibility("default"))) quillon::media::MediaModule*
quillon_create_media_module()
{
    // FFmpeg's warnings would land on the user's terminal; failures reach the program as
    // last-error texts instead.
    av_log_set_level(AV_LOG_ERROR);
    return new quillon::media::FfmpegMediaModule;
}
