#pragma once
#include "core/task_record.h"

#include <QList>

namespace quillon {

// The record behind the joining pass of a merge task: the converted pieces are copied, not
// encoded again, into one output named after the merge task with its profile's extension and
// values. `taskId` is a fresh task number.
TaskRecord makeJoinTask(const TaskRecord& mergeTask, int taskId);

// A merged task named `name` (its output's name) over `members` in order: their lengths added
// up, sound or pictures when any member has them, the picture size of the first member with
// pictures; no profile yet. `taskId` is a fresh task number.
TaskRecord makeMergeTask(const QString& name, const QList<TaskRecord>& members, int taskId);

} // namespace quillon
