// Quillon's entry point: the command line, one running copy, the windows in their fixed order,
// the splash, then the message loop, which first adds the files of the command line. SIGINT and
// SIGTERM end the program through the same path as closing the main window.
#include "app/about_box.h"
#include "app/command_line.h"
#include "app/desktop_notifier.h"
#include "app/main_window.h"
#include "app/splash_screen.h"
#include "app/startup.h"
#include "app/translation_loader.h"
#include "media/file_names.h"
#include "platform/app_paths.h"
#include "platform/single_instance.h"
#include "platform/termination_signals.h"

#include <QApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char* argv[])
{
    // Read before any window system is needed, so --help works without a display.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << quillon::media::decodeFileName(QByteArray(argv[i])); // names as bytes
    const quillon::CommandLine commandLine =
        quillon::parseCommandLine(arguments, QDir::currentPath());
    if (!commandLine.ok) {
        std::fprintf(stderr, "quillon: %s\nTry quillon --help.\n", qPrintable(commandLine.error));
        return 2;
    }
    if (commandLine.help || commandLine.version) {
        std::fputs(qPrintable(commandLine.help ? quillon::commandLineHelp()
                                               : quillon::commandLineVersion()),
                   stdout);
        return 0;
    }

    if (!hasDisplay(QProcessEnvironment::systemEnvironment())) {
        std::fprintf(stderr, "%s\n", kNoDisplayMessage);
        return 1;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillon"));
    QApplication::setApplicationVersion(QStringLiteral("2.0"));
    QApplication::setQuitOnLastWindowClosed(false);
    quillon::installTranslations(app, QLocale(),
                                 quillon::platform::exeFolder() + QStringLiteral("translations"));

    using quillon::platform::TerminationSignals;
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::terminationRequested, [](int signal) {
        QCoreApplication::exit(TerminationSignals::exitStatusFor(signal));
    });

    quillon::platform::SingleInstance instance(QStringLiteral("Ostrel_Marrowby"),
                                               quillon::platform::exePath());
    if (instance.claim(commandLine.files) == quillon::platform::SingleInstance::Role::Secondary)
        return 0;

    applySkin();
    StartupOptions options;
    options.exeFolder = quillon::platform::exeFolder();
    auto windows = createAllWindows(options);
    if (!windows->mainWindow->startupOk())
        return 1;
    windows->mainWindow->setNotifier(
        std::make_unique<SystemNotifier>(windows->mainWindow->trayIcon()));
    return runProgram(*windows, commandLine.files, instance, termination);
}
