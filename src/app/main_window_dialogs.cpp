// The main window's ties to its dialogs: about box, preferences, progress dialog.
#include "app/about_box.h"
#include "app/app_windows.h"
#include "app/main_window.h"
#include "conversion/progress_dialog.h"
#include "preferences/preferences_dialog.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>

void MainWindow::windowsCreated()
{
    if (PreferencesDialog* prefs = windows().Form_Preferences)
        connect(prefs, &PreferencesDialog::afterDoneChanged, this, &MainWindow::comboBox1Change);
    setupConversion();
}

void MainWindow::about1Click()
{
    if (AboutBox* about = windows().Form_About) {
        about->centreOnScreen();
        about->exec();
    }
}

void MainWindow::n5671Click()
{
    if (PreferencesDialog* prefs = windows().Form_Preferences)
        prefs->exec();
}

void MainWindow::selectAfterDone(int index)
{
    // The preferences' combo holds the choice; its change checks the radio item again, so the
    // two always agree.
    if (PreferencesDialog* prefs = windows().Form_Preferences)
        prefs->setAfterDoneIndex(index);
    else
        comboBox1Change(index);
}

void MainWindow::openWindow1Click()
{
    restoreFromTray();
    ProgressDialog* progress = windows().Form_Convert;
    // The progress dialog comes back with the window only while a run is on.
    if (!progress || !progress->runActive())
        return;
    progress->raise();
    QCoreApplication::processEvents();
    progress->show();
    progress->activateWindow();
}
