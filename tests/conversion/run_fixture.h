#pragma once
// What the tests of whole runs on the main window share: the real media module, a program
// folder laid out as a run needs it, and driving the modal progress dialog.
#include "app/main_window.h"
#include "conversion/progress_dialog.h"
#include "media/media_impl.h"
#include "preferences/preferences_dialog.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>

namespace quillon::test {

// The real engine, probe, player and snapshot writer; the completion sound is never played.
class RealMediaModule : public media::MediaModule {
public:
    std::unique_ptr<media::MediaProbe> createProbe() override { return media::createAvProbe(); }
    std::unique_ptr<media::ConversionEngine> createEngine() override
    {
        return media::createFfmpegEngine();
    }
    std::unique_ptr<media::MediaPlayer> createPlayer() override { return media::createFfPlayer(); }
    std::unique_ptr<media::SnapshotWriter> createSnapshotWriter() override
    {
        return media::createSnapshotWriterImpl();
    }
    std::unique_ptr<media::SoundPlayer> createSoundPlayer() override
    {
        class Silent : public media::SoundPlayer {
        public:
            bool playAsync(const QString&) override { return true; }
            void stopSound() override {}
        };
        return std::make_unique<Silent>();
    }
};

// Lays out the program folder a run needs: "data/oldfilm.dat" and "Complete.wav" (copies of
// `tone`), the folders "Output", "Merge" and "Snapshot", and the catalogue "format.dat".
inline bool prepareProgramFolder(const QString& folder, const QString& tone)
{
    QDir exe(folder);
    for (const char* sub : {"data", "Output", "Merge", "Snapshot"})
        if (!exe.mkpath(QString::fromLatin1(sub)))
            return false;
    if (!QFile::copy(tone, exe.filePath("data/oldfilm.dat")) ||
        !QFile::copy(tone, exe.filePath("Complete.wav")))
        return false;
    for (const QString& source : {QStringLiteral(QUILLON_LAYOUT_DIR "/format.dat"),
                                  QStringLiteral(QUILLON_SOURCE_DIR "/resources/format.dat")}) {
        if (QFile::exists(source))
            return QFile::copy(source, exe.filePath("format.dat"));
    }
    return true;
}

// The real main window on the program folder `exe` (laid out as above), with the progress and
// preferences dialogs, writing into the folder's "Output", shown. `more` adds the dialogs a test
// needs besides. `window` is null when the window did not start.
struct RunWindow {
    std::unique_ptr<MainWindow> window;
    ProgressDialog* progress = nullptr;
    PreferencesDialog* preferencesDialog = nullptr;
    quillon::Preferences* preferences = nullptr; // the window's
};
inline RunWindow
openRunWindow(const QString& exe, media::MediaModule& module,
              const std::function<void(MainWindow&, MainWindowDialogs&)>& more = nullptr)
{
    RunWindow run;
    StartupOptions options;
    options.exeFolder = exe + '/';
    options.module = &module;
    auto window = std::make_unique<MainWindow>(options);
    if (!window->startupOk())
        return run;
    MainWindowDialogs dialogs;
    dialogs.progress = run.progress = new ProgressDialog(window.get());
    dialogs.preferences = run.preferencesDialog =
        new PreferencesDialog(window->preferences(), window.get());
    run.preferences = &window->preferences();
    if (more)
        more(*window, dialogs);
    window->setDialogs(dialogs);
    window->findChild<QLineEdit*>("outputFolderEdit")->setText(QDir(exe).filePath("Output"));
    window->show();
    run.window = std::move(window);
    return run;
}

// Calls `start` (which shows `form` modally); `step` runs every 20 ms while the dialog is up
// and returns true once it has closed the dialog. After `timeoutMs` the dialog is closed by
// force (the run may go on) and false returned.
inline bool runUntil(ProgressDialog* form, const std::function<void()>& start,
                     const std::function<bool()>& step, int timeoutMs = 60000)
{
    QTimer poll;
    poll.setInterval(20);
    QElapsedTimer clock;
    clock.start();
    bool gaveUp = false;
    bool done = false;
    QObject::connect(&poll, &QTimer::timeout, form, [&] {
        if (done || !form->isVisible())
            return;
        if (clock.elapsed() > timeoutMs) {
            gaveUp = done = true;
            form->closeRun();
            return;
        }
        done = step();
    });
    poll.start();
    start();
    poll.stop();
    return !gaveUp;
}

// The progress dialog's controls, found by their names.
inline QPushButton* startPauseButton(ProgressDialog* form)
{
    return form->findChild<QPushButton*>(QStringLiteral("startPauseButton"));
}
inline QString startPauseCaption(ProgressDialog* form)
{
    return startPauseButton(form)->text();
}
inline QProgressBar* gauge(ProgressDialog* form, const char* name)
{
    return form->findChild<QProgressBar*>(QLatin1String(name));
}

// Wraps the engine's events with observers that run after the program's own handlers.
inline void observeEngine(media::ConversionEngine* engine,
                          std::function<void(int, int64_t, int64_t)> progress,
                          std::function<void(const media::TaskEndInfo&)> terminate = nullptr)
{
    if (progress) {
        auto original = engine->OnProgress;
        engine->OnProgress = [original, progress](int i, int64_t p, int64_t t) {
            original(i, p, t);
            progress(i, p, t);
        };
    }
    if (terminate) {
        auto original = engine->OnTerminate;
        engine->OnTerminate = [original, terminate](const media::TaskEndInfo& info) {
            original(info);
            terminate(info);
        };
    }
}

} // namespace quillon::test
