#pragma once
#include "app/main_window.h"

#include <memory>

// Every window of the program. The main window owns the dialogs (Qt parent), so they go with it.
struct WindowSet {
    std::unique_ptr<MainWindow> Form1;
};

// Creates the windows in their fixed order: main window, progress dialog, profile settings,
// merge, save-profile, clip, preferences, information, splash, about box, update. When the main
// window's creation ends the program (startupOk() false) nothing else is created.
std::unique_ptr<WindowSet> createAllWindows(const StartupOptions& options);

// Centres the splash on the screen and shows it modally until it has faded out.
void showSplash(WindowSet& windows);

// Applies the program's style sheet to the whole application.
void applySkin();
