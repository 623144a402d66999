// MainWindow's file list: adding files and folders, the list's selection, check boxes, commands,
// popup menu and the enabling of the controls that depend on the list. Everything here runs on
// the UI thread.
#include "app/app_windows.h"
#include "app/fading_image_button.h"
#include "app/main_window.h"
#include "app/window_util.h"
#include "conversion/progress_dialog.h"
#include "tasks/list_rules.h"
#include "tasks/media_filters.h"
#include "tasks/media_info_dialog.h"
#include "tasks/probe_report.h"
#include "tasks/probed_task.h"
#include "tasks/task_pictures.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTreeView>

using quillon::TaskModel;
using quillon::TaskRecord;

namespace {

const char* const kFolderTitle = "Please Select Folder...";
// The time labels are reset to this text after a removal.
const char* const kZeroTime = "00:00:00.000";

using quillon::EventHook;

// Restores the normal cursor when a busy stretch ends, however it ends.
class BusyCursor {
public:
    // Pushes a wait cursor onto Qt's override-cursor stack; Restore or the destructor pops it.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { Restore(); }
    void Restore()
    {
        // m_on makes the pop happen once: an explicit Restore followed by destruction would
        // otherwise pop a second override that belongs to an outer caller.
        if (m_on)
            QApplication::restoreOverrideCursor();
        m_on = false;
    }

private:
    bool m_on = true;
};

// Appends one native separator unless the folder already ends with '/' or the native one; on
// Windows "C:\Media" becomes "C:\Media\" and "C:\Media\" stays as it is.
QString WithSeparator(const QString& folder)
{
    if (folder.endsWith(u'/') || folder.endsWith(QDir::separator()))
        return folder;
    return folder + QDir::separator();
}

} // namespace

// Builds the list's view, the open dialog and the popup menu, and connects the list commands and
// the tree's events. It must run before any handler below, since they use the dialog, the menu
// actions and the selection model it sets up.
void MainWindow::setupTasks()
{
    // The view.
    QPalette palette = Tree1->palette();
    // Base and AlternateBase get the same grey, so alternating rows look alike.
    palette.setColor(QPalette::Base, QColor(242, 242, 242));
    palette.setColor(QPalette::AlternateBase, QColor(242, 242, 242));
    Tree1->setPalette(palette);
    Tree1->setExpandsOnDoubleClick(true);
    Tree1->setRootIsDecorated(true);
    Tree1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Tree1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Tree1->setDragEnabled(false);
    Tree1->setAcceptDrops(false);
    // CustomContextMenu makes the view emit customContextMenuRequested, which is handled further
    // down, instead of showing a menu itself.
    Tree1->setContextMenuPolicy(Qt::CustomContextMenu);
    Tree1->header()->setSectionsMovable(true);
    Tree1->header()->setSectionsClickable(false);
    Tree1->header()->setSectionResizeMode(QHeaderView::Interactive);
    TaskList->setImageLists(quillon::taskImages(), quillon::detailImages());

    // The open dialog, kept for the whole run.
    OpenDialog1 = new QFileDialog(this);
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
    OpenDialog1->setFileMode(QFileDialog::ExistingFiles);
    OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog1->setOption(QFileDialog::HideNameFilterDetails, true);
    OpenDialog1->setSizeGripEnabled(true);
    OpenDialog1->setNameFilters(quillon::openDialogNameFilters());
    // The runners are set only while empty, so a caller can install its own before setup; this
    // default returns the chosen files, or an empty list on cancel.
    if (!RunOpenDialog)
        RunOpenDialog = [](QFileDialog& dialog) {
            return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
        };
    // Default folder picker; it returns an empty string on cancel, which n34531Click treats as
    // nothing chosen.
    if (!BrowseForFolder)
        BrowseForFolder = [](QWidget* owner, const QString& title) {
            return QFileDialog::getExistingDirectory(owner, title, QString(),
                                                     QFileDialog::ShowDirsOnly);
        };

    // The list's popup menu, in its order.
    TreePopupMenu = new QMenu(this);
    TreePopupMenu->setObjectName(QStringLiteral("TreePopupMenu"));
    // Adds one action with the given text and object name and stores it in the MainWindow member
    // passed by reference.
    auto item = [this](QAction*& action, const char* name, const char* text) {
        action = TreePopupMenu->addAction(QString::fromLatin1(text));
        action->setObjectName(QString::fromLatin1(name));
    };
    item(ChangeProfile1, "ChangeProfile1", "Change Profile");
    item(AddEffect1, "AddEffect1", "Add Effect");
    item(AddCrop1, "AddCrop1", "Add Crop");
    item(AddClip1, "AddClip1", "Add Clip");
    TreePopupMenu->addSeparator();
    item(Remove1, "Remove1", "Remove");
    item(Clear2, "Clear2", "Clear");
    item(CheckAll2, "CheckAll2", "Check All");
    item(UncheckAll2, "UncheckAll2", "Uncheck All");
    TreePopupMenu->addSeparator();
    item(INFO1, "INFO1", "Information");
    // Effect and Crop stay in the menu but hidden; tree1GetPopupMenu still sets their enabling.
    AddEffect1->setVisible(false);
    AddCrop1->setVisible(false);

    connect(ChangeProfile1, &QAction::triggered, this, &MainWindow::changeProfile1Click);
    // Add Clip goes through the clip button and only while it is enabled, so the menu item follows
    // the button's enabling.
    connect(AddClip1, &QAction::triggered, this, [this] {
        if (button_clip->isEnabled())
            button_clip->click();
    });
    connect(Remove1, &QAction::triggered, this, &MainWindow::remove1Click);
    connect(Clear2, &QAction::triggered, this, &MainWindow::clear2Click);
    connect(CheckAll2, &QAction::triggered, this, &MainWindow::checkAll2Click);
    connect(UncheckAll2, &QAction::triggered, this, &MainWindow::uncheckAll2Click);
    connect(INFO1, &QAction::triggered, this, &MainWindow::info1Click);

    // Commands.
    connect(KorvelButton_add, &FadingImageButton::clicked, this,
            &MainWindow::korvelButton_addClick);
    // Both add buttons and the N1231 action open the same file dialog.
    connect(KorvelButton_ADD1, &FadingImageButton::clicked, this,
            &MainWindow::korvelButton_addClick);
    connect(N1231, &QAction::triggered, this, &MainWindow::n1231Click);
    connect(N34531, &QAction::triggered, this, &MainWindow::n34531Click);
    connect(KorvelButton_remove, &FadingImageButton::clicked, this,
            &MainWindow::korvelButton_removeClick);
    connect(Remove2, &QAction::triggered, this, &MainWindow::remove2Click);
    connect(Clear1, &QAction::triggered, this, &MainWindow::clear1Click);
    connect(SelectAll1, &QAction::triggered, this, &MainWindow::selectAll1Click);
    connect(CheckAll1, &QAction::triggered, this, &MainWindow::checkAll1Click);
    connect(UncheckAll1, &QAction::triggered, this, &MainWindow::uncheckAll1Click);
    connect(Information1, &QAction::triggered, this, &MainWindow::information1Click);

    // The tree's events.
    connect(TaskList, &TaskModel::checked, this, &MainWindow::tree1Checked);
    connect(Tree1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection&) {
                // The node concerned: the first newly selected one; when a change only took
                // nodes away and one is left (a click on one of several selected rows), that one.
                QModelIndex node;
                if (!selected.indexes().isEmpty())
                    node = selected.indexes().first().siblingAtColumn(0);
                else if (const QModelIndexList left = selectedNodes(); left.size() == 1)
                    node = left.first();
                // An invalid node arrives here when nothing is left selected; tree1Change then
                // clears the task settings.
                tree1Change(node);
            });
    // The current index may rest only on levels 0 and 1; a move onto a deeper node is undone by
    // queuing a return to the previous node.
    connect(Tree1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                if (!current.isValid() || tree1FocusChanging(current))
                    return;
                QItemSelectionModel* sm = Tree1->selectionModel();
                // Persistent, so the queued call still finds the previous row if rows move before
                // it runs; it turns invalid if that row is removed.
                const QPersistentModelIndex back(previous);
                // Put the focus back once the view has finished handling this change.
                QMetaObject::invokeMethod(
                    this,
                    [this, sm, back] {
                        // Skips the restore if the view has been given another selection model in
                        // the meantime, since sm would then be stale.
                        if (sm != Tree1->selectionModel())
                            return;
                        // NoUpdate moves only the current index; the row is then selected on its
                        // own so it shows as selected again.
                        sm->setCurrentIndex(back, QItemSelectionModel::NoUpdate);
                        if (back.isValid())
                            sm->select(back,
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
                    },
                    Qt::QueuedConnection);
            });
    // A right-click on an unselected row makes it the only selection, while one on a selected row
    // keeps a multiple selection; a click on empty space gives an invalid node, which leaves the
    // node-bound menu commands disabled.
    connect(Tree1, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const QModelIndex node = Tree1->indexAt(pos).siblingAtColumn(0);
        if (node.isValid() && !Tree1->selectionModel()->isSelected(node))
            Tree1->selectionModel()->select(node, QItemSelectionModel::ClearAndSelect |
                                                      QItemSelectionModel::Rows);
        tree1GetPopupMenu(node)->popup(Tree1->viewport()->mapToGlobal(pos));
    });
    // The callback sees the viewport's events: each paint recomputes the enabling of the controls,
    // and each mouse release queues tree1Click so it runs after the view has applied that click to
    // the selection.
    new EventHook(Tree1->viewport(), [this](QEvent* event) {
        if (event->type() == QEvent::Paint)
            tree1AfterPaint();
        else if (event->type() == QEvent::MouseButtonRelease)
            QMetaObject::invokeMethod(this, &MainWindow::tree1Click, Qt::QueuedConnection);
    });
}

// With SelectRows the selection holds one index per column; keeping column 0 gives one index per
// selected row, in the selection's order.
QModelIndexList MainWindow::selectedNodes() const
{
    QModelIndexList nodes;
    for (const QModelIndex& i : Tree1->selectionModel()->selection().indexes())
        if (i.column() == 0)
            nodes << i;
    return nodes;
}

// Only schedules a repaint; that paint in turn runs tree1AfterPaint through the event hook.
void MainWindow::repaintList()
{
    Tree1->viewport()->update();
}

// ---- adding

void MainWindow::n1231Click()
{
    // Menu form of the add button.
    korvelButton_addClick();
}

void MainWindow::korvelButton_addClick()
{
    // The filters are set again and the default one chosen each time, so the filter picked in the
    // previous run does not stay selected.
    const QStringList filters = quillon::openDialogNameFilters();
    OpenDialog1->setNameFilters(filters);
    OpenDialog1->selectNameFilter(filters[quillon::kOpenDialogDefaultFilter]);
    const QStringList files = RunOpenDialog(*OpenDialog1);
    if (files.isEmpty())
        return;

    // With three files, files 0 and 1 are added while tree1Change is blocked and only file 2's
    // selection change loads it for preview.
    BusyCursor busy;
    ProfileUpdating = true;
    // Both add buttons are disabled so that a click handled during processEvents cannot start a
    // second add in the middle of this loop.
    KorvelButton_add->setEnabled(false);
    KorvelButton_ADD1->setEnabled(false);
    for (int i = 0; i < files.size(); ++i) {
        // Only the last new task reaches the selection handler, which loads it for preview.
        if (i == files.size() - 1)
            ProfileUpdating = false;
        // Lets the window repaint and stay responsive between probes.
        QCoreApplication::processEvents();
        addProbedFile(QDir::toNativeSeparators(files[i]));
    }
    ProfileUpdating = false;
    KorvelButton_add->setEnabled(true);
    KorvelButton_ADD1->setEnabled(true);
    busy.Restore();
    Tree1->setFocus();
}

void MainWindow::n34531Click()
{
    // A path that does not name an existing folder is ignored like a cancel.
    const QString chosen = BrowseForFolder(this, QString::fromLatin1(kFolderTitle));
    if (chosen.isEmpty() || !QFileInfo(chosen).isDir())
        return;
    // Native separators plus a trailing one before the scan, e.g. "C:/Media" becomes "C:\Media\"
    // on Windows.
    const QString folder = WithSeparator(QDir::toNativeSeparators(chosen));
    QCoreApplication::processEvents();
    BusyCursor busy;
    // Unlike adding files, every file here is added with tree1Change blocked; only the last task
    // actually added is previewed, once, at the end.
    ProfileUpdating = true;

    QPersistentModelIndex lastAdded;
    for (const QString& file : quillon::scanFolderForMedia(folder)) {
        QCoreApplication::processEvents();
        try {
            // Comparing row counts shows whether the file was added; a file that failed to open
            // adds no row and leaves lastAdded at the previous success.
            const int before = TaskList->rowCount();
            addProbedFile(QDir::toNativeSeparators(file));
            if (TaskList->rowCount() > before)
                lastAdded = TaskList->index(TaskList->rowCount() - 1, 0);
        } catch (...) {
            if (probe())
                probe()->close();
        }
    }

    ProfileUpdating = false;
    busy.Restore();
    Tree1->setFocus();
    // lastAdded may be invalid when no file was added; tree1Change then clears the settings only
    // if nothing is selected.
    tree1Change(lastAdded);
    QCoreApplication::processEvents();
}

// Opens the file with the shared probe and logs the error on failure; otherwise appends a
// top-level task built from the probe, selects it and applies the current profile. The probe is
// closed on both return paths after the open.
void MainWindow::addProbedFile(const QString& path)
{
    quillon::media::MediaProbe* probe = this->probe();
    if (!probe)
        return;
    if (!probe->open(path)) {
        mmoLog << probe->lastError();
        probe->close();
        return;
    }
    // The logo goes once a file has opened; clear1Click shows it again.
    MAIN_LOGO->hide();

    const TaskRecord task = quillon::taskFromProbe(*probe, path, NextTaskID.next());
    Label7->setText(quillon::reportDurationLabel(probe->report()));

    // An empty parent index makes the task a top-level row; its check box starts checked.
    const QModelIndex node = TaskList->appendNode({}, task, true, Qt::Checked);
    // ClearAndSelect makes the new task the only selection; the resulting tree1Change returns at
    // once while ProfileUpdating is set.
    Tree1->selectionModel()->setCurrentIndex(node, QItemSelectionModel::ClearAndSelect |
                                                       QItemSelectionModel::Rows);
    applyProfile(CurrentProfile);
    probe->close();
}

// ---- selection, check boxes, focus

void MainWindow::tree1Change(const QModelIndex& node)
{
    // The guard blocks calls during bulk adds and stops re-entry while this method itself changes
    // the preview.
    if (ProfileUpdating)
        return;
    const QModelIndexList selected = selectedNodes();
    // An invalid node clears the panel only when nothing is selected.
    if (!node.isValid()) {
        if (selected.isEmpty())
            clearTaskSettings();
        return;
    }
    // With several rows selected the panel keeps the settings it already shows.
    if (selected.size() > 1)
        return;

    ProfileUpdating = true;
    // For a normal task this is its source file even when a detail row is chosen; for a merge it
    // is the file of its first child.
    const QString file = quillon::previewFileFor(*TaskList, node);
    {
        BusyCursor busy;
        try {
            // The probe and player are touched only when the preview file changes, so choosing
            // another row of the same task keeps the playback state.
            if (file != CurrentFile) {
                QString duration;
                quillon::media::MediaProbe* probe = this->probe();
                // A file that fails to open leaves the duration label empty.
                if (probe && probe->open(file))
                    duration = quillon::reportDurationLabel(probe->report());
                else if (probe)
                    probe->close();
                Label7->setText(duration);
                CurrentFile = file;
                // Stopping the player and resetting the buttons leaves play as the only enabled
                // control for the new file.
                if (player())
                    player()->stop(false);
                KorvelButton_play->setEnabled(true);
                KorvelButton_pause->setEnabled(false);
                KorvelButton_stop->setEnabled(false);
                KorvelButton_shot->setEnabled(false);
            }
        } catch (...) {
            // On an error the cursor and the guard are restored and the settings panel is left as
            // it was.
            busy.Restore();
            ProfileUpdating = false;
            return;
        }
    }
    Panel1->show();

    // Settings come from the top-level task even when a detail row is selected; a task with
    // ProfileIndex -1 has no profile, so the panel is cleared.
    TaskRecord* task = TaskList->record(TaskList->topLevel(node));
    if (!task || task->ProfileIndex == -1) {
        clearTaskSettings();
    } else {
        Button_set->setEnabled(true);
        ProfileSettings1->setEnabled(true);
        showTaskSettings(*task);
    }
    ProfileUpdating = false;
}

// Copies a detail row's check box onto its task's Clip, Effect or Crop flag, chosen by the
// detail's FileName; rows at other levels or with other names change nothing.
void MainWindow::tree1Checked(const QModelIndex& node)
{
    if (TaskList->level(node) != 1)
        return;
    const TaskRecord* edit = TaskList->record(node);
    TaskRecord* task = TaskList->record(node.parent());
    if (!edit || !task)
        return;
    const bool on = TaskList->checkState(node) == Qt::Checked;
    if (edit->FileName == QLatin1String("Clip"))
        task->ClipOn = on;
    else if (edit->FileName == QLatin1String("Effect"))
        task->EffectOn = on;
    else if (edit->FileName == QLatin1String("Crop"))
        task->CropOn = on;
}

// True when the current index may move to the node: top-level tasks and their direct details.
bool MainWindow::tree1FocusChanging(const QModelIndex& newNode)
{
    return TaskList->level(newNode) <= 1;
}

// Runs queued after a mouse release, so it sees the selection that click produced; here Merge is
// only ever enabled and Clip only ever disabled, and tree1AfterPaint sets both fully.
void MainWindow::tree1Click()
{
    const bool any = !selectedNodes().isEmpty();
    KorvelButton_remove->setEnabled(any);
    Remove2->setEnabled(any);
    if (any)
        button_merge->setEnabled(true);
    else
        button_clip->setEnabled(false);
}

// Recomputes the list-dependent enabling on every viewport paint; while the conversion window is
// visible everything is left as it is.
void MainWindow::tree1AfterPaint()
{
    try {
        if (windows().Form_Convert && windows().Form_Convert->isVisible())
            return;
        const bool hasTask = quillon::hasTask(*TaskList);
        // Actions that have not been created yet are skipped.
        for (QAction* a : {Clear1, SelectAll1, CheckAll1, UncheckAll1, CheckAll2, UncheckAll2})
            if (a)
                a->setEnabled(hasTask);

        const QModelIndexList selected = selectedNodes();
        const bool any = !selected.isEmpty();
        KorvelButton_remove->setEnabled(any);
        Remove2->setEnabled(any);
        Information1->setEnabled(any);
        casdf1->setEnabled(any);
        if (any) {
            button_merge->setEnabled(true);
            Merge1->setEnabled(true);
            // Clip is judged by the task of the first selected row: a merge task cannot be
            // clipped.
            const TaskRecord* task = TaskList->record(TaskList->topLevel(selected.first()));
            const bool clip = task && !task->IsMerge;
            button_clip->setEnabled(clip);
            Clip1->setEnabled(clip);
        } else {
            // With nothing selected the player stops and CurrentFile is cleared, so the next
            // selection counts as a new file in tree1Change and loads it again.
            button_clip->setEnabled(false);
            Clip1->setEnabled(false);
            if (player())
                player()->stop(false);
            CurrentFile.clear();
            bsSkinSlider2->setValue(0);
            setPlayBar(1);
            for (QWidget* w :
                 {static_cast<QWidget*>(KorvelButton_play),
                  static_cast<QWidget*>(KorvelButton_pause),
                  static_cast<QWidget*>(KorvelButton_stop),
                  static_cast<QWidget*>(KorvelButton_shot), static_cast<QWidget*>(bsSkinSlider2),
                  static_cast<QWidget*>(SOUND_VOL)})
                w->setEnabled(false);
        }

        // Run needs at least one checked task that is Ready or Failed.
        const bool run = quillon::runEnabled(*TaskList);
        KorvelButton_RUN->setEnabled(run);
        StartConversion1->setEnabled(run);
    } catch (...) {
        // The enabling stays as it was.
    }
}

// Node-bound actions need the clicked node to be selected, and the list-wide ones are always on;
// then a merge record disables Clip, Information and Crop, and a record without video disables
// Effect and Crop.
QMenu* MainWindow::tree1GetPopupMenu(const QModelIndex& node)
{
    const bool selected = node.isValid() && Tree1->selectionModel()->isSelected(node);
    for (QAction* a : {ChangeProfile1, AddEffect1, AddCrop1, AddClip1, Remove1, INFO1})
        a->setEnabled(selected);
    for (QAction* a : {Clear2, CheckAll2, UncheckAll2})
        a->setEnabled(true);
    if (const TaskRecord* record = TaskList->record(node)) {
        if (record->IsMerge) {
            AddClip1->setEnabled(false);
            INFO1->setEnabled(false);
            AddCrop1->setEnabled(false);
        }
        if (!record->HasVideo) {
            AddEffect1->setEnabled(false);
            AddCrop1->setEnabled(false);
        }
    }
    return TreePopupMenu;
}

// ---- commands

void MainWindow::korvelButton_removeClick()
{
    // First pass: removeWalk clears Clip flags and refuses the whole removal for some level-1
    // details; nodes deeper than level 1 are only deselected here, so they are not removed on
    // their own.
    QItemSelectionModel* sm = Tree1->selectionModel();
    QModelIndexList deselect;
    if (!quillon::removeWalk(*TaskList, selectedNodes(), &deselect))
        return;
    for (const QModelIndex& node : deselect)
        sm->select(node, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);

    if (player())
        player()->stop(true);

    const QModelIndexList selected = selectedNodes();
    if (!selected.isEmpty()) {
        // Only roots are removed, since a selected node whose ancestor is also selected goes with
        // that ancestor; persistent indexes keep each root valid while earlier removals shift the
        // rows.
        QList<QPersistentModelIndex> roots;
        for (const QModelIndex& i : quillon::removalRoots(*TaskList, selected))
            roots << QPersistentModelIndex(i);
        for (const QPersistentModelIndex& i : roots)
            if (i.isValid())
                TaskList->removeNode(i);
    }

    // The last, deepest node becomes selected; it becomes current only at level 0 or 1, in line
    // with the focus rule.
    const QModelIndex last = quillon::lastNode(*TaskList);
    if (last.isValid()) {
        if (TaskList->level(last) <= 1)
            sm->setCurrentIndex(last, QItemSelectionModel::NoUpdate);
        sm->select(last, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    Label7->setText(QString::fromLatin1(kZeroTime));
    Label8->setText(QString::fromLatin1(kZeroTime));
    repaintList();

    // With nothing left selected, the remove and clip commands and the settings panel are switched
    // off; ProfileUpdating is raised while the panel is cleared.
    if (selectedNodes().isEmpty()) {
        KorvelButton_remove->setEnabled(false);
        Remove2->setEnabled(false);
        button_clip->setEnabled(false);
        ProfileUpdating = true;
        clearTaskSettings();
        ProfileUpdating = false;
        Button_set->setEnabled(false);
        ProfileSettings1->setEnabled(false);
    }
    // Merge needs at least one task in the list.
    if (!quillon::hasTask(*TaskList)) {
        button_merge->setEnabled(false);
        Merge1->setEnabled(false);
    }
}

void MainWindow::remove1Click()
{
    korvelButton_removeClick();
}

void MainWindow::remove2Click()
{
    // This Remove runs only while the remove button is enabled; the popup's Remove relies on
    // tree1GetPopupMenu's enabling instead.
    if (KorvelButton_remove->isEnabled())
        korvelButton_removeClick();
}

void MainWindow::clear1Click()
{
    // Empties the whole list, stops playback, disables the player controls and shows the logo over
    // the empty view.
    TaskList->clear();
    if (player())
        player()->stop(true);
    bsSkinSlider2->setValue(0);
    setPlayBar(1);
    for (QWidget* w :
         {static_cast<QWidget*>(KorvelButton_play), static_cast<QWidget*>(KorvelButton_pause),
          static_cast<QWidget*>(KorvelButton_stop), static_cast<QWidget*>(KorvelButton_shot),
          static_cast<QWidget*>(bsSkinSlider2), static_cast<QWidget*>(SOUND_VOL)})
        w->setEnabled(false);
    MAIN_LOGO->show();
    MAIN_LOGO->raise();
    // Emptying the model drops the selection without a change signal; the list reports it.
    tree1Change(QModelIndex());
    repaintList();
}

void MainWindow::clear2Click()
{
    clear1Click();
}

void MainWindow::selectAll1Click()
{
    QItemSelection all;
    // Only rows that can be seen are selected: nodes under collapsed parents are skipped, judged
    // by the view's expanded state.
    for (const QModelIndex& i : quillon::visibleNodes(
             *TaskList, [this](const QModelIndex& node) { return Tree1->isExpanded(node); }))
        all.select(i, i);
    Tree1->selectionModel()->select(all, QItemSelectionModel::ClearAndSelect |
                                             QItemSelectionModel::Rows);
}

void MainWindow::checkAll1Click()
{
    // Only the top-level tasks' check boxes change; detail rows keep theirs.
    TaskList->setTopLevelChecks(Qt::Checked);
    repaintList();
}

void MainWindow::checkAll2Click()
{
    checkAll1Click();
}

void MainWindow::uncheckAll1Click()
{
    TaskList->setTopLevelChecks(Qt::Unchecked);
    repaintList();
}

void MainWindow::uncheckAll2Click()
{
    uncheckAll1Click();
}

void MainWindow::information1Click()
{
    // Takes the shared info dialog if there is one, else a direct child dialog from an earlier
    // call, else makes a new child, so repeated calls reuse one dialog; exec runs it modally.
    MediaInfoDialog* info = windows().Form_info;
    if (!info) {
        info = findChild<MediaInfoDialog*>(QString(), Qt::FindDirectChildrenOnly);
        if (!info)
            info = new MediaInfoDialog(this);
    }
    info->exec();
}

void MainWindow::info1Click()
{
    information1Click();
}
