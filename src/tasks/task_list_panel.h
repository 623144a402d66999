#pragma once
// TaskListPanel: the file list of the main window with its commands. It owns the task model and
// the view, the add/remove buttons, the list's popup menu and the list commands' actions (the
// main window puts those into its menu bar), and runs the rules that enable them. Everything
// here runs on the UI thread. Adding never waits in a nested event loop: a SourceReader reads the
// files on other threads and the panel appends them from the event loop, in the order given;
// an addition that arrives meanwhile (a drop, a second start's files) queues behind.
#include "core/preferences.h"
#include "core/task_record.h"
#include "media/media_set.h"
#include "tasks/probed_task.h"
#include "tasks/source_reader.h"
#include "tasks/task_model.h"

#include <QModelIndexList>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QProgressDialog>
#include <QStringList>
#include <QWidget>
#include <deque>
#include <functional>
#include <utility>

class QAction;
class QFileDialog;
class QFrame;
class QMenu;
class QPushButton;
class QTreeView;
class FadingImageButton;
class MediaInfoDialog;

class TaskListPanel : public QWidget {
    Q_OBJECT
public:
    // Where the panel sits in the main window's client area.
    static QRect placement();

    // The media set's probes read every added file (makeProbe, one per reading thread; probe
    // for addFile()).
    TaskListPanel(quillon::media::MediaSet& media, QWidget* parent = nullptr);
    // Cancels an addition under way.
    ~TaskListPanel() override;

    quillon::TaskModel& model() { return *m_taskModel; }
    QTreeView* view() const { return m_taskView; }
    // The list's selected entries (column 0) in selection order.
    QModelIndexList selectedNodes() const;
    // The list's column widths in model order and the model column shown at each place from the
    // left, as kept between runs.
    QList<int> columnWidths() const;
    QList<int> columnOrder() const;
    // Gives the columns kept widths and order: a width list with one sensible width per column
    // sets the widths, an order list naming every column once sets the order; anything else
    // (a list from another version, a damaged value) leaves that part as it is.
    void restoreColumns(const QList<int>& widths, const QList<int>& order);
    // Gives each new task its number: 0 at start, never reused.
    quillon::TaskIdCounter& taskIds() { return m_nextTaskId; }
    // Error texts of files the probe could not open, never shown.
    const QStringList& probeErrors() const { return m_probeErrors; }

    // Set while the program itself adds or selects entries: the selection handler does nothing
    // then.
    bool programUpdating() const { return m_programUpdating; }
    void setProgramUpdating(bool on) { m_programUpdating = on; }

    // The commands, for the main window's menus.
    QAction* addFilesAction() const { return m_addFilesAction; }
    QAction* addFolderAction() const { return m_addFolderAction; }
    QAction* informationAction() const { return m_informationAction; }
    QAction* removeAction() const { return m_removeAction; }
    QAction* clearAction() const { return m_clearAction; }
    QAction* selectAllAction() const { return m_selectAllAction; }
    QAction* checkAllAction() const { return m_checkAllAction; }
    QAction* uncheckAllAction() const { return m_uncheckAllAction; }
    QAction* addProfileAction() const { return m_addProfileAction; }
    QAction* mergeAction() const { return m_mergeAction; }
    QAction* clipAction() const { return m_clipAction; }
    // Sets the popup menu up for the entry under the mouse (invalid for none) and returns it.
    QMenu* popupMenuFor(const QModelIndex& node);

    // The information dialog that "Information" opens (not owned).
    void setInfoDialog(MediaInfoDialog* dialog) { m_infoDialog = dialog; }
    // How the open dialog and the folder browser are shown: modally by default; tests answer
    // them directly. The runner returns the chosen files (empty when cancelled), the browser a
    // folder path (empty when cancelled).
    void setOpenDialogRunner(std::function<QStringList(QFileDialog& dialog)> runner);
    void setFolderBrowser(std::function<QString(QWidget* owner, const QString& title)> browser);
    // The preferences that say whether folders (Add Folder, drops, the command line) are read
    // with their sub-folders, asked at each folder (not owned). Without them they are.
    void setPreferences(const quillon::Preferences* preferences) { m_preferences = preferences; }

    // Probes the file on the calling thread and appends it as a checked task, selected; files the
    // probe cannot open are left out (their error goes to probeErrors()).
    void addFile(const QString& path);
    // Adds files as Add Files does and folders as Add Folder does, in the given order (a drop
    // on the list or on the empty-list picture), then names the skipped files in one message.
    // Returns at once; the files are read on other threads and appended from the event loop.
    void addPaths(const QStringList& paths);
    // Files are being read and added; addingFinished() follows once nothing is left to add.
    bool isAdding() const { return m_adding; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void onAddFiles();
    void onAddFolder();
    void onRemove();
    void onClear();
    void onSelectAll();
    void onCheckAll();
    void onUncheckAll();
    void onInformation();
    // While a run is on (the progress dialog shows) the enabling rules rest.
    void setRunActive(bool active) { m_runActive = active; }
    // Repaints the list; the enabling rules run with the repaint.
    void refresh();

signals:
    // The last queued addition (files, a folder, dropped paths) ended, with its message about
    // skipped files, if any, closed.
    void addingFinished();
    // A file became a task (before it is selected): it takes the current profile.
    void taskAdded(const QModelIndex& task);
    // The duration text of the file just probed, for the preview's total time.
    void fileDurationProbed(const QString& durationText);
    // One entry is selected: the preview loads its file (the same file again is no change).
    void previewFileSelected(const QString& file);
    // The top-level task of the single selected entry; null when nothing is selected.
    void selectedTaskChanged(quillon::TaskRecord* task);
    // The enabling rules found nothing selected: the preview lets its file go.
    void selectionEmptied();
    // Remove is about to take entries away / has taken them away.
    void removingTasks();
    void tasksRemoved();
    // Clear emptied the list.
    void listCleared();
    // Whether Run can start: some checked task with a profile that is not done, and no file is
    // being added.
    void runnableChanged(bool runnable);
    // Commands handled elsewhere.
    void clipRequested();
    void mergeRequested();
    void changeProfileRequested();

private:
    void createControls();
    void createActions();
    void createPopupMenu();
    void connectView();
    void onSelectionChanged(const QModelIndex& node);
    void onChecked(const QModelIndex& node);
    void onViewClicked();
    void applyEnablingRules();
    // An entry deeper than level 1 never takes the focus: false refuses the change.
    bool acceptsFocus(const QModelIndex& node) const;
    // What one Add Files, Add Folder or drop adds. The last file of Add Files reaches the
    // selection handler as it is appended (when it could be read); the others add quietly and
    // hand the last new task to the handler at their end.
    struct AddRequest {
        QStringList files;
        // The folder each file was found in by adding a folder (native), or empty; by index of
        // `files`, missing entries empty.
        QStringList roots;
        bool fromOpenDialog = false;
        quillon::FolderScan passedOver; // files of its folders that are not media
    };
    // The media files of a folder (and its sub-folders when they are included), native paths;
    // the others are counted into `passedOver`.
    QStringList folderFiles(const QString& folder, quillon::FolderScan* passedOver) const;
    // Queues an addition; it starts once the ones before it have ended.
    void queueAdd(AddRequest request);
    void startNextAdd();
    void onSourceRead(const quillon::SourceReading& reading);
    // Ends the addition under way (all read, or cancelled) and starts the next one.
    void finishAdd();
    // One warning naming the files skipped since `from` entries of skippedFiles, if any, and
    // how many files of the added folders were passed over.
    void reportSkipped(qsizetype from, const quillon::FolderScan& passedOver);
    // Appends the task of a probed file and, with `select`, selects it (what addFile does after
    // the probe).
    void appendProbedTask(quillon::TaskRecord task, const QString& durationLabel,
                          bool select = true);
    // Quiet additions select their last new entry once per delivery from the reader (the
    // selection lays the list out again: once per file would cost as much as the whole list
    // each time), and at their end.
    void scheduleSelectLast();
    void selectLastAdded();

    quillon::media::MediaSet& m_media;
    MediaInfoDialog* m_infoDialog = nullptr;
    quillon::TaskModel* m_taskModel = nullptr;
    quillon::TaskIdCounter m_nextTaskId;
    quillon::SourceReader* m_reader = nullptr;
    std::deque<AddRequest> m_addQueue;
    // Set from the start of an addition until the queue is empty and the last message about
    // skipped files is closed.
    bool m_adding = false;
    bool m_busyCursor = false; // the wait cursor is on
    // The addition under way: its request, where its skipped files start, its last new entry
    // and its progress window (shown for long lists).
    AddRequest m_currentAdd;
    qsizetype m_addSkippedFrom = 0;
    QPersistentModelIndex m_lastAdded;
    bool m_selectPending = false; // selectLastAdded() is queued
    QPointer<QProgressDialog> m_addProgress;
    QStringList m_probeErrors;
    QStringList m_skippedFiles; // "file: reason" of every file the probe refused
    bool m_programUpdating = false;
    bool m_runActive = false;

    QTreeView* m_taskView = nullptr;
    QFrame* m_emptyListPicture = nullptr;
    FadingImageButton* m_bigAddButton = nullptr;
    FadingImageButton* m_addButton = nullptr;
    FadingImageButton* m_removeButton = nullptr;
    QPushButton* m_mergeButton = nullptr;
    QPushButton* m_clipButton = nullptr;
    QFileDialog* m_openDialog = nullptr;

    QAction* m_addFilesAction = nullptr;
    QAction* m_addFolderAction = nullptr;
    QAction* m_informationAction = nullptr;
    QAction* m_removeAction = nullptr;
    QAction* m_clearAction = nullptr;
    QAction* m_selectAllAction = nullptr;
    QAction* m_checkAllAction = nullptr;
    QAction* m_uncheckAllAction = nullptr;
    QAction* m_addProfileAction = nullptr;
    QAction* m_mergeAction = nullptr;
    QAction* m_clipAction = nullptr;

    QMenu* m_popupMenu = nullptr;
    QAction* m_changeProfileItem = nullptr;
    QAction* m_addClipItem = nullptr;
    QAction* m_removeItem = nullptr;
    QAction* m_clearItem = nullptr;
    QAction* m_checkAllItem = nullptr;
    QAction* m_uncheckAllItem = nullptr;
    QAction* m_informationItem = nullptr;

    std::function<QStringList(QFileDialog& dialog)> m_runOpenDialog;
    std::function<QString(QWidget* owner, const QString& title)> m_browseForFolder;
    const quillon::Preferences* m_preferences = nullptr;
};
