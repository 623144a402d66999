#include "startup.h"

#include "app/about_box.h"
#include "app/splash_screen.h"
#include "conversion/conversion_controller.h"
#include "conversion/progress_dialog.h"
#include "core/ini_file.h"
#include "platform/single_instance.h"
#include "platform/termination_signals.h"
#include "preferences/preferences_dialog.h"
#include "preferences/update_dialog.h"
#include "profiles/profile_settings_dialog.h"
#include "profiles/save_profile_dialog.h"
#include "tasks/media_info_dialog.h"
#include "tools/clip_dialog.h"
#include "tools/merge_dialog.h"
#include "widgets/message_box.h"
#include "widgets/pictures.h"
#include "widgets/window_util.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>

std::unique_ptr<WindowSet> createAllWindows(const StartupOptions& options)
{
    // A "Setup.ini" or "User.ini" the program cannot read completely is kept as it is; the
    // user hears of it once, at the first change that could not be stored.
    quillon::IniFile::setDamagedFileNotifier([](const QString& file, const QString& backup) {
        QString text =
            QCoreApplication::translate("Startup", "\"%1\" cannot be read completely, so "
                                                   "settings are not saved to it.")
                .arg(QDir::toNativeSeparators(file));
        if (!backup.isEmpty())
            text += QCoreApplication::translate("Startup", " A copy of it is kept as \"%1\".")
                        .arg(QDir::toNativeSeparators(backup));
        quillon::showMessage(nullptr, quillon::MessageKind::Warning, text);
    });
    // A change that cannot be stored at all (the file unreadable, a folder in its place, a
    // folder that cannot be written) is told once per file, with the reason.
    quillon::IniFile::setUnwritableFileNotifier([](const QString& file, const QString& reason) {
        quillon::showMessage(
            nullptr, quillon::MessageKind::Warning,
            QCoreApplication::translate("Startup", "Settings cannot be saved to \"%1\": %2.")
                .arg(QDir::toNativeSeparators(file), reason));
    });
    auto set = std::make_unique<WindowSet>();
    set->mainWindow = std::make_unique<MainWindow>(options);
    if (!set->mainWindow->startupOk())
        return set;
    MainWindow* main = set->mainWindow.get();
    MainWindowDialogs& d = set->dialogs;
    d.progress = new ProgressDialog(main);
    d.profileSettings = new ProfileSettingsDialog(main);
    d.merge = new MergeDialog(main);
    d.saveProfile = new SaveProfileDialog(main);
    d.clip = new ClipDialog(main);
    d.preferences = new PreferencesDialog(main->preferences(), main);
    d.mediaInfo = new MediaInfoDialog(main);
    set->splash = new SplashScreen(main);
    d.about = new AboutBox(main);
    set->update = new UpdateDialog(main->settings(), main);
    d.update = set->update;
    for (QWidget* dialog :
         std::initializer_list<QWidget*>{d.profileSettings, d.merge, d.saveProfile, d.clip,
                                         d.preferences, d.mediaInfo, d.about, set->update})
        quillon::useDialogFrame(dialog);
    main->setDialogs(d);
    return set;
}

void showSplash(WindowSet& windows)
{
    SplashScreen* splash = windows.splash;
    if (!splash)
        return;
    splash->centreOnScreen();
    splash->exec();
    windows.splash = nullptr;
    splash->deleteLater();
}

int runProgram(WindowSet& windows, const QStringList& files,
               quillon::platform::SingleInstance& instance,
               const quillon::platform::TerminationSignals& termination)
{
    using quillon::platform::TerminationSignals;
    MainWindow* mainWindow = windows.mainWindow.get();
    // Queued: raising the window and adding are done once the local socket's read handler has
    // returned (the socket may go while they run).
    QObject::connect(
        &instance, &quillon::platform::SingleInstance::activationRequested, mainWindow,
        [mainWindow](const QStringList& handedOver) {
            mainWindow->bringToFront();
            mainWindow->openPaths(handedOver);
        },
        Qt::QueuedConnection);

    showSplash(windows);
    int status = 0;
    if (!termination.received()) {
        mainWindow->show();
        // The command line's files, once the window stands on the screen.
        if (!files.isEmpty())
            QMetaObject::invokeMethod(
                mainWindow, [mainWindow, files] { mainWindow->openPaths(files); },
                Qt::QueuedConnection);
        status = QApplication::exec();
    }
    if (termination.received()) {
        // Unlike a stop the user confirms, a signal keeps no unfinished output.
        if (ConversionController* conversion = mainWindow->conversion())
            conversion->abandonRun();
        mainWindow->close(); // stops a running conversion as closing the window does
        return TerminationSignals::exitStatusFor(termination.received());
    }
    return status;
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

bool hasDisplay(const QProcessEnvironment& environment)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const QString platform = environment.value(QStringLiteral("QT_QPA_PLATFORM")).trimmed();
    // "xcb", "wayland", "wayland-egl" and lists such as "wayland;xcb" need a display server.
    const bool needsServer = platform.isEmpty() || platform.startsWith(QLatin1String("xcb")) ||
                             platform.startsWith(QLatin1String("wayland"));
    if (!needsServer)
        return true;
    return !environment.value(QStringLiteral("DISPLAY")).isEmpty() ||
           !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty();
#else
    Q_UNUSED(environment);
    return true;
#endif
}
