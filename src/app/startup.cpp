#include "startup.h"

#include "app/about_box.h"
#include "app/app_windows.h"
#include "app/pictures.h"
#include "app/splash_screen.h"
#include "conversion/progress_dialog.h"
#include "preferences/preferences_dialog.h"
#include "preferences/update_dialog.h"
#include "profiles/profile_settings_dialog.h"
#include "profiles/save_profile_dialog.h"
#include "tasks/media_info_dialog.h"
#include "tools/clip_dialog.h"
#include "tools/merge_dialog.h"

#include <QApplication>
#include <QFile>
#include <QIcon>

std::unique_ptr<WindowSet> createAllWindows(const StartupOptions& options)
{
    auto set = std::make_unique<WindowSet>();
    set->Form1 = std::make_unique<MainWindow>(options);
    if (!set->Form1->startupOk())
        return set;
    MainWindow* main = set->Form1.get();
    AppWindows& w = windows();
    w.Form_Convert = new ProgressDialog(main);
    w.Form_seting = new ProfileSettingsDialog(main);
    w.Form_Merge = new MergeDialog(main);
    w.Form_SavePro = new SaveProfileDialog(main);
    w.Form_clip = new ClipDialog(main);
    w.Form_Preferences = new PreferencesDialog(main->Settings(), main);
    w.Form_info = new MediaInfoDialog(main);
    w.logo_flash = new SplashScreen(main);
    w.Form_About = new AboutBox(main);
    w.Form_Update = new UpdateDialog(main);
    main->windowsCreated();
    return set;
}

void showSplash(WindowSet&)
{
    SplashScreen* splash = windows().logo_flash;
    if (!splash)
        return;
    splash->centreOnScreen();
    splash->exec();
    windows().logo_flash = nullptr;
    splash->deleteLater();
}

void applySkin()
{
    // The style sheet is drawn over Fusion, so it looks the same on every desktop.
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setWindowIcon(QIcon(quillon::loadPicture(QStringLiteral("app_icon"))));
    QFile skin(QStringLiteral(":/skin/skin.qss"));
    if (skin.open(QIODevice::ReadOnly))
        qApp->setStyleSheet(QString::fromUtf8(skin.readAll()));
}
