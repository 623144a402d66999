#pragma once
#include "app/main_window.h"

#include <QProcessEnvironment>
#include <memory>

class SplashScreen;
class UpdateDialog;

namespace quillon::platform {
class SingleInstance;
class TerminationSignals;
} // namespace quillon::platform

// Every window of the program, created once at start in a fixed order and living until it ends.
// The set owns the main window; the dialogs are its Qt children and go with it. Each window gets
// the references it needs from here; no window looks another up.
struct WindowSet {
    std::unique_ptr<MainWindow> mainWindow;
    MainWindowDialogs dialogs;
    SplashScreen* splash = nullptr; // deleted once it has been shown
    UpdateDialog* update = nullptr;
};

// Creates the windows in their fixed order: main window, progress dialog, profile settings,
// merge, save-profile, clip, preferences, information, splash, about box, update; then hands the
// dialogs to the main window. When the main window's creation ends the program (startupOk()
// false) nothing else is created.
std::unique_ptr<WindowSet> createAllWindows(const StartupOptions& options);

// Centres the splash on the screen and shows it modally until it has faded out.
void showSplash(WindowSet& windows);

// The program's run once its windows exist: files handed over by later starts bring the window
// forward and join the list; the splash; the main window, which first adds `files` (the command
// line's); the message loop. `termination` is expected to end the loop with its exit status
// (QCoreApplication::exit); a signal, at any time, closes the main window as Exit does. Returns
// the loop's status, or the signal's (130, 143).
int runProgram(WindowSet& windows, const QStringList& files,
               quillon::platform::SingleInstance& instance,
               const quillon::platform::TerminationSignals& termination);

// Applies the program's style sheet to the whole application.
void applySkin();

// What the window program prints, before exiting with status 1, when it has no display to show
// its windows on.
inline constexpr const char* kNoDisplayMessage =
    "quillon: no display (set DISPLAY or WAYLAND_DISPLAY); for conversions without a display use "
    "quillon-cli";

// Whether the window system Qt will use can be reached, judged from the environment before any
// QApplication exists: a platform named in QT_QPA_PLATFORM other than xcb or wayland (offscreen,
// vnc, eglfs ...) needs nothing; otherwise DISPLAY or WAYLAND_DISPLAY must be set. Always true
// outside Linux and the BSDs.
bool hasDisplay(const QProcessEnvironment& environment);
