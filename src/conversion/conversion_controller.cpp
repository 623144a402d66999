#include "conversion_controller.h"

#include "conversion/after_done.h"
#include "conversion/progress_dialog.h"
#include "conversion/progress_text.h"
#include "platform/shell.h"
#include "platform/system_shutdown.h"
#include "widgets/message_box.h"
#include "widgets/window_util.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <functional>

using quillon::MessageButtons;
using quillon::MessageKind;
using quillon::MessageResult;
using quillon::RunPhase;
using quillon::TaskState;

namespace {

QString RefusalText()
{
    return ConversionController::tr("                    Error ID=01                    ");
}

QString MissingFilesText()
{
    return QCoreApplication::translate("MainWindow",
                                       "Can not find required files, please reinstall!");
}

// Shows the progress dialog again when the main window comes back from the notification area
// by any road (tray menu, double click, a second start of the program).
class RestoreWatcher : public QObject {
public:
    RestoreWatcher(ProgressDialog* progress, std::function<bool()> dialogOpen, QObject* parent)
        : QObject(parent), m_progress(progress), m_dialogOpen(std::move(dialogOpen))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && m_dialogOpen() && !m_progress->isVisible()) {
            ProgressDialog* form = m_progress;
            const std::function<bool()> open = m_dialogOpen;
            QMetaObject::invokeMethod(
                form,
                [form, open] {
                    if (open() && !form->isVisible()) {
                        form->showNormal();
                        form->raise();
                        form->activateWindow();
                    }
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    ProgressDialog* m_progress;
    std::function<bool()> m_dialogOpen;
};

} // namespace

ConversionController::ConversionController(quillon::media::MediaSet& media,
                                           quillon::TaskModel& tasks, ConversionShell& shell,
                                           const QString& exeFolder, QObject* parent)
    : QObject(parent), m_media(media), m_tasks(tasks), m_shell(shell), m_exeFolder(exeFolder)
{
    m_closeTimer.setObjectName(QStringLiteral("closeTimer"));
    m_closeTimer.setInterval(kCloseTimerMs);
    connect(&m_closeTimer, &QTimer::timeout, this, [this] {
        m_closeTimer.stop();
        m_shell.closeShell();
    });
    m_progressTimer.setSingleShot(true);
    connect(&m_progressTimer, &QTimer::timeout, this, &ConversionController::showProgress);
    m_listTimer.setSingleShot(true);
    m_listTimer.setInterval(kProgressIntervalMs);
    connect(&m_listTimer, &QTimer::timeout, this, &ConversionController::showListChanges);

    m_trayPauseAction = new QAction(ProgressDialog::pauseText(), this);
    m_trayPauseAction->setObjectName(QStringLiteral("trayPauseAction"));
    m_trayPauseAction->setEnabled(false);
    m_trayExitAction = new QAction(tr("Exit"), this);
    m_trayExitAction->setObjectName(QStringLiteral("trayExitAction"));
    connect(m_trayPauseAction, &QAction::triggered, this, &ConversionController::onTrayPause);
    connect(m_trayExitAction, &QAction::triggered, this, &ConversionController::onTrayExit);

    if (quillon::media::ConversionEngine* engine = m_media.engine.get()) {
        m_run = std::make_unique<quillon::ConversionRun>(*engine);
        quillon::ConversionRun* run = m_run.get();
        connect(run, &quillon::ConversionRun::phaseChanged, this,
                &ConversionController::onPhaseChanged);
        connect(run, &quillon::ConversionRun::taskStateChanged, this,
                &ConversionController::onTaskStateChanged);
        connect(run, &quillon::ConversionRun::taskStarted, this, [this](int entryIndex) {
            // One task at a time, a task that begins is shown at once; several at once, starts
            // are as frequent as reports and wait for their turn like them.
            if (m_run->simultaneous() > 1)
                return onTaskProgress(entryIndex, 0, 0);
            m_pendingEntry = entryIndex;
            showProgress();
        });
        connect(run, &quillon::ConversionRun::taskProgress, this,
                &ConversionController::onTaskProgress);
        connect(run, &quillon::ConversionRun::taskEnded, this, &ConversionController::onTaskEnded);
        connect(run, &quillon::ConversionRun::joinRefused, this, [this] {
            m_joinRefused = true;
            quillon::showMessage(m_shell.shellWindow(), MessageKind::Warning,
                                 tr("          Merge Error!          "));
        });
        connect(run, &quillon::ConversionRun::finished, this, &ConversionController::onRunFinished);
    }
}

ConversionController::~ConversionController() = default;

void ConversionController::setTaskIds(quillon::TaskIdCounter* ids)
{
    if (m_run)
        m_run->setTaskIds(ids);
}

void ConversionController::releaseRun()
{
    if (m_run)
        m_run->release();
}

void ConversionController::abandonRun()
{
    if (m_run)
        m_run->abandon();
}

void ConversionController::setDialogs(ProgressDialog* progress,
                                      const quillon::Preferences* preferences)
{
    m_preferences = preferences;
    if (m_progress || !progress)
        return;
    m_progress = progress;
    m_shell.shellWindow()->installEventFilter(new RestoreWatcher(
        progress, [this] { return m_dialogOpen; }, this));
    connect(progress, &ProgressDialog::startPauseClicked, this,
            &ConversionController::onStartPauseClicked);
    connect(progress, &ProgressDialog::cancelClicked, this, &ConversionController::onCancelClicked);
    connect(progress, &ProgressDialog::backgroundClicked, this,
            &ConversionController::onBackgroundClicked);
    connect(progress, &ProgressDialog::previewToggled, this, [this](bool shown) {
        if (m_media.engine)
            m_media.engine->setPreviewBitmap(shown);
    });
    if (m_run)
        connect(m_run.get(), &quillon::ConversionRun::previewPicture, progress,
                &ProgressDialog::drawPreview);
    if (m_media.engine)
        m_media.engine->setPreviewBitmap(progress->isPreviewShown());
}

quillon::BuildContext ConversionController::buildContext() const
{
    quillon::BuildContext context;
    const quillon::Preferences* preferences = m_preferences;
    context.clipMode = preferences && !preferences->clipAccuracy() ? quillon::ClipMode::Speed
                                                                   : quillon::ClipMode::Accuracy;
    context.loudnessTarget =
        preferences ? quillon::loudnessTargetAt(preferences->loudnessIndex()) : 0;
    context.replayGain = preferences && preferences->replayGain();
    context.verifyOutputs = preferences && preferences->verifyOutputs();
    context.trashSources = preferences && preferences->trashSources();
    context.outputFolder = m_outputFolder;
    if (preferences) {
        context.namePattern = preferences->namePattern();
        context.besideSource = preferences->besideSource();
        context.existing = quillon::existingOutputAt(preferences->existingOutputIndex());
        context.folderCovers = preferences->folderCovers();
        context.coverMaxSide = preferences->coverMaxSize();
    }
    context.exeFolder = m_exeFolder;
    context.mergeFolder = m_mergeFolder;
    return context;
}

void ConversionController::startRun()
{
    quillon::media::ConversionEngine* engine = m_media.engine.get();
    quillon::ConversionRun* run = m_run.get();
    ProgressDialog* form = m_progress;
    if (!engine || !run || !form || !run->prepare())
        return; // still converting
    // Inputs are read and settings checked by the engine's workers: the first conversion starts
    // at once however long the list is; a file refused then ends Failed with its reason.
    engine->setSetupOnWorkers(true);
    run->setSimultaneous(m_preferences ? m_preferences->simultaneous() : 1);
    engine->setSplitEncoding(!m_preferences || m_preferences->splitAudio());
    m_joinRefused = false;
    m_runFailures.clear();
    m_pendingEntry = -1;

    // The engine creates each output file as it accepts it; a refused run takes back the
    // empty files it made, so the next run finds the same names free.
    const auto refuse = [&](const QString& reasons = QString()) {
        run->discardQueued();
        quillon::showMessage(m_shell.shellWindow(), MessageKind::Warning,
                             reasons.isEmpty() ? RefusalText()
                                               : RefusalText() + QLatin1Char('\n') + reasons);
        emit listRefreshNeeded();
    };

    // A missing output folder is made before any task is queued; one that cannot be made
    // ends the command with its path named.
    if (!m_outputFolder.isEmpty() && !QDir(m_outputFolder).exists() &&
        !QDir().mkpath(m_outputFolder)) {
        quillon::showMessage(m_shell.shellWindow(), MessageKind::Warning,
                             tr("The output folder cannot be created:\n%1")
                                 .arg(QDir::toNativeSeparators(m_outputFolder)));
        return;
    }

    // Tasks the engine refuses stay out of the run with their reason; the others go on.
    int considered = 0;
    QStringList refusals;
    run->setContext(buildContext());
    m_runNodes.clear();
    for (int row = 0; row < m_tasks.rowCount(); ++row) {
        const QModelIndex node = m_tasks.index(row, 0);
        quillon::TaskRecord* task = m_tasks.record(node);
        if (!task || m_tasks.checkState(node) != Qt::Checked ||
            task->ProfileName == QLatin1String("---") || task->State == TaskState::Done)
            continue;
        m_runNodes.insert(task->TaskID, QPersistentModelIndex(node));
        if (task->IsMerge) {
            // Every member becomes an engine task of its own, converted with the merged task's
            // profile into a temporary piece.
            QList<quillon::TaskRecord> members;
            for (int c = 0; c < m_tasks.rowCount(node); ++c)
                if (const quillon::TaskRecord* member = m_tasks.record(m_tasks.index(c, 0, node)))
                    members << *member;
            if (!run->queueMergeTask(*task, members))
                return refuse();
            continue;
        }
        ++considered;
        const QString reason = run->queueTask(*task);
        if (!reason.isEmpty()) {
            task->StatusNote = reason;
            refusals << QStringLiteral("%1: %2").arg(task->FileName, reason);
        } else if (!task->StatusNote.isEmpty()) {
            task->StatusNote.clear();
        } else {
            continue;
        }
        m_tasks.recordChanged(node);
    }
    if (!refusals.isEmpty()) {
        const QString reasons = refusals.join(QLatin1Char('\n'));
        if (run->queuedCount() < 1)
            return refuse(reasons);
        quillon::showMessage(m_shell.shellWindow(), MessageKind::Warning,
                             tr("%1 of %2 files cannot be converted:\n%3")
                                 .arg(refusals.size())
                                 .arg(considered)
                                 .arg(reasons));
        emit listRefreshNeeded();
    }

    emit runStarted();
    const int count = run->queuedCount();
    form->beginRun(quillon::shortenCaption(quillon::currentClipCaption(
        0, count, count > 0 ? run->entries().front().output : QString())));
    form->setPhase(RunPhase::Idle);

    // Installation check: the probe must be able to open the data file.
    if (quillon::media::MediaProbe* probe = m_media.probe.get()) {
        probe->close();
        if (!probe->open(m_exeFolder + QStringLiteral("data/oldfilm.dat"))) {
            quillon::showMessage(m_shell.shellWindow(), MessageKind::Warning, MissingFilesText());
            emit runEnded();
            emit listRefreshNeeded();
            return;
        }
    }

    if (count < 1) {
        emit runEnded();
        emit listRefreshNeeded();
        return;
    }
    emit trayProgressChanged(0, quillon::convertingText(3));
    if (const quillon::Preferences* preferences = m_preferences)
        engine->setThreadPriority(
            static_cast<quillon::media::ThreadPriority>(preferences->threadPriorityIndex()));
    quillon::centreOnScreen(form);

    m_shell.setShellEnabled(false);
    engine->setPreviewBitmap(form->isPreviewShown());
    m_dialogOpen = true;
    m_lastShown.invalidate();
    run->start();
    form->showModalRun();
    emit runEnded();

    if (m_shell.isInTray()) {
        m_shell.closeShell(); // the user stopped the run from the notification area: the
                              // program ends
        return;
    }
    emit listRefreshNeeded();
}

void ConversionController::closeRunDialog()
{
    if (!m_dialogOpen)
        return;
    m_dialogOpen = false;
    m_progressTimer.stop();
    m_pendingEntry = -1;
    if (m_run)
        m_run->close();
    showListChanges();
    m_shell.setShellEnabled(true);
    if (ProgressDialog* form = m_progress) {
        form->setPreviewCheckEnabled(true);
        form->closeRun();
    }
}

void ConversionController::onStartPauseClicked()
{
    quillon::ConversionRun* run = m_run.get();
    if (!run)
        return;
    switch (run->phase()) {
    case RunPhase::Converting:
    case RunPhase::Joining:
        run->pause();
        break;
    case RunPhase::Paused:
        run->resume();
        break;
    case RunPhase::Finished:
        closeRunDialog();
        break;
    case RunPhase::Idle:
    case RunPhase::Stopping:
        break;
    }
}

void ConversionController::onCancelClicked()
{
    ProgressDialog* form = m_progress;
    quillon::ConversionRun* run = m_run.get();
    if (!form || !run)
        return;
    form->setBackgroundEnabled(false);
    const RunPhase phase = run->phase();
    if (m_shell.isInTray() || !m_dialogOpen || phase == RunPhase::Finished ||
        phase == RunPhase::Idle) {
        closeRunDialog();
        return;
    }
    if (quillon::showMessage(form, MessageKind::Warning, ProgressDialog::stopQuestion(),
                             MessageButtons::OkCancel) != MessageResult::Ok)
        return;
    run->stop(true); // the workers' last events arrive meanwhile; they end nothing
    closeRunDialog();
}

void ConversionController::onBackgroundClicked()
{
    ProgressDialog* form = m_progress;
    m_shell.hideToTray();
    if (m_shell.isInTray())
        form->hide();
    else
        form->showMinimized(); // no notification area: both go to the task bar
}

void ConversionController::onPhaseChanged(RunPhase phase)
{
    const bool live =
        phase == RunPhase::Converting || phase == RunPhase::Paused || phase == RunPhase::Joining;
    m_trayPauseAction->setEnabled(live);
    m_trayPauseAction->setText(phase == RunPhase::Paused ? ProgressDialog::resumeText()
                                                         : ProgressDialog::pauseText());
    ProgressDialog* form = m_progress;
    if (!form || !m_dialogOpen)
        return;
    if (phase == RunPhase::Joining) {
        // The joining pass copies what the first pass made: no pictures to show.
        form->setPreviewCheckEnabled(false);
        m_lastShown.invalidate();
    }
    if (phase == RunPhase::Finished)
        showProgress(); // the last report before the finished state
    form->setPhase(phase);
}

QModelIndex ConversionController::nodeOfTask(int taskId) const
{
    const auto it = m_runNodes.constFind(taskId);
    if (it != m_runNodes.constEnd() && it->isValid())
        return *it;
    return m_tasks.findTaskNodeByID(taskId);
}

void ConversionController::onTaskStateChanged(int taskId, TaskState state, const QString& note)
{
    const QModelIndex node = nodeOfTask(taskId);
    quillon::TaskRecord* record = m_tasks.record(node);
    if (!record)
        return;
    record->State = state;
    // A task that converted with a loss (the input broke off) or failed says why; one that goes
    // back to Ready or starts converting keeps what it had.
    if (state == TaskState::Done || state == TaskState::Waiting || state == TaskState::Failed)
        record->StatusNote = note;
    // The list shows the changes at most ten times a second: a run of many short files changes
    // states faster than anyone reads them, and each repaint takes a core from the encoders.
    if (!m_changedSet.contains(taskId)) {
        m_changedSet.insert(taskId);
        m_changedTasks << taskId;
    }
    if (!m_listTimer.isActive())
        m_listTimer.start();
}

void ConversionController::showListChanges()
{
    m_listTimer.stop();
    if (m_changedTasks.isEmpty())
        return;
    for (const int id : std::as_const(m_changedTasks))
        m_tasks.recordChanged(nodeOfTask(id));
    m_changedTasks.clear();
    m_changedSet.clear();
    // The rows in view are drawn again as well: after a long addition has scrolled the list,
    // the rows' own change signals were seen to leave them showing their old states.
    emit listRefreshNeeded();
}

void ConversionController::onTaskProgress(int entryIndex, qint64, qint64)
{
    // Reports are shown at most kProgressIntervalMs apart; the latest one waits for its turn.
    m_pendingEntry = entryIndex;
    if (!m_lastShown.isValid() || m_lastShown.elapsed() >= kProgressIntervalMs)
        showProgress();
    else if (!m_progressTimer.isActive())
        m_progressTimer.start(int(kProgressIntervalMs - m_lastShown.elapsed()));
}

void ConversionController::showProgress()
{
    m_progressTimer.stop();
    quillon::ConversionRun* run = m_run.get();
    ProgressDialog* form = m_progress;
    const int entryIndex = m_pendingEntry;
    if (!run || !form || entryIndex < 0 || size_t(entryIndex) >= run->entries().size())
        return;
    m_lastShown.start();
    if (run->simultaneous() > 1) {
        showParallelProgress();
        return;
    }
    const quillon::RunEntry& entry = run->entries()[size_t(entryIndex)];
    const int count = int(run->entries().size());
    // The caption follows the engine also when the task's length is unknown.
    const QString caption =
        quillon::shortenCaption(quillon::currentClipCaption(entryIndex, count, entry.output));
    form->setCaption(caption);
    const int p = quillon::progressPercent(entry.position, entry.total);
    if (p < 0) {
        form->showCurrentUnknown();
        return;
    }
    form->setCurrentPercent(p);
    const int q = quillon::overallPercent(p, entryIndex, count);
    form->setTotalPercent(q);
    emit trayProgressChanged(
        quillon::trayImageIndex(q),
        quillon::trayHint(caption, form->elapsedText(), form->remainingTimeText(), q));
}

void ConversionController::showParallelProgress()
{
    const quillon::ConversionRun* run = m_run.get();
    ProgressDialog* form = m_progress;
    const std::vector<quillon::RunEntry>& entries = run->entries();
    const int count = int(entries.size());
    QList<int> running;
    QStringList names;
    int least = -1;
    QList<double> weights;
    QList<double> fractions;
    // Lengths: the engine's total once a task has started, else the list's; a task of unknown
    // length weighs as much as the mean of the known ones.
    double known = 0;
    int knownCount = 0;
    for (int i = 0; i < count; ++i) {
        const quillon::RunEntry& t = entries[size_t(i)];
        double weight = t.total > 0 ? double(t.total) : double(t.length);
        if (weight > 0) {
            known += weight;
            ++knownCount;
        }
        weights << weight;
        fractions << (t.ended                         ? 1.0
                      : t.total > 0 && t.position > 0 ? double(t.position) / double(t.total)
                                                      : 0.0);
        if (t.position >= 0 && !t.ended) {
            running << i;
            names << t.output;
            const int p = quillon::progressPercent(t.position, t.total);
            if (p >= 0 && (least < 0 || p < least))
                least = p;
        }
    }
    for (double& w : weights)
        if (w <= 0)
            w = knownCount > 0 ? known / knownCount : 1.0;

    QString caption;
    if (running.isEmpty()) {
        // Short tasks end between two reports: the counter follows the furthest one started.
        for (int i = count - 1; i >= 0; --i) {
            if (entries[size_t(i)].position >= 0) {
                caption = quillon::shortenCaption(
                    quillon::currentClipCaption(i, count, entries[size_t(i)].output));
                form->setCaption(caption);
                break;
            }
        }
    } else if (running.size() == 1) {
        caption = quillon::shortenCaption(
            quillon::currentClipCaption(running.first(), count, names.first()));
        form->setCaption(caption);
    } else if (running.size() > 1) {
        caption = quillon::runningTasksCaption(running, count, names);
        form->setCaption(caption); // shortened in the middle as it is drawn
    }
    if (least >= 0)
        form->setCurrentPercent(least);
    const int q = quillon::weightedPercent(weights, fractions);
    form->setTotalPercent(q);
    if (!caption.isEmpty())
        emit trayProgressChanged(
            quillon::trayImageIndex(q),
            quillon::trayHint(caption, form->elapsedText(), form->remainingTimeText(), q));
}

void ConversionController::onTaskEnded(int entryIndex, const quillon::media::TaskEndInfo& info)
{
    quillon::ConversionRun* run = m_run.get();
    ProgressDialog* form = m_progress;
    if (!run || !form || size_t(entryIndex) >= run->entries().size())
        return;
    const quillon::RunEntry& entry = run->entries()[size_t(entryIndex)];
    const bool parallel = run->simultaneous() > 1;
    if (info.Finished && !parallel) {
        if (m_pendingEntry == entryIndex)
            showProgress(); // the task's last report, before its gauge fills
        form->setCurrentPercent(100);
        form->clearPreview();
    } else if (info.Finished) {
        form->clearPreview();
    }
    if (info.Finished) {
        const quillon::Preferences* preferences = m_preferences;
        if (preferences && preferences->soundOn() && m_media.soundPlayer)
            m_media.soundPlayer->playAsync(preferences->soundFile());
    }
    if (info.Exception) {
        // The list marks the task (its tooltip keeps the reason) and the failure line names it;
        // the run goes on, and its end lists every failure in one message.
        form->showFailure(QFileInfo(entry.name).fileName(), info.ErrorText);
        m_runFailures << QStringLiteral("%1: %2").arg(
            entry.name, info.ErrorText.isEmpty() ? tr("not converted") : info.ErrorText);
    }
    // Several at once, ends are as frequent as starts and reports and wait for their turn
    // like them.
    if (parallel && run->isLive())
        onTaskProgress(entryIndex, 0, 0);
}

void ConversionController::onRunFinished(int converted, int failed)
{
    showListChanges();
    emit trayProgressChanged(10, quillon::processedText(100));
    emit listRefreshNeeded();
    emit queueFinished(converted, failed);
    const quillon::AfterDonePlan plan =
        quillon::planAfterDone(m_preferences ? m_preferences->afterDoneIndex() : 0);
    if (!m_runFailures.isEmpty()) {
        const QString summary =
            tr("%1 of %2 files cannot be converted:\n%3")
                .arg(m_runFailures.size())
                .arg(std::max<qsizetype>(converted + failed, m_runFailures.size()))
                .arg(m_runFailures.join(QLatin1Char('\n')));
        m_runFailures.clear();
        // An after-done action that ends the program or the computer is not held up by a
        // message nobody is there to read: the failures go to the log.
        if (!m_joinRefused && (plan.shutdown || plan.startCloseTimer))
            qWarning("%s", qUtf8Printable(summary));
        else
            quillon::showMessage(m_shell.shellWindow(), MessageKind::Warning, summary);
    }
    if (m_joinRefused) {
        closeRunDialog(); // a failed merge pass closes the dialog without the after-done action
        return;
    }
    performAfterDone();
}

void ConversionController::onTrayPause()
{
    quillon::ConversionRun* run = m_run.get();
    if (!run)
        return;
    if (run->phase() == RunPhase::Paused)
        run->resume();
    else
        run->pause();
}

void ConversionController::onTrayExit()
{
    quillon::ConversionRun* run = m_run.get();
    if (!run || !m_progress || !run->isLive()) {
        m_shell.closeShell();
        return;
    }
    // A run the user had paused stays paused when the question is declined.
    const bool wasPaused = run->phase() == RunPhase::Paused;
    run->pause();
    if (quillon::showMessage(m_shell.shellWindow(), MessageKind::Warning,
                             ProgressDialog::stopQuestion(),
                             MessageButtons::OkCancel) != MessageResult::Ok) {
        if (!wasPaused)
            run->resume();
        return;
    }
    run->stop(false);
    closeRunDialog();
}

void ConversionController::performAfterDone()
{
    const quillon::Preferences* preferences = m_preferences;
    const quillon::AfterDonePlan plan =
        quillon::planAfterDone(preferences ? preferences->afterDoneIndex() : 0);
    if (plan.closeDialog)
        closeRunDialog();
    if (plan.openOutputFolder)
        quillon::platform::shellOpen(m_outputFolder);
    if (plan.startCloseTimer)
        m_closeTimer.start();
    if (plan.shutdown)
        quillon::platform::systemShutdownService().shutdown(plan.reboot);
}
