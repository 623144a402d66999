#include "task_list_keeper.h"

#include "conversion/conversion_run.h"
#include "media/output_staging.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace quillon {

TaskListKeeper::TaskListKeeper(TaskModel& model, TaskIdCounter& ids, QString file, QObject* parent)
    : QObject(parent), m_model(model), m_ids(ids), m_file(std::move(file))
{
    m_saveTimer.setObjectName(QStringLiteral("taskListSaveTimer"));
    m_saveTimer.setSingleShot(true);
    connect(&m_saveTimer, &QTimer::timeout, this, &TaskListKeeper::saveNow);
    const auto changed = [this] { scheduleSave(); };
    connect(&m_model, &QAbstractItemModel::rowsInserted, this, changed);
    connect(&m_model, &QAbstractItemModel::rowsRemoved, this, changed);
    connect(&m_model, &QAbstractItemModel::rowsMoved, this, changed);
    connect(&m_model, &QAbstractItemModel::modelReset, this, changed);
    connect(&m_model, &QAbstractItemModel::layoutChanged, this, changed);
    connect(&m_model, &QAbstractItemModel::dataChanged, this, changed);
}

// The model may be gone already (the window's children go in the order they were made): the
// host saves a pending change before that (MainWindow::prepareClose()).
TaskListKeeper::~TaskListKeeper() = default;

void TaskListKeeper::watchRun(ConversionRun* run)
{
    if (m_run)
        disconnect(m_run, nullptr, this, nullptr);
    m_run = run;
    if (!run)
        return;
    connect(run, &ConversionRun::taskStarted, this, &TaskListKeeper::onTaskStarted);
    connect(run, &ConversionRun::taskEnded, this, &TaskListKeeper::onTaskEnded);
    connect(run, &ConversionRun::phaseChanged, this,
            [this](RunPhase phase) { onRunPhase(int(phase)); });
}

void TaskListKeeper::onTaskStarted(int entryIndex)
{
    if (!m_run || size_t(entryIndex) >= m_run->entries().size())
        return;
    // Outputs are named when their pass begins (see onRunPhase); one that was not is saved at
    // once: a crash from here on leaves a file that has to go.
    if (notePartial(m_run->entries()[size_t(entryIndex)]))
        saveNow();
}

// What is written is the output's part file (see output_staging.h): its final name appears only
// when it is complete, and may be a file the output replaces then.
bool TaskListKeeper::notePartial(const RunEntry& entry)
{
    QStringList& partial = m_outputs.partial[entry.taskId];
    const QString part = media::partFileName(entry.output);
    if (partial.contains(part))
        return false;
    partial << part;
    return true;
}

void TaskListKeeper::onTaskEnded(int entryIndex)
{
    if (!m_run || size_t(entryIndex) >= m_run->entries().size())
        return;
    const RunEntry& entry = m_run->entries()[size_t(entryIndex)];
    if (m_run->taskState(entry.taskId) == TaskState::Done && entry.converted)
        m_outputs.finished.insert(entry.taskId, entry.output);
    // A converted merge piece stays partial until the run is over: it is removed with the run.
    QStringList& partial = m_outputs.partial[entry.taskId];
    partial.removeAll(media::partFileName(entry.output));
    const bool piece = entry.mergeGroup >= 0 && entry.piece >= 0;
    if (piece && entry.converted && !partial.contains(entry.output))
        partial << entry.output;
    scheduleSave();
}

void TaskListKeeper::onRunPhase(int phase)
{
    const RunPhase p = RunPhase(phase);
    if ((p == RunPhase::Converting || p == RunPhase::Joining) && m_run) {
        // A pass begins (or goes on after a pause): every output it has not finished is named
        // before the engine writes to it, in one save rather than one per task. The engine made
        // each of them, empty, when it took the task.
        bool named = false;
        for (const RunEntry& entry : m_run->entries())
            if (!entry.ended && !entry.output.isEmpty())
                named = notePartial(entry) || named;
        if (named)
            saveNow();
        return;
    }
    if (p != RunPhase::Finished && p != RunPhase::Idle)
        return;
    // Whatever the run left behind is its own to keep (a stopped task's file) or gone.
    m_outputs.partial.clear();
    scheduleSave();
}

TaskListKeeper::Found TaskListKeeper::look()
{
    m_found.reset();
    QFile file(m_file);
    if (!file.exists())
        return Found::Nothing;
    QString why;
    std::optional<SavedTaskList> list;
    if (!file.open(QIODevice::ReadOnly))
        why = file.errorString();
    else
        list = readSavedTaskList(file.readAll(), &why);
    file.close();
    if (!list) {
        // Kept for a look by the user, out of the way of the next save.
        m_damage = why;
        m_setAside = m_file + QStringLiteral(".damaged-") +
                     QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        if (!QFile::rename(m_file, m_setAside)) {
            QFile::remove(m_setAside);
            if (!QFile::rename(m_file, m_setAside))
                m_setAside.clear();
        }
        return Found::Damaged;
    }
    if (!hasUnfinishedTasks(*list))
        return Found::Nothing;
    m_found = std::move(list);
    return Found::Unfinished;
}

void TaskListKeeper::restore()
{
    if (!m_found)
        return;
    settleInterruptedTasks(*m_found);
    const QHash<int, QString> outputs = appendSavedTasks(m_model, *m_found, m_ids);
    for (auto it = outputs.cbegin(); it != outputs.cend(); ++it)
        m_outputs.finished.insert(it.key(), it.value());
    m_found.reset();
}

void TaskListKeeper::discard()
{
    if (m_found)
        settleInterruptedTasks(*m_found);
    m_found.reset();
}

void TaskListKeeper::start()
{
    m_found.reset();
    m_started = true;
    saveNow();
}

void TaskListKeeper::scheduleSave()
{
    if (m_started && !m_saveTimer.isActive())
        m_saveTimer.start(m_run && m_run->isLive() ? kRunSaveDelayMs : kSaveDelayMs);
}

bool TaskListKeeper::saveNow()
{
    m_saveTimer.stop();
    if (!m_started)
        return false;
    QDir().mkpath(QFileInfo(m_file).absolutePath());
    // QSaveFile writes beside the target and renames over it on commit.
    QSaveFile file(m_file);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(savedTaskListText(savedTaskListOf(m_model, m_outputs))) < 0 || !file.commit()) {
        m_lastError = file.errorString();
        return false;
    }
    m_lastError.clear();
    emit saved();
    return true;
}

} // namespace quillon
