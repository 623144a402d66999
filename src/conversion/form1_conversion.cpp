// The conversion run on the main window: filling the engine's task list from the file list,
// the engine's events, pause and stop from the tray, and the after-done action. Everything runs
// on the UI thread; the engine posts its events there.
#include "app/app_windows.h"
#include "app/korvel_button.h"
#include "app/main_window.h"
#include "app/message_box.h"
#include "app/window_util.h"
#include "conversion/after_done.h"
#include "conversion/form_convert.h"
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
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            TForm_Convert* form = Windows().Form_Convert;
            if (form && form->RunActive() && !form->isVisible())
                QMetaObject::invokeMethod(
                    form,
                    [form] {
                        if (form->RunActive() && !form->isVisible()) {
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
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex node = model.index(row, 0, parent);
        fn(node);
        ForEachNode(model, node, fn);
    }
}

} // namespace

void TForm1::SetupConversion()
{
    if (ConversionSetUp)
        return;
    ConversionSetUp = true;
    if (quillon::media::TFFmpegVCL* engine = Engine()) {
        engine->OnProgress = [this](int i, int64_t position, int64_t total) {
            FFVCLProgress(i, position, total);
        };
        engine->OnTerminate = [this](const quillon::media::TTerminateInfo& info) {
            FFVCLTerminate(info);
        };
        engine->OnPreviewBitmap = [this](int i, const QImage& picture) {
            FFVCLPreviewBitmap(i, picture);
        };
    }
    connect(KorvelButton_RUN, &TKorvelButton::clicked, this, &TForm1::KorvelButton_RUNClick);
    connect(StartConversion1, &QAction::triggered, this, [this] {
        if (KorvelButton_RUN->isEnabled())
            KorvelButton_RUNClick();
    });
    connect(Pause1, &QAction::triggered, this, &TForm1::Pause1Click);
    connect(Exit2, &QAction::triggered, this, &TForm1::Exit2Click);
    installEventFilter(new RestoreWatcher(this));

    TForm_Convert* form = Windows().Form_Convert;
    if (!form)
        return;
    ConvertDialogHooks hooks;
    // Disabling the window itself would disable its child dialogs too.
    hooks.setMainWindowEnabled = [this](bool on) {
        if (centralWidget())
            centralWidget()->setEnabled(on);
        menuBar()->setEnabled(on);
    };
    hooks.mainWindowInTray = [this] { return IsInTray(); };
    hooks.sendToTray = [this, form] {
        HideToTray();
        if (IsInTray())
            form->hide();
        else
            form->showMinimized(); // no notification area: both go to the task bar
    };
    hooks.setTrayPauseEnabled = [this](bool on) { Pause1->setEnabled(on); };
    hooks.setTrayPauseCaption = [this](const QString& caption) { Pause1->setText(caption); };
    hooks.confirm = [form](const QString& text) {
        return quillon::ShowMessage(form, MessageKind::Warning, text, MessageButtons::OkCancel) ==
               MessageResult::Ok;
    };
    form->Attach(Engine(), &Run, &MergeTemp, &Merge_ID_LIST, std::move(hooks));
}

quillon::BuildContext TForm1::ConversionContext() const
{
    quillon::BuildContext context;
    const TForm_Preferences* preferences = Windows().Form_Preferences;
    context.clipMode = preferences && !preferences->ClipAccuracy() ? quillon::ClipMode::Speed
                                                                   : quillon::ClipMode::Accuracy;
    context.outputFolder = video_name1->text();
    context.exeFolder = m_exeFolder;
    context.finalPhase = Run.FinalPhase;
    context.joinInputs = Run.JoinInputs;
    return context;
}

void TForm1::KorvelButton_RUNClick()
{
    quillon::media::TFFmpegVCL* engine = Engine();
    TForm_Convert* form = Windows().Form_Convert;
    if (!engine || !form)
        return;
    if (!engine->ClearTasks())
        return; // still converting
    if (engine->TasksCount() > 0)
        return;
    Run.EngineTaskIDs.clear();
    MergeTemp.clear();
    Merge_ID_LIST.clear();

    // The engine creates each output file as it accepts it; a refused run takes back the
    // empty files it made, so the next run finds the same names free.
    const auto refuse = [&] {
        for (int i = 0; i < engine->TasksCount(); ++i) {
            const QString output = engine->OutputOptions(i).FileName;
            if (!output.isEmpty() && QFileInfo(output).size() == 0)
                QFile::remove(output);
        }
        engine->ClearTasks();
        Run.EngineTaskIDs.clear();
        MergeTemp.clear();
        Merge_ID_LIST.clear();
        quillon::ShowMessage(this, MessageKind::Warning, RefusalText());
        RepaintList();
    };

    const quillon::BuildContext context = ConversionContext();
    for (int row = 0; row < TaskList->rowCount(); ++row) {
        const QModelIndex node = TaskList->index(row, 0);
        quillon::TTree* task = TaskList->Record(node);
        if (!task || TaskList->CheckState(node) != Qt::Checked ||
            task->ProfileName == QLatin1String("---") || task->State == kDone)
            continue;
        if (!task->IsMerge) {
            const int index = quillon::AddTaskInput(
                *engine, -1, quillon::BuildInputOptions(*task, context.clipMode), true);
            if (index < 0)
                return refuse();
            const auto output = quillon::BuildOutputOptions(*task, context);
            if (!output || !quillon::SetTaskOutput(*engine, Run, MergeTemp, *task, index, *output))
                return refuse();
            continue;
        }
        // A merge task: every member becomes an engine task of its own, converted with the
        // merge task's profile into a temporary file; a blank closes the group.
        Merge_ID_LIST.append(QString::number(task->TaskID));
        for (int c = 0; c < TaskList->rowCount(node); ++c) {
            const quillon::TTree* member = TaskList->Record(TaskList->index(c, 0, node));
            if (!member || member->FileName == QLatin1String("Effect"))
                continue;
            const int index = quillon::AddTaskInput(
                *engine, -1, quillon::BuildInputOptions(*member, context.clipMode), true);
            task->SourceWidth = member->SourceWidth;
            task->SourceHeight = member->SourceHeight;
            if (index < 0)
                continue; // an unreadable member is left out
            const auto output = quillon::BuildOutputOptions(*task, context);
            if (!output || !quillon::SetTaskOutput(*engine, Run, MergeTemp, *task, index, *output))
                return refuse();
        }
        MergeTemp.append(kGroupEnd);
    }

    KorvelButton_RUN->setEnabled(false);
    for (QProgressBar* gauge : {form->Gauge, form->Main_Gauge}) {
        gauge->setRange(0, 100);
        gauge->setValue(0);
        TForm_Convert::SetGaugeText(gauge, QString());
    }
    form->Button_SP->setText(QStringLiteral("Start"));

    // Installation check: the probe must be able to open the data file.
    if (quillon::media::TAVProbe* probe = Probe()) {
        probe->Close();
        if (!probe->Open(m_exeFolder + QStringLiteral("data/oldfilm.dat"))) {
            quillon::ShowMessage(this, MessageKind::Warning, MissingFilesText());
            RepaintList();
            return;
        }
    }

    if (engine->TasksCount() < 1) {
        RepaintList();
        return;
    }
    TrayIcon1->setIcon(QIcon(Tray_icon[0]));
    TrayIcon1->setToolTip(QStringLiteral("Converting..."));
    if (const TForm_Preferences* preferences = Windows().Form_Preferences)
        engine->SetThreadPriority(
            static_cast<quillon::media::TThreadPriority>(preferences->ThreadPriorityIndex()));
    quillon::CentreOnScreen(form);

    form->ShowModalRun();

    if (IsInTray()) {
        close(); // the user stopped the run from the notification area: the program ends
        return;
    }
    ForEachNode(*TaskList, QModelIndex(), [this](const QModelIndex& node) {
        quillon::TTree* record = TaskList->Record(node);
        if (record && (record->State == kConverting || record->State == kWaiting)) {
            record->State = kReady;
            TaskList->RecordChanged(node);
        }
    });
    RepaintList();
}

void TForm1::FFVCLProgress(int taskIndex, int64_t positionUs, int64_t totalUs)
{
    quillon::media::TFFmpegVCL* engine = Engine();
    TForm_Convert* form = Windows().Form_Convert;
    if (!engine || !form || engine->Tag == 0)
        return;
    const int count = engine->TasksCount();
    const QString caption = quillon::ShortenCaption(
        quillon::CurrentClipCaption(taskIndex, count, engine->OutputOptions(taskIndex).FileName));
    if (taskIndex >= 0 && taskIndex < Run.EngineTaskIDs.size()) {
        const QModelIndex node = TaskList->FindTaskNodeByID(Run.EngineTaskIDs[taskIndex].toInt());
        if (quillon::TTree* record = TaskList->Record(node)) {
            record->State = kConverting;
            TaskList->RecordChanged(node);
            RepaintList();
        }
    }
    // The caption follows the engine also when the task's length is unknown.
    form->Label1->setText(caption);
    const int p = quillon::ProgressPercent(positionUs, totalUs);
    if (p < 0) {
        // No percentage without a total: the current gauge goes on creeping with "Converting".
        const QString text = TForm_Convert::GaugeText(form->Gauge);
        if (!text.isEmpty() && !text.contains(QLatin1Char('C'))) {
            TForm_Convert::SetGaugeText(form->Gauge, quillon::ConvertingText(form->DotPhase));
            form->Gauge->setValue(0);
        }
        return;
    }
    form->Gauge->setRange(0, 100);
    form->Gauge->setValue(p);
    TForm_Convert::SetGaugeText(form->Gauge, QString::number(p) + QStringLiteral(" %"));
    const int q = quillon::OverallPercent(p, taskIndex, count);
    form->Main_Gauge->setRange(0, 100);
    form->Main_Gauge->setValue(q);
    TForm_Convert::SetGaugeText(form->Main_Gauge, QString::number(q) + QStringLiteral(" %"));
    TrayIcon1->setIcon(QIcon(Tray_icon[size_t(quillon::TrayImageIndex(q))]));
    TrayIcon1->setToolTip(
        quillon::TrayHint(caption, form->Label5->text(), form->Label7->text(), q));
}

void TForm1::FFVCLTerminate(const quillon::media::TTerminateInfo& info)
{
    quillon::media::TFFmpegVCL* engine = Engine();
    TForm_Convert* form = Windows().Form_Convert;
    if (!engine || !form || engine->Tag == 0)
        return;
    if (info.TaskIndex < 0) {
        // The stop that the user confirmed closes the dialog itself: no finish, no merge pass.
        if (Run.StopRequested)
            return;
        if (MergeTemp.isEmpty() || Run.FinalPhase)
            FinishRun(true);
        else
            Timer_merge.start();
    } else if (info.Finished) {
        form->Gauge->setValue(form->Gauge->maximum());
        TForm_Convert::SetGaugeText(form->Gauge, QStringLiteral("100 %"));
        form->Image_preview->FillBlack();
        if (info.TaskIndex < Run.EngineTaskIDs.size()) {
            const QModelIndex node =
                TaskList->FindTaskNodeByID(Run.EngineTaskIDs[info.TaskIndex].toInt());
            if (quillon::TTree* record = TaskList->Record(node)) {
                record->State = !record->IsMerge || Run.FinalPhase ? kDone : kWaiting;
                TaskList->RecordChanged(node);
                RepaintList();
            }
        }
        const TForm_Preferences* preferences = Windows().Form_Preferences;
        if (preferences && preferences->SoundOn() && SoundPlayer())
            SoundPlayer()->PlayAsync(preferences->SoundFile());
    }
    if (info.Exception)
        quillon::ShowMessage(this, MessageKind::Warning, TaskFailedText(), MessageButtons::Ok,
                             QApplication::applicationDisplayName());
}

void TForm1::FinishRun(bool afterDone)
{
    TForm_Convert* form = Windows().Form_Convert;
    if (!form)
        return;
    for (QProgressBar* gauge : {form->Gauge, form->Main_Gauge}) {
        gauge->setValue(gauge->maximum());
        TForm_Convert::SetGaugeText(gauge, QStringLiteral("100 %"));
    }
    form->Image_preview->FillBlack();
    form->Button_SP->setText(QStringLiteral("Finish"));
    form->Button_cancel->setEnabled(false);
    form->Timer1.stop();
    form->Label7->setText(QStringLiteral("00:00:00"));
    if (Engine())
        Engine()->Tag = 0;
    TrayIcon1->setIcon(QIcon(Tray_icon[10]));
    TrayIcon1->setToolTip(QStringLiteral("100 % Processed"));
    Pause1->setEnabled(false);
    form->Button2->setEnabled(false);
    RepaintList();
    KorvelButton_RUN->update();
    if (afterDone)
        PerformAfterDone();
}

void TForm1::FFVCLPreviewBitmap(int, const QImage& picture)
{
    quillon::media::TFFmpegVCL* engine = Engine();
    TForm_Convert* form = Windows().Form_Convert;
    if (engine && form && engine->Tag != 0)
        form->DrawPreview(picture);
}

void TForm1::Pause1Click()
{
    quillon::media::TFFmpegVCL* engine = Engine();
    TForm_Convert* form = Windows().Form_Convert;
    if (!engine || !form)
        return;
    if (Pause1->text() == QLatin1String("Pause")) {
        Pause1->setText(QStringLiteral("Resume"));
        engine->Pause();
        form->Button_SP->setText(QStringLiteral("Resume"));
        form->Timer1.stop();
    } else if (Pause1->text() == QLatin1String("Resume")) {
        Pause1->setText(QStringLiteral("Pause"));
        engine->Resume();
        form->Button_SP->setText(QStringLiteral("Pause"));
        form->Timer1.start();
    }
}

void TForm1::Exit2Click()
{
    quillon::media::TFFmpegVCL* engine = Engine();
    TForm_Convert* form = Windows().Form_Convert;
    if (!engine || !form || engine->Tag != 1) {
        close();
        return;
    }
    // A run the user had paused stays paused when the question is declined.
    const bool wasPaused = engine->IsPaused();
    engine->Pause();
    if (quillon::ShowMessage(this, MessageKind::Warning, TForm_Convert::StopQuestion(),
                             MessageButtons::OkCancel) != MessageResult::Ok) {
        if (!wasPaused)
            engine->Resume();
        return;
    }
    form->Timer1.stop();
    Run.StopRequested = true;
    engine->Stop(false);
    form->Button_cancelClick();
}

void TForm1::PerformAfterDone()
{
    const TForm_Preferences* preferences = Windows().Form_Preferences;
    const quillon::AfterDonePlan plan =
        quillon::PlanAfterDone(preferences ? preferences->AfterDoneIndex() : 0);
    if (plan.closeDialog) {
        if (TForm_Convert* form = Windows().Form_Convert)
            form->Button_SPClick(); // shows "Finish": closes the dialog
    }
    if (plan.openOutputFolder)
        quillon::platform::ShellOpen(video_name1->text());
    if (plan.startCloseTimer)
        Timer_close.start();
    if (plan.shutdown)
        quillon::platform::SystemShutdownService().Shutdown(plan.reboot);
}
