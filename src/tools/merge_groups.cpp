/*
 * Holds the merge dialog's model: the standalone files, the groups with their ordered members, and
 * the chosen group in m_current (-1 when none is chosen). Each edit checks its input rows first.
 * When they are out of range, it returns false or -1 and leaves everything unchanged, so callers
 * redraw only after a success. Files that leave a group are appended to the end of the available
 * list.
 */
#include "merge_groups.h"

#include <QCoreApplication>
#include <algorithm>

namespace quillon {

// Tries "Merged Item " followed by counter, raising counter until the name is unused. For example,
// with items 1 and 2 taken and counter at 1, it returns "Merged Item 3" and leaves counter at 3.
QString nextMergedItemName(const QStringList& names, int& counter)
{
    QString name =
        QCoreApplication::translate("MergeDialog", "Merged Item ") + QString::number(counter);
    while (names.contains(name)) {
        ++counter;
        name =
            QCoreApplication::translate("MergeDialog", "Merged Item ") + QString::number(counter);
    }
    return name;
}

void MergeGroups::clear()
{
    m_available.clear();
    m_groups.clear();
    m_current = -1;
}

void MergeGroups::addAvailable(const QString& path, int taskId)
{
    m_available.append({path, taskId});
}

void MergeGroups::addGroup(const QString& name, int taskId, const QList<MergeEntry>& members)
{
    m_groups.append({name, taskId, members});
}

QStringList MergeGroups::groupNames() const
{
    QStringList names;
    for (const MergeGroup& g : m_groups)
        names << g.name;
    return names;
}

QList<MergeEntry> MergeGroups::memberView() const
{
    // Returns an empty list when no group is chosen.
    if (m_current < 0 || m_current >= m_groups.size())
        return {};
    return m_groups[m_current].members;
}

// Rows must be in range; both callers filter them first. Entries are removed from the highest row
// down so the lower indices stay valid, and are prepended so the result keeps list order. For
// example, rows {3,1,3} take entries 1 and 3, in that order.
QList<MergeEntry> MergeGroups::takeAvailable(QList<int> rows)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QList<MergeEntry> taken;
    for (int i = int(rows.size()) - 1; i >= 0; --i)
        taken.prepend(m_available.takeAt(rows[i]));
    return taken;
}

int MergeGroups::merge(const QList<int>& rows, int& nameCounter, TaskIdCounter& ids)
{
    QList<int> valid;
    for (int r : rows)
        if (r >= 0 && r < m_available.size() && !valid.contains(r))
            valid << r;
    // Duplicate and out-of-range rows are dropped first, so at least two distinct files are
    // needed.
    if (valid.size() < 2)
        return -1;
    MergeGroup group;
    group.members = takeAvailable(valid);
    group.name = nextMergedItemName(groupNames(), nameCounter);
    // A task number is drawn only once the group is certain to be made.
    group.taskId = ids.next();
    // The counter moves past the name just used, so the next merge tries one higher.
    ++nameCounter;
    m_groups.append(group);
    m_current = int(m_groups.size()) - 1;
    return m_current;
}

bool MergeGroups::chooseGroup(int group)
{
    if (group < 0 || group >= m_groups.size())
        return false;
    m_current = group;
    return true;
}

bool MergeGroups::split(int group)
{
    if (group < 0 || group >= m_groups.size())
        return false;
    // The members, in their joining order, go to the end of the available list.
    m_available.append(m_groups.takeAt(group).members);
    m_current = -1;
    return true;
}

bool MergeGroups::addToCurrent(const QList<int>& rows)
{
    if (m_current < 0 || m_available.isEmpty())
        return false;
    QList<int> valid;
    for (int r : rows)
        if (r >= 0 && r < m_available.size())
            valid << r;
    // Duplicate rows are dropped later by takeAvailable.
    if (valid.isEmpty())
        return false;
    m_groups[m_current].members.append(takeAvailable(valid));
    return true;
}

bool MergeGroups::takeOut(int row)
{
    if (m_current < 0)
        return false;
    QList<MergeEntry>& members = m_groups[m_current].members;
    // A member can leave only if the group has three or more, so the group keeps at least two.
    if (row < 0 || row >= members.size() || members.size() < 3)
        return false;
    m_available.append(members.takeAt(row));
    return true;
}

bool MergeGroups::moveUp(int row)
{
    if (m_current < 0)
        return false;
    QList<MergeEntry>& members = m_groups[m_current].members;
    if (row <= 0 || row >= members.size())
        return false;
    members.swapItemsAt(row, row - 1);
    return true;
}

bool MergeGroups::moveDown(int row)
{
    if (m_current < 0)
        return false;
    QList<MergeEntry>& members = m_groups[m_current].members;
    if (row < 0 || row + 1 >= members.size())
        return false;
    members.swapItemsAt(row, row + 1);
    return true;
}

bool MergeGroups::rename(int group, const QString& name)
{
    if (group < 0 || group >= m_groups.size())
        return false;
    m_groups[group].name = name;
    return true;
}

} // namespace quillon
