// A stand-in program for the single-instance test: claims the name given as argument and prints
// what happened. A primary waits (up to 20 s) for an activation request.
#include "platform/app_paths.h"
#include "platform/single_instance.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    quillon::platform::SingleInstance instance(QString::fromLocal8Bit(argv[1]),
                                               quillon::platform::exePath());
    if (instance.claim() == quillon::platform::SingleInstance::Role::Secondary) {
        std::printf(instance.holderIsSameProgram() ? "secondary-same\n" : "secondary-other\n");
        return 0;
    }
    std::printf("primary\n");
    std::fflush(stdout);
    QObject::connect(&instance, &quillon::platform::SingleInstance::activationRequested, [] {
        std::printf("activated\n");
        std::fflush(stdout);
    });
    QTimer::singleShot(20000, &app, [] { QCoreApplication::exit(3); });
    return app.exec();
}
