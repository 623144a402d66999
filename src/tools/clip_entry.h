#pragma once
#include "tasks/task_model.h"

namespace quillon {

// Caption of the detail entry that shows a task's clip, and of its three lines.
inline constexpr const char* kClipEntryCaption = "Clip";

// A clip dialog accepted for the level-0 task at `task`: when the task's ClipStart or ClipEnd
// is not 0, turns the clip on, sets the estimated size from the clip's length, and puts a
// ticked "Clip" entry under the task (in place of any earlier one, so there is never more than
// one) with the lines "StartTime = ", "EndTime   = " and "TotalTime = " followed by their times.
// Returns the new "Clip" entry, or an invalid index when the task was left unchanged.
QModelIndex storeClipEntry(TaskModel& model, const QModelIndex& task);

} // namespace quillon
