#pragma once
// Loudness normalisation: a first pass over an input's sound measures its integrated loudness
// (ITU-R BS.1770, the ebur128 filter); the conversion then applies the gain it found. Worker
// thread only.
#include "media/ff_job_support.h"
#include "media/ff_loudness_tags.h"

namespace quillon::media {

// Highest true peak after loudness normalisation (-1 dBTP, linear).
constexpr double kPeakCeiling = 0.891;

// What the conversion applies to an input's sound.
struct LoudnessGain {
    double gainDb = 0;       // brings the integrated loudness to the target
    bool limitPeaks = false; // the gain would push true peaks past kPeakCeiling
};

// Measures the sound of `facts` as the conversion will have it: trimmed to `window` (its
// trims, on the input's own timeline) and mixed to the plan's rate and channels. Silence, or
// an input without a decodable sound stream, gets no gain. Honours the hooks' gate and stop
// flag (throws JobStopped); throws JobError when the measurement cannot be set up.
LoudnessGain measureLoudness(const InputFacts& facts, const OutputPlan& plan,
                             const InputWindow& window, const JobHooks& hooks);

// Measures as measureLoudness does: the integrated loudness and true peak of the sound,
// before any volume or gain of the plan.
TrackLoudness measureTrackLoudness(const InputFacts& facts, const OutputPlan& plan,
                                   const InputWindow& window, const JobHooks& hooks);

// The filters that apply `gain`, each followed by a comma ("volume=3.000dB,").
QString loudnessFilters(const LoudnessGain& gain);

} // namespace quillon::media
