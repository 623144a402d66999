// Upgrade: puts an update that Quillon downloaded in place once Quillon has ended, then starts
// Quillon again. Quillon starts it without parameters; it reads "Update.dat" beside itself.
#include "upgrade_program.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QProcessEnvironment>
#include <cstdio>
#include <memory>

namespace {

// Whether a window can be shown (see the converter's start-up for the same rule).
bool HasDisplay()
{
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString platform = env.value(QStringLiteral("QT_QPA_PLATFORM"));
    if (!platform.isEmpty() && !platform.startsWith(QLatin1String("xcb")) &&
        !platform.startsWith(QLatin1String("wayland")))
        return true;
    return !env.value(QStringLiteral("DISPLAY")).isEmpty() ||
           !env.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty();
}

} // namespace

int main(int argc, char* argv[])
{
    const bool windows = HasDisplay();
    std::unique_ptr<QCoreApplication> app;
    if (windows)
        app = std::make_unique<QApplication>(argc, argv);
    else
        app = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quillon Upgrade"));

    upgrade::UpgradeProgram run(
        QCoreApplication::applicationDirPath(), [windows](const QString& text) {
            std::fprintf(stderr, "Upgrade: %s\n", qPrintable(text));
            if (windows)
                QMessageBox::warning(nullptr, QStringLiteral("Quillon Upgrade"), text);
        });
    QObject::connect(&run, &upgrade::UpgradeProgram::finished, app.get(),
                     [](int status) { QCoreApplication::exit(status); });
    run.start();
    return QCoreApplication::exec();
}
