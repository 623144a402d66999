/*
 * Rules over a TaskModel that the main window's list handlers call: which file a node previews,
 * which icon a row gets, whether Run and the list commands are enabled, which node is last, and
 * the two passes of a removal. removeWalk checks the selection and updates task flags before
 * anything is removed, then removalRoots reduces the selection to the nodes whose removal takes
 * the others with them. None of these functions adds or removes rows.
 */
#include "list_rules.h"

#include <QSet>

namespace quillon {

// With no record the result is empty. A merge record takes its first child's file, then a
// non-merge top-level task overrides that with its own source, so any row under a normal task
// previews the task's file.
QString previewFileFor(const TaskModel& model, const QModelIndex& node)
{
    const TaskRecord* own = model.record(node);
    if (!own)
        return {};
    const QModelIndex n0 = node.siblingAtColumn(0);
    QString file = own->SourceFile;
    if (own->IsMerge) {
        const TaskRecord* first = model.record(model.index(0, 0, n0));
        file = first ? first->SourceFile : QString();
    }
    const TaskRecord* task = model.record(model.topLevel(n0));
    if (task && !task->IsMerge)
        file = task->SourceFile;
    return file;
}

// Icon for top-level rows: 1 for a merge, 0 otherwise; deeper rows get -1, meaning no icon.
int taskImageIndex(const TaskRecord& record, int level)
{
    if (level != 0)
        return -1;
    return record.IsMerge ? 1 : 0;
}

int detailImageIndex(const TaskRecord& record, int level)
{
    // Detail icons go by FileName; a row with any other name gets 0 when its SourceFile holds a
    // path separator, as in "C:\a.mp4", and 5 otherwise.
    if (level <= 0)
        return -1;
    if (record.FileName == QLatin1String("Effect"))
        return 1;
    if (record.FileName == QLatin1String("Merge"))
        return 2;
    if (record.FileName == QLatin1String("Clip"))
        return 3;
    if (record.FileName == QLatin1String("Crop"))
        return 4;
    if (record.SourceFile.contains(u'/') || record.SourceFile.contains(u'\\'))
        return 0;
    return 5;
}

bool runEnabled(const TaskModel& model)
{
    for (int r = 0; r < model.rowCount(); ++r) {
        const QModelIndex i = model.index(r, 0);
        // A failed task may be tried again as it stands.
        const TaskState state = model.record(i)->State;
        if (model.checkState(i) == Qt::Checked &&
            (state == TaskState::Ready || state == TaskState::Failed))
            return true;
    }
    return false;
}

bool hasTask(const TaskModel& model)
{
    return model.rowCount() > 0;
}

QModelIndex lastNode(const TaskModel& model)
{
    // Follows the last child at each level: with tasks A and B, where B has details x and y, it
    // returns y; an empty model gives an invalid index.
    QModelIndex last;
    QModelIndex parent;
    while (model.rowCount(parent) > 0) {
        last = model.index(model.rowCount(parent) - 1, 0, parent);
        parent = last;
    }
    return last;
}

// Returns false to cancel the removal when a non-Clip level-1 detail is selected under a task with
// two or fewer child rows; e.g. Effect selected under a task holding only Clip and Effect. Flags
// cleared before that point stay cleared.
bool removeWalk(TaskModel& model, const QModelIndexList& selectedInOrder, QModelIndexList* deselect)
{
    for (const QModelIndex& index : selectedInOrder) {
        const QModelIndex i = index.siblingAtColumn(0);
        const int level = model.level(i);
        if (level > 1) {
            if (deselect)
                *deselect << i;
            continue;
        }
        if (level != 1)
            continue;
        TaskRecord* node = model.record(i);
        TaskRecord* task = model.record(i.parent());
        if (!node || !task)
            continue;
        if (node->FileName == QLatin1String("Clip"))
            task->ClipOn = false;
        else if (model.rowCount(i.parent()) <= 2)
            return false;
    }
    return true;
}

QModelIndexList removalRoots(const TaskModel& model, const QModelIndexList& selected)
{
    // A selected node is a root unless one of its ancestors is also selected; repeats of the same
    // column-0 index are dropped, since a row selection holds one index per column.
    QSet<const TaskModel::Node*> chosen;
    for (const QModelIndex& i : selected)
        chosen.insert(model.nodeAt(i));
    QModelIndexList roots;
    for (const QModelIndex& i : selected) {
        bool covered = false;
        for (const TaskModel::Node* p = model.nodeAt(i)->parent; p && !covered; p = p->parent)
            covered = chosen.contains(p);
        if (!covered && !roots.contains(i.siblingAtColumn(0)))
            roots << i.siblingAtColumn(0);
    }
    return roots;
}

} // namespace quillon
