// Quillon's entry point: one running copy, the windows in their fixed order, the splash, then
// the message loop.
#include "app/about_box.h"
#include "app/main_window.h"
#include "app/splash_screen.h"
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
                                               quillon::platform::exePath());
    if (instance.claim() == quillon::platform::SingleInstance::Role::Secondary)
        return 0;

    applySkin();
    StartupOptions options;
    options.exeFolder = quillon::platform::exeFolder();
    auto windows = createAllWindows(options);
    if (!windows->mainWindow->startupOk())
        return 1;
    QObject::connect(&instance, &quillon::platform::SingleInstance::activationRequested,
                     windows->mainWindow.get(), &MainWindow::bringToFront);

    showSplash(*windows);
    windows->mainWindow->show();
    return app.exec();
}
