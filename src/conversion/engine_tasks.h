#pragma once
// Handing built option records to the engine and keeping the run's bookkeeping in step.
#include "core/task_record.h"
#include "media/media_api.h"

#include <QStringList>

namespace quillon {

// Where a run stands. Idle until the first run of the program starts; Finished once a run has
// ended (or its dialog closed) until the next one starts.
enum class RunPhase { Idle, Converting, Paused, Stopping, Joining, Finished };

// Bookkeeping of one run, owned by the main window and shared with the progress dialog and the
// merge pass. All access on the UI thread.
struct RunState {
    RunPhase Phase = RunPhase::Idle;
    // Entry i: the task number of the list task behind engine task i.
    QList<int> EngineTaskIds;
    // The run's last phase: the user stopped it, or the merge joining pass is set up.
    bool FinalPhase = false;
    // Set by the merge joining pass and never cleared: engine tasks with several inputs join
    // them into one output.
    bool JoinInputs = false;
    // The user confirmed a stop; the end-of-list report that the stop causes must not finish
    // the run (no after-done action, no merge pass). Cleared when the progress dialog closes.
    bool StopRequested = false;
};

// With `first`, makes a new engine task from the input and returns its index (-1 when the
// engine cannot read the input). Otherwise adds the input to engine task `taskIndex`, ignoring
// a refusal, and returns `taskIndex`.
int addTaskInput(media::ConversionEngine& engine, int taskIndex, const media::InputOptions& input,
                 bool first);

// Sets the output of engine task `taskIndex`. On success records `currentTask`'s TaskID behind
// the engine index (not in the final phase, whose indexes are mapped by the merge pass) and, for
// a merge task, the temporary output path in `mergeTemp`. On failure the half-built engine task
// is removed. Returns whether the engine accepted the output.
bool setTaskOutput(media::ConversionEngine& engine, RunState& run, QStringList& mergeTemp,
                   const TaskRecord& currentTask, int taskIndex,
                   const media::OutputOptions& output);

} // namespace quillon
