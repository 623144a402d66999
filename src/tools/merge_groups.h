#pragma once
// The merge dialog's bookkeeping as plain logic: the files that stand alone, the groups (merged
// items) with their members in joining order, and the operations of the dialog's buttons. The
// dialog only shows this state and maps its controls onto these calls.
#include "core/task_record.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace quillon {

// One line of the dialog: a file's full path with the number of its task.
struct MergeEntry {
    QString path;
    int taskId = 0;
    bool operator==(const MergeEntry&) const = default;
};

// A merged item: its name, its task number and its members in joining order.
struct MergeGroup {
    QString name;
    int taskId = 0;
    QList<MergeEntry> members;
    bool operator==(const MergeGroup&) const = default;
};

// The name of the next generated group: "Merged Item " and `counter`, skipping every number whose
// name is already in `names` (exact text). `counter` is left at the number taken.
QString nextMergedItemName(const QStringList& names, int& counter);

// Invariants kept by every operation: a file is in exactly one place (available, or member of
// one group); a group has at least two members. Operations whose precondition fails change
// nothing and return false.
class MergeGroups {
public:
    // ---- filling (the Merge command, from the file list)
    void clear();
    void addAvailable(const QString& path, int taskId);
    void addGroup(const QString& name, int taskId, const QList<MergeEntry>& members);

    const QList<MergeEntry>& available() const { return m_available; }
    const QList<MergeGroup>& groups() const { return m_groups; }
    QStringList groupNames() const;
    // The group whose members the member view shows; -1 while the member view is empty.
    int currentGroup() const { return m_current; }
    // The member view: the current group's members, empty when there is none.
    QList<MergeEntry> memberView() const;

    // ---- the dialog's operations
    // Makes a new group of the available lines `rows` (at least two), taken in list order. Its
    // name comes from nextMergedItemName with `nameCounter`, which then moves one past it; its
    // task number is drawn from `ids`. The new group becomes current. Returns its index or -1.
    int merge(const QList<int>& rows, int& nameCounter, TaskIdCounter& ids);
    // Shows a group's members (choosing a line of the group list).
    bool chooseGroup(int group);
    // Dissolves a group: its members go back to the end of the available files, in order. The
    // member view is emptied.
    bool split(int group);
    // Moves the available lines `rows` (list order) to the end of the current group.
    bool addToCurrent(const QList<int>& rows);
    // Moves member `row` of the current group to the end of the available files; refused while
    // the group has only two members.
    bool takeOut(int row);
    // Swaps member `row` of the current group with its neighbour above / below.
    bool moveUp(int row);
    bool moveDown(int row);
    // Gives a group a new name; empty and duplicate names are taken as they are.
    bool rename(int group, const QString& name);

private:
    // Removes the available lines `rows` and returns them in list order.
    QList<MergeEntry> takeAvailable(QList<int> rows);

    QList<MergeEntry> m_available;
    QList<MergeGroup> m_groups;
    int m_current = -1;
};

} // namespace quillon
