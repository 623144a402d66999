// The main window as a user drives it, without a screen: adds the given files and folders to
// the list, gives every task one profile, presses Run and waits for the progress dialog's
// "Finish". Prints key=value lines for bench/speed.py:
//   add_s         adding the files (Add Files / a drop) until the list holds them
//   add_block_ms  the longest stretch the UI thread did not answer while adding
//   first_s       Run pressed until the first task reported progress (its conversion started)
//   run_s         Run pressed until the dialog shows "Finish"
//   tasks, done   tasks in the list, tasks Done
//
//   quillon_window_bench --layout build/Quillon --profile NAME --output DIR
//       [--simultaneous N] [--no-split] [--audio-bitrate BPS] [--add-only] PATH...
#include "app/main_window.h"
#include "conversion/conversion_controller.h"
#include "conversion/progress_dialog.h"
#include "core/settings.h"
#include "preferences/preferences_dialog.h"
#include "profiles/profile_apply.h"
#include "profiles/profile_catalogue.h"
#include "tasks/task_list_panel.h"
#include "widgets/message_box.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

using namespace quillon;

namespace {

int Fail(const QString& text)
{
    std::fprintf(stderr, "quillon_window_bench: %s\n", qPrintable(text));
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "dummy");
    QApplication app(argc, argv);

    QString layout, profileName, output;
    int simultaneous = 0;
    int audioBitrate = 0;
    bool split = true;
    bool addOnly = false;
    QStringList paths;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--layout" && hasValue)
            layout = args[++i];
        else if (a == "--profile" && hasValue)
            profileName = args[++i];
        else if (a == "--output" && hasValue)
            output = args[++i];
        else if (a == "--simultaneous" && hasValue)
            simultaneous = args[++i].toInt();
        else if (a == "--audio-bitrate" && hasValue)
            audioBitrate = args[++i].toInt();
        else if (a == "--no-split")
            split = false;
        else if (a == "--add-only")
            addOnly = true;
        else
            paths << QFileInfo(a).absoluteFilePath();
    }
    if (layout.isEmpty() || paths.isEmpty() ||
        (!addOnly && (profileName.isEmpty() || output.isEmpty())))
        return Fail("usage: --layout DIR --profile NAME --output DIR [--simultaneous N] "
                    "[--no-split] [--audio-bitrate BPS] [--add-only] PATH...");

    // A program folder of its own, lent the layout's module, catalogue and data.
    QTemporaryDir exe;
    const QDir from(QFileInfo(layout).absoluteFilePath());
    for (const char* name : {"LibAV", "format.dat", "data", "Complete.wav"}) {
        if (!QFile::link(from.filePath(name), exe.filePath(name)))
            return Fail(QStringLiteral("cannot lend %1 from %2").arg(name, from.path()));
    }
    const QString exeFolder = exe.path() + QDir::separator();
    {
        Settings settings(exeFolder);
        settings.setSound(false);
        settings.setSplitAudio(split);
        if (simultaneous > 0)
            settings.setSimultaneous(simultaneous);
    }
    setMessageHook([](MessageKind, const QString& text, MessageButtons) {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        return MessageResult::Ok;
    });

    StartupOptions options;
    options.exeFolder = exeFolder;
    MainWindow window(options);
    if (!window.startupOk())
        return Fail("the main window did not start");
    MainWindowDialogs dialogs;
    auto* progress = new ProgressDialog(&window);
    dialogs.progress = progress;
    dialogs.preferences = new PreferencesDialog(window.preferences(), &window);
    window.setDialogs(dialogs);
    window.show();
    QCoreApplication::processEvents();

    // Adding, with a heartbeat that shows how long the UI thread went without answering.
    QElapsedTimer sinceBeat;
    qint64 longestGap = 0;
    QTimer beat;
    beat.setInterval(1);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, sinceBeat.elapsed());
        sinceBeat.restart();
    });
    QElapsedTimer clock;
    clock.start();
    sinceBeat.start();
    beat.start();
    window.taskList()->addPaths(paths);
    if (window.taskList()->isAdding()) { // the files are read and appended from the event loop
        QEventLoop adding;
        QObject::connect(window.taskList(), &TaskListPanel::addingFinished, &adding,
                         &QEventLoop::quit);
        adding.exec();
    }
    const double addSeconds = clock.elapsed() / 1000.0;
    longestGap = std::max(longestGap, sinceBeat.elapsed());
    beat.stop();
    TaskModel& model = window.taskList()->model();
    std::printf("add_s=%.3f\nadd_block_ms=%lld\ntasks=%d\n", addSeconds,
                static_cast<long long>(longestGap), model.rowCount());
    if (addOnly)
        return 0;

    // One profile for every task, as choosing it with the whole list selected does.
    CatalogueResult catalogue = loadCatalogue(exe.filePath("format.dat"));
    if (!catalogue.ok())
        return Fail(QStringLiteral("cannot read the catalogue: %1").arg(catalogue.error));
    int profileIndex = -1;
    for (size_t i = 0; i < catalogue.profiles.size(); ++i)
        if (catalogue.profiles[i].Name == profileName)
            profileIndex = int(i);
    if (profileIndex < 0)
        return Fail(QStringLiteral("no profile \"%1\"").arg(profileName));
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex node = model.index(row, 0);
        TaskRecord* task = model.record(node);
        copyProfileIntoTask(catalogue.profiles[size_t(profileIndex)], profileIndex, *task);
        if (audioBitrate > 0)
            task->Audio_Bitrate = audioBitrate;
        model.recordChanged(node);
    }
    window.findChild<QLineEdit*>("outputFolderEdit")->setText(output);

    // Run: the first progress report marks the first start; "Finish" the end.
    media::ConversionEngine* engine = window.media().engine.get();
    double firstSeconds = -1;
    auto original = engine->OnProgress;
    engine->OnProgress = [&](int i, int64_t position, int64_t total) {
        if (firstSeconds < 0)
            firstSeconds = clock.elapsed() / 1000.0;
        original(i, position, total);
    };
    double runSeconds = -1;
    QTimer poll;
    poll.setInterval(5);
    auto* startPause = progress->findChild<QPushButton*>("startPauseButton");
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (runSeconds < 0 && progress->isVisible() &&
            startPause->text() == QLatin1String("Finish")) {
            runSeconds = clock.elapsed() / 1000.0;
            startPause->click();
        }
    });
    poll.start();
    clock.restart();
    window.conversion()->startRun();
    poll.stop();
    int done = 0;
    for (int row = 0; row < model.rowCount(); ++row)
        done += model.record(model.index(row, 0))->State == TaskState::Done;
    std::printf("first_s=%.3f\nrun_s=%.3f\ndone=%d\n", firstSeconds, runSeconds, done);
    setMessageHook(nullptr);
    return done == model.rowCount() ? 0 : 1;
}
