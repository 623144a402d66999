#pragma once
// TaskListKeeper: keeps the window's task list on disk so that it survives the program's end, a
// crash or a restart of the machine. Every change of the list (and every output a run finishes)
// is saved shortly after it happens; the outputs of a conversion pass are saved as partial when
// the pass begins, before the engine writes to them. Each save is written to a temporary file
// and renamed over the saved list, so the file on disk is always a whole list. At the next
// start the host asks it what was saved and restores it.
//
// Lives on the UI thread. The model, the task numbers and the run are not owned and must outlive
// the keeper.
#include "conversion/saved_task_list.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

namespace quillon {

class ConversionRun;
struct RunEntry;

class TaskListKeeper : public QObject {
    Q_OBJECT
public:
    // A change is saved this long after it, with the changes that follow meanwhile, so a burst
    // of changes writes once.
    static constexpr int kSaveDelayMs = 100;
    // The same while a run converts: tasks of a list of short files end many times a second,
    // and every save writes the whole list. An output whose task ended within this time before
    // a crash is still named partial on disk: its task comes back Ready and converts again.
    static constexpr int kRunSaveDelayMs = 1000;

    // `file` is the saved list's path ("TaskList.json" in the data folder).
    TaskListKeeper(TaskModel& model, TaskIdCounter& ids, QString file, QObject* parent = nullptr);
    ~TaskListKeeper() override;

    // Follows the run's outputs: which are being written and which belong to a Done task.
    void watchRun(ConversionRun* run);

    // What lies on disk from the last time the program ran.
    enum class Found {
        Nothing,    // no saved list, or one without unfinished tasks
        Unfinished, // a list with tasks still to convert: see offerText()
        Damaged     // set aside under setAsidePath(); see damageText()
    };
    // Reads the saved list (once, before start()). A damaged one is renamed out of the way.
    Found look();
    const QString& setAsidePath() const { return m_setAside; }
    const QString& damage() const { return m_damage; }

    // Puts the list found by look() into the model (after any tasks it holds): interrupted
    // tasks come back Ready without their partial outputs, Done tasks keep their outputs.
    void restore();
    // Declines the list found by look(): nothing is added, but what its interrupted run left
    // behind (partial outputs) is removed all the same.
    void discard();
    // From now on every change is saved; the current list is saved at once.
    void start();
    bool isStarted() const { return m_started; }
    // Writes the list now. False (with lastError()) when the file could not be written.
    bool saveNow();
    const QString& lastError() const { return m_lastError; }
    const QString& file() const { return m_file; }

    // The finished output of a Done task, empty when none is known.
    QString outputOf(int taskId) const { return m_outputs.finished.value(taskId); }

signals:
    // The list was written to disk.
    void saved();

private:
    void scheduleSave();
    void onTaskStarted(int entryIndex);
    void onTaskEnded(int entryIndex);
    void onRunPhase(int phase);
    // Adds the entry's output to its task's partial outputs; false when it was there already.
    bool notePartial(const RunEntry& entry);

    TaskModel& m_model;
    TaskIdCounter& m_ids;
    QString m_file;
    QPointer<ConversionRun> m_run;
    TaskOutputs m_outputs;
    std::optional<SavedTaskList> m_found;
    QString m_setAside;
    QString m_damage;
    QString m_lastError;
    bool m_started = false;
    QTimer m_saveTimer;
};

} // namespace quillon
