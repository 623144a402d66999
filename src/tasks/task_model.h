#pragma once
#include "core/task_record.h"

#include <QAbstractItemModel>
#include <QIcon>
#include <QList>
#include <functional>
#include <memory>
#include <vector>

namespace quillon {

// The file list's data: a tree of nodes that own their TaskRecord records. Level 0 holds tasks (and
// merge tasks), level 1 a task's edit nodes ("Clip") or a merge task's members, level 2 detail
// lines. The view only shows it. The six columns up to States are the list's own; Folder comes
// after them.
class TaskModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Column {
        ColFileName = 0,
        ColDuration,
        ColSize,
        ColProfile,
        ColEstimatedSize,
        ColState,
        ColFolder, // the source's folder: tells files of the same name apart
        ColumnCount
    };

    struct Node {
        TaskRecord data;
        bool hasCheckBox = false;
        Qt::CheckState check = Qt::Unchecked;
        Node* parent = nullptr;
        std::vector<std::unique_ptr<Node>> children;
        int row() const;
        int level() const;
    };

    explicit TaskModel(QObject* parent = nullptr);
    ~TaskModel() override;

    // QAbstractItemModel
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Appends a node below `parent` (invalid: a new top-level task) and returns its index.
    QModelIndex appendNode(const QModelIndex& parent, const TaskRecord& record, bool checkBox,
                           Qt::CheckState check = Qt::Checked);
    void removeNode(const QModelIndex& index);
    void clear();

    // Tells where a task with a profile will be written (a full path), for the file name's
    // tooltip when the task has no note; unset: no such tooltip. Called on the UI thread when a
    // tooltip is asked for.
    using OutputDescriber = std::function<QString(const TaskRecord&)>;
    void setOutputDescriber(OutputDescriber describer) { m_outputDescriber = std::move(describer); }

    // The record behind an index (any column); null for an invalid index.
    TaskRecord* record(const QModelIndex& index) const;
    Node* nodeAt(const QModelIndex& index) const;
    QModelIndex indexOf(const Node* node, int column = 0) const;
    // The level-0 ancestor of an index (the index itself on level 0).
    QModelIndex topLevel(const QModelIndex& index) const;
    int level(const QModelIndex& index) const;

    Qt::CheckState checkState(const QModelIndex& index) const;
    void setCheckState(const QModelIndex& index, Qt::CheckState state);

    // Tells the view that a record changed (every column of its row).
    void recordChanged(const QModelIndex& index);
    // Tells the view that every row may have changed.
    void refreshAll();

    // Pictures of column 0: task images for level-0 nodes, detail images below (indexes as in
    // list_rules.h). Without lists, no pictures.
    void setImageLists(QList<QIcon> taskImages, QList<QIcon> detailImages);
    // Sets the check box of every level-0 node directly: no Checked signal.
    void setTopLevelChecks(Qt::CheckState state);

    // First node in tree order (depth first from the first top-level node) whose TaskID is
    // `taskId`; invalid when none.
    QModelIndex findTaskNodeByID(int taskId) const;

signals:
    // The user or the program changed the check box of `index`.
    void checked(const QModelIndex& index);

private:
    Node m_root;
    OutputDescriber m_outputDescriber;
    QList<QIcon> m_taskImages;
    QList<QIcon> m_detailImages;
};

} // namespace quillon
