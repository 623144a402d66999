// The main window's ties to its dialogs: about box, preferences, progress dialog.
#include "app/about_box.h"
#include "app/app_windows.h"
#include "app/main_window.h"
#include "conversion/form_convert.h"
#include "preferences/preferences_dialog.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>

void TForm1::WindowsCreated()
{
    if (TForm_Preferences* prefs = Windows().Form_Preferences)
        connect(prefs, &TForm_Preferences::afterDoneChanged, this, &TForm1::ComboBox1Change);
    SetupConversion();
}

void TForm1::About1Click()
{
    if (TForm_About* about = Windows().Form_About) {
        about->CentreOnScreen();
        about->exec();
    }
}

void TForm1::N5671Click()
{
    if (TForm_Preferences* prefs = Windows().Form_Preferences)
        prefs->exec();
}

void TForm1::SelectAfterDone(int index)
{
    // The preferences' combo holds the choice; its change checks the radio item again, so the
    // two always agree.
    if (TForm_Preferences* prefs = Windows().Form_Preferences)
        prefs->SetAfterDoneIndex(index);
    else
        ComboBox1Change(index);
}

void TForm1::OpenWindow1Click()
{
    RestoreFromTray();
    TForm_Convert* progress = Windows().Form_Convert;
    // The progress dialog comes back with the window only while a run is on.
    if (!progress || !progress->RunActive())
        return;
    progress->raise();
    QCoreApplication::processEvents();
    progress->show();
    progress->activateWindow();
}
