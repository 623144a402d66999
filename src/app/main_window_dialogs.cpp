// The main window's ties to its dialogs: about box, preferences, progress dialog.
#include "app/about_box.h"
#include "app/app_windows.h"
#include "app/main_window.h"

#include <QAction>
#include <QActionGroup>

void TForm1::About1Click()
{
    if (TForm_About* about = Windows().Form_About) {
        about->CentreOnScreen();
        about->exec();
    }
}

// TEMPORARY until the preferences and progress dialogs land (removed at integration).
#if !__has_include("preferences/form_preferences.h")
void TForm1::N5671Click() {}
void TForm1::SelectAfterDone(int) {}
void TForm1::WindowsCreated() {}
#endif
#if !__has_include("conversion/form_convert.h")
void TForm1::OpenWindow1Click() {}
#endif
