/*
 * Runs the merge flow in three steps. It copies the task model into merge groups, lets the dialog
 * edit them, and after OK rebuilds the model from the edited groups beside the original snapshot.
 * The rebuild gets two hooks: one reads each file through the shared media probe, and one applies
 * the current profile to an entry by first making that entry's row the only selection. Program
 * updating on the task list stays on for the whole rebuild, and the task list is redrawn at the
 * end.
 */
#include "merge_command.h"

#include "media/media_set.h"
#include "profiles/profile_panel.h"
#include "tasks/probed_task.h"
#include "tasks/task_list_panel.h"
#include "tools/merge_dialog.h"
#include "tools/merge_tasks.h"

#include <QItemSelectionModel>
#include <QTreeView>

MergeCommand::MergeCommand(quillon::media::MediaSet& media, TaskListPanel* tasks,
                           ProfilePanel* profiles, MergeDialog* dialog, QObject* parent)
    : QObject(parent), m_media(media), m_tasks(tasks), m_profiles(profiles), m_dialog(dialog)
{
}

void MergeCommand::run()
{
    if (!m_dialog)
        return;
    QTreeView* view = m_tasks->view();
    QItemSelectionModel* selection = view->selectionModel();
    // The rebuild's result is read from the selection afterwards. Starting from no selection means
    // any row selected then was selected by a hook.
    selection->clearSelection();
    quillon::TaskModel& model = m_tasks->model();
    // The dialog edits its own copy of the groups. The snapshot stays unchanged for the rebuild to
    // compare against.
    const std::optional<quillon::MergeSnapshot> snapshot = quillon::snapshotForMerge(model);
    if (!snapshot)
        return; // a merge task without a name: nothing can be shown for it
    m_dialog->fill(snapshot->contents, &m_tasks->taskIds());
    if (m_dialog->exec() != QDialog::Accepted)
        return;

    // The hook captures the raw probe pointer, which may be null. The hook checks for that on each
    // call.
    quillon::media::MediaProbe* probe = m_media.probe.get();
    quillon::MergeRebuildHooks hooks;
    // Opens the file, builds a record under the given task number from what the probe read, and
    // closes the probe on both outcomes. With no probe or a failed open, the hook returns no
    // record.
    hooks.probe = [probe](const QString& path, int taskId) -> std::optional<quillon::TaskRecord> {
        if (!probe)
            return std::nullopt;
        if (!probe->open(path)) {
            probe->close();
            return std::nullopt;
        }
        quillon::TaskRecord task = quillon::taskFromProbe(*probe, path, taskId);
        probe->close();
        return task;
    };
    // Makes the entry's row the only selection so the profile panel applies to it. It then turns
    // program updating back on for the rest of the rebuild.
    hooks.applyCurrentProfile = [this, selection](const QModelIndex& entry) {
        selection->setCurrentIndex(entry,
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        if (m_profiles)
            m_profiles->applyCurrentProfile();
        m_tasks->setProgramUpdating(true);
    };

    // The entries are made and selected by the program: the selection handler waits until the
    // list stands, then runs once for the entry left selected.
    m_tasks->setProgramUpdating(true);
    quillon::rebuildListAfterMerge(model, m_dialog->groups(), *snapshot, m_tasks->taskIds(), hooks);
    m_tasks->setProgramUpdating(false);
    // With exactly one row left selected, clearing and selecting it again fires one more selection
    // change now that program updating is off. With no rows or several rows selected, nothing is
    // selected again.
    const QModelIndexList selected = selection->selectedRows();
    if (selected.size() == 1) {
        const QModelIndex last = selected.first();
        selection->clearSelection();
        selection->setCurrentIndex(last,
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    m_tasks->refresh();
}
