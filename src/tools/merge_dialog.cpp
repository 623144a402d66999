/*
 * Builds and drives the merge dialog. It has three fixed-position lists (standalone files, merged
 * items, and the members of the chosen item), all drawn by one delegate, plus arrow and push
 * buttons and a hidden line edit for renaming items in place. Each button handler first asks the
 * MergeGroups model to make its change and, only if that succeeds, redraws the affected lists from
 * m_groups. Redraws and selections made by the program run with m_updating set, so the lists'
 * selection handlers ignore them. Focus events caught by the event filter make one list active at
 * a time: they clear the other lists' selections and set which buttons are enabled.
 */
#include "merge_dialog.h"

#include "tasks/task_pictures.h"
#include "widgets/accessible_caption.h"
#include "widgets/fading_image_button.h"
#include "widgets/pictures.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <algorithm>

using quillon::MergeEntry;
using quillon::MergeGroup;

namespace {

// Each list line is 20 pixels high.
constexpr int kLineHeight = 20;
constexpr int kIconSize = 16;
// The 16-pixel icon is drawn 5 pixels right and 2 down from the line's corner, so it ends at x 21.
// The text starts at x 25, leaving a 4-pixel gap.
constexpr QPoint kIconOffset{5, 2};
constexpr QPoint kTextOffset{25, 3};

// Draws a line as the lists of this dialog show it: the list's icon at (5,2) of the line, the
// text at (25,3), the selection as a filled band.
class MergeLineDelegate : public QStyledItemDelegate {
public:
    // One icon serves every line of the list this delegate draws.
    MergeLineDelegate(QIcon icon, QObject* parent)
        : QStyledItemDelegate(parent), m_icon(std::move(icon))
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        // Saving here and restoring at the end keeps the pen changes below from reaching the
        // view's other painting.
        painter->save();
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& palette = option.palette;
        if (selected)
            painter->fillRect(option.rect, palette.brush(QPalette::Highlight));
        const QRect r = option.rect;
        m_icon.paint(painter, QRect(r.topLeft() + kIconOffset, QSize(kIconSize, kIconSize)));
        painter->setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        // The text box runs from the text offset to the line's right and bottom edges. For
        // example, a 280-pixel-wide line gives a 255-pixel box.
        const QRect textRect(r.left() + kTextOffset.x(), r.top() + kTextOffset.y(),
                             r.width() - kTextOffset.x(), r.height() - kTextOffset.y());
        // Long paths are shortened in the middle, keeping the start and the file name, to fit 2
        // pixels inside the box width.
        const QString text = painter->fontMetrics().elidedText(
            index.data(Qt::DisplayRole).toString(), Qt::ElideMiddle, textRect.width() - 2);
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
        // The base paint is never called, so this dotted 1-pixel frame inside the line's edges is
        // the only focus mark.
        if (option.state & QStyle::State_HasFocus) {
            painter->setPen(QPen(palette.color(QPalette::Text), 1, Qt::DotLine));
            painter->drawRect(r.adjusted(0, 0, -1, -1));
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Only the height is fixed here. Because the list sets uniform item sizes, this one hint
        // serves as every line's height.
        return {QStyledItemDelegate::sizeHint(option, index).width(), kLineHeight};
    }

private:
    QIcon m_icon;
};

// Creates a read-only list at a fixed place with the given selection mode and no horizontal scroll
// bar. The delegate is parented to the list, so it is destroyed with the list.
QListWidget* MakeList(QWidget* parent, const char* name, const QRect& geometry, QIcon icon,
                      QAbstractItemView::SelectionMode mode)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setGeometry(geometry);
    list->setSelectionMode(mode);
    list->setUniformItemSizes(true);
    list->setItemDelegate(new MergeLineDelegate(std::move(icon), list));
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return list;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text,
                        const QRect& geometry)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    // As wide as the skin's padding and font need for the caption, never narrower than placed.
    button->ensurePolished();
    // Only the width can grow. An 80-pixel place with a 95-pixel hint becomes 95 wide; a 60-pixel
    // hint leaves it at 80. Polishing first lets the hint include the style.
    button->setGeometry(
        geometry.adjusted(0, 0, std::max(0, button->sizeHint().width() - geometry.width()), 0));
    // No button is default or auto-default, so Return and Enter reaching the dialog press none of
    // them.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

// Replaces the lines. Clearing also drops the selection, which is why callers redraw with
// m_updating set and select again afterwards.
void FillList(QListWidget* list, const QStringList& lines)
{
    list->clear();
    list->addItems(lines);
}

// Returns each entry's path, in entry order.
QStringList Paths(const QList<MergeEntry>& entries)
{
    QStringList paths;
    for (const MergeEntry& e : entries)
        paths << e.path;
    return paths;
}

} // namespace

MergeDialog::MergeDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_Merge"));
    setWindowTitle(tr("Merge"));
    // The title bar has no close button, which leaves OK and Cancel as the only ways out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(kWidth, kHeight);
    createControls();
}

void MergeDialog::createControls()
{
    // Icons are chosen by position: the first task image for files and the third detail image for
    // merged items. QList::value returns an empty icon if a list is shorter.
    const QList<QIcon> taskIcons = quillon::taskImages();
    const QList<QIcon> detailIcons = quillon::detailImages();
    const QIcon fileIcon = taskIcons.value(0);
    const QIcon groupIcon = detailIcons.value(2);

    auto caption = [this](const QString& text, const QRect& geometry) {
        auto* label = new QLabel(text, this);
        label->setGeometry(geometry);
        return label;
    };
    QLabel* availableCaption = caption(tr("Files"), QRect(45, 8, 300, 18));
    QLabel* groupCaption = caption(tr("Merged Items"), QRect(381, 24, 300, 18));
    QLabel* memberCaption =
        caption(tr("Files of the merged item, in joining order"), QRect(381, 180, 300, 18));

    m_availableList = MakeList(this, "availableList", QRect(45, 29, 300, 305), fileIcon,
                               QAbstractItemView::ExtendedSelection);
    m_groupList = MakeList(this, "groupList", QRect(381, 45, 300, 133), groupIcon,
                           QAbstractItemView::SingleSelection);
    m_memberList = MakeList(this, "memberList", QRect(381, 201, 300, 133), fileIcon,
                            QAbstractItemView::SingleSelection);
    quillon::nameByCaption(availableCaption, m_availableList);
    quillon::nameByCaption(groupCaption, m_groupList);
    quillon::nameByCaption(memberCaption, m_memberList);

    // The two arrow buttons sit in the 36-pixel gap between the columns, which runs from 345 (45 +
    // 300) to 381. Each is 30 wide and starts at x 348.
    m_addButton = new FadingImageButton(this);
    m_addButton->setObjectName(QStringLiteral("addToGroupButton"));
    m_addButton->setPicture(quillon::loadPicture(QStringLiteral("merge_add"), QSize(120, 30)));
    m_addButton->setGeometry(348, 230, 30, 30);
    m_addButton->setActionText(tr("Add to the merged item"));
    m_takeOutButton = new FadingImageButton(this);
    m_takeOutButton->setObjectName(QStringLiteral("takeOutButton"));
    m_takeOutButton->setPicture(
        quillon::loadPicture(QStringLiteral("merge_remove"), QSize(120, 30)));
    m_takeOutButton->setGeometry(348, 277, 30, 30);
    m_takeOutButton->setActionText(tr("Take out of the merged item"));

    // These buttons sit at y 348, below the lists, which end at 334. At their placed widths,
    // Cancel ends at x 681, level with the right column (381 + 300).
    m_mergeButton = MakeButton(this, "mergeButton", tr("Merge"), {45, 348, 80, 26});
    m_splitButton = MakeButton(this, "splitButton", tr("Split"), {133, 348, 80, 26});
    m_moveUpButton = MakeButton(this, "moveUpButton", tr("Move Up"), {381, 348, 96, 26});
    m_moveDownButton = MakeButton(this, "moveDownButton", tr("Move Down"), {485, 348, 96, 26});
    m_okButton = MakeButton(this, "okButton", tr("OK"), {513, 398, 80, 26});
    m_cancelButton = MakeButton(this, "cancelButton", tr("Cancel"), {601, 398, 80, 26});
    // All editing buttons start disabled. applyActivationRules sets them when the dialog is
    // filled, shown or activated.
    for (QWidget* b :
         {static_cast<QWidget*>(m_addButton), static_cast<QWidget*>(m_takeOutButton),
          static_cast<QWidget*>(m_mergeButton), static_cast<QWidget*>(m_splitButton),
          static_cast<QWidget*>(m_moveUpButton), static_cast<QWidget*>(m_moveDownButton)})
        b->setEnabled(false);

    // A frameless edit, kept hidden and on top, that is moved over a group line when renaming
    // opens.
    m_renameEdit = new QLineEdit(this);
    m_renameEdit->setObjectName(QStringLiteral("renameEdit"));
    m_renameEdit->setFrame(false);
    m_renameEdit->hide();
    m_renameEdit->raise();

    // Tab goes in reading order: the files, the two arrows between the columns, the merged
    // items and their files, the buttons under each column, then OK and Cancel.
    QWidget* order[] = {m_availableList,  m_addButton,   m_takeOutButton, m_groupList,
                        m_memberList,     m_mergeButton, m_splitButton,   m_moveUpButton,
                        m_moveDownButton, m_okButton,    m_cancelButton};
    // Links each widget to the next, so Tab follows the array's order.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(m_mergeButton, &QPushButton::clicked, this, &MergeDialog::onMergeClicked);
    connect(m_splitButton, &QPushButton::clicked, this, &MergeDialog::onSplitClicked);
    connect(m_addButton, &FadingImageButton::clicked, this, &MergeDialog::onAddClicked);
    connect(m_takeOutButton, &FadingImageButton::clicked, this, &MergeDialog::onTakeOutClicked);
    connect(m_moveUpButton, &QPushButton::clicked, this, &MergeDialog::onMoveUpClicked);
    connect(m_moveDownButton, &QPushButton::clicked, this, &MergeDialog::onMoveDownClicked);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    // Selection changes reach the handlers only when m_updating is clear, that is, only when the
    // user made them.
    connect(m_availableList, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_updating)
            onAvailableClicked();
    });
    connect(m_groupList, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_updating)
            onGroupClicked();
    });
    connect(m_memberList, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_updating)
            onMembersFocusedOrClicked();
    });
    connect(m_groupList, &QListWidget::itemDoubleClicked, this, [this] { openRenameEditor(); });
    // The filter receives the focus and key events of the three lists and the rename edit.
    for (QWidget* w : {static_cast<QWidget*>(m_availableList), static_cast<QWidget*>(m_groupList),
                       static_cast<QWidget*>(m_memberList), static_cast<QWidget*>(m_renameEdit)})
        w->installEventFilter(this);
}

// Keeps the counter for later merges and takes a copy of contents. Any open rename edit is hidden
// without storing its text, because the groups it referred to have been replaced.
void MergeDialog::fill(const quillon::MergeGroups& contents, quillon::TaskIdCounter* ids)
{
    m_ids = ids;
    m_groups = contents;
    m_renameEdit->hide();
    m_updating = true;
    showAvailable();
    showGroupNames();
    showMembers();
    m_updating = false;
    // The lists were just refilled with nothing selected, so Merge, Split and the move buttons end
    // up disabled. Add and Take Out depend only on the list counts.
    applyActivationRules();
}

bool MergeDialog::renaming() const
{
    return m_renameEdit->isVisible();
}

// ---- drawing the lists

void MergeDialog::showAvailable()
{
    // Saves and restores m_updating instead of clearing it, so a redraw inside a caller that has
    // already set the flag leaves it set. The other two redraws follow the same pattern.
    const bool was = m_updating;
    m_updating = true;
    FillList(m_availableList, Paths(m_groups.available()));
    m_updating = was;
}

void MergeDialog::showGroupNames()
{
    const bool was = m_updating;
    m_updating = true;
    FillList(m_groupList, m_groups.groupNames());
    m_updating = was;
}

void MergeDialog::showMembers()
{
    const bool was = m_updating;
    m_updating = true;
    FillList(m_memberList, Paths(m_groups.memberView()));
    m_updating = was;
}

// Returns the rows of all selected files, in ascending order.
QList<int> MergeDialog::selectedAvailableRows() const
{
    QList<int> rows;
    for (int i = 0; i < m_availableList->count(); ++i)
        if (m_availableList->item(i)->isSelected())
            rows << i;
    return rows;
}

// Returns the first selected row, or -1 if none is selected. This list allows only one selection;
// the same holds for the member list below.
int MergeDialog::selectedGroupRow() const
{
    for (int i = 0; i < m_groupList->count(); ++i)
        if (m_groupList->item(i)->isSelected())
            return i;
    return -1;
}

int MergeDialog::selectedMemberRow() const
{
    for (int i = 0; i < m_memberList->count(); ++i)
        if (m_memberList->item(i)->isSelected())
            return i;
    return -1;
}

void MergeDialog::clearAvailableSelection()
{
    const bool was = m_updating;
    m_updating = true;
    m_availableList->clearSelection();
    // Resetting the current index as well leaves no focused line, so currentRow() reads -1
    // afterwards.
    m_availableList->setCurrentIndex(QModelIndex());
    m_updating = was;
}

// ---- activation

void MergeDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    applyActivationRules();
}

void MergeDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Each time the dialog becomes the active window, the button states are set again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        applyActivationRules();
}

// Move Up and Move Down are always disabled here. Take Out needs at least three members, because a
// group must still keep two after one leaves. Add needs members to be shown and files available,
// but no selection.
void MergeDialog::applyActivationRules()
{
    m_moveUpButton->setEnabled(false);
    m_moveDownButton->setEnabled(false);
    m_mergeButton->setEnabled(selectedAvailableRows().size() >= 2);
    m_takeOutButton->setEnabled(m_memberList->count() >= 3);
    m_addButton->setEnabled(m_memberList->count() > 0 && m_availableList->count() > 0);
    m_splitButton->setEnabled(selectedGroupRow() >= 0);
}

void MergeDialog::keyPressEvent(QKeyEvent* event)
{
    // The dialog closes only through OK or Cancel.
    if (event->key() == Qt::Key_Escape) {
        // Accepting Escape here keeps QDialog from rejecting the dialog.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---- buttons

void MergeDialog::onMergeClicked()
{
    // m_ids is set only by fill, so Merge does nothing before the dialog has been filled.
    if (!m_ids || selectedAvailableRows().size() < 2)
        return;
    // Takes the selected files out of the available list and names the group from m_nameCounter.
    // Returns the new group's row; that group also becomes the chosen one, so showMembers lists
    // its files.
    const int group = m_groups.merge(selectedAvailableRows(), m_nameCounter, *m_ids);
    if (group < 0)
        return;
    m_updating = true;
    showAvailable();
    showGroupNames();
    showMembers();
    m_updating = false;
    // No focus event arrives if the group list already had focus, so onGroupFocused is also called
    // directly. It clears the other selections and buttons before the new group is selected.
    m_groupList->setFocus();
    onGroupFocused();
    m_updating = true;
    // Selecting with m_updating set keeps onGroupClicked from running, so Split is enabled
    // directly afterwards.
    m_groupList->setCurrentRow(group, QItemSelectionModel::ClearAndSelect);
    m_updating = false;
    m_splitButton->setEnabled(true);
}

void MergeDialog::onSplitClicked()
{
    const int group = selectedGroupRow();
    // Split returns the members to the end of the available list, removes the group and leaves no
    // group chosen, so the member list empties. With no group selected, the row is -1 and split
    // refuses.
    if (!m_groups.split(group))
        return;
    m_updating = true;
    showAvailable();
    showGroupNames();
    showMembers();
    m_updating = false;
    m_splitButton->setEnabled(false);
}

void MergeDialog::onAddClicked()
{
    if (m_availableList->count() == 0)
        return;
    // The focused row is read before the redraw, which drops the selection, so focus can return
    // near where it was.
    const int focusRow = m_availableList->currentRow();
    // Appends the selected files to the chosen group in list order. It fails when no group is
    // chosen or no selected row is valid.
    if (!m_groups.addToCurrent(selectedAvailableRows()))
        return;
    m_updating = true;
    showAvailable();
    showMembers();
    m_updating = false;
    if (m_availableList->count() == 0) {
        clearAvailableSelection();
        m_addButton->setEnabled(false);
    } else {
        // If the focused row no longer exists, the last row is selected. For example, with focus
        // on row 4 and 3 files left, row 2 is selected.
        int row = focusRow;
        if (row < 0 || row >= m_availableList->count())
            row = m_availableList->count() - 1;
        m_updating = true;
        m_availableList->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
        m_updating = false;
    }
    // The files that made Merge possible have gone into the group.
    m_mergeButton->setEnabled(selectedAvailableRows().size() >= 2);
}

void MergeDialog::onTakeOutClicked()
{
    const int row = selectedMemberRow();
    // Moves the member to the end of the available list. It refuses when the group has fewer than
    // three members.
    if (!m_groups.takeOut(row))
        return;
    m_updating = true;
    showAvailable();
    showMembers();
    m_updating = false;
    if (m_memberList->count() < 3)
        m_takeOutButton->setEnabled(false);
    // The member that moved into the removed one's place is selected, or the new last member if
    // the last one was removed. For example, taking out row 2 of 3 selects row 1.
    const int selected = row < m_memberList->count() ? row : m_memberList->count() - 1;
    m_updating = true;
    m_memberList->setCurrentRow(selected, QItemSelectionModel::ClearAndSelect);
    m_updating = false;
    updateMoveButtons(selected);
    // Clearing the file list's selection leaves the member list as the only list showing a
    // selection.
    clearAvailableSelection();
}

void MergeDialog::onMoveUpClicked()
{
    const int row = selectedMemberRow();
    // Swaps the member with the one above it. The selection then follows the moved member to row -
    // 1.
    if (!m_groups.moveUp(row))
        return;
    m_updating = true;
    showMembers();
    m_memberList->setCurrentRow(row - 1, QItemSelectionModel::ClearAndSelect);
    m_updating = false;
    updateMoveButtons(row - 1);
}

void MergeDialog::onMoveDownClicked()
{
    const int row = selectedMemberRow();
    // Swaps the member with the one below it. It refuses on the last row.
    if (!m_groups.moveDown(row))
        return;
    m_updating = true;
    showMembers();
    m_memberList->setCurrentRow(row + 1, QItemSelectionModel::ClearAndSelect);
    m_updating = false;
    updateMoveButtons(row + 1);
}

// With row -1 both buttons are disabled. With three members, row 0 enables only Move Down and row
// 2 only Move Up.
void MergeDialog::updateMoveButtons(int row)
{
    m_moveUpButton->setEnabled(row > 0);
    m_moveDownButton->setEnabled(row >= 0 && row + 1 < m_memberList->count());
}

// ---- focus and clicks: one list is active at a time

bool MergeDialog::eventFilter(QObject* watched, QEvent* event)
{
    // A FocusIn makes that list the active one through its handler. The event still passes on to
    // the list, because the filter does not return true.
    if (event->type() == QEvent::FocusIn) {
        if (watched == m_availableList)
            onAvailableFocused();
        else if (watched == m_groupList)
            onGroupFocused();
        else if (watched == m_memberList)
            onMembersFocusedOrClicked();
    } else if (event->type() == QEvent::FocusOut && watched == m_renameEdit) {
        // Leaving the program's windows is not leaving the edit.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Any other focus loss, such as a click elsewhere in the dialog or the Tab key, stores the
        // edited name.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            closeRenameEditor();
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        // Enter or F2 on the group list opens the rename edit over the selected group. The key is
        // consumed even when no group is selected.
        if (watched == m_groupList && (enter || key == Qt::Key_F2)) {
            if (selectedGroupRow() >= 0)
                openRenameEditor();
            return true;
        }
        // Enter, Up or Down in the edit sends focus back to the group list. The edit's FocusOut,
        // with OtherFocusReason, then stores the name.
        if (watched == m_renameEdit && (enter || key == Qt::Key_Up || key == Qt::Key_Down)) {
            m_groupList->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Clearing the group selection leaves the chosen group in m_groups unchanged, so Add still targets
// the group whose members are shown.
void MergeDialog::onAvailableFocused()
{
    m_updating = true;
    m_groupList->clearSelection();
    m_memberList->clearSelection();
    m_updating = false;
    // Add also requires a focused file row, which stays -1 after clearAvailableSelection.
    m_addButton->setEnabled(m_memberList->count() > 0 && m_availableList->count() > 0 &&
                            m_availableList->currentRow() >= 0);
    m_moveUpButton->setEnabled(false);
    m_moveDownButton->setEnabled(false);
    m_takeOutButton->setEnabled(false);
    m_splitButton->setEnabled(false);
    m_mergeButton->setEnabled(selectedAvailableRows().size() >= 2);
}

// In the file list, Merge needs two selected files. Add needs one selected file and a shown group
// that has members.
void MergeDialog::onAvailableClicked()
{
    const int selected = int(selectedAvailableRows().size());
    m_mergeButton->setEnabled(selected >= 2);
    m_addButton->setEnabled(selected >= 1 && m_memberList->count() > 0);
}

// Leaves only Split possibly enabled, and only when a group row is already selected.
void MergeDialog::onGroupFocused()
{
    clearAvailableSelection();
    m_updating = true;
    m_memberList->clearSelection();
    m_updating = false;
    m_splitButton->setEnabled(selectedGroupRow() >= 0);
    m_moveUpButton->setEnabled(false);
    m_moveDownButton->setEnabled(false);
    m_mergeButton->setEnabled(false);
    m_takeOutButton->setEnabled(false);
    m_addButton->setEnabled(false);
}

void MergeDialog::onGroupClicked()
{
    m_splitButton->setEnabled(false);
    const int group = selectedGroupRow();
    if (group < 0)
        return;
    // The member redraw sets m_updating itself, so no member handler runs. When the selection was
    // cleared, Split stays off.
    m_groups.chooseGroup(group);
    showMembers();
    m_splitButton->setEnabled(true);
}

// Runs both on focus and on member selection changes.
void MergeDialog::onMembersFocusedOrClicked()
{
    clearAvailableSelection();
    m_updating = true;
    m_groupList->clearSelection();
    m_updating = false;
    const int row = selectedMemberRow();
    updateMoveButtons(row);
    m_mergeButton->setEnabled(false);
    m_splitButton->setEnabled(false);
    // Take Out needs a selected member and at least three members.
    m_takeOutButton->setEnabled(row >= 0 && m_memberList->count() >= 3);
    m_addButton->setEnabled(false);
}

// ---- renaming a group in place

void MergeDialog::openRenameEditor()
{
    const int group = selectedGroupRow();
    // Does nothing when no group is selected or when an edit is already open.
    if (group < 0 || m_renameEdit->isVisible())
        return;
    // Places the edit over the line in dialog coordinates: the list's position plus the line's
    // position in the viewport, shifted 2 right and 3 down. For example, the first line lands at
    // (383, 48), 2 pixels shorter than the line.
    const QRect line = m_groupList->visualItemRect(m_groupList->item(group));
    const QRect list = m_groupList->geometry();
    m_renameEdit->setGeometry(list.left() + line.left() + 2, list.top() + line.top() + 3,
                              m_groupList->viewport()->width() - 3, line.height() - 2);
    // The edit starts with the group's current name from m_groups.
    m_renameEdit->setText(m_groups.groups()[group].name);
    m_renameEdit->show();
    m_renameEdit->raise();
    m_renameEdit->setFocus(Qt::OtherFocusReason);
}

void MergeDialog::closeRenameEditor()
{
    if (!m_renameEdit->isVisible())
        return;
    // The text is stored in m_groups, and on the shown line, only if a group is still selected.
    // rename stores the text as typed.
    const int group = selectedGroupRow();
    if (group >= 0 && m_groups.rename(group, m_renameEdit->text()))
        m_groupList->item(group)->setText(m_renameEdit->text());
    m_renameEdit->hide();
    // Focus returns to the group list whether or not the name was stored.
    m_groupList->setFocus(Qt::OtherFocusReason);
}
