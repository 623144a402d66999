#include "conversion_controller.h"

#include "conversion/after_done.h"
#include "conversion/merge_pass.h"
#include "conversion/progress_dialog.h"
#include "conversion/progress_text.h"
#include "platform/shell.h"
#include "platform/system_shutdown.h"
#include "widgets/message_box.h"
#include "widgets/window_util.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>

using quillon::MessageButtons;
using quillon::MessageKind;
using quillon::MessageResult;

namespace {

const QString kGroupEnd = QStringLiteral(" ");

QString RefusalText()
{
    return ConversionController::tr("                    Error ID=01                    ");
}

QString MissingFilesText()
{
    return QCoreApplication::translate("MainWindow",
                                       "Can not find required files, please reinstall!");
}

QString TaskFailedText()
{
    return ConversionController::tr(
        "Current file can not be conversion! Please modify its profile "
        "settings.\nTip: If your video does not contain sound, so the video "
        "can not be conversion.");
}

// Between the start of a run and its end: engine events still count.
bool RunLive(quillon::RunPhase phase)
{
    return phase != quillon::RunPhase::Idle && phase != quillon::RunPhase::Finished;
}

// Shows the progress dialog again when the main window comes back from the notification area
// by any road (tray menu, double click, a second start of the program).
class RestoreWatcher : public QObject {
public:
    RestoreWatcher(ProgressDialog* progress, QObject* parent)
        : QObject(parent), m_progress(progress)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            ProgressDialog* form = m_progress;
            if (form && form->runActive() && !form->isVisible())
                QMetaObject::invokeMethod(
                    form,
                    [form] {
                        if (form->runActive() && !form->isVisible()) {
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
};

// Every node below `parent`, depth first.
template <typename Fn> void ForEachNode(quillon::TaskModel& model, const QModelIndex& parent, Fn fn)
{
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex node = model.index(row, 0, parent);
        fn(node);
        ForEachNode(model, node, fn);
    }
}

} // namespace

ConversionController::ConversionController(quillon::media::MediaSet& media,
                                           quillon::TaskModel& tasks, ConversionShell& shell,
                                           const QString& exeFolder, QObject* parent)
    : QObject(parent), m_media(media), m_tasks(tasks), m_shell(shell), m_exeFolder(exeFolder)
{
    m_closeTimer.setObjectName(QStringLiteral("closeTimer"));
    m_closeTimer.setInterval(kCloseTimerMs);
    m_mergeTimer.setObjectName(QStringLiteral("mergeTimer"));
    m_mergeTimer.setInterval(kMergeTimerMs);
    connect(&m_mergeTimer, &QTimer::timeout, this, &ConversionController::onMergeTimer);
    connect(&m_closeTimer, &QTimer::timeout, this, [this] {
        m_closeTimer.stop();
        m_shell.closeShell();
    });

    m_trayPauseAction = new QAction(ProgressDialog::pauseText(), this);
    m_trayPauseAction->setObjectName(QStringLiteral("trayPauseAction"));
    m_trayPauseAction->setEnabled(false);
    m_trayExitAction = new QAction(tr("Exit"), this);
    m_trayExitAction->setObjectName(QStringLiteral("trayExitAction"));
    connect(m_trayPauseAction, &QAction::triggered, this, &ConversionController::onTrayPause);
    connect(m_trayExitAction, &QAction::triggered, this, &ConversionController::onTrayExit);

    if (quillon::media::ConversionEngine* engine = m_media.engine.get()) {
        engine->OnProgress = [this](int i, int64_t position, int64_t total) {
            onEngineProgress(i, position, total);
        };
        engine->OnTerminate = [this](const quillon::media::TaskEndInfo& info) {
            onEngineTaskEnded(info);
        };
        engine->OnPreviewBitmap = [this](int i, const QImage& picture) {
            onEnginePreview(i, picture);
        };
    }
}

ConversionController::~ConversionController()
{
    if (quillon::media::ConversionEngine* engine = m_media.engine.get()) {
        engine->OnProgress = nullptr;
        engine->OnTerminate = nullptr;
        engine->OnPreviewBitmap = nullptr;
    }
}

void ConversionController::setDialogs(ProgressDialog* progress,
                                      const quillon::Preferences* preferences)
{
    m_preferences = preferences;
    if (m_progress || !progress)
        return;
    m_progress = progress;
    m_shell.shellWindow()->installEventFilter(new RestoreWatcher(progress, this));

    ProgressDialog* form = progress;
    ConvertDialogHooks hooks;
    hooks.setMainWindowEnabled = [this](bool on) { m_shell.setShellEnabled(on); };
    hooks.mainWindowInTray = [this] { return m_shell.isInTray(); };
    hooks.sendToTray = [this, form] {
        m_shell.hideToTray();
        if (m_shell.isInTray())
            form->hide();
        else
            form->showMinimized(); // no notification area: both go to the task bar
    };
    hooks.setTrayPauseEnabled = [this](bool on) { m_trayPauseAction->setEnabled(on); };
    hooks.setTrayPauseCaption = [this](const QString& caption) {
        m_trayPauseAction->setText(caption);
    };
    hooks.simultaneous = [this] { return m_simultaneous; };
    hooks.confirm = [form](const QString& text) {
        return quillon::showMessage(form, MessageKind::Warning, text, MessageButtons::OkCancel) ==
               MessageResult::Ok;
    };
    form->attach(m_media.engine.get(), &m_run, &m_mergeTemp, &m_mergeIdList, std::move(hooks));
}

quillon::BuildContext ConversionController::buildContext() const
{
    quillon::BuildContext context;
    const quillon::Preferences* preferences = m_preferences;
    context.clipMode = preferences && !preferences->clipAccuracy() ? quillon::ClipMode::Speed
                                                                   : quillon::ClipMode::Accuracy;
    context.loudnessTarget =
        preferences ? quillon::loudnessTargetAt(preferences->loudnessIndex()) : 0;
    context.outputFolder = m_outputFolder;
    context.exeFolder = m_exeFolder;
    context.mergeFolder = m_mergeFolder;
    context.finalPhase = m_run.FinalPhase;
    context.joinInputs = m_run.JoinInputs;
    return context;
}

void ConversionController::startRun()
{
    quillon::media::ConversionEngine* engine = m_media.engine.get();
    ProgressDialog* form = m_progress;
    if (!engine || !form)
        return;
    if (!engine->clearTasks())
        return; // still converting
    if (engine->tasksCount() > 0)
        return;
    m_run.EngineTaskIds.clear();
    m_mergeTemp.clear();
    m_mergeIdList.clear();
    // Inputs are read and settings checked by the engine's workers: the first conversion starts
    // at once however long the list is; a file refused then ends Failed with its reason.
    engine->setSetupOnWorkers(true);
    m_simultaneous = m_preferences ? m_preferences->simultaneous() : 1;
    engine->setSplitEncoding(!m_preferences || m_preferences->splitAudio());
    m_taskProgress.clear();

    // The engine creates each output file as it accepts it; a refused run takes back the
    // empty files it made, so the next run finds the same names free.
    const auto refuse = [&](const QString& reasons = QString()) {
        for (int i = 0; i < engine->tasksCount(); ++i) {
            const QString output = engine->outputOptions(i).FileName;
            if (!output.isEmpty() && QFileInfo(output).size() == 0)
                QFile::remove(output);
        }
        engine->clearTasks();
        m_run.EngineTaskIds.clear();
        m_mergeTemp.clear();
        m_mergeIdList.clear();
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
    m_runRefusals.clear();
    const auto leaveOut = [&](const QModelIndex& node, quillon::TaskRecord& task,
                              const QString& reason) {
        task.StatusNote = reason;
        m_tasks.recordChanged(node);
        refusals << QStringLiteral("%1: %2").arg(task.FileName, reason);
    };

    const quillon::BuildContext context = buildContext();
    for (int row = 0; row < m_tasks.rowCount(); ++row) {
        const QModelIndex node = m_tasks.index(row, 0);
        quillon::TaskRecord* task = m_tasks.record(node);
        if (!task || m_tasks.checkState(node) != Qt::Checked ||
            task->ProfileName == QLatin1String("---") || task->State == quillon::TaskState::Done)
            continue;
        if (!task->IsMerge) {
            ++considered;
            const int index = quillon::addTaskInput(
                *engine, -1, quillon::buildInputOptions(*task, context.clipMode), true);
            if (index < 0) {
                leaveOut(node, *task, engine->lastError());
                continue;
            }
            const auto output = quillon::buildOutputOptions(*task, context);
            if (!output) {
                engine->removeTask(index);
                leaveOut(node, *task, tr("the task has no output format"));
                continue;
            }
            if (const QString problem = quillon::videoSettingsProblem(*output);
                !problem.isEmpty()) {
                engine->removeTask(index);
                leaveOut(node, *task, problem);
                continue;
            }
            if (!quillon::setTaskOutput(*engine, m_run, m_mergeTemp, *task, index, *output)) {
                leaveOut(node, *task, engine->lastError());
                continue;
            }
            if (!task->StatusNote.isEmpty()) {
                task->StatusNote.clear();
                m_tasks.recordChanged(node);
            }
            continue;
        }
        // A merge task: every member becomes an engine task of its own, converted with the
        // merge task's profile into a temporary file; a blank closes the group.
        m_mergeIdList.append(QString::number(task->TaskID));
        for (int c = 0; c < m_tasks.rowCount(node); ++c) {
            const quillon::TaskRecord* member = m_tasks.record(m_tasks.index(c, 0, node));
            if (!member || member->FileName == QLatin1String("Effect"))
                continue;
            const int index = quillon::addTaskInput(
                *engine, -1, quillon::buildInputOptions(*member, context.clipMode), true);
            task->SourceWidth = member->SourceWidth;
            task->SourceHeight = member->SourceHeight;
            if (index < 0)
                continue; // an unreadable member is left out
            const auto output = quillon::buildOutputOptions(*task, context);
            if (!output ||
                !quillon::setTaskOutput(*engine, m_run, m_mergeTemp, *task, index, *output))
                return refuse();
        }
        m_mergeTemp.append(kGroupEnd);
    }
    if (!refusals.isEmpty()) {
        const QString reasons = refusals.join(QLatin1Char('\n'));
        if (engine->tasksCount() < 1)
            return refuse(reasons);
        quillon::showMessage(m_shell.shellWindow(), MessageKind::Warning,
                             tr("%1 of %2 files cannot be converted:\n%3")
                                 .arg(refusals.size())
                                 .arg(considered)
                                 .arg(reasons));
        emit listRefreshNeeded();
    }

    emit runStarted();
    for (QProgressBar* gauge : {form->currentGauge, form->totalGauge}) {
        gauge->setRange(0, 100);
        gauge->setValue(0);
        ProgressDialog::setGaugeText(gauge, QString());
    }
    form->startPauseButton->setText(ProgressDialog::startText());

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

    if (engine->tasksCount() < 1) {
        emit runEnded();
        emit listRefreshNeeded();
        return;
    }
    emit trayProgressChanged(0, quillon::convertingText(3));
    if (const quillon::Preferences* preferences = m_preferences)
        engine->setThreadPriority(
            static_cast<quillon::media::ThreadPriority>(preferences->threadPriorityIndex()));
    quillon::centreOnScreen(form);

    form->showModalRun();
    emit runEnded();

    if (m_shell.isInTray()) {
        m_shell.closeShell(); // the user stopped the run from the notification area: the
                              // program ends
        return;
    }
    ForEachNode(m_tasks, QModelIndex(), [this](const QModelIndex& node) {
        quillon::TaskRecord* record = m_tasks.record(node);
        if (record && (record->State == quillon::TaskState::Converting ||
                       record->State == quillon::TaskState::Waiting)) {
            record->State = quillon::TaskState::Ready;
            m_tasks.recordChanged(node);
        }
    });
    emit listRefreshNeeded();
}

void ConversionController::onEngineProgress(int taskIndex, int64_t positionUs, int64_t totalUs)
{
    quillon::media::ConversionEngine* engine = m_media.engine.get();
    ProgressDialog* form = m_progress;
    if (!engine || !form || !RunLive(m_run.Phase))
        return;
    const int count = engine->tasksCount();
    if (m_simultaneous > 1 && taskIndex >= 0 && taskIndex < count) {
        m_taskProgress.resize(size_t(count));
        TaskProgress& t = m_taskProgress[size_t(taskIndex)];
        if (!t.ended) {
            t.position = std::max<int64_t>(0, positionUs);
            t.total = totalUs;
        }
        if (taskIndex < m_run.EngineTaskIds.size()) {
            const QModelIndex node = m_tasks.findTaskNodeByID(m_run.EngineTaskIds[taskIndex]);
            quillon::TaskRecord* record = m_tasks.record(node);
            if (record && record->State != quillon::TaskState::Converting) {
                record->State = quillon::TaskState::Converting;
                m_tasks.recordChanged(node);
                emit listRefreshNeeded();
            }
        }
        showParallelProgress();
        return;
    }
    const QString caption = quillon::shortenCaption(
        quillon::currentClipCaption(taskIndex, count, engine->outputOptions(taskIndex).FileName));
    if (taskIndex >= 0 && taskIndex < m_run.EngineTaskIds.size()) {
        const QModelIndex node = m_tasks.findTaskNodeByID(m_run.EngineTaskIds[taskIndex]);
        if (quillon::TaskRecord* record = m_tasks.record(node)) {
            record->State = quillon::TaskState::Converting;
            m_tasks.recordChanged(node);
            emit listRefreshNeeded();
        }
    }
    // The caption follows the engine also when the task's length is unknown.
    form->currentFileLabel->setText(caption);
    const int p = quillon::progressPercent(positionUs, totalUs);
    if (p < 0) {
        // No percentage without a total: the current gauge goes on creeping with "Converting".
        const QString text = ProgressDialog::gaugeText(form->currentGauge);
        if (!quillon::isConvertingText(text)) {
            ProgressDialog::setGaugeText(form->currentGauge,
                                         quillon::convertingText(form->dotPhase));
            form->currentGauge->setValue(0);
        }
        return;
    }
    form->currentGauge->setRange(0, 100);
    form->currentGauge->setValue(p);
    ProgressDialog::setGaugeText(form->currentGauge, QString::number(p) + QStringLiteral(" %"));
    const int q = quillon::overallPercent(p, taskIndex, count);
    form->totalGauge->setRange(0, 100);
    form->totalGauge->setValue(q);
    ProgressDialog::setGaugeText(form->totalGauge, QString::number(q) + QStringLiteral(" %"));
    emit trayProgressChanged(
        quillon::trayImageIndex(q),
        quillon::trayHint(caption, form->elapsedLabel->text(), form->remainingLabel->text(), q));
}

bool ConversionController::memberStillConverting(int taskIndex) const
{
    if (taskIndex < 0 || taskIndex >= m_run.EngineTaskIds.size())
        return false;
    const int id = m_run.EngineTaskIds[taskIndex];
    const size_t count = std::min(m_taskProgress.size(), size_t(m_run.EngineTaskIds.size()));
    for (size_t i = 0; i < count; ++i) {
        const TaskProgress& t = m_taskProgress[i];
        if (int(i) != taskIndex && m_run.EngineTaskIds[qsizetype(i)] == id && t.position >= 0 &&
            !t.ended)
            return true;
    }
    return false;
}

void ConversionController::onEngineTaskEnded(const quillon::media::TaskEndInfo& info)
{
    quillon::media::ConversionEngine* engine = m_media.engine.get();
    ProgressDialog* form = m_progress;
    if (!engine || !form || !RunLive(m_run.Phase))
        return;
    const bool parallel =
        m_simultaneous > 1 && info.TaskIndex >= 0 && info.TaskIndex < engine->tasksCount();
    if (parallel) {
        m_taskProgress.resize(size_t(engine->tasksCount()));
        m_taskProgress[size_t(info.TaskIndex)].ended = true;
    }
    if (info.TaskIndex < 0)
        m_taskProgress.clear(); // a later pass (the merge join) starts afresh
    if (info.TaskIndex < 0) {
        // The stop that the user confirmed closes the dialog itself: no finish, no merge pass.
        if (m_run.StopRequested)
            return;
        if (!m_runRefusals.isEmpty()) {
            quillon::showMessage(m_shell.shellWindow(), MessageKind::Warning,
                                 tr("%1 of %2 files cannot be converted:\n%3")
                                     .arg(m_runRefusals.size())
                                     .arg(engine->tasksCount())
                                     .arg(m_runRefusals.join(QLatin1Char('\n'))));
            m_runRefusals.clear();
        }
        if (m_mergeTemp.isEmpty() || m_run.FinalPhase)
            finishRun(true);
        else
            m_mergeTimer.start();
    } else if (info.Finished) {
        form->currentGauge->setValue(form->currentGauge->maximum());
        ProgressDialog::setGaugeText(form->currentGauge, QStringLiteral("100 %"));
        form->previewPicture->fillBlack();
        if (info.TaskIndex < m_run.EngineTaskIds.size()) {
            const QModelIndex node = m_tasks.findTaskNodeByID(m_run.EngineTaskIds[info.TaskIndex]);
            if (quillon::TaskRecord* record = m_tasks.record(node)) {
                // A merge task waits for its joining pass, unless another of its files is
                // still converting beside this one.
                record->State = !record->IsMerge || m_run.FinalPhase ? quillon::TaskState::Done
                                : memberStillConverting(info.TaskIndex)
                                    ? quillon::TaskState::Converting
                                    : quillon::TaskState::Waiting;
                // A task that converted with a loss (the input broke off) says so.
                record->StatusNote = info.WarningText;
                m_tasks.recordChanged(node);
                emit listRefreshNeeded();
            }
        }
        const quillon::Preferences* preferences = m_preferences;
        if (preferences && preferences->soundOn() && m_media.soundPlayer)
            m_media.soundPlayer->playAsync(preferences->soundFile());
    }
    if (info.Exception) {
        // The list marks the task, its tooltip keeps the reason, and the warning names it.
        QString name;
        if (info.TaskIndex >= 0 && info.TaskIndex < m_run.EngineTaskIds.size()) {
            const QModelIndex node = m_tasks.findTaskNodeByID(m_run.EngineTaskIds[info.TaskIndex]);
            if (quillon::TaskRecord* record = m_tasks.record(node)) {
                record->State = quillon::TaskState::Failed;
                record->StatusNote = info.ErrorText;
                name = record->FileName;
                m_tasks.recordChanged(node);
                emit listRefreshNeeded();
                form->showFailure(QFileInfo(record->FileName).fileName(), info.ErrorText);
            }
        }
        // A file refused before its conversion began waits for the one message at the end;
        // a conversion that fails on its way is told at once.
        if (info.Refused) {
            m_runRefusals << QStringLiteral("%1: %2").arg(name, info.ErrorText);
            if (parallel && RunLive(m_run.Phase))
                showParallelProgress();
            return;
        }
        QString text = TaskFailedText();
        if (!info.ErrorText.isEmpty())
            text += QLatin1Char('\n') + info.ErrorText;
        quillon::showMessage(m_shell.shellWindow(), MessageKind::Warning, text, MessageButtons::Ok,
                             QApplication::applicationDisplayName());
    }
    if (parallel && RunLive(m_run.Phase))
        showParallelProgress();
}

void ConversionController::showParallelProgress()
{
    quillon::media::ConversionEngine* engine = m_media.engine.get();
    ProgressDialog* form = m_progress;
    const int count = engine->tasksCount();
    m_taskProgress.resize(size_t(count));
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
        const TaskProgress& t = m_taskProgress[size_t(i)];
        double weight = t.total > 0 ? double(t.total) : 0;
        if (weight <= 0 && i < m_run.EngineTaskIds.size()) {
            const quillon::TaskRecord* record =
                m_tasks.record(m_tasks.findTaskNodeByID(m_run.EngineTaskIds[i]));
            if (record && !record->IsMerge && record->Duration > 0)
                weight = double(record->Duration);
        }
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
            names << engine->outputOptions(i).FileName;
            const int p = quillon::progressPercent(t.position, t.total);
            if (p >= 0 && (least < 0 || p < least))
                least = p;
        }
    }
    for (double& w : weights)
        if (w <= 0)
            w = knownCount > 0 ? known / knownCount : 1.0;

    QString caption;
    if (running.size() == 1) {
        caption = quillon::shortenCaption(
            quillon::currentClipCaption(running.first(), count, names.first()));
        form->currentFileLabel->setText(caption);
    } else if (running.size() > 1) {
        caption = quillon::runningTasksCaption(running, count, names);
        form->currentFileLabel->setText(caption); // shortened in the middle as it is drawn
    }
    if (least >= 0) {
        form->currentGauge->setRange(0, 100);
        form->currentGauge->setValue(least);
        ProgressDialog::setGaugeText(form->currentGauge,
                                     QString::number(least) + QStringLiteral(" %"));
    }
    const int q = quillon::weightedPercent(weights, fractions);
    form->totalGauge->setRange(0, 100);
    form->totalGauge->setValue(q);
    ProgressDialog::setGaugeText(form->totalGauge, QString::number(q) + QStringLiteral(" %"));
    if (!caption.isEmpty())
        emit trayProgressChanged(quillon::trayImageIndex(q),
                                 quillon::trayHint(caption, form->elapsedLabel->text(),
                                                   form->remainingLabel->text(), q));
}

void ConversionController::finishRun(bool afterDone)
{
    ProgressDialog* form = m_progress;
    if (!form)
        return;
    for (QProgressBar* gauge : {form->currentGauge, form->totalGauge}) {
        gauge->setValue(gauge->maximum());
        ProgressDialog::setGaugeText(gauge, QStringLiteral("100 %"));
    }
    form->previewPicture->fillBlack();
    form->startPauseButton->setText(ProgressDialog::finishText());
    form->cancelButton->setEnabled(false);
    form->clockTimer.stop();
    form->remainingLabel->setText(QStringLiteral("00:00:00"));
    m_run.Phase = quillon::RunPhase::Finished;
    emit trayProgressChanged(10, quillon::processedText(100));
    m_trayPauseAction->setEnabled(false);
    form->backgroundButton->setEnabled(false);
    emit listRefreshNeeded();
    int converted = 0;
    int failed = 0;
    // A merged output counts once, however many engine tasks it took.
    const QSet<int> ids(m_run.EngineTaskIds.cbegin(), m_run.EngineTaskIds.cend());
    for (const int id : ids) {
        const quillon::TaskRecord* record = m_tasks.record(m_tasks.findTaskNodeByID(id));
        if (record && record->State == quillon::TaskState::Done)
            ++converted;
        else if (record && record->State == quillon::TaskState::Failed)
            ++failed;
    }
    emit queueFinished(converted, failed);
    if (afterDone)
        performAfterDone();
}

void ConversionController::onEnginePreview(int, const QImage& picture)
{
    quillon::media::ConversionEngine* engine = m_media.engine.get();
    ProgressDialog* form = m_progress;
    if (engine && form && RunLive(m_run.Phase))
        form->drawPreview(picture);
}

void ConversionController::onTrayPause()
{
    quillon::media::ConversionEngine* engine = m_media.engine.get();
    ProgressDialog* form = m_progress;
    if (!engine || !form)
        return;
    if (m_trayPauseAction->text() == ProgressDialog::pauseText()) {
        m_trayPauseAction->setText(ProgressDialog::resumeText());
        engine->pause();
        m_run.Phase = quillon::RunPhase::Paused;
        form->startPauseButton->setText(ProgressDialog::resumeText());
        form->clockTimer.stop();
    } else if (m_trayPauseAction->text() == ProgressDialog::resumeText()) {
        m_trayPauseAction->setText(ProgressDialog::pauseText());
        engine->resume();
        m_run.Phase = quillon::RunPhase::Converting;
        form->startPauseButton->setText(ProgressDialog::pauseText());
        form->clockTimer.start();
    }
}

void ConversionController::onTrayExit()
{
    quillon::media::ConversionEngine* engine = m_media.engine.get();
    ProgressDialog* form = m_progress;
    if (!engine || !form || !RunLive(m_run.Phase)) {
        m_shell.closeShell();
        return;
    }
    // A run the user had paused stays paused when the question is declined.
    const bool wasPaused = engine->isPaused();
    engine->pause();
    if (quillon::showMessage(m_shell.shellWindow(), MessageKind::Warning,
                             ProgressDialog::stopQuestion(),
                             MessageButtons::OkCancel) != MessageResult::Ok) {
        if (!wasPaused)
            engine->resume();
        return;
    }
    form->clockTimer.stop();
    m_run.StopRequested = true;
    engine->stop(false);
    form->onCancelClicked();
}

void ConversionController::performAfterDone()
{
    const quillon::Preferences* preferences = m_preferences;
    const quillon::AfterDonePlan plan =
        quillon::planAfterDone(preferences ? preferences->afterDoneIndex() : 0);
    if (plan.closeDialog) {
        if (ProgressDialog* form = m_progress)
            form->onStartPauseClicked(); // shows "Finish": closes the dialog
    }
    if (plan.openOutputFolder)
        quillon::platform::shellOpen(m_outputFolder);
    if (plan.startCloseTimer)
        m_closeTimer.start();
    if (plan.shutdown)
        quillon::platform::systemShutdownService().shutdown(plan.reboot);
}

void ConversionController::onMergeTimer()
{
    quillon::media::ConversionEngine* engine = m_media.engine.get();
    ProgressDialog* form = m_progress;
    // The dialog closed (a stop) while the timer waited: its temporaries are gone already.
    if (!engine || !form || !form->runActive() || !RunLive(m_run.Phase) || m_mergeTemp.isEmpty() ||
        m_run.FinalPhase) {
        m_mergeTimer.stop();
        return;
    }
    quillon::TaskIdCounter spare;
    // The joining pass has a task per merge group: checked at once, so a refusal is the
    // pass's "Merge Error!".
    engine->setSetupOnWorkers(false);
    const quillon::JoinSetup setup =
        quillon::setUpJoiningPass(*engine, m_run, m_mergeTemp, m_mergeIdList, m_tasks,
                                  m_taskIds ? *m_taskIds : spare, buildContext());
    if (setup == quillon::JoinSetup::Busy)
        return; // still converting: the next tick tries again
    m_mergeTimer.stop();
    if (setup == quillon::JoinSetup::Failed) {
        // Nothing of the pass is converted: the outputs it already made go, empty as they are.
        for (int i = 0; i < engine->tasksCount(); ++i) {
            const QString output = engine->outputOptions(i).FileName;
            if (!output.isEmpty() && QFileInfo(output).size() == 0)
                QFile::remove(output);
        }
        engine->clearTasks();
        quillon::showMessage(m_shell.shellWindow(), MessageKind::Warning,
                             tr("          Merge Error!          "));
        finishRun(false);
        m_mergeIdList.clear();
        form->onStartPauseClicked(); // "Finish": the dialog closes and the temporaries go
        return;
    }
    // The joining pass copies what the first pass made: no pictures to show.
    engine->setPreviewBitmap(false);
    form->showPreviewCheck->setEnabled(false);
    form->startPauseButton->setText(
        ProgressDialog::startText()); // started as the dialog starts a run
    form->onStartPauseClicked();
}
