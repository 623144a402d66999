/*
 * Sets up the joining pass. It first empties the engine's list. For each group, the first readable
 * converted piece creates an engine task and later pieces join it as extra inputs. That task is
 * then given the output built from `makeJoinTask`.
 */
#include "merge_pass.h"

#include "conversion/merge_join.h"

namespace quillon {

JoinSetup setUpJoiningPass(media::ConversionEngine& engine,
                           const std::vector<MergeGroupRun>& groups, std::vector<JoinTask>& joins,
                           TaskIdCounter& ids, BuildContext context)
{
    // A refused clear means the engine is busy: `joins` and the engine are left untouched.
    if (!engine.clearTasks())
        return JoinSetup::Busy;
    joins.clear();
    context.finalPhase = true;
    context.joinInputs = true;
    for (size_t g = 0; g < groups.size(); ++g) {
        const MergeGroupRun& group = groups[g];
        TaskRecord piece;
        int index = -1;
        for (qsizetype i = 0; i < group.pieces.size(); ++i) {
            // Pieces beyond `pieceConverted`'s length count as converted.
            if (size_t(i) < group.pieceConverted.size() && !group.pieceConverted[size_t(i)])
                continue;
            piece.TaskID = ids.next();
            piece.SourceFile = piece.OutputName = group.pieces[i];
            const media::InputOptions input = buildInputOptions(piece, ClipMode::Accuracy);
            // A negative index means the piece was unreadable, so the next piece tries `addTask`
            // again.
            if (index < 0)
                index = engine.addTask(input.FileName, input);
            else
                engine.addInputFile(index, input.FileName, input);
        }
        if (index < 0)
            continue; // not one piece could be read
        TaskRecord join = makeJoinTask(group.mergeTask, piece.TaskID);
        context.outputBaseName = mergeOutputBaseName(group.mergeTask.OutputName);
        const std::optional<media::OutputOptions> output = buildOutputOptions(join, context);
        if (!output || !engine.setOutputFile(index, output->FileName, *output)) {
            // Only this group's task is removed; earlier groups stay queued.
            engine.removeTask(index);
            return JoinSetup::Failed;
        }
        joins.push_back({int(g), output->FileName});
    }
    return JoinSetup::Queued;
}

} // namespace quillon
