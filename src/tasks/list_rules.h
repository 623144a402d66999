#pragma once
#include "task_model.h"

#include <QModelIndexList>

namespace quillon {

// Rules of the file list that need no widget.

// The file the preview shows for a node: a merge task gives its first member's file, a merge
// member its own, an ordinary task and every node below it the task's file. Empty for none.
QString previewFileFor(const TaskModel& model, const QModelIndex& node);

// Picture of column 0. Level 0 uses the task images (0 a task, 1 a merge task); deeper nodes the
// detail images by caption: "Effect" 1, "Merge" 2, "Clip" 3, "Crop" 4, a merge member (its
// SourceFile is a path) 0, anything else 5. -1 where a node has no picture of that kind.
int taskImageIndex(const TaskRecord& record, int level);
int detailImageIndex(const TaskRecord& record, int level);

// Run may start: some level-0 task is checked and "Ready".
bool runEnabled(const TaskModel& model);
// Some level-0 node exists.
bool hasTask(const TaskModel& model);

// The last node of the whole list in tree order (the deepest one at its end); invalid when empty.
QModelIndex lastNode(const TaskModel& model);

// Every node whose ancestors are all expanded, in tree order.
template <typename IsExpanded>
QModelIndexList visibleNodes(const TaskModel& model, IsExpanded isExpanded)
{
    QModelIndexList out;
    auto walk = [&](auto&& self, const QModelIndex& parent) -> void {
        for (int r = 0; r < model.rowCount(parent); ++r) {
            const QModelIndex i = model.index(r, 0, parent);
            out << i;
            if (model.rowCount(i) > 0 && isExpanded(i))
                self(self, i);
        }
    };
    walk(walk, QModelIndex());
    return out;
}

// First part of Remove, over the selected nodes in selection order: nodes deeper than level 1
// go to *deselect; a "Clip" node clears its task's flag; a merge member of
// a merge task with at most two members abandons the whole Remove (false; flags cleared before
// it stay cleared).
bool removeWalk(TaskModel& model, const QModelIndexList& selectedInOrder,
                QModelIndexList* deselect);

// The selected nodes to delete: those with no selected ancestor (each goes with its subtree).
QModelIndexList removalRoots(const TaskModel& model, const QModelIndexList& selected);

} // namespace quillon
