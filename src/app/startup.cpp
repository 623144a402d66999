#include "startup.h"

#include "app/about_box.h"
#include "app/app_windows.h"
#include "app/logo_flash.h"
#include "app/pictures.h"
#include "conversion/form_convert.h"
#include "preferences/form_update.h"
#include "preferences/preferences_dialog.h"
#include "profiles/form_savepro.h"
#include "profiles/form_seting.h"
#include "tasks/form_info.h"
#include "tools/form_clip.h"
#include "tools/form_merge.h"

#include <QApplication>
#include <QFile>
#include <QIcon>

std::unique_ptr<WindowSet> CreateAllWindows(const StartupOptions& options)
{
    auto set = std::make_unique<WindowSet>();
    set->Form1 = std::make_unique<TForm1>(options);
    if (!set->Form1->StartupOk())
        return set;
    TForm1* main = set->Form1.get();
    AppWindows& w = Windows();
    w.Form_Convert = new TForm_Convert(main);
    w.Form_seting = new TForm_seting(main);
    w.Form_Merge = new TForm_Merge(main);
    w.Form_SavePro = new TForm_SavePro(main);
    w.Form_clip = new TForm_clip(main);
    w.Form_Preferences = new TForm_Preferences(main->Settings(), main);
    w.Form_info = new TForm_info(main);
    w.logo_flash = new Tlogo_flash(main);
    w.Form_About = new TForm_About(main);
    w.Form_Update = new TForm_Update(main);
    main->WindowsCreated();
    return set;
}

void ShowSplash(WindowSet&)
{
    Tlogo_flash* splash = Windows().logo_flash;
    if (!splash)
        return;
    splash->CentreOnScreen();
    splash->exec();
    Windows().logo_flash = nullptr;
    splash->deleteLater();
}

void ApplySkin()
{
    // The style sheet is drawn over Fusion, so it looks the same on every desktop.
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setWindowIcon(QIcon(quillon::LoadPicture(QStringLiteral("app_icon"))));
    QFile skin(QStringLiteral(":/skin/skin.qss"));
    if (skin.open(QIODevice::ReadOnly))
        qApp->setStyleSheet(QString::fromUtf8(skin.readAll()));
}
