#pragma once
// The joining pass of a run with merged tasks, as plain logic over the engine interface: after
// the members were converted into temporary pieces, each merged task's pieces become the inputs
// of one engine task that copies them into the final output.
#include "conversion/options_builder.h"
#include "core/task_record.h"
#include "media/media_api.h"

#include <QStringList>
#include <vector>

namespace quillon {

// A merged task in a run: each member is converted on its own into a temporary piece; the joining
// pass copies the pieces that converted, in member order, into the merged task's output.
struct MergeGroupRun {
    TaskRecord mergeTask;             // as it was queued (profile values, output name)
    QStringList pieces;               // temporary output of each member, in member order
    std::vector<bool> pieceConverted; // per piece, whether its conversion finished
};

// One engine task of the joining pass.
struct JoinTask {
    int group = -1; // index of its merge group
    QString output;
};

enum class JoinSetup {
    Busy,   // the engine is still converting: nothing done, try again later
    Queued, // the engine's list holds one joining task per group with a readable piece
    Failed  // an output was refused: nothing of the pass may be converted
};

// Fills the engine's list for the joining pass, one task per merge group (engine task i stands
// for joins[i]). Pieces that did not convert or that the engine cannot read are left out; a
// group with no piece left gets no joining task. Each piece takes a number from `ids`, the
// joining task the last of them.
JoinSetup setUpJoiningPass(media::ConversionEngine& engine,
                           const std::vector<MergeGroupRun>& groups, std::vector<JoinTask>& joins,
                           TaskIdCounter& ids, BuildContext context);

} // namespace quillon
