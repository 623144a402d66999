// Quillon's entry point: one running copy, the windows in their fixed order, the splash, then
// the message loop.
#include "app/about_box.h"
#include "app/app_windows.h"
#include "app/logo_flash.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "platform/app_paths.h"
#include "platform/single_instance.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillon"));
    QApplication::setApplicationVersion(QStringLiteral("2.0"));
    QApplication::setQuitOnLastWindowClosed(false);

    quillon::platform::SingleInstance instance(QStringLiteral("Ostrel_Marrowby"),
                                               quillon::platform::ExePath());
    if (instance.Claim() == quillon::platform::SingleInstance::Role::Secondary)
        return 0;

    ApplySkin();
    StartupOptions options;
    options.exeFolder = quillon::platform::ExeFolder();
    auto windows = CreateAllWindows(options);
    if (!windows->Form1->StartupOk())
        return 1;
    QObject::connect(&instance, &quillon::platform::SingleInstance::activationRequested,
                     windows->Form1.get(), &TForm1::BringToFront);

    ShowSplash(*windows);
    windows->Form1->show();
    return app.exec();
}
