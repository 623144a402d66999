#pragma once
// The encoders of a plan, set up the same way for the settings check, the conversion and the
// split audio encoder. Any thread; each context is used by one thread at a time.
#include "media/ff_engine_plan.h"

namespace quillon::media {

// Encoder contexts configured as the pipeline opens them (not yet opened). `globalHeader` when
// the muxer wants extradata.
CodecContextPtr makeVideoEncoder(const OutputPlan& plan, bool globalHeader);
CodecContextPtr makeAudioEncoder(const OutputPlan& plan, bool globalHeader);
// Opens an encoder made above, applying the plan's private options; false with *error.
bool openEncoder(AVCodecContext* ctx, const OutputPlan& plan, QString* error);

// How many video encoders openEncoder has opened in this process: a diagnostic that tells how
// often a conversion's set-up pays for one (x265 and AV1 take long to open).
int64_t videoEncodersOpened();

} // namespace quillon::media
