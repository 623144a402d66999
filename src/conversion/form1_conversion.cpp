// The conversion run on the main window: filling the engine's task list from the file list,
// the engine's events, pause and stop from the tray, and the after-done action. Everything runs
// on the UI thread; the engine posts its events there.
#include "app/app_windows.h"
#include "app/fading_image_button.h"
#include "app/main_window.h"
#include "app/message_box.h"
#include "app/window_util.h"
#include "conversion/after_done.h"
#include "conversion/progress_dialog.h"
#include "conversion/progress_text.h"
#include "platform/shell.h"
#include "platform/system_shutdown.h"
#include "preferences/preferences_dialog.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSystemTrayIcon>

using quillon::MessageButtons;
using quillon::MessageKind;
using quillon::MessageResult;

namespace {

// Task states are kept as text on each record and compared against these constants. kGroupEnd, a
// single space, is appended to MergeTemp after each merge task's pieces, so the temporary outputs
// of one merge group are separated from the next.
const QString kReady = QStringLiteral("Ready");
const QString kConverting = QStringLiteral("Converting");
const QString kWaiting = QStringLiteral("Waiting");
const QString kDone = QStringLiteral("Done");
const QString kGroupEnd = QStringLiteral(" ");

QString RefusalText()
{
    return QStringLiteral("                    Error ID=01                    ");
}

QString MissingFilesText()
{
    return QStringLiteral("Can not find required files, please reinstall!");
}

QString TaskFailedText()
{
    return QStringLiteral("Current file can not be conversion! Please modify its profile "
                          "settings.\nTip: If your video does not contain sound, so the video "
                          "can not be conversion.");
}

// Shows the progress dialog again when the main window comes back from the notification area
// by any road (tray menu, double click, a second start of the program).
class RestoreWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    // The restore is queued, so it runs once control returns to the event loop. The run may end,
    // or the dialog may become visible, before that queued call runs, so the check is repeated
    // inside the lambda. Returning the base filter's result lets the Show event reach the window
    // as usual.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            ProgressDialog* form = windows().Form_Convert;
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
};

// Every node below `parent`, depth first.
template <typename Fn> void ForEachNode(quillon::TaskModel& model, const QModelIndex& parent, Fn fn)
{
    // Preorder: fn sees a node before any of its children. For example, rows A (with children A1
    // and A2) and B are visited as A, A1, A2, B. Recursion depth follows the depth of the tree.
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex node = model.index(row, 0, parent);
        fn(node);
        ForEachNode(model, node, fn);
    }
}

} // namespace

void MainWindow::setupConversion()
{
    // Handlers, connections and the event filter are installed once. A second call returns here;
    // otherwise each Qt connection would be made again and each click would call its slot twice.
    if (ConversionSetUp)
        return;
    ConversionSetUp = true;
    // Without an engine, the buttons and dialog hooks are still wired, but no engine events reach
    // this window.
    if (quillon::media::ConversionEngine* engine = this->engine()) {
        engine->OnProgress = [this](int i, int64_t position, int64_t total) {
            ffvclProgress(i, position, total);
        };
        engine->OnTerminate = [this](const quillon::media::TaskEndInfo& info) {
            ffvclTerminate(info);
        };
        engine->OnPreviewBitmap = [this](int i, const QImage& picture) {
            ffvclPreviewBitmap(i, picture);
        };
    }
    connect(KorvelButton_RUN, &FadingImageButton::clicked, this,
            &MainWindow::korvelButton_RUNClick);
    connect(StartConversion1, &QAction::triggered, this, [this] {
        if (KorvelButton_RUN->isEnabled())
            korvelButton_RUNClick();
    });
    connect(Pause1, &QAction::triggered, this, &MainWindow::pause1Click);
    connect(Exit2, &QAction::triggered, this, &MainWindow::exit2Click);
    installEventFilter(new RestoreWatcher(this));

    // Without a progress dialog, no hooks are attached. The dialog acts on the window only through
    // these hooks, and it shares Run, MergeTemp and Merge_ID_LIST with this window by pointer.
    ProgressDialog* form = windows().Form_Convert;
    if (!form)
        return;
    ConvertDialogHooks hooks;
    // Disabling the window itself would disable its child dialogs too.
    hooks.setMainWindowEnabled = [this](bool on) {
        if (centralWidget())
            centralWidget()->setEnabled(on);
        menuBar()->setEnabled(on);
    };
    hooks.mainWindowInTray = [this] { return isInTray(); };
    hooks.sendToTray = [this, form] {
        // isInTray is read after hideToTray, so the dialog follows wherever the window actually
        // went.
        hideToTray();
        if (isInTray())
            form->hide();
        else
            form->showMinimized(); // no notification area: both go to the task bar
    };
    hooks.setTrayPauseEnabled = [this](bool on) { Pause1->setEnabled(on); };
    hooks.setTrayPauseCaption = [this](const QString& caption) { Pause1->setText(caption); };
    hooks.confirm = [form](const QString& text) {
        return quillon::showMessage(form, MessageKind::Warning, text, MessageButtons::OkCancel) ==
               MessageResult::Ok;
    };
    form->attach(engine(), &Run, &MergeTemp, &Merge_ID_LIST, std::move(hooks));
}

quillon::BuildContext MainWindow::conversionContext() const
{
    quillon::BuildContext context;
    const PreferencesDialog* preferences = windows().Form_Preferences;
    // Speed is chosen only when a preferences dialog exists and its accuracy option is off;
    // without preferences the mode is Accuracy.
    context.clipMode = preferences && !preferences->clipAccuracy() ? quillon::ClipMode::Speed
                                                                   : quillon::ClipMode::Accuracy;
    context.outputFolder = video_name1->text();
    context.exeFolder = m_exeFolder;
    // The phase flags are copied from Run on every call, so options built during the merge joining
    // pass carry finalPhase and joinInputs.
    context.finalPhase = Run.FinalPhase;
    context.joinInputs = Run.JoinInputs;
    return context;
}

void MainWindow::korvelButton_RUNClick()
{
    quillon::media::ConversionEngine* engine = this->engine();
    ProgressDialog* form = windows().Form_Convert;
    if (!engine || !form)
        return;
    // EngineTaskIDs is indexed by engine task index, so the engine's list must be empty before it
    // is rebuilt. If clearTasks fails or leaves tasks behind, the click ends here with nothing
    // changed.
    if (!engine->clearTasks())
        return; // still converting
    if (engine->tasksCount() > 0)
        return;
    Run.EngineTaskIDs.clear();
    MergeTemp.clear();
    Merge_ID_LIST.clear();

    // The engine creates each output file as it accepts it; a refused run takes back the
    // empty files it made, so the next run finds the same names free.
    const auto refuse = [&] {
        for (int i = 0; i < engine->tasksCount(); ++i) {
            const QString output = engine->outputOptions(i).FileName;
            if (!output.isEmpty() && QFileInfo(output).size() == 0)
                QFile::remove(output);
        }
        engine->clearTasks();
        Run.EngineTaskIDs.clear();
        MergeTemp.clear();
        Merge_ID_LIST.clear();
        quillon::showMessage(this, MessageKind::Warning, RefusalText());
        repaintList();
    };

    const quillon::BuildContext context = conversionContext();
    for (int row = 0; row < TaskList->rowCount(); ++row) {
        const QModelIndex node = TaskList->index(row, 0);
        quillon::TaskRecord* task = TaskList->record(node);
        // Unchecked rows, rows whose profile is "---" and rows already Done are skipped. A second
        // click therefore converts only what is left.
        if (!task || TaskList->checkState(node) != Qt::Checked ||
            task->ProfileName == QLatin1String("---") || task->State == kDone)
            continue;
        if (!task->IsMerge) {
            // With first set, the index argument is ignored and a new engine task is made. A
            // negative result means the engine could not read the input, and the whole run is
            // refused rather than started without that task.
            const int index = quillon::addTaskInput(
                *engine, -1, quillon::buildInputOptions(*task, context.clipMode), true);
            if (index < 0)
                return refuse();
            const auto output = quillon::buildOutputOptions(*task, context);
            // A missing output record, or an output the engine refused, also refuses the whole
            // run. setTaskOutput has already removed the half-built engine task; refuse() takes
            // back the tasks queued before it.
            if (!output || !quillon::setTaskOutput(*engine, Run, MergeTemp, *task, index, *output))
                return refuse();
            continue;
        }
        // A merge task: every member becomes an engine task of its own, converted with the
        // merge task's profile into a temporary file; a blank closes the group.
        Merge_ID_LIST.append(QString::number(task->TaskID));
        for (int c = 0; c < TaskList->rowCount(node); ++c) {
            const quillon::TaskRecord* member = TaskList->record(TaskList->index(c, 0, node));
            // Children named "Effect" are not converted and get no engine task.
            if (!member || member->FileName == QLatin1String("Effect"))
                continue;
            const int index = quillon::addTaskInput(
                *engine, -1, quillon::buildInputOptions(*member, context.clipMode), true);
            // The member's source size is copied into the merge task before the output is built,
            // so each piece's output options use that member's dimensions. The copy happens before
            // the index check, so even an unreadable member's size is taken, and after the loop
            // the merge task keeps the size of the last non-Effect member.
            task->SourceWidth = member->SourceWidth;
            task->SourceHeight = member->SourceHeight;
            if (index < 0)
                continue; // an unreadable member is left out
            const auto output = quillon::buildOutputOptions(*task, context);
            if (!output || !quillon::setTaskOutput(*engine, Run, MergeTemp, *task, index, *output))
                return refuse();
        }
        // The separator is appended even when every member was left out, so a group in MergeTemp
        // can be empty.
        MergeTemp.append(kGroupEnd);
    }

    KorvelButton_RUN->setEnabled(false);
    // Both gauges are reset to 0 of 100 with no text, and the dialog's button reads Start, before
    // the installation check.
    for (QProgressBar* gauge : {form->Gauge, form->Main_Gauge}) {
        gauge->setRange(0, 100);
        gauge->setValue(0);
        ProgressDialog::setGaugeText(gauge, QString());
    }
    form->Button_SP->setText(QStringLiteral("Start"));

    // Installation check: the probe must be able to open the data file.
    if (quillon::media::MediaProbe* probe = this->probe()) {
        // The probe is closed before it opens the data file. If the file cannot be opened, the
        // queued engine tasks stay in the engine until the next click's clearTasks empties them.
        probe->close();
        if (!probe->open(m_exeFolder + QStringLiteral("data/oldfilm.dat"))) {
            quillon::showMessage(this, MessageKind::Warning, MissingFilesText());
            repaintList();
            return;
        }
    }

    // Every row may have been skipped, or every merge member left out. Then nothing starts and no
    // dialog is shown.
    if (engine->tasksCount() < 1) {
        repaintList();
        return;
    }
    TrayIcon1->setIcon(QIcon(Tray_icon[0]));
    TrayIcon1->setToolTip(QStringLiteral("Converting..."));
    if (const PreferencesDialog* preferences = windows().Form_Preferences)
        engine->setThreadPriority(
            static_cast<quillon::media::ThreadPriority>(preferences->threadPriorityIndex()));
    quillon::centreOnScreen(form);

    // showModalRun returns only when the dialog closes. That happens after the run finished, was
    // stopped, or had its dialog closed; everything below runs at that point.
    form->showModalRun();

    if (isInTray()) {
        close(); // the user stopped the run from the notification area: the program ends
        return;
    }
    // Rows still Converting or Waiting, at any depth, go back to Ready so the next click queues
    // them again. Rows that reached Done stay Done and are skipped then.
    ForEachNode(*TaskList, QModelIndex(), [this](const QModelIndex& node) {
        quillon::TaskRecord* record = TaskList->record(node);
        if (record && (record->State == kConverting || record->State == kWaiting)) {
            record->State = kReady;
            TaskList->recordChanged(node);
        }
    });
    repaintList();
}

void MainWindow::ffvclProgress(int taskIndex, int64_t positionUs, int64_t totalUs)
{
    quillon::media::ConversionEngine* engine = this->engine();
    ProgressDialog* form = windows().Form_Convert;
    // finishRun sets Tag to 0, so reports the engine still delivers after a run has ended are
    // dropped here.
    if (!engine || !form || engine->Tag == 0)
        return;
    const int count = engine->tasksCount();
    const QString caption = quillon::shortenCaption(
        quillon::currentClipCaption(taskIndex, count, engine->outputOptions(taskIndex).FileName));
    // The bounds check covers engine indexes with no entry in EngineTaskIDs. In the final phase,
    // setTaskOutput records none, so joining tasks update no list row here.
    if (taskIndex >= 0 && taskIndex < Run.EngineTaskIDs.size()) {
        const QModelIndex node = TaskList->findTaskNodeByID(Run.EngineTaskIDs[taskIndex].toInt());
        if (quillon::TaskRecord* record = TaskList->record(node)) {
            record->State = kConverting;
            TaskList->recordChanged(node);
            repaintList();
        }
    }
    // The caption follows the engine also when the task's length is unknown.
    form->Label1->setText(caption);
    const int p = quillon::progressPercent(positionUs, totalUs);
    if (p < 0) {
        // No percentage without a total: the current gauge goes on creeping with "Converting".
        const QString text = ProgressDialog::gaugeText(form->Gauge);
        // Only gauge text without a 'C', such as "42 %", is switched to the converting text. A
        // gauge that is still empty, before any percentage, is left as it is.
        if (!text.isEmpty() && !text.contains(QLatin1Char('C'))) {
            ProgressDialog::setGaugeText(form->Gauge, quillon::convertingText(form->DotPhase));
            form->Gauge->setValue(0);
        }
        return;
    }
    form->Gauge->setRange(0, 100);
    form->Gauge->setValue(p);
    ProgressDialog::setGaugeText(form->Gauge, QString::number(p) + QStringLiteral(" %"));
    // The main gauge's value is derived from the current task's percentage, its index and the task
    // count. The tray icon is then chosen from that overall value.
    const int q = quillon::overallPercent(p, taskIndex, count);
    form->Main_Gauge->setRange(0, 100);
    form->Main_Gauge->setValue(q);
    ProgressDialog::setGaugeText(form->Main_Gauge, QString::number(q) + QStringLiteral(" %"));
    TrayIcon1->setIcon(QIcon(Tray_icon[size_t(quillon::trayImageIndex(q))]));
    TrayIcon1->setToolTip(
        quillon::trayHint(caption, form->Label5->text(), form->Label7->text(), q));
}

void MainWindow::ffvclTerminate(const quillon::media::TaskEndInfo& info)
{
    quillon::media::ConversionEngine* engine = this->engine();
    ProgressDialog* form = windows().Form_Convert;
    if (!engine || !form || engine->Tag == 0)
        return;
    // A negative TaskIndex reports the end of the engine's whole list, not of one task.
    if (info.TaskIndex < 0) {
        // The stop that the user confirmed closes the dialog itself: no finish, no merge pass.
        if (Run.StopRequested)
            return;
        // After a first pass that queued merge pieces, Timer_merge starts the joining pass instead
        // of finishing. With no merge pieces, or in the final phase, the run finishes with the
        // after-done action.
        if (MergeTemp.isEmpty() || Run.FinalPhase)
            finishRun(true);
        else
            Timer_merge.start();
    } else if (info.Finished) {
        form->Gauge->setValue(form->Gauge->maximum());
        ProgressDialog::setGaugeText(form->Gauge, QStringLiteral("100 %"));
        form->Image_preview->fillBlack();
        if (info.TaskIndex < Run.EngineTaskIDs.size()) {
            const QModelIndex node =
                TaskList->findTaskNodeByID(Run.EngineTaskIDs[info.TaskIndex].toInt());
            if (quillon::TaskRecord* record = TaskList->record(node)) {
                // A merge piece that ends leaves its merge task Waiting until the joining pass. A
                // plain task, or any task ending in the final phase, becomes Done.
                record->State = !record->IsMerge || Run.FinalPhase ? kDone : kWaiting;
                TaskList->recordChanged(node);
                repaintList();
            }
        }
        const PreferencesDialog* preferences = windows().Form_Preferences;
        if (preferences && preferences->soundOn() && soundPlayer())
            soundPlayer()->playAsync(preferences->soundFile());
    }
    // The failure warning is shown for any report that carries an exception, including one that
    // also ends the list.
    if (info.Exception)
        quillon::showMessage(this, MessageKind::Warning, TaskFailedText(), MessageButtons::Ok,
                             QApplication::applicationDisplayName());
}

// Puts the dialog into its finished look and stops engine events from reaching the three handlers.
// With afterDone false, the after-done action is skipped.
void MainWindow::finishRun(bool afterDone)
{
    ProgressDialog* form = windows().Form_Convert;
    if (!form)
        return;
    for (QProgressBar* gauge : {form->Gauge, form->Main_Gauge}) {
        gauge->setValue(gauge->maximum());
        ProgressDialog::setGaugeText(gauge, QStringLiteral("100 %"));
    }
    form->Image_preview->fillBlack();
    form->Button_SP->setText(QStringLiteral("Finish"));
    form->Button_cancel->setEnabled(false);
    form->Timer1.stop();
    form->Label7->setText(QStringLiteral("00:00:00"));
    // With Tag at 0, ffvclProgress, ffvclTerminate and ffvclPreviewBitmap all ignore whatever the
    // engine still reports.
    if (engine())
        engine()->Tag = 0;
    TrayIcon1->setIcon(QIcon(Tray_icon[10]));
    TrayIcon1->setToolTip(QStringLiteral("100 % Processed"));
    Pause1->setEnabled(false);
    form->Button2->setEnabled(false);
    repaintList();
    KorvelButton_RUN->update();
    if (afterDone)
        performAfterDone();
}

void MainWindow::ffvclPreviewBitmap(int, const QImage& picture)
{
    quillon::media::ConversionEngine* engine = this->engine();
    ProgressDialog* form = windows().Form_Convert;
    if (engine && form && engine->Tag != 0)
        form->drawPreview(picture);
}

void MainWindow::pause1Click()
{
    quillon::media::ConversionEngine* engine = this->engine();
    ProgressDialog* form = windows().Form_Convert;
    if (!engine || !form)
        return;
    // The tray item's caption holds the state: "Pause" pauses and "Resume" resumes. Any other
    // caption does nothing. Timer1 stops and starts in step with the engine.
    if (Pause1->text() == QLatin1String("Pause")) {
        Pause1->setText(QStringLiteral("Resume"));
        engine->pause();
        form->Button_SP->setText(QStringLiteral("Resume"));
        form->Timer1.stop();
    } else if (Pause1->text() == QLatin1String("Resume")) {
        Pause1->setText(QStringLiteral("Pause"));
        engine->resume();
        form->Button_SP->setText(QStringLiteral("Pause"));
        form->Timer1.start();
    }
}

void MainWindow::exit2Click()
{
    quillon::media::ConversionEngine* engine = this->engine();
    ProgressDialog* form = windows().Form_Convert;
    // Without a run under way (Tag other than 1), the program closes at once. During a run, the
    // engine is paused so it does not go on converting while the question is open.
    if (!engine || !form || engine->Tag != 1) {
        close();
        return;
    }
    // A run the user had paused stays paused when the question is declined.
    const bool wasPaused = engine->isPaused();
    engine->pause();
    if (quillon::showMessage(this, MessageKind::Warning, ProgressDialog::stopQuestion(),
                             MessageButtons::OkCancel) != MessageResult::Ok) {
        if (!wasPaused)
            engine->resume();
        return;
    }
    form->Timer1.stop();
    // StopRequested is set before stop, so the end-of-list report that the stop causes returns
    // early in ffvclTerminate. The dialog's cancel path then closes the run.
    Run.StopRequested = true;
    engine->stop(false);
    form->button_cancelClick();
}

void MainWindow::performAfterDone()
{
    const PreferencesDialog* preferences = windows().Form_Preferences;
    const quillon::AfterDonePlan plan =
        quillon::planAfterDone(preferences ? preferences->afterDoneIndex() : 0);
    if (plan.closeDialog) {
        if (ProgressDialog* form = windows().Form_Convert)
            form->button_SPClick(); // shows "Finish": closes the dialog
    }
    if (plan.openOutputFolder)
        quillon::platform::shellOpen(video_name1->text());
    if (plan.startCloseTimer)
        Timer_close.start();
    // The shutdown comes last, after the dialog, folder and close timer actions have been started.
    if (plan.shutdown)
        quillon::platform::systemShutdownService().shutdown(plan.reboot);
}
