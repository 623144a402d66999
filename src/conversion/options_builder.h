#pragma once
// Turns one task record into the engine's option records and names its output file. Plain
// logic: no widgets, no engine calls; every input the rules depend on is passed in.
#include "core/task_record.h"
#include "media/media_api.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace quillon {

// How a clip's start is applied: Accuracy decodes from the beginning and drops what lies before
// the start ("ss" after the input); Speed seeks in the input ("ss" before the input).
enum class ClipMode { Accuracy, Speed };

// Everything besides the task that decides the options.
struct BuildContext {
    ClipMode clipMode = ClipMode::Accuracy;
    QString outputFolder; // the main window's output folder box
    QString exeFolder;    // holds the "Merge" folder for merge temporaries
    // Writable working folder for merge temporaries; empty: the "Merge" folder in exeFolder.
    QString mergeFolder;
    bool finalPhase = false; // the run's last phase (stop asked for, or the merge joining pass)
    bool joinInputs = false; // concatenate all inputs of an engine task
    // "Normalize loudness": integrated loudness in LUFS every output is brought to; 0 = off.
    double loudnessTarget = 0;
};

// The LUFS value of a "Normalize loudness" choice, in the preference's order: 0 off, 1 EBU R128
// (-23), 2 streaming (-14), 3 podcasts (-16); an index out of range is off (0).
double loudnessTargetAt(int index);

// Round to nearest, halves to even (the rounding of every percentage and pixel size here).
int64_t roundHalfEven(double value);

// The shortest text that reads back as the same double, with "." as decimal separator:
// 25 -> "25", 29.97 -> "29.97", 320/240 -> "1.3333333333333333".
QString shortestDecimalText(double value);

// The input record of a task. Audio files (by extension) get "vn=1" so cover pictures are
// ignored; a clip's start is a seek in the input only in Speed mode.
media::InputOptions buildInputOptions(const TaskRecord& task, ClipMode clipMode);

// The output record of a task, or nothing for a task without profile ("---") or already
// "Done". Writes back the normalised encoder names (lower case, "Default" emptied) into `task`.
// Looks at the output folder to pick a free file name (see OutputFileName).
std::optional<media::OutputOptions> buildOutputOptions(TaskRecord& task,
                                                       const BuildContext& context);

// The output path for a task with extension `ext` (with its dot, or "_rv10.rm"): base name
// "Merge_Temp" in the merge folder (see BuildContext) for a merge task, else the base name of
// OutputName in the output folder; then "_(new)", or "_(new_" n ")" with the first n from 1 whose
// name is free. A name is taken by any directory entry: files, folders and symbolic links,
// dangling ones included (the engine creates its outputs exclusively and never writes through a
// link).
QString outputFileName(const TaskRecord& task, const QString& ext, const BuildContext& context);

// What a video encoder accepts: the largest picture (sides and pixel count, pads included) and
// the range of frame rates. Rates outside the range are refused rather than converted for ever.
struct VideoEncoderLimits {
    int maxWidth = 0;
    int maxHeight = 0;
    int64_t maxPixels = 0;
    double minFrameRate = 0;
    double maxFrameRate = 0;
};

// The limits of the encoder an output ends up with: `videoCodec` as in OutputOptions ("libx264",
// "mpeg4" ...), or empty for the container's default, taken from `fileExt` (".avi", ".mpg" ...).
VideoEncoderLimits videoEncoderLimits(const QString& videoCodec, const QString& fileExt);

// Checks a frame size and rate (0 = not set) against those limits. Empty when they fit, else a
// message naming the value asked for and what the encoder takes, e.g.
// "The frame size 100000x100000 is more than the encoder "libx264" takes (at most 8192x8192)".
QString videoSettingsProblem(const QString& videoCodec, const QString& fileExt, int width,
                             int height, double frameRate);

// The same check on a built output record (its size with the pads, its rate); empty for an
// output without video.
QString videoSettingsProblem(const media::OutputOptions& options);

// True when `path` names any directory entry, a symbolic link whose target is missing included.
bool directoryEntryExists(const QString& path);

} // namespace quillon
