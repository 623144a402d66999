#pragma once
// The converter's main window: the shell around the feature panels. It holds the menu bar, the
// tray icon with its menu, the output-folder row, Run, the after-done menu and the about box,
// and wires the panels together in wirePanels(), the map of the window:
//   TaskListPanel (src/tasks)             the file list and its commands
//   PreviewPanel (src/player)             the preview player and snapshots
//   ProfilePanel (src/profiles)           the profile picker and quality boxes
//   ConversionController (src/conversion) the run, progress dialog and after-done action
#include "conversion/conversion_controller.h"
#include "core/preferences.h"
#include "core/settings.h"
#include "media/media_set.h"
#include "platform/app_paths.h"

#include <QMainWindow>
#include <QPixmap>
#include <memory>
#include <vector>

class QAction;
class QActionGroup;
class QLineEdit;
class QMenu;
class QPushButton;
class QSystemTrayIcon;
class AboutBox;
class DesktopNotifier;
class ClipDialog;
class FadingImageButton;
class MediaInfoDialog;
class MergeDialog;
class PreferencesDialog;
class PreviewPanel;
class ProfilePanel;
class ProfileSettingsDialog;
class ProgressDialog;
class SaveProfileDialog;
class TaskListPanel;
class UpdateChecker;
class UpdateDialog;

class LogViewer;

namespace quillon {
class RunLog;
class TaskListKeeper;
} // namespace quillon

namespace quillon::media {
class MediaModuleLoader;
}

// What the main window starts from. The program passes the executable's folder; tests pass a
// temporary folder and may hand in a media module of their own. The folder decides where the
// user's files go (platform::appFoldersFor): beside the executable in a portable copy, in the
// user's folders in an installed or read-only one.
struct StartupOptions {
    QString exeFolder;                             // with trailing separator
    quillon::media::MediaModule* module = nullptr; // not owned; null = load from LibAV
};

// The dialogs the window and its panels use, created after the main window (not owned here: they
// are the window's Qt children). A null member is a dialog the window does without.
struct MainWindowDialogs {
    ProgressDialog* progress = nullptr;
    ProfileSettingsDialog* profileSettings = nullptr;
    SaveProfileDialog* saveProfile = nullptr;
    PreferencesDialog* preferences = nullptr;
    MediaInfoDialog* mediaInfo = nullptr;
    AboutBox* about = nullptr;
    ClipDialog* clip = nullptr;
    MergeDialog* merge = nullptr;
    UpdateDialog* update = nullptr;
};

class QScrollArea;

class MainWindow : public QMainWindow, private ConversionShell {
    Q_OBJECT
public:
    explicit MainWindow(const StartupOptions& options, QWidget* parent = nullptr);
    ~MainWindow() override;

    // False when creation ended the program (missing media module or catalogue): the caller
    // ends without showing any window.
    bool startupOk() const { return m_startupOk; }

    quillon::Settings& settings() { return m_settings; }
    // The user's preferences, which the panels, the run and the preferences dialog share.
    quillon::Preferences& preferences() { return m_preferences; }
    const QString& exeFolder() const { return m_exeFolder; }
    // Where the program reads its own files and keeps the user's.
    const quillon::platform::AppFolders& folders() const { return m_folders; }
    quillon::media::MediaSet& media() { return m_media; }

    // Hands the dialogs to the panels that use them. Called once, right after they exist.
    void setDialogs(const MainWindowDialogs& dialogs);

    TaskListPanel* taskList() const { return m_taskList; }
    PreviewPanel* preview() const { return m_preview; }
    ProfilePanel* profiles() const { return m_profiles; }
    ConversionController* conversion() const { return m_conversion; }
    // The task list kept on disk between runs of the program, and the log of each run (null
    // without an engine).
    quillon::TaskListKeeper* savedList() const { return m_savedList; }
    quillon::RunLog* runLog() const { return m_runLog; }

    // Sends the window to the notification area (minimises where the desktop has none).
    void hideToTray() override;
    // Brings the window back from the notification area or from being minimised.
    void restoreFromTray();
    bool isInTray() const override { return m_inTray; }
    // A second start of the program asked this copy to come to the front.
    void bringToFront();
    // Files and folders from the command line or handed over by a second start: added as Add
    // Files and Add Folder add them, in the order received. While a run is on they wait and are
    // added when it ends.
    void openPaths(const QStringList& paths);
    // The window is closing: mutes the preview and, when a run ever started, stops the engine
    // and releases the probe.
    void prepareClose();

    // Who tells the desktop that the queue has ended while the user looks elsewhere; none (the
    // start) means nobody is told.
    void setNotifier(std::unique_ptr<DesktopNotifier> notifier);
    QSystemTrayIcon* trayIcon() const { return m_trayIcon; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Resizes of the client area place the panels.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // ConversionShell
    QWidget* shellWindow() override { return this; }
    void setShellEnabled(bool enabled) override;
    void closeShell() override { close(); }

    bool loadMediaModule();
    void createPanels();
    void createOutputRow();
    void createMenus();
    void createTray();
    void wirePanels();
    // The Tab order through the panels, in reading order: the player column, the list column,
    // then the output row and Convert.
    void setKeyboardOrder();
    void onQueueFinished(int converted, int failed);
    void releaseMedia();
    // A free screen area smaller than the fixed window (a high scale factor on a small screen)
    // puts the client area into a scroll area and the window within the free area, so the title
    // bar and every control stay reachable.
    void fitOnScreen();
    // The client area's room beyond its designed size goes to the preview and the list; the
    // profile panel moves down under the grown preview.
    void placePanels();
    // The window as the user left it (section "Window" of "Setup.ini"): columns at once, the
    // place now and again at the first show, when the frame is known. Without a kept place, or
    // one that no screen shows any more, the window is centred.
    void restoreWindowState();
    void placeAsKept();
    // The window manager's frame around the window, or a usual one before it is framed.
    QMargins frameMargins() const;
    // Called when the window closes.
    void saveWindowState();
    void addPendingPaths();
    // The saved list and the run log: created with the panels, the list offered back at the
    // first show ("Restore the list from the last time Quillon ran?"), "Show Log" in `menu`.
    void setUpListAndLog(QMenu* menu);
    void offerSavedList();
    // Writes the list's last change now rather than after the save delay (closing).
    void saveListNow();
    void onShowLog();

    void onBrowseOutputFolder();
    void onOpenOutputFolder();
    void onConvert();
    void onOpenWindow();
    void onAbout();
    void onPreferences();
    void onTrayActivated(int reason);
    // The after-done radio items set the preferences' choice 0..5 and follow it.
    void selectAfterDone(int index);
    void showAfterDone(int index);
    void onPreferenceChanged(quillon::Preferences::Key key);
    // Runs the update schedule (and the check when it is due) after the first show.
    void runScheduledUpdateCheck();
    void setTrayProgress(int tenths, const QString& toolTip);

    quillon::platform::AppFolders m_folders;
    QString m_exeFolder; // the program folder: catalogue, "data", "LibAV"
    quillon::Settings m_settings;
    quillon::Preferences m_preferences;
    bool m_startupOk = true;
    bool m_inTray = false;
    QScrollArea* m_clientScroll = nullptr;
    QRect m_keptPlace; // client area in screen coordinates; null when none was kept
    bool m_keptMaximized = false;
    bool m_placedOnce = false;
    bool m_maximizedBeforeTray = false;
    bool m_closing = false;
    bool m_runActive = false;
    QStringList m_pendingPaths;
    MainWindowDialogs m_dialogs;
    // The update check of "Update Now" and of the schedule at the first show.
    UpdateChecker* m_updateChecker = nullptr;
    bool m_updateScheduleDone = false;

    std::unique_ptr<quillon::media::MediaModuleLoader> m_loader;
    quillon::media::MediaModule* m_module = nullptr;
    quillon::media::MediaSet m_media;

    TaskListPanel* m_taskList = nullptr;
    PreviewPanel* m_preview = nullptr;
    ProfilePanel* m_profiles = nullptr;
    ConversionController* m_conversion = nullptr;
    quillon::TaskListKeeper* m_savedList = nullptr;
    quillon::RunLog* m_runLog = nullptr;
    LogViewer* m_logViewer = nullptr;
    QAction* m_showLogAction = nullptr;
    bool m_savedListOffered = false;

    QLineEdit* m_outputFolderEdit = nullptr;
    FadingImageButton* m_browseOutputFolderButton = nullptr;
    QPushButton* m_openOutputFolderButton = nullptr;
    FadingImageButton* m_convertButton = nullptr;

    QAction* m_preferencesAction = nullptr;
    QAction* m_exitAction = nullptr;
    QAction* m_startConversionAction = nullptr;
    QMenu* m_afterDoneMenu = nullptr;
    QActionGroup* m_afterDoneGroup = nullptr;
    QAction* m_aboutAction = nullptr;

    QSystemTrayIcon* m_trayIcon = nullptr;
    std::unique_ptr<DesktopNotifier> m_notifier;
    std::vector<QPixmap> m_trayPictures; // 0..10: progress in tenths
    QMenu* m_trayMenu = nullptr;
    QAction* m_openWindowAction = nullptr;
};
