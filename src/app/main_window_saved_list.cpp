// The main window's saved task list and run log: the list kept on disk and offered back at the
// first show, the log of each run, and "Show Log". (MainWindow's other parts: main_window.cpp.)
#include "main_window.h"

#include "conversion/log_viewer.h"
#include "conversion/run_log.h"
#include "conversion/task_list_keeper.h"
#include "tasks/task_list_panel.h"
#include "widgets/message_box.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QMenu>

// Builds the keeper over the task panel's model and ids, with its file "TaskList.json" in the data
// folder, and hands it the run even when that is null. The run log exists only when both a run and
// an engine do, so m_runLog stays null otherwise.
void MainWindow::setUpListAndLog(QMenu* menu)
{
    m_savedList =
        new quillon::TaskListKeeper(m_taskList->model(), m_taskList->taskIds(),
                                    m_folders.dataFolder + QStringLiteral("TaskList.json"), this);
    quillon::ConversionRun* run = m_conversion->run();
    m_savedList->watchRun(run);
    if (run && m_media.engine) {
        m_runLog = new quillon::RunLog(*run, *m_media.engine, this);
        m_runLog->setFolder(m_folders.logFolder, m_preferences.logsKept());
        m_runLog->setHeaderLines(
            {QStringLiteral("Program: Quillon %1").arg(QCoreApplication::applicationVersion())});
        // With m_runLog as the context, the connection ends when the log is destroyed; only a
        // LogsKept change passes the new count on.
        connect(&m_preferences, &quillon::Preferences::changed, m_runLog,
                [this](quillon::Preferences::Key key) {
                    if (key == quillon::Preferences::Key::LogsKept)
                        m_runLog->setKeep(m_preferences.logsKept());
                });
    }
    menu->addSeparator();
    m_showLogAction = menu->addAction(tr("Show &Log"));
    m_showLogAction->setObjectName(QStringLiteral("showLogAction"));
    connect(m_showLogAction, &QAction::triggered, this, &MainWindow::onShowLog);
}

// Damaged shows the reason and the set-aside path. Unfinished restores at once when
// restoreListIndex() is 1, asks when it is 0, and discards on Cancel or any other value. start()
// runs last on every outcome, so the keeper starts only after the earlier list is dealt with.
void MainWindow::offerSavedList()
{
    using Found = quillon::TaskListKeeper::Found;
    const Found found = m_savedList->look();
    if (found == Found::Damaged) {
        quillon::showMessage(
            this, quillon::MessageKind::Warning,
            tr("The list saved when Quillon last ran cannot be read (%1). It was set aside as:\n%2")
                .arg(m_savedList->damage(), QDir::toNativeSeparators(m_savedList->setAsidePath())));
    } else if (found == Found::Unfinished) {
        const int choice = m_preferences.restoreListIndex();
        const bool restore =
            choice == 1 ||
            (choice == 0 &&
             quillon::showMessage(this, quillon::MessageKind::Information,
                                  tr("Restore the list from the last time Quillon ran?"),
                                  quillon::MessageButtons::OkCancel) == quillon::MessageResult::Ok);
        if (restore) {
            // The panel is marked as being updated by the program for the length of the restore,
            // then refreshed once.
            m_taskList->setProgramUpdating(true);
            m_savedList->restore();
            m_taskList->setProgramUpdating(false);
            m_taskList->refresh();
        } else {
            m_savedList->discard();
        }
    }
    m_savedList->start();
}

void MainWindow::saveListNow()
{
    // Nothing is written before offerSavedList() has started the keeper, or when no keeper was
    // made.
    if (m_savedList && m_savedList->isStarted())
        m_savedList->saveNow();
}

void MainWindow::onShowLog()
{
    const QString latest = quillon::latestLog(m_folders.logFolder);
    // An empty path means the log folder holds no log yet.
    if (latest.isEmpty()) {
        quillon::showMessage(this, quillon::MessageKind::Information,
                             tr("No conversion has been logged yet."));
        return;
    }
    // The viewer is made once and reused; each later call loads the newest log again and brings
    // the viewer forward.
    if (!m_logViewer)
        m_logViewer = new LogViewer(this);
    m_logViewer->showFile(latest);
    m_logViewer->show();
    m_logViewer->raise();
    m_logViewer->activateWindow();
}
