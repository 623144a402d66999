/*
 * Builds and runs the panel that lists the tasks: a tree view over a TaskModel, an empty-list
 * picture with a big add button laid over it, the Add, Remove, Merge and Clip buttons, the menu
 * actions and the list's popup menu. All of these are placed in client coordinates shifted by
 * kOrigin, and GrowingLayout keeps them in place as the panel grows. The constructor creates a
 * SourceReader whose sourceRead and finished signals feed the adding code, then builds the
 * controls, actions, popup menu and view connections, in that order, since each step uses what the
 * earlier ones made. Selection changes pass through onSelectionChanged, guarded by
 * m_programUpdating. Every repaint of the list reruns applyEnablingRules, so the commands follow
 * the list's state. Local files and folders dropped on the view or the picture reach addPaths
 * through eventFilter.
 */
#include "task_list_panel.h"

#include "media/file_names.h"
#include "tasks/list_rules.h"
#include "tasks/media_filters.h"
#include "tasks/media_info_dialog.h"
#include "tasks/probe_report.h"
#include "tasks/probed_task.h"
#include "tasks/task_pictures.h"
#include "widgets/fading_image_button.h"
#include "widgets/growing_layout.h"
#include "widgets/message_box.h"
#include "widgets/pictures.h"
#include "widgets/window_util.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QStyle>
#include <QToolTip>
#include <QTreeView>
#include <QUrl>
#include <algorithm>
#include <utility>

using quillon::TaskModel;
using quillon::TaskRecord;

namespace {

// The narrowest a column may be made; Folder, last, is never narrower at the list's designed
// width, so the list needs no horizontal scroll bar there.
constexpr int kFolderLeastWidth = 12;

// The list's columns start at their designed widths (File Name 180, Duration 60, Size 60,
// Profile 50, Estimated Size 86, States 50). A column whose header or usual text is wider in
// the font in use grows to hold it, and File Name gives the room back so the six columns still
// fit beside the scroll bar. Longer texts (profile names) are elided; their tooltip shows them.
// Folder, after them, takes whatever room the list has beyond theirs.
void FitColumns(QTreeView& view)
{
    // Only columns whose logical index is below ColFolder are fitted, and the two tables below
    // hold one entry per such column, in column order.
    constexpr int kFitted = TaskModel::ColFolder;
    static const int kDesigned[kFitted] = {180, 60, 60, 50, 86, 50};
    // Sample texts of each column's usual content. An empty entry measures as zero, so File Name
    // and Profile are sized only by their designed width and their header.
    static const char* const kWidest[kFitted] = {"", "00:00:00",  "999.99 MB",
                                                 "", "999.99 MB", "Converting"};
    view.ensurePolished(); // the skin's fonts count
    view.header()->ensurePolished();
    // The cells and the header are measured in their own fonts, because the skin may give them
    // different ones.
    const QFontMetrics cells(view.font());
    const QFontMetrics headers(view.header()->font());
    constexpr int kPadding = 8;
    int widths[kFitted];
    int total = 0;
    for (int c = 0; c < kFitted; ++c) {
        const QString header =
            view.model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        // Each width is the largest of the designed width, the header text plus padding and the
        // sample text plus padding. For example, a Duration header measuring 70 px gives 78, which
        // wins over the designed 60.
        widths[c] = std::max({kDesigned[c], headers.horizontalAdvance(header) + kPadding,
                              cells.horizontalAdvance(QLatin1String(kWidest[c])) + kPadding});
        total += widths[c];
    }
    // The space the six fitted columns may share: the view's width less both frame edges, the
    // vertical scroll bar and Folder's least width. For example, 518 − 2 − 17 − 12 = 487, which
    // the designed total of 486 fits.
    const int room = view.width() - 2 * view.frameWidth() -
                     view.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &view) -
                     kFolderLeastWidth;
    // Only File Name gives up room, and never below 120 px. A total of 500 against a room of 487
    // takes File Name from 180 to 167. When even 120 is not enough, the columns overrun the room.
    if (total > room)
        widths[TaskModel::ColFileName] =
            std::max(120, widths[TaskModel::ColFileName] - (total - room));
    for (int c = 0; c < kFitted; ++c)
        view.header()->resizeSection(c, widths[c]);
}

// The column shown last takes the list's remaining width: it stretches from its least width, as
// the header never shrinks a stretched column below the width it had before.
void StretchLastColumn(QHeaderView& header)
{
    // After columns have been moved, the last visual place can hold any logical column, so it is
    // found through logicalIndex. Stretching is turned off first so that resizeSection can set
    // that column's width at all.
    header.setStretchLastSection(false);
    header.resizeSection(header.logicalIndex(header.count() - 1), kFolderLeastWidth);
    header.setStretchLastSection(true);
}

// The panel's top-left corner in the client area; the controls below are placed in client
// coordinates and moved by it.
const QPoint kOrigin(299, 23);

// Turns a client-area rectangle into panel coordinates: (300, 23) becomes (1, 0).
QRect InClient(int x, int y, int w, int h)
{
    return QRect(x, y, w, h).translated(-kOrigin);
}

// Every image button is built the same way: named for lookup, given its picture, and given fading
// only when asked.
FadingImageButton* MakeButton(QWidget* parent, const QString& name, const QString& picture,
                              bool fading = false)
{
    auto* b = new FadingImageButton(parent);
    b->setObjectName(name);
    b->setPicture(quillon::loadPicture(picture));
    b->setAni(fading);
    return b;
}

} // namespace

QRect TaskListPanel::placement()
{
    // The panel's designed geometry. GrowingLayout also takes this size as the base that later
    // growth is measured from.
    return QRect(kOrigin, QSize(519, 400));
}

TaskListPanel::TaskListPanel(quillon::media::MediaSet& media, QWidget* parent)
    : QWidget(parent), m_media(media)
{
    setObjectName(QStringLiteral("taskListPanel"));
    setGeometry(placement());
    // appendProbedTask draws each new task's TaskID from this counter, so ids start afresh with
    // each panel.
    m_nextTaskId.reset();
    // The reader is the panel's child and takes the media set's probe maker, so each reading
    // thread gets its own probe.
    m_reader = new quillon::SourceReader(m_media.makeProbe, this);
    connect(m_reader, &quillon::SourceReader::sourceRead, this, &TaskListPanel::onSourceRead);
    // finished ends the current addition in finishAdd, which then starts the next queued one.
    connect(m_reader, &quillon::SourceReader::finished, this, &TaskListPanel::finishAdd);
    createControls();
    createActions();
    createPopupMenu();
    connectView();
}

TaskListPanel::~TaskListPanel()
{
    // Cancelling first joins the reading threads, so no further sourceRead reaches a panel that is
    // being torn down.
    m_reader->cancel();
    // The progress window's parent is window(), not the panel, so it would otherwise outlive the
    // panel.
    delete m_addProgress;
    // Balances the setOverrideCursor of an addition that was still under way.
    if (m_busyCursor)
        QApplication::restoreOverrideCursor();
}

void TaskListPanel::createControls()
{
    // The list, with the empty-list picture over it while nothing is listed.
    m_taskModel = new TaskModel(this);
    m_taskModel->setImageLists(quillon::taskImages(), quillon::detailImages());
    m_taskView = new QTreeView(this);
    m_taskView->setObjectName(QStringLiteral("taskView"));
    m_taskView->setAccessibleName(tr("File list"));
    m_taskView->setGeometry(InClient(300, 23, 518, 368));
    m_taskView->setModel(m_taskModel);
    m_taskView->setSortingEnabled(false);
    m_taskView->setAllColumnsShowFocus(true);
    m_taskView->setUniformRowHeights(true);
    // Lets StretchLastColumn take Folder down to its least width. FitColumns runs after setModel
    // because it reads the header texts from the model.
    m_taskView->header()->setMinimumSectionSize(kFolderLeastWidth);
    FitColumns(*m_taskView);
    StretchLastColumn(*m_taskView->header());
    QPalette palette = m_taskView->palette();
    // Base and AlternateBase are the same grey, so alternate rows show no stripes.
    palette.setColor(QPalette::Base, QColor(242, 242, 242));
    palette.setColor(QPalette::AlternateBase, QColor(242, 242, 242));
    m_taskView->setPalette(palette);
    m_taskView->setExpandsOnDoubleClick(true);
    m_taskView->setRootIsDecorated(true);
    m_taskView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_taskView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_taskView->setDragEnabled(false);
    m_taskView->setAcceptDrops(true); // files and folders dropped here are added
    m_taskView->setContextMenuPolicy(Qt::CustomContextMenu);
    // Columns can be moved but not clicked, since sorting is off. columnOrder and restoreColumns
    // save and restore the moved order.
    m_taskView->header()->setSectionsMovable(true);
    m_taskView->header()->setSectionsClickable(false);
    m_taskView->header()->setSectionResizeMode(QHeaderView::Interactive);

    // Same size as the list and on top of it. appendProbedTask hides it, and onClear shows and
    // raises it again.
    m_emptyListPicture = new QFrame(this);
    m_emptyListPicture->setObjectName(QStringLiteral("emptyListPicture"));
    m_emptyListPicture->setGeometry(InClient(299, 23, 518, 368));
    auto* picture = new QLabel(m_emptyListPicture);
    picture->setObjectName(QStringLiteral("emptyListPictureImage"));
    picture->setGeometry(0, 0, 518, 368);
    picture->setPixmap(quillon::loadPicture(QStringLiteral("main_logo"), QSize(518, 368)));
    // The picture's two lines of text: a headline under the note, a hint under the big button.
    const auto pictureText = [this](const char* name, const QString& text, int top, int height,
                                    const char* style) {
        auto* label = new QLabel(text, m_emptyListPicture);
        label->setObjectName(QString::fromLatin1(name));
        label->setAlignment(Qt::AlignCenter);
        label->setGeometry(0, top, 518, height);
        label->setStyleSheet(QString::fromLatin1(style));
        return label;
    };
    QLabel* headline =
        pictureText("emptyListHeadline", tr("Add video or audio files to convert"), 148, 28,
                    "color: #283d51; background: transparent; font-size: 17px; font-weight: bold;");
    QLabel* hint =
        pictureText("emptyListHint", tr("Use the button above, or File > Add Files / Add Folder"),
                    284, 20, "color: #6b7d90; background: transparent; font-size: 12px;");
    // Drops can land on the picture or on the view, so eventFilter watches both and only these
    // two.
    m_emptyListPicture->setAcceptDrops(true);
    m_emptyListPicture->installEventFilter(this);
    m_taskView->viewport()->installEventFilter(this);
    m_bigAddButton = MakeButton(m_emptyListPicture, QStringLiteral("addFilesBigButton"),
                                QStringLiteral("add_big"), true);
    m_bigAddButton->setActionText(tr("Add Files"), tr("Add files to the list"));
    // Centred horizontally, and 40 px below the picture's centre.
    m_bigAddButton->move((518 - m_bigAddButton->width()) / 2,
                         (368 - m_bigAddButton->height()) / 2 + 40);

    m_addButton = MakeButton(this, QStringLiteral("addFilesButton"), QStringLiteral("add"));
    m_addButton->setActionText(tr("Add Files"), tr("Add files to the list"));
    // A zero-sized rectangle is used here only for its translated top-left corner.
    m_addButton->move(InClient(300, 396, 0, 0).topLeft());
    m_removeButton = MakeButton(this, QStringLiteral("removeButton"), QStringLiteral("remove"));
    m_removeButton->setActionText(tr("Remove"), tr("Remove the selected files from the list"));
    // Remove sits 6 px to the right of Add, whatever Add's picture width is.
    m_removeButton->move(InClient(300 + m_addButton->width() + 6, 396, 0, 0).topLeft());
    m_removeButton->setEnabled(false);
    m_mergeButton = new QPushButton(tr("Merge"), this);
    m_mergeButton->setObjectName(QStringLiteral("mergeButton"));
    m_mergeButton->setGeometry(InClient(660, 398, 75, 25));
    m_mergeButton->setEnabled(false);
    m_clipButton = new QPushButton(tr("Clip"), this);
    m_clipButton->setObjectName(QStringLiteral("clipButton"));
    m_clipButton->setGeometry(InClient(743, 398, 75, 25));
    m_clipButton->setEnabled(false);

    // A larger panel is a larger list: the buttons keep to its lower corners, the big add
    // button to the middle of the empty-list picture.
    using quillon::GrowingLayout;
    auto* growing = new GrowingLayout(this, placement().size());
    growing->add(m_taskView, {0, 0, 1, 1});
    growing->add(m_emptyListPicture, {0, 0, 1, 1});
    growing->add(m_addButton, {0, 1, 0, 0});
    growing->add(m_removeButton, {0, 1, 0, 0});
    growing->add(m_mergeButton, {1, 1, 0, 0});
    growing->add(m_clipButton, {1, 1, 0, 0});
    auto* onPicture = new GrowingLayout(m_emptyListPicture, m_emptyListPicture->size());
    picture->setAlignment(Qt::AlignCenter);
    onPicture->add(picture, {0, 0, 1, 1});
    onPicture->add(m_bigAddButton, {0.5, 0.5, 0, 0});
    onPicture->add(headline, {0.5, 0.5, 0, 0});
    onPicture->add(hint, {0.5, 0.5, 0, 0});

    // The open dialog, kept for the whole run.
    m_openDialog = new QFileDialog(this);
    m_openDialog->setObjectName(QStringLiteral("openFilesDialog"));
    m_openDialog->setFileMode(QFileDialog::ExistingFiles);
    m_openDialog->setAcceptMode(QFileDialog::AcceptOpen);
    m_openDialog->setOption(QFileDialog::HideNameFilterDetails, true);
    m_openDialog->setSizeGripEnabled(true);
    m_openDialog->setNameFilters(quillon::openDialogNameFilters());
    // The default runner shows the dialog modally and gives no files on cancel.
    // setOpenDialogRunner can replace it.
    m_runOpenDialog = [](QFileDialog& dialog) {
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
    };
    // getExistingDirectory returns an empty string on cancel, which onAddFolder treats as nothing
    // chosen.
    m_browseForFolder = [](QWidget* owner, const QString& title) {
        return QFileDialog::getExistingDirectory(owner, title, QString(),
                                                 QFileDialog::ShowDirsOnly);
    };

    connect(m_bigAddButton, &FadingImageButton::clicked, this, &TaskListPanel::onAddFiles);
    connect(m_addButton, &FadingImageButton::clicked, this, &TaskListPanel::onAddFiles);
    connect(m_removeButton, &FadingImageButton::clicked, this, &TaskListPanel::onRemove);
    connect(m_mergeButton, &QPushButton::clicked, this, &TaskListPanel::mergeRequested);
    connect(m_clipButton, &QPushButton::clicked, this, &TaskListPanel::clipRequested);
}

// Widths are listed by logical column, whatever order the columns are shown in.
QList<int> TaskListPanel::columnWidths() const
{
    QList<int> widths;
    for (int c = 0; c < TaskModel::ColumnCount; ++c)
        widths << m_taskView->header()->sectionSize(c);
    return widths;
}

// Lists the logical column at each visual place. With Duration dragged to the front, the list
// starts 1, 0, 2 and so on.
QList<int> TaskListPanel::columnOrder() const
{
    QList<int> order;
    for (int place = 0; place < TaskModel::ColumnCount; ++place)
        order << m_taskView->header()->logicalIndex(place);
    return order;
}

void TaskListPanel::restoreColumns(const QList<int>& widths, const QList<int>& order)
{
    QHeaderView* header = m_taskView->header();
    // Saved widths are used only when there is one per column and each lies within 12..10000.
    // Otherwise the fitted widths stay.
    constexpr int kMostWidth = 10000;
    const bool widthsFit = widths.size() == TaskModel::ColumnCount &&
                           std::all_of(widths.begin(), widths.end(), [](int w) {
                               return w >= kFolderLeastWidth && w <= kMostWidth;
                           });
    QList<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    QList<int> every;
    for (int c = 0; c < TaskModel::ColumnCount; ++c)
        every << c;
    // The order is applied only when it is a permutation of every column: a duplicate, missing or
    // extra entry makes the sorted list differ, and the order is ignored.
    if (sorted == every) {
        // Fills the places from the left. Each earlier place is already settled, so the wanted
        // column is always found at this place or later. For example, [2, 0, 1] from the identity
        // moves column 2 from place 2 to place 0, and then 0 and 1 already fit.
        for (int place = 0; place < order.size(); ++place)
            header->moveSection(header->visualIndex(order[place]), place);
    }
    if (widthsFit)
        for (int c = 0; c < TaskModel::ColumnCount; ++c)
            header->resizeSection(c, widths[c]);
    // The last shown column is stretched again from its least width, so a saved width for it does
    // not hold it wider than the list.
    StretchLastColumn(*header);
}

void TaskListPanel::createActions()
{
    // QT_TR_NOOP only marks each text for translation. tr() here translates it in the panel's
    // context.
    auto make = [this](QAction*& action, const char* name, const char* text) {
        action = new QAction(tr(text), this);
        action->setObjectName(QString::fromLatin1(name));
    };
    // The "&" marks each item's mnemonic in the menu that shows it.
    make(m_addFilesAction, "addFilesAction", QT_TR_NOOP("&Add Files"));
    make(m_addFolderAction, "addFolderAction", QT_TR_NOOP("Add F&older"));
    make(m_informationAction, "informationAction", QT_TR_NOOP("&Information"));
    make(m_removeAction, "removeAction", QT_TR_NOOP("&Remove"));
    make(m_clearAction, "clearAction", QT_TR_NOOP("&Clear"));
    make(m_selectAllAction, "selectAllAction", QT_TR_NOOP("Select &All"));
    make(m_checkAllAction, "checkAllAction", QT_TR_NOOP("Chec&k All"));
    make(m_uncheckAllAction, "uncheckAllAction", QT_TR_NOOP("&Uncheck All"));
    make(m_addProfileAction, "addProfileAction", QT_TR_NOOP("Add &Profile"));
    make(m_mergeAction, "mergeAction", QT_TR_NOOP("&Merge"));
    make(m_clipAction, "clipAction", QT_TR_NOOP("C&lip"));
    // Items that depend on the list start disabled; the list enables them as it fills.
    for (QAction* a :
         {m_informationAction, m_removeAction, m_clearAction, m_selectAllAction, m_checkAllAction,
          m_uncheckAllAction, m_addProfileAction, m_mergeAction, m_clipAction})
        a->setEnabled(false);

    connect(m_addFilesAction, &QAction::triggered, this, &TaskListPanel::onAddFiles);
    connect(m_addFolderAction, &QAction::triggered, this, &TaskListPanel::onAddFolder);
    connect(m_informationAction, &QAction::triggered, this, &TaskListPanel::onInformation);
    // The Remove action acts only while the Remove button is enabled, so both paths follow the
    // same enabling.
    connect(m_removeAction, &QAction::triggered, this, [this] {
        if (m_removeButton->isEnabled())
            onRemove();
    });
    connect(m_clearAction, &QAction::triggered, this, &TaskListPanel::onClear);
    connect(m_selectAllAction, &QAction::triggered, this, &TaskListPanel::onSelectAll);
    connect(m_checkAllAction, &QAction::triggered, this, &TaskListPanel::onCheckAll);
    connect(m_uncheckAllAction, &QAction::triggered, this, &TaskListPanel::onUncheckAll);
    connect(m_addProfileAction, &QAction::triggered, this, &TaskListPanel::changeProfileRequested);
    connect(m_mergeAction, &QAction::triggered, this, &TaskListPanel::mergeRequested);
    connect(m_clipAction, &QAction::triggered, this, &TaskListPanel::clipRequested);
}

void TaskListPanel::createPopupMenu()
{
    // The list's popup menu, in its order.
    m_popupMenu = new QMenu(this);
    m_popupMenu->setObjectName(QStringLiteral("taskPopupMenu"));
    auto item = [this](QAction*& action, const char* name, const char* text) {
        action = m_popupMenu->addAction(tr(text));
        action->setObjectName(QString::fromLatin1(name));
    };
    item(m_changeProfileItem, "changeProfilePopupAction", QT_TR_NOOP("Change Profile"));
    item(m_addClipItem, "addClipPopupAction", QT_TR_NOOP("Add Clip"));
    m_popupMenu->addSeparator();
    item(m_removeItem, "removePopupAction", QT_TR_NOOP("Remove"));
    item(m_clearItem, "clearPopupAction", QT_TR_NOOP("Clear"));
    item(m_checkAllItem, "checkAllPopupAction", QT_TR_NOOP("Check All"));
    item(m_uncheckAllItem, "uncheckAllPopupAction", QT_TR_NOOP("Uncheck All"));
    m_popupMenu->addSeparator();
    item(m_informationItem, "informationPopupAction", QT_TR_NOOP("Information"));

    connect(m_changeProfileItem, &QAction::triggered, this, &TaskListPanel::changeProfileRequested);
    // Add Clip goes through the Clip button, so it emits clipRequested only when the button allows
    // it.
    connect(m_addClipItem, &QAction::triggered, this, [this] {
        if (m_clipButton->isEnabled())
            m_clipButton->click();
    });
    connect(m_removeItem, &QAction::triggered, this, &TaskListPanel::onRemove);
    connect(m_clearItem, &QAction::triggered, this, &TaskListPanel::onClear);
    connect(m_checkAllItem, &QAction::triggered, this, &TaskListPanel::onCheckAll);
    connect(m_uncheckAllItem, &QAction::triggered, this, &TaskListPanel::onUncheckAll);
    connect(m_informationItem, &QAction::triggered, this, &TaskListPanel::onInformation);
}

void TaskListPanel::connectView()
{
    connect(m_taskModel, &TaskModel::checked, this, &TaskListPanel::onChecked);
    // The lines under a task's detail entry (a clip's start, end and length) are one text each,
    // with nothing in the other columns: they run across them instead of being cut at the File
    // Name column's edge.
    connect(m_taskModel, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex& parent, int first, int last) {
                // Only rows three levels deep are spanned, that is, the lines under a task's
                // detail entry.
                if (!parent.isValid() || !parent.parent().isValid())
                    return;
                for (int row = first; row <= last; ++row)
                    m_taskView->setFirstColumnSpanned(row, parent, true);
            });
    QItemSelectionModel* sm = m_taskView->selectionModel();
    connect(sm, &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection&) {
                // The entry concerned: the first newly selected one; when a change only took
                // entries away and one is left (a click on one of several selected rows), that
                // one.
                QModelIndex node;
                // A selection holds every column of each row, so the first index is brought back
                // to column 0.
                if (!selected.indexes().isEmpty())
                    node = selected.indexes().first().siblingAtColumn(0);
                else if (const QModelIndexList left = selectedNodes(); left.size() == 1)
                    node = left.first();
                onSelectionChanged(node);
            });
    connect(sm, &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                // Rows deeper than level 1 (see acceptsFocus) may not become current. Focus is
                // then put back on the previous row.
                if (!current.isValid() || acceptsFocus(current))
                    return;
                QItemSelectionModel* sm = m_taskView->selectionModel();
                const QPersistentModelIndex back(previous);
                // Put the focus back once the view has finished handling this change.
                QMetaObject::invokeMethod(
                    this,
                    [this, sm, back] {
                        // If the view has been given another selection model by then, the stored
                        // one is left alone. An invalid previous row only clears the current row.
                        if (sm != m_taskView->selectionModel())
                            return;
                        sm->setCurrentIndex(back, QItemSelectionModel::NoUpdate);
                        if (back.isValid())
                            sm->select(back,
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
                    },
                    Qt::QueuedConnection);
            });
    connect(m_taskView, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // Right-clicking an unselected row selects that row alone, while right-clicking a selected
        // one keeps a multi-row selection. Empty space gives an invalid node, and the menu then
        // shows its row commands disabled.
        const QModelIndex node = m_taskView->indexAt(pos).siblingAtColumn(0);
        if (node.isValid() && !m_taskView->selectionModel()->isSelected(node))
            m_taskView->selectionModel()->select(node, QItemSelectionModel::ClearAndSelect |
                                                           QItemSelectionModel::Rows);
        popupMenuFor(node)->popup(m_taskView->viewport()->mapToGlobal(pos));
    });
    // Every paint reruns the enabling rules. A mouse release queues onViewClicked so that it runs
    // after the view has updated its selection.
    new quillon::EventHook(m_taskView->viewport(), [this](QEvent* event) {
        if (event->type() == QEvent::Paint)
            applyEnablingRules();
        else if (event->type() == QEvent::MouseButtonRelease)
            QMetaObject::invokeMethod(this, &TaskListPanel::onViewClicked, Qt::QueuedConnection);
    });
}

// Replaces how onAddFiles shows the open dialog. The runner returns the chosen files, or an empty
// list to add nothing.
void TaskListPanel::setOpenDialogRunner(std::function<QStringList(QFileDialog& dialog)> runner)
{
    m_runOpenDialog = std::move(runner);
}

void TaskListPanel::setFolderBrowser(
    std::function<QString(QWidget* owner, const QString& title)> browser)
{
    m_browseForFolder = std::move(browser);
}

QModelIndexList TaskListPanel::selectedNodes() const
{
    QModelIndexList nodes;
    // Only column-0 indexes are kept, so each selected row counts once.
    for (const QModelIndex& i : m_taskView->selectionModel()->selection().indexes())
        if (i.column() == 0)
            nodes << i;
    return nodes;
}

void TaskListPanel::refresh()
{
    m_taskView->viewport()->update();
}

bool TaskListPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Events of any other watched object go to the default filtering.
    if (watched != m_emptyListPicture && watched != m_taskView->viewport())
        return QWidget::eventFilter(watched, event);
    auto localPaths = [](const QMimeData* data) {
        QStringList paths;
        if (data && data->hasUrls())
            for (const QUrl& url : data->urls())
                if (url.isLocalFile()) // the path's bytes: a name that is no UTF-8 stays whole
                    paths << quillon::media::decodeFileName(
                        QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
        return paths;
    };
    switch (event->type()) {
    case QEvent::ToolTip: {
        // A cell whose text the column cuts shows the whole text; a task with a note (why it
        // was refused, failed or cannot take the profile) shows the note instead.
        if (watched != m_taskView->viewport())
            return false;
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = m_taskView->indexAt(help->pos());
        // A cell whose model supplies its own tooltip is left to the view, which shows that
        // tooltip.
        if (!index.isValid() || !index.data(Qt::ToolTipRole).toString().isEmpty())
            return false;
        const QString text = index.data(Qt::DisplayRole).toString();
        const QRect cell = m_taskView->visualRect(index);
        // The text is treated as cut when its width plus a 6 px margin exceeds the cell. A 175 px
        // text in a 180 px cell gives 181 > 180, so the tooltip is shown.
        if (m_taskView->fontMetrics().horizontalAdvance(text) + 6 <= cell.width())
            return false;
        QToolTip::showText(help->globalPos(), text, m_taskView->viewport(), cell);
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        // Accepting DragEnter and DragMove is what lets the Drop arrive. Drags are refused while a
        // run is active or when the drag carries no local file.
        if (m_runActive || localPaths(drag->mimeData()).isEmpty())
            return false;
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QStringList paths = localPaths(drop->mimeData());
        if (m_runActive || paths.isEmpty())
            return false;
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        // addPaths queues the addition and returns. Returning true keeps the view from handling
        // the drop itself.
        addPaths(paths);
        return true;
    }
    default:
        return QWidget::eventFilter(watched, event);
    }
}

// ---- selection, check boxes, focus

void TaskListPanel::onSelectionChanged(const QModelIndex& node)
{
    // Set while the panel itself moves the selection or emits, so a selection change made by a
    // handler does not re-enter here.
    if (m_programUpdating)
        return;
    const QModelIndexList selected = selectedNodes();
    // An invalid node reports "no task" only when the selection really is empty.
    if (!node.isValid()) {
        if (selected.isEmpty())
            emit selectedTaskChanged(nullptr);
        return;
    }
    // With several rows selected, neither a preview nor a task is reported.
    if (selected.size() > 1)
        return;

    m_programUpdating = true;
    emit previewFileSelected(quillon::previewFileFor(*m_taskModel, node));
    // The top-level task of the row is reported, so clicking a detail entry reports its task.
    emit selectedTaskChanged(m_taskModel->record(m_taskModel->topLevel(node)));
    m_programUpdating = false;
}

void TaskListPanel::onChecked(const QModelIndex& node)
{
    // Only entries directly under a task matter. The entry named "Clip" switches the parent task's
    // ClipOn, and any other entry's check changes nothing here.
    if (m_taskModel->level(node) != 1)
        return;
    const TaskRecord* edit = m_taskModel->record(node);
    TaskRecord* task = m_taskModel->record(node.parent());
    if (!edit || !task)
        return;
    const bool on = m_taskModel->checkState(node) == Qt::Checked;
    if (edit->FileName == QLatin1String("Clip"))
        task->ClipOn = on;
}

bool TaskListPanel::acceptsFocus(const QModelIndex& node) const
{
    // Tasks (level 0) and their detail entries (level 1) may become current, deeper lines may not.
    return m_taskModel->level(node) <= 1;
}

void TaskListPanel::onViewClicked()
{
    // Runs after each click. It only turns Merge on and Clip off, and the full rules come from
    // applyEnablingRules at the next paint.
    const bool any = !selectedNodes().isEmpty();
    m_removeButton->setEnabled(any);
    m_removeAction->setEnabled(any);
    if (any)
        m_mergeButton->setEnabled(true);
    else
        m_clipButton->setEnabled(false);
}

void TaskListPanel::applyEnablingRules()
{
    // While a run is active, the commands are left as they are.
    if (m_runActive)
        return;
    const bool hasTask = quillon::hasTask(*m_taskModel);
    for (QAction* a : {m_clearAction, m_selectAllAction, m_checkAllAction, m_uncheckAllAction,
                       m_checkAllItem, m_uncheckAllItem})
        a->setEnabled(hasTask);

    const QModelIndexList selected = selectedNodes();
    const bool any = !selected.isEmpty();
    m_removeButton->setEnabled(any);
    m_removeAction->setEnabled(any);
    m_informationAction->setEnabled(any);
    m_addProfileAction->setEnabled(any);
    if (any) {
        m_mergeButton->setEnabled(true);
        m_mergeAction->setEnabled(true);
        // Clip follows the first selected row's top-level task. It is off for a merge task and for
        // a row without a record.
        const TaskRecord* task = m_taskModel->record(m_taskModel->topLevel(selected.first()));
        const bool clip = task && !task->IsMerge;
        m_clipButton->setEnabled(clip);
        m_clipAction->setEnabled(clip);
    } else {
        m_clipButton->setEnabled(false);
        m_clipAction->setEnabled(false);
        // Emitted on every pass that finds no selection, not once per change.
        emit selectionEmptied();
    }
    // Run stays off while m_adding is set, which lasts until the addition queue is empty.
    emit runnableChanged(quillon::runEnabled(*m_taskModel) && !m_adding);
}

QMenu* TaskListPanel::popupMenuFor(const QModelIndex& node)
{
    // Row commands are enabled only when the clicked row is selected. Clear, Check All and Uncheck
    // All are always on.
    const bool selected = node.isValid() && m_taskView->selectionModel()->isSelected(node);
    for (QAction* a : {m_changeProfileItem, m_addClipItem, m_removeItem, m_informationItem})
        a->setEnabled(selected);
    for (QAction* a : {m_clearItem, m_checkAllItem, m_uncheckAllItem})
        a->setEnabled(true);
    if (const TaskRecord* record = m_taskModel->record(node)) {
        // For a merge entry, Add Clip and Information stay off even when it is selected.
        if (record->IsMerge) {
            m_addClipItem->setEnabled(false);
            m_informationItem->setEnabled(false);
        }
    }
    return m_popupMenu;
}

// ---- commands

void TaskListPanel::onRemove()
{
    QItemSelectionModel* sm = m_taskView->selectionModel();
    QModelIndexList deselect;
    // removeWalk returns false when nothing is to be removed. It also collects entries that must
    // leave the selection rather than be removed.
    if (!quillon::removeWalk(*m_taskModel, selectedNodes(), &deselect))
        return;
    for (const QModelIndex& node : deselect)
        sm->select(node, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);

    // Emitted before the model changes, while the selection still names the rows being removed.
    emit removingTasks();

    const QModelIndexList selected = selectedNodes();
    if (!selected.isEmpty()) {
        // Persistent indexes follow row shifts as earlier roots go. A root that has become invalid
        // through an earlier removal is skipped.
        QList<QPersistentModelIndex> roots;
        for (const QModelIndex& i : quillon::removalRoots(*m_taskModel, selected))
            roots << QPersistentModelIndex(i);
        for (const QPersistentModelIndex& i : roots)
            if (i.isValid())
                m_taskModel->removeNode(i);
    }

    const QModelIndex last = quillon::lastNode(*m_taskModel);
    if (last.isValid()) {
        // The last remaining row becomes selected, and becomes current too when it may take focus,
        // so the list keeps a selection after a removal.
        if (m_taskModel->level(last) <= 1)
            sm->setCurrentIndex(last, QItemSelectionModel::NoUpdate);
        sm->select(last, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    emit tasksRemoved();
    refresh();

    if (selectedNodes().isEmpty()) {
        m_removeButton->setEnabled(false);
        m_removeAction->setEnabled(false);
        m_clipButton->setEnabled(false);
        // Guards the emission so that a handler changing the selection does not re-enter
        // onSelectionChanged.
        m_programUpdating = true;
        emit selectedTaskChanged(nullptr);
        m_programUpdating = false;
    }
    if (!quillon::hasTask(*m_taskModel)) {
        m_mergeButton->setEnabled(false);
        m_mergeAction->setEnabled(false);
    }
    // The commands follow the list as it is now, not at the next repaint.
    applyEnablingRules();
}

void TaskListPanel::onClear()
{
    m_taskModel->clear();
    emit listCleared();
    m_emptyListPicture->show();
    m_emptyListPicture->raise();
    // Emptying the model drops the selection without a change signal; the list reports it.
    onSelectionChanged(QModelIndex());
    refresh();
}

void TaskListPanel::onSelectAll()
{
    QItemSelection all;
    // Only rows that can be seen are selected: children of collapsed entries are left out through
    // the expansion test.
    for (const QModelIndex& i :
         quillon::visibleNodes(*m_taskModel, [this](const QModelIndex& node) {
             return m_taskView->isExpanded(node);
         }))
        all.select(i, i);
    m_taskView->selectionModel()->select(all, QItemSelectionModel::ClearAndSelect |
                                                  QItemSelectionModel::Rows);
}

void TaskListPanel::onCheckAll()
{
    // Sets the check of tasks only. The repaint that follows also reruns the enabling rules.
    m_taskModel->setTopLevelChecks(Qt::Checked);
    refresh();
}

void TaskListPanel::onUncheckAll()
{
    m_taskModel->setTopLevelChecks(Qt::Unchecked);
    refresh();
}

void TaskListPanel::onInformation()
{
    // Shows the information dialog modally, and does nothing while no dialog exists.
    if (m_infoDialog)
        m_infoDialog->exec();
}
