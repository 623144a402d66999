// The order in which applying a profile visits the rows of the task list. Kept apart from the
// record-level rules in profile_apply.cpp, so that programs without a task list (quillon-cli) do
// not link the list model and the GUI module it needs.
#include "profile_apply.h"

namespace quillon {

namespace {

void Flatten(const TaskModel& model, const QModelIndex& parent, QModelIndexList& out)
{
    const int rows = model.rowCount(parent);
    for (int r = 0; r < rows; ++r) {
        const QModelIndex child = model.index(r, 0, parent);
        out << child;
        Flatten(model, child, out);
    }
}

} // namespace

QModelIndexList sortedInListOrder(const TaskModel& model, const QModelIndexList& rows)
{
    QModelIndexList all;
    Flatten(model, QModelIndex(), all);
    QModelIndexList wanted;
    for (const QModelIndex& i : rows)
        wanted << i.siblingAtColumn(0);
    QModelIndexList sorted;
    for (const QModelIndex& i : all)
        if (wanted.contains(i))
            sorted << i;
    return sorted;
}

std::vector<QModelIndex> applyVisitOrder(const TaskModel& model, const QModelIndexList& selected)
{
    std::vector<QModelIndex> visit;
    // One row: its top-level task, found without walking the list (each file added to a long
    // list comes here).
    if (selected.size() == 1 && selected.first().isValid() && selected.first().model() == &model) {
        visit.push_back(model.topLevel(selected.first().siblingAtColumn(0)).siblingAtColumn(0));
        return visit;
    }
    const QModelIndexList rows = sortedInListOrder(model, selected);
    if (rows.isEmpty())
        return visit;
    QModelIndexList all;
    Flatten(model, QModelIndex(), all);
    QModelIndex hand = model.topLevel(rows.first()).siblingAtColumn(0);
    qsizetype pos = all.indexOf(hand);
    visit.push_back(hand);
    while (static_cast<qsizetype>(visit.size()) < rows.size()) {
        // The next selected row after the one in hand, in list order.
        qsizetype next = -1;
        for (qsizetype i = pos + 1; i < all.size(); ++i) {
            if (rows.contains(all[i])) {
                next = i;
                break;
            }
        }
        if (next < 0)
            break;
        pos = next;
        visit.push_back(all[next]);
    }
    return visit;
}

} // namespace quillon
