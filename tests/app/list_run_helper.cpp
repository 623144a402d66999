// A stand-in for the window program in the saved-list test: the real windows over the program
// folder given first, the further arguments added as files. Once they are in the list it runs
// the conversion and pauses it (as the progress dialog's Pause button does) as soon as the
// second task has begun, prints "paused" and waits to be killed (at most a minute).
#include "app/main_window.h"
#include "app/startup.h"
#include "conversion/conversion_controller.h"
#include "conversion/progress_dialog.h"
#include "tasks/task_list_panel.h"
#include "widgets/message_box.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    if (argc < 3)
        return 2;
    QStringList files;
    for (int i = 2; i < argc; ++i)
        files << QString::fromLocal8Bit(argv[i]);
    quillon::setMessageHook([](quillon::MessageKind, const QString& text, quillon::MessageButtons) {
        std::printf("message %s\n", qPrintable(text));
        std::fflush(stdout);
        return quillon::MessageResult::Ok;
    });
    StartupOptions options;
    options.exeFolder = QString::fromLocal8Bit(argv[1]) + '/';
    auto windows = createAllWindows(options);
    if (!windows->mainWindow->startupOk())
        return 3;
    MainWindow& window = *windows->mainWindow;
    window.show();
    window.openPaths(files);

    bool started = false;
    bool paused = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        TaskListPanel* list = window.taskList();
        if (!started && list->model().rowCount() == files.size() && !list->isAdding()) {
            started = true;
            // startRun() shows the progress dialog modally: the poll goes on inside it.
            QMetaObject::invokeMethod(window.conversion(), &ConversionController::startRun,
                                      Qt::QueuedConnection);
        }
        const quillon::ConversionRun* run = window.conversion()->run();
        auto* pause = windows->dialogs.progress->findChild<QPushButton*>("startPauseButton");
        if (!paused && run && run->entries().size() >= 2 && run->entries()[1].position >= 0 &&
            pause && pause->text() == QLatin1String("Pause")) {
            paused = true;
            pause->click();
            std::printf("paused\n");
            std::fflush(stdout);
        }
    });
    poll.start();
    QTimer::singleShot(60000, &app, [] { QCoreApplication::exit(4); });
    return app.exec();
}
