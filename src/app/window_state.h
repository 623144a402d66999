#pragma once
// How the user left the main window, kept between runs in section "Window" of "Setup.ini": the
// place and size of the window when not maximised, whether it was maximised, and the file
// list's column widths and order. The keys are the window's own; no other section is touched.
#include "core/ini_file.h"

#include <QList>
#include <QRect>
#include <QSize>

namespace quillon {

struct WindowState {
    // The client area in screen coordinates while not maximised; null when never kept.
    QRect normal;
    bool maximized = false;
    QList<int> columnWidths; // model column order
    QList<int> columnOrder;  // the model column at each place from the left
};

// Missing or damaged keys read as "never kept" (a null rectangle, empty lists).
WindowState readWindowState(const IniFile& ini);
// One write for all keys; false when the file could not be written.
bool writeWindowState(IniFile& ini, const WindowState& state);

// Where a window kept at `kept` (client area, screen coordinates) opens, given the free areas of
// the screens there are now and the frame around the client area: on the screen that shows the
// most of it, within that screen's free area (smaller when the screen is smaller, never below
// `least` unless the screen is), frame included. A null rectangle when nothing was kept or no
// screen shows any of it (the window is then centred).
QRect placeOnScreens(const QRect& kept, const QList<QRect>& freeAreas, const QMargins& frame,
                     QSize least);

} // namespace quillon
