#pragma once
// The depth of the samples an output keeps: the "bits_per_sample:a" line ("16", "24" or
// "source") for lossless and PCM encoders, and dither wherever an output holds fewer bits than
// its source. Runs on the planning thread with the plan (see ff_engine_plan.h).
#include "media/ff_input_facts.h"

namespace quillon::media {

struct OutputPlan;

// Significant bits of the integer samples an input stream carries; 0 for float samples or
// when unknown.
int sourceSampleBits(const AVCodecParameters* par);

// Applies "bits_per_sample:a" to the planned encoder (a PCM encoder of another depth may take
// its place) and sets the sample format; then marks the plan for dither when its samples are
// shallower than the input's. False with *error for a value that is not 16, 24 or "source".
// Call after the encoder's default sample format is planned.
bool planSampleDepth(const InputFacts& input, const OptionLines& lines, OutputPlan* plan,
                     QString* error);

// Significant bits of the integer samples an encoder writes in `format`; 0 for float samples.
int encodedSampleBits(const AVCodec* encoder, AVSampleFormat format);

} // namespace quillon::media
