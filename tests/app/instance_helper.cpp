// A stand-in program for the single-instance test: claims the name given as first argument,
// handing over the further arguments as files, and prints what happened. A primary prints every
// hand-over it gets and waits (up to 20 s) until its standard input closes.
#include "platform/app_paths.h"
#include "platform/single_instance.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    QStringList files;
    for (int i = 2; i < argc; ++i)
        files << QString::fromLocal8Bit(argv[i]);
    quillon::platform::SingleInstance instance(QString::fromLocal8Bit(argv[1]),
                                               quillon::platform::exePath());
    if (instance.claim(files) == quillon::platform::SingleInstance::Role::Secondary) {
        std::printf(instance.holderIsSameProgram() ? "secondary-same\n" : "secondary-other\n");
        return 0;
    }
    std::printf("primary\n");
    std::fflush(stdout);
    QObject::connect(&instance, &quillon::platform::SingleInstance::activationRequested,
                     [](const QStringList& handed) {
                         std::printf("activated %s\n", qPrintable(handed.join(u'|')));
                         std::fflush(stdout);
                     });
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char c;
        if (::read(STDIN_FILENO, &c, 1) <= 0)
            QCoreApplication::quit();
    });
    QTimer::singleShot(20000, &app, [] { QCoreApplication::exit(3); });
    return app.exec();
}
