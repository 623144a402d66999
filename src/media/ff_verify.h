#pragma once
// The verify step of a conversion ("verify=1"): the finished output is opened and every packet
// of its streams decoded; an output of a lossless encoder made sample for sample from one input
// (no gain, no new rate, channels or shallower depth, no trim) must decode to exactly the
// input's samples. Worker thread, after the output's trailer is written.
#include "media/ff_engine_job.h"

namespace quillon::media {

// Reads the output under its part name (the file written, not yet renamed).
// Empty when the output passed; else why it did not ("The output cannot be decoded at
// 00:01:02: Invalid data found when processing input"). Throws JobStopped when stopped.
QString verifyOutput(const std::vector<InputFacts>& inputs, const OutputPlan& plan,
                     const JobHooks& hooks);

// The steps of verifyOutput on files: `output` decodes completely, and when `source` is not
// empty its first audio stream decodes to the same samples as the output's (both read as
// left-aligned 32-bit values). `stop` may be null.
QString verifyFile(const QString& output, const QString& source, std::atomic<bool>* stop);

// Whether the plan keeps every sample of its input (see above), so verifyOutput compares.
bool planKeepsSamples(const std::vector<InputFacts>& inputs, const OutputPlan& plan);

} // namespace quillon::media
