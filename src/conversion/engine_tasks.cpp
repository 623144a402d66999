#include "engine_tasks.h"

namespace quillon {

int AddTaskInput(media::TFFmpegVCL& engine, int taskIndex, const media::TInputOptions& input,
                 bool first)
{
    if (first)
        return engine.AddTask(input.FileName, input);
    engine.AddInputFile(taskIndex, input.FileName, input);
    return taskIndex;
}

bool SetTaskOutput(media::TFFmpegVCL& engine, RunState& run, QStringList& mergeTemp,
                   const TTree& currentTask, int taskIndex, const media::TOutputOptions& output)
{
    if (!engine.SetOutputFile(taskIndex, output.FileName, output)) {
        engine.RemoveTask(taskIndex);
        return false;
    }
    if (!run.FinalPhase)
        run.EngineTaskIDs.append(QString::number(currentTask.TaskID));
    if (currentTask.IsMerge)
        mergeTemp.append(output.FileName);
    return true;
}

} // namespace quillon
