#include "media_impl.h"

extern "C" {
#include <libavutil/log.h>
}

namespace quillon::media {
namespace {

class FfmpegMediaModule final : public TMediaModule {
public:
    std::unique_ptr<TAVProbe> CreateProbe() override { return CreateAvProbe(); }
    std::unique_ptr<TFFmpegVCL> CreateEngine() override { return CreateFfmpegEngine(); }
    std::unique_ptr<TFFPlayer> CreatePlayer() override { return CreateFfPlayer(); }
    std::unique_ptr<TSnapshotWriter> CreateSnapshotWriter() override
    {
        return CreateSnapshotWriterImpl();
    }
    std::unique_ptr<TSoundPlayer> CreateSoundPlayer() override { return CreateSdlSoundPlayer(); }
};

} // namespace
} // namespace quillon::media

extern "C" __attribute__((visibility("default"))) quillon::media::TMediaModule*
quillon_create_media_module()
{
    // FFmpeg's warnings would land on the user's terminal; failures reach the program as
    // last-error texts instead.
    av_log_set_level(AV_LOG_ERROR);
    return new quillon::media::FfmpegMediaModule;
}
