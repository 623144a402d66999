#include "merge_pass.h"

#include "conversion/merge_join.h"

namespace quillon {

JoinSetup setUpJoiningPass(media::ConversionEngine& engine, RunState& run,
                           const QStringList& mergeTemp, QStringList& mergeIdList,
                           const TaskModel& model, TaskIdCounter& ids, BuildContext context)
{
    if (!engine.clearTasks())
        return JoinSetup::Busy;

    QList<int> joinedIds;
    QStringList unused; // the joining tasks are no merge tasks: no temporaries of their own
    TaskRecord piece;
    int index = -1;
    bool first = true;
    int group = 0;
    for (const QString& entry : mergeTemp) {
        if (entry != QLatin1String(" ")) {
            piece.TaskID = ids.next();
            piece.SourceFile = piece.OutputName = entry;
            const int added =
                addTaskInput(engine, index, buildInputOptions(piece, ClipMode::Accuracy), first);
            if (first && added >= 0) {
                index = added;
                first = false;
            }
            continue;
        }
        // The end of a merge task's pieces.
        run.JoinInputs = true;
        run.FinalPhase = true;
        const int id = mergeIdList.value(group++).toInt();
        if (first)
            continue; // not one piece could be read
        const TaskRecord* mergeTask = model.record(model.findTaskNodeByID(id));
        if (!mergeTask)
            return JoinSetup::Failed;
        TaskRecord join = makeJoinTask(*mergeTask, piece.TaskID);
        context.finalPhase = true;
        context.joinInputs = true;
        const std::optional<media::OutputOptions> output = buildOutputOptions(join, context);
        if (!output || !setTaskOutput(engine, run, unused, join, index, *output))
            return JoinSetup::Failed;
        joinedIds << id;
        first = true;
        index = -1;
    }
    run.EngineTaskIds = joinedIds;
    mergeIdList.clear();
    return JoinSetup::Queued;
}

} // namespace quillon
