#pragma once
// ConversionController: the conversion run of the main window. Run fills the engine's task list
// from the checked tasks, the progress dialog frames the run, the engine's events move the
// tasks' states, the gauges and the tray progress, and the after-done action follows the end.
// It owns the tray menu's "Pause" and "Exit" items. Everything runs on the UI thread; the engine
// posts its events there.
#include "conversion/engine_tasks.h"
#include "conversion/options_builder.h"
#include "core/preferences.h"
#include "media/media_set.h"
#include "tasks/task_model.h"

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <vector>

class QAction;
class QWidget;
class ProgressDialog;

// What the run needs from the window that hosts it.
class ConversionShell {
public:
    virtual ~ConversionShell() = default;
    // The window that owns the run's messages and dialogs.
    virtual QWidget* shellWindow() = 0;
    // Enables the window's content and menus (not the window: its dialogs would go with it).
    virtual void setShellEnabled(bool enabled) = 0;
    virtual bool isInTray() const = 0;
    // Sends the window to the notification area (minimises where the desktop has none).
    virtual void hideToTray() = 0;
    // Closes the window, which ends the program.
    virtual void closeShell() = 0;
};

class ConversionController : public QObject {
    Q_OBJECT
public:
    static constexpr int kCloseTimerMs = 1000;
    static constexpr int kMergeTimerMs = 500;

    // `tasks` is the file list's model; `exeFolder` (with trailing separator) holds "data" and
    // the "Merge" folder. Nothing is owned.
    ConversionController(quillon::media::MediaSet& media, quillon::TaskModel& tasks,
                         ConversionShell& shell, const QString& exeFolder,
                         QObject* parent = nullptr);
    ~ConversionController() override;

    // The progress dialog that frames every run and the preferences that hold the clip mode,
    // thread priority, completion sound and after-done choice (not owned). Call once, before
    // the first run.
    void setDialogs(ProgressDialog* progress, const quillon::Preferences* preferences);
    // The list's task-number counter; the joining pass numbers its pieces from it (not owned).
    void setTaskIds(quillon::TaskIdCounter* ids) { m_taskIds = ids; }
    // The writable working folder of the merge temporaries; empty: "Merge" in the executable's
    // folder.
    void setMergeFolder(const QString& folder) { m_mergeFolder = folder; }
    const QString& mergeFolder() const { return m_mergeFolder; }

    // The tray menu's "Pause"/"Resume" and "Exit" items, for the shell's tray menu.
    QAction* trayPauseAction() const { return m_trayPauseAction; }
    QAction* trayExitAction() const { return m_trayExitAction; }

    // Bookkeeping of the run: the task number behind each engine task, the final-phase and
    // join flags; the merge temporaries (groups closed by a blank) and the merged tasks' numbers.
    const quillon::RunState& runState() const { return m_run; }
    quillon::RunState& runState() { return m_run; }
    // The program is closing: the run's phase goes back to Idle, so that closing again does
    // not stop the engine twice.
    void endRuns() { m_run.Phase = quillon::RunPhase::Idle; }
    const QStringList& mergeTemporaries() const { return m_mergeTemp; }
    const QStringList& mergeTaskIds() const { return m_mergeIdList; }
    // The after-done close (1000 ms) and the merge pass's start (500 ms).
    QTimer& closeTimer() { return m_closeTimer; }
    QTimer& mergeTimer() { return m_mergeTimer; }
    // The builder's inputs as they stand now: clip mode from the preferences, the output
    // folder, the executable's folder, the final-phase and join flags.
    quillon::BuildContext buildContext() const;

    // Engine events (public so that tests can feed them).
    void onEngineProgress(int taskIndex, int64_t positionUs, int64_t totalUs);
    void onEngineTaskEnded(const quillon::media::TaskEndInfo& info);
    void onEnginePreview(int taskIndex, const QImage& picture);

public slots:
    // "Run" and "Start Conversion": queues the checked tasks and shows the progress dialog
    // modally; returns when the dialog has closed.
    void startRun();
    void setOutputFolder(const QString& folder) { m_outputFolder = folder; }
    void onTrayPause();
    void onTrayExit();

signals:
    // Run accepted the tasks and is about to show the progress dialog / the dialog has closed
    // (or the run ended before it opened): the Run button and the list's enabling rules rest
    // in between.
    void runStarted();
    void runEnded();
    // Task states changed: the list repaints and runs its enabling rules.
    void listRefreshNeeded();
    // The tray picture (0..10, tenths of the whole run) and its hint.
    void trayProgressChanged(int tenths, const QString& toolTip);
    // The whole queue has ended (not stopped by the user): how many of its tasks converted and
    // how many failed. Emitted before the after-done action.
    void queueFinished(int converted, int failed);

private:
    // Puts the progress dialog into its finished state: gauges full with "100 %", preview
    // black, "Finish", Cancel disabled, clock stopped, run marker 0, tray picture 10, tray
    // "Pause" and "Background" disabled, list repainted. With afterDone the after-done action
    // follows (a failed merge pass finishes without it).
    void finishRun(bool afterDone);
    void performAfterDone();
    // A tick of the merge timer: sets the joining pass up once the engine is idle and starts
    // it; an output the engine refuses ends the run with "Merge Error!".
    void onMergeTimer();
    // Several tasks at once: the first line names the running tasks, the current gauge shows
    // the least advanced of them, the total gauge every task's progress weighted by its length.
    void showParallelProgress();
    // Another engine task of the same merge task has started and not ended (several at once).
    bool memberStillConverting(int taskIndex) const;

    quillon::media::MediaSet& m_media;
    quillon::TaskModel& m_tasks;
    ConversionShell& m_shell;
    QString m_exeFolder;
    QString m_outputFolder;
    QString m_mergeFolder;
    ProgressDialog* m_progress = nullptr;
    const quillon::Preferences* m_preferences = nullptr;
    quillon::TaskIdCounter* m_taskIds = nullptr;
    QAction* m_trayPauseAction = nullptr;
    QAction* m_trayExitAction = nullptr;

    quillon::RunState m_run;
    // Merged tasks: each member is converted into a temporary file listed here, a blank entry
    // closing each group; m_mergeIdList holds the merged tasks' numbers. When the member
    // conversions have ended, m_mergeTimer starts: its timeout is where the joining pass (the
    // final phase, m_run.FinalPhase) hooks in.
    QStringList m_mergeTemp;
    QStringList m_mergeIdList;
    QTimer m_closeTimer;
    QTimer m_mergeTimer;

    // The run's conversions at once (from the preferences when it started), and with more than
    // one: each engine task's progress (position, total; -1 before it starts, done at its end).
    int m_simultaneous = 1;
    struct TaskProgress {
        int64_t position = -1;
        int64_t total = 0;
        bool ended = false;
    };
    std::vector<TaskProgress> m_taskProgress;
    // Tasks a worker refused while setting them up ("name: reason"), told in one message when
    // the run ends rather than one message each.
    QStringList m_runRefusals;
};
