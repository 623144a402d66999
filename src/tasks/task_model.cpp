/*
 * Serves a tree of owned TaskRecord nodes to Qt item views through QAbstractItemModel. Every
 * QModelIndex made here carries the Node itself as its internal pointer, so nodeAt, index, parent
 * and indexOf convert between indexes and nodes, while a node's row and level are found by walking
 * parent links. Structural edits go only through appendNode, removeNode and clear, which wrap each
 * change in the begin/end notifications views rely on. Value changes are announced with
 * dataChanged by setCheckState, recordChanged, refreshAll and the image and check setters. The
 * file name tooltip is built on demand, with the optional output describer adding a second line.
 */
#include "task_model.h"

#include "list_rules.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <functional>

namespace quillon {

namespace {

// The source file a node stands for: a task's own, a merge member's own; none for a merge task
// (its members have theirs) and for a task's edit and detail nodes.
QString NodeSourceFile(const TaskModel::Node& n)
{
    const int level = n.level();
    const bool task = level == 0 && !n.data.IsMerge;
    const bool member = level == 1 && n.parent && n.parent->data.IsMerge;
    // Level-2 detail lines pass neither test and get an empty string, which data() shows as a
    // blank Folder cell and no source line in the tooltip.
    return task || member ? n.data.SourceFile : QString();
}

} // namespace

// Finds the position by a linear scan of the parent's children, comparing owned pointers, so the
// cost grows with the number of siblings; the root, and a node missing from its parent, both give
// 0.
int TaskModel::Node::row() const
{
    if (!parent)
        return 0;
    for (size_t i = 0; i < parent->children.size(); ++i)
        if (parent->children[i].get() == this)
            return static_cast<int>(i);
    return 0;
}

// Counts parent links starting from -1, so the root is -1 and its children 0. Example: a detail
// line has the parents clip, task and root, so the loop runs three times and gives 2.
int TaskModel::Node::level() const
{
    int level = -1;
    for (const Node* n = parent; n; n = n->parent)
        ++level;
    return level;
}

TaskModel::TaskModel(QObject* parent) : QAbstractItemModel(parent) {}
TaskModel::~TaskModel() = default;

// index() and indexOf pass the Node itself to createIndex, so the cast holds for any index this
// model made. An invalid index gives null, which callers treat as the root or as nothing.
TaskModel::Node* TaskModel::nodeAt(const QModelIndex& index) const
{
    if (!index.isValid())
        return nullptr;
    return static_cast<Node*>(index.internalPointer());
}

TaskRecord* TaskModel::record(const QModelIndex& index) const
{
    Node* n = nodeAt(index);
    return n ? &n->data : nullptr;
}

// The root has no index of its own: Qt stands for it with an invalid QModelIndex, which is also
// the answer for a null node.
QModelIndex TaskModel::indexOf(const Node* node, int column) const
{
    if (!node || node == &m_root)
        return {};
    return createIndex(node->row(), column, const_cast<Node*>(node));
}

QModelIndex TaskModel::index(int row, int column, const QModelIndex& parent) const
{
    // An invalid parent means the root. A row or column out of range gives an invalid index
    // instead of reading past the vector.
    const Node* p = parent.isValid() ? nodeAt(parent) : &m_root;
    if (row < 0 || column < 0 || column >= ColumnCount ||
        row >= static_cast<int>(p->children.size()))
        return {};
    return createIndex(row, column, p->children[static_cast<size_t>(row)].get());
}

QModelIndex TaskModel::parent(const QModelIndex& child) const
{
    const Node* n = nodeAt(child);
    // Top-level nodes report an invalid parent, which Qt reads as the root, so parent() agrees
    // with what index() built.
    if (!n || !n->parent || n->parent == &m_root)
        return {};
    return indexOf(n->parent);
}

int TaskModel::rowCount(const QModelIndex& parent) const
{
    // Only column 0 has children, the usual tree convention, so a view does not draw the same
    // subtree under every column.
    if (parent.isValid() && parent.column() != 0)
        return 0;
    const Node* p = parent.isValid() ? nodeAt(parent) : &m_root;
    return static_cast<int>(p->children.size());
}

int TaskModel::columnCount(const QModelIndex&) const
{
    return ColumnCount;
}

QVariant TaskModel::data(const QModelIndex& index, int role) const
{
    const Node* n = nodeAt(index);
    if (!n)
        return {};
    const TaskRecord& t = n->data;
    // A status note replaces the tooltip of every column, including the file name's source and
    // output text.
    if (role == Qt::ToolTipRole && !t.StatusNote.isEmpty())
        return t.StatusNote;
    if (role == Qt::ToolTipRole && index.column() == ColFileName) {
        // The source, and where the next run writes a task with a profile.
        const QString source = NodeSourceFile(*n);
        QString tip = source.isEmpty() ? QString() : QDir::toNativeSeparators(source);
        // The output line is only for top-level tasks whose profile is neither empty nor the
        // placeholder "---". Example: a source a/b.mp4 and a describer answering out/b.mkv give
        // two lines, the source and then "Output: out/b.mkv", in native separators.
        if (m_outputDescriber && n->level() == 0 && t.ProfileName != QLatin1String("---") &&
            !t.ProfileName.isEmpty()) {
            if (const QString output = m_outputDescriber(t); !output.isEmpty())
                tip += (tip.isEmpty() ? QString() : QStringLiteral("\n")) +
                       QCoreApplication::translate("TaskModel", "Output: %1")
                           .arg(QDir::toNativeSeparators(output));
        }
        // An empty tip returns a null QVariant so the view shows no tooltip at all.
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case ColFileName:
            return t.FileName;
        case ColDuration:
            return t.DurationText;
        case ColSize:
            return t.SizeText;
        case ColProfile:
            return t.ProfileName;
        case ColEstimatedSize:
            return t.EstimatedSize;
        case ColState:
            return taskStateText(t.State);
        // The absolute folder of the node's own source file. Nodes without a source file, such as
        // merge tasks and edit nodes, show an empty cell.
        case ColFolder: {
            const QString source = NodeSourceFile(*n);
            return source.isEmpty() ? QString()
                                    : QDir::toNativeSeparators(QFileInfo(source).absolutePath());
        }
        default:
            return {};
        }
    }
    if (role == Qt::DecorationRole && index.column() == ColFileName) {
        // The task image is tried first, then the detail image, and the list_rules helpers choose
        // which one applies from the record and the level. A negative or too-large index simply
        // falls through, so empty image lists mean no picture.
        const int level = n->level();
        const int task = taskImageIndex(t, level);
        if (task >= 0 && task < m_taskImages.size())
            return m_taskImages[task];
        const int detail = detailImageIndex(t, level);
        if (detail >= 0 && detail < m_detailImages.size())
            return m_detailImages[detail];
        return {};
    }
    // A check state is returned only for nodes with a check box; returning nothing otherwise keeps
    // the view from drawing one.
    if (role == Qt::CheckStateRole && index.column() == ColFileName && n->hasCheckBox)
        return n->check;
    if (role == Qt::TextAlignmentRole)
        return index.column() == ColFileName || index.column() == ColFolder
                   ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                   : QVariant(Qt::AlignHCenter | Qt::AlignVCenter);
    return {};
}

bool TaskModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    Node* n = nodeAt(index);
    // Only check-box edits are accepted. They go through setCheckState, so an edit in the view
    // emits the same signals as a call from the program. true is returned even when the state was
    // already equal and nothing was emitted.
    if (!n || role != Qt::CheckStateRole || !n->hasCheckBox)
        return false;
    setCheckState(index, static_cast<Qt::CheckState>(value.toInt()));
    return true;
}

Qt::ItemFlags TaskModel::flags(const QModelIndex& index) const
{
    const Node* n = nodeAt(index);
    if (!n)
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Only column 0 of a node with a check box is user-checkable; no cell is editable.
    if (n->hasCheckBox && index.column() == ColFileName)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant TaskModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole) {
        // QT_TR_NOOP only marks the texts for extraction; tr() below translates them when asked,
        // in this class's context.
        static const char* const kHeaders[ColumnCount] = {
            QT_TR_NOOP("File Name"), QT_TR_NOOP("Duration"),       QT_TR_NOOP("Size"),
            QT_TR_NOOP("Profile"),   QT_TR_NOOP("Estimated Size"), QT_TR_NOOP("States"),
            QT_TR_NOOP("Folder")};
        if (section >= 0 && section < ColumnCount)
            return tr(kHeaders[section]);
    }
    if (role == Qt::TextAlignmentRole)
        return section == ColFileName || section == ColFolder
                   ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                   : QVariant(Qt::AlignHCenter | Qt::AlignVCenter);
    return {};
}

QModelIndex TaskModel::appendNode(const QModelIndex& parent, const TaskRecord& record,
                                  bool checkBox, Qt::CheckState check)
{
    // Children always hang from column 0, so a parent index from any column is turned into its
    // first column, both to find the node and for beginInsertRows.
    Node* p = parent.isValid() ? nodeAt(parent.siblingAtColumn(0)) : &m_root;
    // New nodes always go at the end: a task with 2 children gets its new child at row 2.
    const int row = static_cast<int>(p->children.size());
    beginInsertRows(parent.isValid() ? parent.siblingAtColumn(0) : QModelIndex(), row, row);
    auto node = std::make_unique<Node>();
    node->data = record;
    node->hasCheckBox = checkBox;
    // A node without a check box always stores Unchecked, so it never holds a stale value.
    node->check = checkBox ? check : Qt::Unchecked;
    node->parent = p;
    // The raw pointer is taken before the move, since the unique_ptr is empty afterwards. The
    // returned index is in column 0.
    Node* raw = node.get();
    p->children.push_back(std::move(node));
    endInsertRows();
    return indexOf(raw);
}

void TaskModel::removeNode(const QModelIndex& index)
{
    Node* n = nodeAt(index);
    if (!n)
        return;
    Node* p = n->parent;
    const int row = n->row();
    // indexOf turns the root into an invalid index, as beginRemoveRows expects for top-level rows.
    // The erase destroys the node and its whole subtree, so any index or Node pointer into it
    // dangles afterwards.
    beginRemoveRows(indexOf(p), row, row);
    p->children.erase(p->children.begin() + row);
    endRemoveRows();
}

void TaskModel::clear()
{
    // A reset rather than row removals: views drop every index at once.
    beginResetModel();
    m_root.children.clear();
    endResetModel();
}

QModelIndex TaskModel::topLevel(const QModelIndex& index) const
{
    Node* n = nodeAt(index);
    if (!n)
        return {};
    // Climbs until the parent is the root. An index already on level 0 returns itself in column 0.
    while (n->parent && n->parent != &m_root)
        n = n->parent;
    return indexOf(n);
}

int TaskModel::level(const QModelIndex& index) const
{
    const Node* n = nodeAt(index);
    return n ? n->level() : -1;
}

Qt::CheckState TaskModel::checkState(const QModelIndex& index) const
{
    const Node* n = nodeAt(index);
    // Nodes without a check box always report Unchecked.
    return n && n->hasCheckBox ? n->check : Qt::Unchecked;
}

void TaskModel::setCheckState(const QModelIndex& index, Qt::CheckState state)
{
    Node* n = nodeAt(index);
    // No box or no change means no signals, so listeners on checked see only real changes.
    if (!n || !n->hasCheckBox || n->check == state)
        return;
    n->check = state;
    // dataChanged, limited to the check role, goes out before checked, so a listener on checked
    // already reads the new state through the model.
    const QModelIndex i0 = index.siblingAtColumn(0);
    emit dataChanged(i0, i0, {Qt::CheckStateRole});
    emit checked(i0);
}

void TaskModel::recordChanged(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    // Covers every column of one row; its children are not included.
    emit dataChanged(index.siblingAtColumn(0), index.siblingAtColumn(ColumnCount - 1));
}

void TaskModel::refreshAll()
{
    const int rows = rowCount();
    // Only the top-level rows are named in dataChanged; layoutChanged follows so that views lay
    // the whole tree out again.
    if (rows > 0)
        emit dataChanged(index(0, 0), index(rows - 1, ColumnCount - 1));
    emit layoutChanged();
}

void TaskModel::setImageLists(QList<QIcon> taskImages, QList<QIcon> detailImages)
{
    m_taskImages = std::move(taskImages);
    m_detailImages = std::move(detailImages);
    const int rows = rowCount();
    // Only column 0 of the level-0 rows is reported; no change is signalled for rows below them.
    if (rows > 0)
        emit dataChanged(index(0, 0), index(rows - 1, 0), {Qt::DecorationRole});
}

void TaskModel::setTopLevelChecks(Qt::CheckState state)
{
    // Writes the field directly rather than through setCheckState. One dataChanged then covers
    // rows 0 to rows-1 of column 0.
    for (auto& c : m_root.children)
        if (c->hasCheckBox)
            c->check = state;
    const int rows = rowCount();
    if (rows > 0)
        emit dataChanged(index(0, 0), index(rows - 1, 0), {Qt::CheckStateRole});
}

QModelIndex TaskModel::findTaskNodeByID(int taskId) const
{
    // A std::function so that the lambda can call itself. It searches depth first in row order and
    // tests each child before descending, so a parent with the ID wins over its descendants; the
    // root's own record is never tested.
    std::function<const Node*(const Node&)> visit = [&](const Node& n) -> const Node* {
        for (const auto& c : n.children) {
            if (c->data.TaskID == taskId)
                return c.get();
            if (const Node* found = visit(*c))
                return found;
        }
        return nullptr;
    };
    // With no match, visit returns null and indexOf turns it into an invalid index.
    return indexOf(visit(m_root));
}

} // namespace quillon
