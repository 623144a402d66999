#pragma once
// The joining pass of a run with merge tasks, as plain logic over the engine interface: after
// the members were converted into temporary files, each merge task's pieces become the inputs
// of one engine task that copies them into the final output.
#include "conversion/engine_tasks.h"
#include "conversion/options_builder.h"
#include "media/media_api.h"
#include "tasks/task_model.h"

#include <QStringList>

namespace quillon {

enum class JoinSetup {
    Busy,   // the engine is still converting: nothing done, try again later
    Queued, // the engine's list holds one joining task per merge task; start it
    Failed  // an output was refused: nothing of the pass may be converted
};

// Fills the engine's list for the joining pass. `mergeTemp` holds the pieces of each merge task
// in order, each group closed by a single blank; `mergeIdList` the merge tasks' numbers in the
// same order. Sets run.FinalPhase and run.JoinInputs; on success replaces run.EngineTaskIds by
// the numbers of the merge tasks that got a joining task (engine task g stands for the g-th of
// them) and empties `mergeIdList`. A piece the engine cannot read is left out; a merge task
// with no readable piece gets no joining task. Each joining task is numbered from `ids`.
JoinSetup setUpJoiningPass(media::ConversionEngine& engine, RunState& run,
                           const QStringList& mergeTemp, QStringList& mergeIdList,
                           const TaskModel& model, TaskIdCounter& ids, BuildContext context);

} // namespace quillon
