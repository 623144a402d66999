#pragma once
#include "core/task_record.h"

namespace quillon {

// The record behind the joining pass of a merge task: the converted pieces are copied, not
// encoded again, into one output named after the merge task with its profile's extension and
// values. `taskId` is a fresh task number.
TaskRecord makeJoinTask(const TaskRecord& mergeTask, int taskId);

} // namespace quillon
