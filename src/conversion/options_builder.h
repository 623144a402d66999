#pragma once
// Turns one task record into the engine's option records and names its output file. Plain
// logic: no widgets, no engine calls; every input the rules depend on is passed in.
#include "media/media_api.h"
#include "tasks/task_record.h"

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
};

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
// file does not exist yet.
QString outputFileName(const TaskRecord& task, const QString& ext, const BuildContext& context);

} // namespace quillon
