#include "media/ff_log.h"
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
    // FFmpeg's lines would land on the user's terminal (a damaged file's decoder repeats its
    // complaint for every broken frame): they go to the program's log, and failures reach the
    // program as last-error texts.
    av_log_set_level(AV_LOG_ERROR);
    quillon::media::installFfmpegLog();
    return new quillon::media::FfmpegMediaModule;
}
