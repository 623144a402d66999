/*
 * Runs the clip dialog for the top-level task of the first selected entry, so a selected clip or
 * detail line edits its owning task. The preview is stopped and its player lent to the dialog for
 * the modal run. Afterwards the dialog's task and player are cleared and the player taken back,
 * whatever the result. Only an accepted dialog stores a clip entry, which is then made the current
 * row and expanded.
 */
#include "clip_command.h"

#include "player/preview_panel.h"
#include "tasks/task_list_panel.h"
#include "tools/clip_dialog.h"
#include "tools/clip_entry.h"

#include <QItemSelectionModel>
#include <QTreeView>

ClipCommand::ClipCommand(TaskListPanel* tasks, PreviewPanel* preview, ClipDialog* dialog,
                         QObject* parent)
    : QObject(parent), m_tasks(tasks), m_preview(preview), m_dialog(dialog)
{
}

void ClipCommand::run()
{
    const QModelIndexList selected = m_tasks->selectedNodes();
    if (selected.isEmpty() || !m_dialog)
        return;
    quillon::TaskModel& model = m_tasks->model();
    const QModelIndex task = model.topLevel(selected.first());
    quillon::TaskRecord* record = model.record(task);
    if (!record || record->IsMerge)
        return;

    m_preview->stop();
    quillon::media::MediaPlayer* player = m_preview->lendPlayer();
    if (!player)
        return;
    m_dialog->setPlayer(player);
    m_dialog->setTask(record);
    const int result = m_dialog->exec();
    // Cleared before the player is handed back, so the dialog keeps no pointer to the record or to
    // the player between runs.
    m_dialog->setTask(nullptr);
    m_dialog->setPlayer(nullptr);
    m_preview->takePlayerBack();
    if (result != QDialog::Accepted)
        return;

    const QModelIndex clip = quillon::storeClipEntry(model, task);
    if (!clip.isValid())
        return;
    QTreeView* view = m_tasks->view();
    view->selectionModel()->clearSelection();
    view->selectionModel()->setCurrentIndex(clip, QItemSelectionModel::ClearAndSelect |
                                                      QItemSelectionModel::Rows);
    view->expand(clip);
}
