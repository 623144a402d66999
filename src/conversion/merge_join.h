#pragma once
#include "core/task_record.h"

#include <QList>

namespace quillon {

// The record behind the joining pass of a merge task: the converted pieces are copied, not
// encoded again, into one output named after the merge task with its profile's extension and
// values. `taskId` is a fresh task number.
TaskRecord makeJoinTask(const TaskRecord& mergeTask, int taskId);

// The base name of a merged task's output: its name as the user gave it, whole, with every
// character a file name cannot hold on any of the supported systems (path separators, control
// characters, the Windows reserved ones) replaced by "_". "Mix v1.5" stays, "a/b" gives "a_b".
QString mergeOutputBaseName(const QString& groupName);

// A merged task named `name` (its output's name) over `members` in order: their lengths added
// up, sound or pictures when any member has them, the picture size of the first member with
// pictures; no profile yet. `taskId` is a fresh task number.
TaskRecord makeMergeTask(const QString& name, const QList<TaskRecord>& members, int taskId);

} // namespace quillon
