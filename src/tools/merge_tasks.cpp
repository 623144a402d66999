/*
 * Turns the task list into the merge dialog's filling, and rebuilds the list from the dialog's
 * result. snapshotForMerge walks the top-level rows once. Plain tasks become available files, and
 * merge tasks become groups with their children. It also saves each merge task's number and record
 * in two lists kept in step. rebuildListAfterMerge uses that snapshot in three passes: it removes
 * rows the dialog no longer lists as available, appends the files that came back out of groups,
 * and then appends every group as a merge task with freshly probed members.
 */
#include "merge_tasks.h"

#include "core/clock_text.h"

#include <QFileInfo>
#include <QSet>

namespace quillon {

namespace {

// The text put in the profile and size columns of a task that has no profile yet.
const QString kNoProfile = QStringLiteral("---");

// A file's record for the list: the probe's, or a bare one when the file cannot be read any
// more (it stays in the list; a run leaves it out).
TaskRecord ProbedRecord(const MergeRebuildHooks& hooks, const QString& path, int taskId)
{
    if (hooks.probe) {
        if (std::optional<TaskRecord> probed = hooks.probe(path, taskId))
            return *probed;
    }
    TaskRecord bare = newTaskRecord(path, QFileInfo(path).fileName(), taskId);
    // The -1 marks a file that could not be read; the group sum below counts it as 0.
    bare.Duration = -1;
    return bare;
}

} // namespace

std::optional<MergeSnapshot> snapshotForMerge(const TaskModel& model)
{
    MergeSnapshot snapshot;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex node = model.index(row, 0);
        const TaskRecord* task = model.record(node);
        // A row without a record is skipped, and children of plain tasks are never looked at.
        if (!task)
            continue;
        if (!task->IsMerge) {
            snapshot.contents.addAvailable(task->SourceFile, task->TaskID);
            continue;
        }
        // One empty merge-task name discards the whole snapshot, including rows already read.
        if (task->SourceFile.isEmpty())
            return std::nullopt;
        QList<MergeEntry> members;
        // Children are taken in child order, which becomes the group's joining order; a child
        // without a record is dropped.
        for (int c = 0; c < model.rowCount(node); ++c)
            if (const TaskRecord* member = model.record(model.index(c, 0, node)))
                members.append({member->SourceFile, member->TaskID});
        snapshot.contents.addGroup(task->SourceFile, task->TaskID, members);
        // These two lists grow together, so index i of one belongs to index i of the other; the
        // rebuild finds a saved record by the index of its number.
        snapshot.mergeTaskIds.append(task->TaskID);
        snapshot.savedMergeTasks.append(*task);
    }
    return snapshot;
}

void rebuildListAfterMerge(TaskModel& model, const MergeGroups& result,
                           const MergeSnapshot& snapshot, TaskIdCounter& ids,
                           const MergeRebuildHooks& hooks)
{
    // Entries the dialog took away go; the available files that are still entries are done.
    QList<MergeEntry> returned = result.available();
    QSet<int> standing;
    for (const MergeEntry& e : returned)
        standing.insert(e.taskId);
    // Rows are removed back to front so that a removal does not shift the rows still to visit.
    for (int row = model.rowCount() - 1; row >= 0; --row) {
        const TaskRecord* task = model.record(model.index(row, 0));
        if (!task || !standing.contains(task->TaskID))
            model.removeNode(model.index(row, 0));
    }
    QSet<int> kept;
    for (int row = 0; row < model.rowCount(); ++row)
        if (const TaskRecord* task = model.record(model.index(row, 0)))
            kept.insert(task->TaskID);
    // What is left are files that came out of a group. Example: available {5, 7}, with top-level
    // plain task 5 and merge task 9 holding child 7. Row 9 is removed, kept = {5} and returned =
    // {7}, so 7 is appended below.
    returned.removeIf([&](const MergeEntry& e) { return kept.contains(e.taskId); });

    // Files that came back out of a group: tasks of their own with the current profile.
    for (const MergeEntry& e : returned) {
        TaskRecord task = ProbedRecord(hooks, e.path, e.taskId);
        task.ProfileName = task.EstimatedSize = kNoProfile;
        task.State = TaskState::NoProfile;
        task.ProfileIndex = -1;
        task.Volume = -1;
        const QModelIndex entry = model.appendNode({}, task, true, Qt::Checked);
        if (hooks.applyCurrentProfile)
            hooks.applyCurrentProfile(entry);
    }

    // The groups, in the dialog's order, after everything else.
    for (const MergeGroup& group : result.groups()) {
        const qsizetype saved = snapshot.mergeTaskIds.indexOf(group.taskId);
        // The size check guards the index into the second list, which is filled together with the
        // first.
        const bool existing = saved >= 0 && saved < snapshot.savedMergeTasks.size();
        TaskRecord task;
        if (existing) {
            // A restored record keeps its profile and settings; only the state and the name fields
            // below change.
            task = snapshot.savedMergeTasks[saved];
            task.State = TaskState::Ready;
        } else {
            task.TaskID = group.taskId;
            task.IsMerge = true;
            task.ProfileName = task.EstimatedSize = kNoProfile;
            task.State = TaskState::NoProfile;
            task.ProfileIndex = -1;
            task.Volume = -1;
        }
        task.SourceFile = task.OutputName = group.name;
        task.FileName = QFileInfo(group.name).fileName();

        const QModelIndex entry = model.appendNode({}, task, true, Qt::Checked);
        int64_t duration = 0;
        bool hasVideo = false;
        int width = 0;
        int height = 0;
        for (const MergeEntry& m : group.members) {
            // Members get new numbers on every rebuild, even those that were members before.
            TaskRecord member = ProbedRecord(hooks, m.path, ids.next());
            member.ProfileName.clear();
            member.EstimatedSize.clear();
            member.State = TaskState::None;
            member.ProfileIndex = -1;
            member.Volume = -1;
            duration += std::max<int64_t>(0, member.Duration);
            hasVideo = hasVideo || member.HasVideo;
            // The probe gives -1 x -1 for a file without video: only a real size counts.
            if (width + height == 0 && member.SourceWidth > 0 && member.SourceHeight > 0) {
                width = member.SourceWidth;
                height = member.SourceHeight;
            }
            model.appendNode(entry, member, false);
        }
        TaskRecord* made = model.record(entry);
        made->Duration = duration;
        made->DurationText = clockText(duration);
        made->HasVideo = hasVideo;
        made->SourceWidth = width;
        made->SourceHeight = height;
        // Only a record that has a profile, such as a restored one, gets a size estimate; the
        // duration is passed divided by a million.
        if (made->ProfileIndex != -1)
            made->EstimatedSize =
                estimateSizeText(double(duration) / 1e6, made->Audio_Bitrate, made->Video_Bitrate);
        // The record was changed through a raw pointer, so the model is told afterwards.
        model.recordChanged(entry);
        // A restored group keeps its saved profile; only a new one gets the current profile.
        if (!existing && hooks.applyCurrentProfile)
            hooks.applyCurrentProfile(entry);
    }
}

} // namespace quillon
