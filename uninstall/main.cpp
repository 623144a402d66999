// Uninstall: removes an installed copy of Quillon, as listed by the install step in
// "Uninstall.txt" beside this program.
#include "installed_copy.h"
#include "uninstall_window.h"

#include <QApplication>
#include <QFileInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillon Uninstall"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/uninstall/app_icon.svg")));

    const QString programFolder = QApplication::applicationDirPath();
    // The converter's catalogue holds this program's texts too.
    QTranslator translator;
    if (translator.load(QLocale(), QStringLiteral("quillon"), QStringLiteral("_"),
                        programFolder + QStringLiteral("/translations")))
        QApplication::installTranslator(&translator);
    const QString name = QFileInfo(QApplication::applicationFilePath()).fileName();
    uninstall::UninstallWindow window(uninstall::installedCopyEnvironment(programFolder, name));
    if (!window.prepare())
        return 0;
    window.show();
    return app.exec();
}
