#pragma once
// ConversionController: the main window's conversion run. It fills the run from the list's
// checked tasks, shows the run in the progress dialog and the tray, writes the run's task states
// into the list and follows the end of the run with the after-done action. It owns the run and
// the tray menu's "Pause" and "Exit" items. Everything runs on the UI thread; the engine posts
// its events there.
#include "conversion/conversion_run.h"
#include "conversion/options_builder.h"
#include "core/preferences.h"
#include "media/media_set.h"
#include "tasks/task_model.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPersistentModelIndex>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <memory>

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
    // Progress reaches the dialog and the tray at most this often (10 a second).
    static constexpr int kProgressIntervalMs = 100;

    // `tasks` is the file list's model; `exeFolder` (with trailing separator) holds "data" and
    // the "Merge" folder. Nothing is owned.
    ConversionController(quillon::media::MediaSet& media, quillon::TaskModel& tasks,
                         ConversionShell& shell, const QString& exeFolder,
                         QObject* parent = nullptr);
    ~ConversionController() override;

    // The progress dialog that shows every run and the preferences that hold the clip mode,
    // thread priority, completion sound and after-done choice (not owned). Call once, before
    // the first run.
    void setDialogs(ProgressDialog* progress, const quillon::Preferences* preferences);
    // The list's task-number counter; the joining pass numbers its pieces from it (not owned).
    void setTaskIds(quillon::TaskIdCounter* ids);
    // The writable working folder of the merge temporaries; empty: "Merge" in the executable's
    // folder.
    void setMergeFolder(const QString& folder) { m_mergeFolder = folder; }
    const QString& mergeFolder() const { return m_mergeFolder; }

    // The tray menu's "Pause"/"Resume" and "Exit" items, for the shell's tray menu.
    QAction* trayPauseAction() const { return m_trayPauseAction; }
    QAction* trayExitAction() const { return m_trayExitAction; }

    // The run (null without an engine).
    quillon::ConversionRun* run() const { return m_run.get(); }
    // The after-done close (1000 ms).
    QTimer& closeTimer() { return m_closeTimer; }
    // The builder's inputs as they stand now: clip mode and loudness from the preferences, the
    // output, executable and merge folders.
    quillon::BuildContext buildContext() const;
    // The program is closing: the run no longer takes the engine's events.
    void releaseRun();
    // The program ends on a signal: a run under way stops and its unfinished outputs are
    // removed (see ConversionRun::abandon()). Call before closing the window.
    void abandonRun();
    // Between showing the progress dialog for a run and its closing, also while the dialog is
    // hidden in the notification area.
    bool isRunDialogOpen() const { return m_dialogOpen; }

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
    // Dialog buttons.
    void onStartPauseClicked();
    void onCancelClicked();
    void onBackgroundClicked();
    // Closes the progress dialog: the run is closed, the window enabled again.
    void closeRunDialog();
    // Run events.
    void onPhaseChanged(quillon::RunPhase phase);
    void onTaskStateChanged(int taskId, quillon::TaskState state, const QString& note);
    // The list entry of a task of the run (first in tree order with that number).
    QModelIndex nodeOfTask(int taskId) const;
    // Tells the list which tasks changed since it was last told (see m_listTimer).
    void showListChanges();
    void onTaskProgress(int entryIndex, qint64 positionUs, qint64 totalUs);
    void onTaskEnded(int entryIndex, const quillon::media::TaskEndInfo& info);
    void onRunFinished(int converted, int failed);
    void performAfterDone();
    // Shows the latest progress: one task at a time, the current entry's percent and its share
    // of the run; several at once, the running tasks, the least advanced of them and every
    // task's progress weighted by its length.
    void showProgress();
    void showParallelProgress();

    quillon::media::MediaSet& m_media;
    quillon::TaskModel& m_tasks;
    ConversionShell& m_shell;
    QString m_exeFolder;
    QString m_outputFolder;
    QString m_mergeFolder;
    ProgressDialog* m_progress = nullptr;
    const quillon::Preferences* m_preferences = nullptr;
    QAction* m_trayPauseAction = nullptr;
    QAction* m_trayExitAction = nullptr;
    std::unique_ptr<quillon::ConversionRun> m_run;
    QTimer m_closeTimer;
    // Between showing the progress dialog and its closing, also while it is hidden in the
    // notification area.
    bool m_dialogOpen = false;
    // The joining pass was refused: the run finishes without the after-done action.
    bool m_joinRefused = false;
    // The last progress report (entry index, or -1 for none) waiting to be shown, and when
    // progress was last shown.
    int m_pendingEntry = -1;
    QElapsedTimer m_lastShown;
    QTimer m_progressTimer;
    // Tasks whose state changed and that the list has not shown yet, in order and as a set;
    // m_listTimer shows them.
    QList<int> m_changedTasks;
    QSet<int> m_changedSet;
    // The list entries of the run's tasks by task number, so that a task's event does not
    // search the whole list (filled as the run is queued; a task missing here is searched).
    QHash<int, QPersistentModelIndex> m_runNodes;
    QTimer m_listTimer;
    // Tasks that failed during the run ("name: reason"), told in one message when the run ends
    // rather than one message each.
    QStringList m_runFailures;
};
