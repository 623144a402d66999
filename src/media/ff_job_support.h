#pragma once
// What the parts of one conversion job share: its errors, time units and texts, and the
// position of the input being converted on the output's timeline. Worker thread only.
#include "media/ff_engine_job.h"

#include <stdexcept>

namespace quillon::media {

constexpr AVRational kMicros{1, AV_TIME_BASE};

// Errors inside the pipeline travel as exceptions and end the job as Failed.
struct JobError : std::runtime_error {
    explicit JobError(const QString& text) : std::runtime_error(text.toStdString()) {}
};
// The owner asked the job to stop; the output is closed with what it has.
struct JobStopped {};

// Throws JobError "what: reason" for a negative AVERROR code.
void checkAv(int err, const char* what);

// Throws JobStopped when the owner has set the stop flag.
void throwIfStopped(const JobHooks& hooks);

// Output position reached, microseconds on the output timeline, to the owner's progress hook.
inline void reportProgress(const JobHooks& hooks, int64_t positionUs)
{
    if (hooks.progress)
        hooks.progress(positionUs);
}

// Opens an input of the job; throws JobStopped when stopped meanwhile, JobError otherwise.
InputContextPtr openJobInput(const InputFacts& in, const JobHooks& hooks);

// The picked stream of the kind `type` (video, audio or subtitle); -1 when none.
int pickStream(AVFormatContext* ic, const OptionLines& lines, AVMediaType type);

// Seconds with six decimals, as filter options take them.
QString secondsText(int64_t us);
// "hh:mm:ss.mmm" for the texts a user reads.
QString clockText(int64_t us);

// Where the input being converted sits: microseconds, the trims on the input's own timeline
// (counted from its start time), the offset on the output's.
struct InputWindow {
    int64_t inputStartUs = 0;       // the input's start time
    int64_t trimStartUs = 0;        // first moment converted
    int64_t trimEndUs = -1;         // end of what is converted; -1 the whole input
    int64_t offsetUs = 0;           // where the input's converted part starts in the output
    bool audioOffsetPending = true; // the audio queue has not been brought up to offsetUs yet
};

// What the job has done so far, over every input; the job's outcome and texts come from it.
struct JobCounters {
    int64_t decodedFrames = 0;  // frames decoded (or packets copied) from every input
    int64_t framesOut = 0;      // frames given to the encoders or packets copied
    int64_t inputReachedUs = 0; // end of the last frame read, on the input's own timeline
    QString decodeError;        // the last decoder error, for a task that ends with nothing
    // Where the first decoder error was met (input timeline, -1 none) and how many frames had
    // been decoded then: frames decoded after it mean damaged data was skipped there.
    int64_t damagedAtUs = -1;
    int64_t decodedAtDamage = 0;
    void noteDecodeError(const QString& error)
    {
        decodeError = error;
        if (damagedAtUs < 0) {
            damagedAtUs = inputReachedUs;
            decodedAtDamage = decodedFrames;
        }
    }
};

} // namespace quillon::media
