/*
 * Hands built option records to the engine. addTaskInput either opens a new engine task or adds an
 * input to an existing one. setTaskOutput completes the task and records which list task stands
 * behind each engine index, plus any merge temporary output.
 */
#include "engine_tasks.h"

namespace quillon {

int addTaskInput(media::ConversionEngine& engine, int taskIndex, const media::InputOptions& input,
                 bool first)
{
    if (first)
        return engine.addTask(input.FileName, input);
    engine.addInputFile(taskIndex, input.FileName, input);
    return taskIndex;
}

bool setTaskOutput(media::ConversionEngine& engine, RunState& run, QStringList& mergeTemp,
                   const TaskRecord& currentTask, int taskIndex, const media::OutputOptions& output)
{
    if (!engine.setOutputFile(taskIndex, output.FileName, output)) {
        engine.removeTask(taskIndex);
        return false;
    }
    if (!run.FinalPhase)
        run.EngineTaskIds.append(currentTask.TaskID);
    if (currentTask.IsMerge)
        mergeTemp.append(output.FileName);
    return true;
}

} // namespace quillon
