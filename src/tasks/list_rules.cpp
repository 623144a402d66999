#include "list_rules.h"

#include <QSet>

namespace quillon {

QString PreviewFileFor(const TaskModel& model, const QModelIndex& node)
{
    const TTree* own = model.Record(node);
    if (!own)
        return {};
    const QModelIndex n0 = node.siblingAtColumn(0);
    QString file = own->SourceFile;
    if (own->IsMerge) {
        const TTree* first = model.Record(model.index(0, 0, n0));
        file = first ? first->SourceFile : QString();
    }
    const TTree* task = model.Record(model.TopLevel(n0));
    if (task && !task->IsMerge)
        file = task->SourceFile;
    return file;
}

int TaskImageIndex(const TTree& record, int level)
{
    if (level != 0)
        return -1;
    return record.IsMerge ? 1 : 0;
}

int DetailImageIndex(const TTree& record, int level)
{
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

bool RunEnabled(const TaskModel& model)
{
    for (int r = 0; r < model.rowCount(); ++r) {
        const QModelIndex i = model.index(r, 0);
        if (model.CheckState(i) == Qt::Checked && model.Record(i)->State == QLatin1String("Ready"))
            return true;
    }
    return false;
}

bool HasTask(const TaskModel& model)
{
    return model.rowCount() > 0;
}

QModelIndex LastNode(const TaskModel& model)
{
    QModelIndex last;
    QModelIndex parent;
    while (model.rowCount(parent) > 0) {
        last = model.index(model.rowCount(parent) - 1, 0, parent);
        parent = last;
    }
    return last;
}

bool RemoveWalk(TaskModel& model, const QModelIndexList& selectedInOrder, QModelIndexList* deselect)
{
    for (const QModelIndex& index : selectedInOrder) {
        const QModelIndex i = index.siblingAtColumn(0);
        const int level = model.Level(i);
        if (level > 1) {
            if (deselect)
                *deselect << i;
            continue;
        }
        if (level != 1)
            continue;
        TTree* node = model.Record(i);
        TTree* task = model.Record(i.parent());
        if (!node || !task)
            continue;
        if (node->FileName == QLatin1String("Effect"))
            task->EffectOn = false;
        else if (node->FileName == QLatin1String("Clip"))
            task->ClipOn = false;
        else if (node->FileName == QLatin1String("Crop"))
            task->CropOn = false;
        else if (model.rowCount(i.parent()) <= 2)
            return false;
    }
    return true;
}

QModelIndexList RemovalRoots(const TaskModel& model, const QModelIndexList& selected)
{
    QSet<const TaskModel::Node*> chosen;
    for (const QModelIndex& i : selected)
        chosen.insert(model.NodeAt(i));
    QModelIndexList roots;
    for (const QModelIndex& i : selected) {
        bool covered = false;
        for (const TaskModel::Node* p = model.NodeAt(i)->parent; p && !covered; p = p->parent)
            covered = chosen.contains(p);
        if (!covered && !roots.contains(i.siblingAtColumn(0)))
            roots << i.siblingAtColumn(0);
    }
    return roots;
}

} // namespace quillon
