#pragma once
// The task list as it is kept on disk between runs of the program ("TaskList.json" in the data
// folder): every entry of the file list with its record, check box and children, the output of
// each converted task and the outputs a conversion had begun to write. A record keeps what
// names its output (the folder it was added with, its tags, a CUE track's sheet and range), so
// a restored task is named as before; lists saved before those fields were kept load without
// them. Plain values and functions; TaskListKeeper (task_list_keeper.h) saves and restores it
// for the window.
#include "core/task_record.h"
#include "tasks/task_model.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace quillon {

struct SavedTaskNode {
    TaskRecord record;
    bool hasCheckBox = false;
    Qt::CheckState check = Qt::Unchecked;
    QString output; // the finished output of a Done task, else empty
    // Outputs a run made for this task and had not finished: being written, or still empty.
    QStringList partialOutputs;
    std::vector<SavedTaskNode> children;
};

struct SavedTaskList {
    std::vector<SavedTaskNode> tasks; // the top level of the list, in order
};

// What the run knows about each task's files, by TaskID.
struct TaskOutputs {
    QHash<int, QString> finished; // a Done task's output
    // Outputs of the run's current pass not finished yet (merge pieces among them).
    QHash<int, QStringList> partial;
};

// The list as the model holds it now.
SavedTaskList savedTaskListOf(const TaskModel& model, const TaskOutputs& outputs);

// The file's text (UTF-8 JSON, format "quillon-task-list" version 1).
QByteArray savedTaskListText(const SavedTaskList& list);
// Reads the file's text; nothing with `error` set when it is damaged or of another kind.
std::optional<SavedTaskList> readSavedTaskList(const QByteArray& text, QString* error);

// Whether a top-level task is still to be converted (any state but Done).
bool hasUnfinishedTasks(const SavedTaskList& list);

// Makes a saved list fit to be shown again after the program ended, however it ended: tasks
// that were converting or waiting for their joining pass become Ready, and every partial output
// the list names is removed from the disk (a source or an output that a Done task keeps never
// is). Returns the files removed.
QStringList settleInterruptedTasks(SavedTaskList& list);

// Appends the saved tasks to the model, numbering every entry afresh from `ids` (the model may
// hold tasks already). Returns the Done tasks' outputs under their new numbers.
QHash<int, QString> appendSavedTasks(TaskModel& model, const SavedTaskList& list,
                                     TaskIdCounter& ids);

} // namespace quillon
