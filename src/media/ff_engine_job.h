#pragma once
// One conversion: the inputs of an engine task, demuxed, decoded, filtered, encoded (or copied)
// and muxed into the planned output. Runs entirely on the calling worker thread.
#include "media/ff_engine_plan.h"
#include "media/ff_loudness_tags.h"

#include <QImage>
#include <atomic>
#include <functional>
#include <optional>

namespace quillon::media {

struct JobHooks {
    std::atomic<bool>* stop = nullptr; // set by the owner; also ends blocked reads
    // Blocks while the owner has paused the engine; returns at once when running or stopping.
    std::function<void()> gate;
    // Waits a moment before an input that had no data ready (AVERROR(EAGAIN)) is read again;
    // returns at once when stopping. Empty: read again at once.
    std::function<void()> retryWait;
    // Output position reached, microseconds on the output timeline. Called often.
    std::function<void(int64_t positionUs)> progress;
    // Asked before each converted picture; true when a preview picture is wanted now.
    std::function<bool()> previewWanted;
    std::function<void(const QImage& picture)> preview;
    // Per-frame hook on the output picture (may change it); empty when the task has none.
    std::function<void(QImage& frame)> frameHook;
    // Above 1: the audio is encoded in chunks on this many threads and joined (see
    // ff_split_encode.h), when the plan and the encoder allow it.
    int audioSplitThreads = 0;
};

enum class JobOutcome { Finished, Stopped, Failed };

// Converts; on Failed *error says why. The output file is left as written (the caller deletes
// it on failure). Stopped outputs are closed with their trailer so what was written plays; a
// stopped output that cannot be closed fails the job with *error.
// A damaged input fails the job only when nothing of it could be converted; otherwise the
// job finishes with what it decoded and *warning (may be null) says where the input broke off.
// A finished job that tagged its output with ReplayGain leaves the output's measured loudness,
// its gating blocks included, in *loudness (may be null); otherwise *loudness is not touched.
JobOutcome runJob(const std::vector<InputFacts>& inputs, const OutputPlan& plan,
                  const JobHooks& hooks, QString* error, QString* warning = nullptr,
                  std::optional<TrackLoudness>* loudness = nullptr);

} // namespace quillon::media
