// TaskListPanel: adding files (Add Files, Add Folder, drops, the command line's files): the
// additions queue, the reader's results become tasks in the order given, and what could not be
// added is named at the end.
#include "task_list_panel.h"

#include "media/file_names.h"
#include "tasks/list_rules.h"
#include "tasks/media_filters.h"
#include "widgets/fading_image_button.h"
#include "widgets/message_box.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QProgressDialog>
#include <QTimer>
#include <QTreeView>
#include <utility>

using quillon::TaskRecord;

namespace {

const char* const kFolderTitle = QT_TRANSLATE_NOOP("TaskListPanel", "Please Select Folder...");
// Adding this many files or more shows a progress window, once it has taken this long.
constexpr qsizetype kProgressFromFiles = 20;
constexpr int kProgressDelayMs = 400;
// How often the list is drawn while such an addition lets it grow.
constexpr int kListDrawMs = 200;

QString WithSeparator(const QString& folder)
{
    if (folder.endsWith(u'/') || folder.endsWith(QDir::separator()))
        return folder;
    return folder + QDir::separator();
}

} // namespace

void TaskListPanel::onAddFiles()
{
    const QStringList filters = quillon::openDialogNameFilters();
    m_openDialog->setNameFilters(filters);
    m_openDialog->selectNameFilter(filters[quillon::kOpenDialogDefaultFilter]);
    const QStringList files = m_runOpenDialog(*m_openDialog);
    if (files.isEmpty())
        return;
    AddRequest request;
    request.fromOpenDialog = true;
    for (const QString& file : files)
        request.files << QDir::toNativeSeparators(file);
    queueAdd(std::move(request));
}

void TaskListPanel::onAddFolder()
{
    const QString chosen = m_browseForFolder(window(), tr(kFolderTitle));
    if (chosen.isEmpty() || !QFileInfo(chosen).isDir())
        return;
    AddRequest request;
    request.files = folderFiles(chosen, &request.passedOver);
    for (qsizetype i = 0; i < request.files.size(); ++i)
        request.roots << QDir::toNativeSeparators(QFileInfo(chosen).absoluteFilePath());
    queueAdd(std::move(request));
}

QStringList TaskListPanel::folderFiles(const QString& folder, quillon::FolderScan* passedOver) const
{
    const bool subFolders = !m_preferences || m_preferences->includeSubFolders();
    QStringList files;
    for (const QString& file : quillon::scanFolderForMedia(
             WithSeparator(QDir::toNativeSeparators(folder)), subFolders, passedOver))
        files << QDir::toNativeSeparators(file);
    return files;
}

void TaskListPanel::addPaths(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    // Folders give their files in place, so the list keeps the order of the paths.
    AddRequest request;
    for (const QString& path : paths) {
        if (quillon::media::isFolderPath(path)) {
            const QStringList files = folderFiles(path, &request.passedOver);
            request.files += files;
            for (qsizetype i = 0; i < files.size(); ++i)
                request.roots << QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
        } else {
            request.files << QDir::toNativeSeparators(path);
            request.roots << QString();
        }
    }
    queueAdd(std::move(request));
}

void TaskListPanel::queueAdd(AddRequest request)
{
    m_addQueue.push_back(std::move(request));
    if (!m_adding)
        startNextAdd();
}

void TaskListPanel::startNextAdd()
{
    if (m_addQueue.empty()) {
        m_adding = false;
        // The list changed: its commands and Run follow at once rather than at the next paint.
        applyEnablingRules();
        emit addingFinished();
        return;
    }
    m_adding = true;
    if (!m_busyCursor)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    m_busyCursor = true;
    m_currentAdd = std::move(m_addQueue.front());
    m_addQueue.pop_front();
    m_addSkippedFrom = m_skippedFiles.size();
    m_lastAdded = QPersistentModelIndex();
    if (m_currentAdd.fromOpenDialog) {
        m_bigAddButton->setEnabled(false);
        m_addButton->setEnabled(false);
    }
    // A long list shows how far it has got and can be cut short.
    if (m_currentAdd.files.size() >= kProgressFromFiles) {
        m_addProgress = new QProgressDialog(tr("Adding files..."), tr("Cancel"), 0,
                                            int(m_currentAdd.files.size()), window());
        m_addProgress->setObjectName(QStringLiteral("addingProgress"));
        m_addProgress->setWindowModality(Qt::NonModal);
        m_addProgress->setMinimumDuration(kProgressDelayMs);
        m_addProgress->setAutoClose(false);
        m_addProgress->setAutoReset(false);
        m_addProgress->setValue(0);
        connect(m_addProgress, &QProgressDialog::canceled, this, [this] {
            m_reader->cancel();
            finishAdd();
        });
        // The growing list is drawn a few times a second rather than after every delivery of
        // the reader: drawing the rows in view costs more than appending a delivery's files.
        QWidget* rows = m_taskView->viewport();
        rows->setUpdatesEnabled(false);
        auto* draw = new QTimer(m_addProgress);
        draw->setInterval(kListDrawMs);
        connect(draw, &QTimer::timeout, rows, [rows] {
            rows->setUpdatesEnabled(true);
            rows->repaint();
            rows->setUpdatesEnabled(false);
        });
        draw->start();
    }
    m_reader->read(m_currentAdd.files);
}

void TaskListPanel::onSourceRead(const quillon::SourceReading& reading)
{
    if (!reading.ok) {
        m_probeErrors << reading.error;
        m_skippedFiles << QStringLiteral("%1: %2").arg(reading.path, reading.error);
    } else {
        // Only the last file of the open dialog reaches the selection handler as it comes.
        const bool announce =
            m_currentAdd.fromOpenDialog && reading.index == m_currentAdd.files.size() - 1;
        const bool wasUpdating = std::exchange(m_programUpdating, !announce);
        const QString root = m_currentAdd.roots.value(reading.index);
        quillon::TaskRecord task = reading.task;
        task.AddedRoot = root;
        appendProbedTask(task, reading.durationLabel, announce);
        for (quillon::TaskRecord track : reading.moreTasks) { // a CUE sheet's other tracks
            track.AddedRoot = root;
            appendProbedTask(track, reading.durationLabel, announce);
        }
        m_programUpdating = wasUpdating;
        m_lastAdded = m_taskModel->index(m_taskModel->rowCount() - 1, 0);
        if (!announce)
            scheduleSelectLast();
    }
    if (m_addProgress)
        m_addProgress->setValue(int(reading.index + 1));
}

void TaskListPanel::finishAdd()
{
    if (!m_adding || m_reader->isReading())
        return;
    m_taskView->viewport()->setUpdatesEnabled(true);
    if (m_addProgress) {
        // This may run inside the progress window's own cancel signal.
        m_addProgress->disconnect(this);
        m_addProgress->hide();
        m_addProgress->deleteLater();
        m_addProgress = nullptr;
    }
    if (m_currentAdd.fromOpenDialog) {
        m_bigAddButton->setEnabled(true);
        m_addButton->setEnabled(true);
    }
    if (m_busyCursor)
        QApplication::restoreOverrideCursor();
    m_busyCursor = false;
    m_taskView->setFocus();
    if (m_selectPending)
        selectLastAdded();
    if (!m_currentAdd.fromOpenDialog)
        onSelectionChanged(m_lastAdded);
    // The message is modal: what arrives meanwhile queues behind this addition.
    reportSkipped(m_addSkippedFrom, std::exchange(m_currentAdd, AddRequest()).passedOver);
    startNextAdd();
}

void TaskListPanel::reportSkipped(qsizetype from, const quillon::FolderScan& passedOver)
{
    const bool unreadable = m_skippedFiles.size() > from;
    QString text = unreadable ? tr("These files could not be read and were not added:\n") +
                                    m_skippedFiles.mid(from).join(QLatin1Char('\n'))
                              : QString();
    if (passedOver.passedOver > 0)
        text += (unreadable ? QStringLiteral("\n") : QString()) +
                quillon::passedOverText(passedOver) + QLatin1Char('.');
    using Kind = quillon::MessageKind;
    if (!text.isEmpty())
        quillon::showMessage(window(), unreadable ? Kind::Warning : Kind::Information, text);
}

void TaskListPanel::addFile(const QString& path)
{
    quillon::media::MediaProbe* probe = m_media.probe.get();
    if (!probe)
        return;
    quillon::SourceReading reading = quillon::readSource(*probe, path);
    if (!reading.ok) {
        m_probeErrors << reading.error;
        m_skippedFiles << QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path),
                                                       reading.error);
        return;
    }
    appendProbedTask(std::move(reading.task), reading.durationLabel);
    for (quillon::TaskRecord& track : reading.moreTasks)
        appendProbedTask(std::move(track), reading.durationLabel);
}

void TaskListPanel::appendProbedTask(TaskRecord task, const QString& durationLabel, bool select)
{
    m_emptyListPicture->hide();
    task.TaskID = m_nextTaskId.next();
    emit fileDurationProbed(durationLabel);
    const QModelIndex node = m_taskModel->appendNode({}, task, true, Qt::Checked);
    emit taskAdded(node);
    if (!select)
        return;
    m_selectPending = false;
    m_taskView->selectionModel()->setCurrentIndex(node, QItemSelectionModel::ClearAndSelect |
                                                            QItemSelectionModel::Rows);
}

void TaskListPanel::scheduleSelectLast()
{
    if (!std::exchange(m_selectPending, true))
        QMetaObject::invokeMethod(this, &TaskListPanel::selectLastAdded, Qt::QueuedConnection);
}

void TaskListPanel::selectLastAdded()
{
    if (!std::exchange(m_selectPending, false) || !m_lastAdded.isValid())
        return;
    const bool wasUpdating = std::exchange(m_programUpdating, true);
    m_taskView->selectionModel()->setCurrentIndex(m_lastAdded, QItemSelectionModel::ClearAndSelect |
                                                                   QItemSelectionModel::Rows);
    m_programUpdating = wasUpdating;
}
