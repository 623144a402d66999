#pragma once
// The converter's main window. Controls keep their designer names and are public, as the other
// windows and the subsystem files below read and drive them. The class is defined across several
// files: this folder holds the shell (creation, menus, tray, output folder, after-done menu);
// each subsystem defines its handlers in its own folder (see the marked sections).
#include "app/settings.h"
#include "conversion/engine_tasks.h"
#include "conversion/options_builder.h"
#include "media/media_api.h"
#include "profiles/profile.h"
#include "tasks/task_model.h"

#include <QMainWindow>
#include <QPixmap>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QActionGroup;
class QComboBox;
class QFileDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSlider;
class QSystemTrayIcon;
class QTreeView;
class FadingImageButton;
class HoverImage;
class PreviewPanel;

namespace quillon::media {
class MediaModuleLoader;
}
namespace quillon {
class ProfileController;
}

// What the main window starts from. The program passes the executable's folder; tests pass a
// temporary folder and may hand in a media module of their own.
struct StartupOptions {
    QString exeFolder;                             // with trailing separator
    quillon::media::MediaModule* module = nullptr; // not owned; null = load from LibAV
};

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(const StartupOptions& options, QWidget* parent = nullptr);
    ~MainWindow() override;

    // False when creation ended the program (missing media module or catalogue): the caller
    // ends without showing any window.
    bool startupOk() const { return m_startupOk; }

    quillon::Settings& Settings() { return m_settings; }
    const QString& exeFolder() const { return m_exeFolder; }
    quillon::media::MediaProbe* probe() { return m_probe.get(); }
    quillon::media::ConversionEngine* engine() { return m_engine.get(); }
    quillon::media::MediaPlayer* player() { return m_player.get(); }
    quillon::media::SnapshotWriter* snapshotWriter() { return m_snapshotWriter.get(); }
    quillon::media::SoundPlayer* soundPlayer() { return m_soundPlayer.get(); }

    // Called once every window exists: ties the main window to the dialogs.
    void windowsCreated();

    // ---- shell handlers
    void formCreate();
    void formShow();
    void formActivate() {}
    void formClose();
    void formDestroy();
    void timer_closeTimer();
    void video_nameChange();
    void korvelButton5Click();
    void bsSkinButton1Click();
    void trayIcon1MouseDown();
    void trayIcon1MouseUp();
    void trayIcon1DblClick();
    void openWindow1Click();
    void exit1Click();
    void homePage1Click();
    void productPage1Click();
    void help2Click();
    void email1Click();
    void about1Click();
    void n5671Click();
    // After-done radio items: each selects the preferences' after-done choice 0..5.
    void noActions1Click();
    void exit3Click();
    void openDestinationFolder1Click();
    void exitandOpenDestinaltionFolder1Click();
    void restartComputer1Click();
    void shutDown1Click();
    // The preferences' after-done combo changed: check the radio item of the same index.
    void comboBox1Change(int index);

    // Sends the window to the notification area (minimises where the desktop has none).
    void hideToTray();
    // Brings the window back from the notification area or from being minimised.
    void restoreFromTray();
    bool isInTray() const { return m_inTray; }
    // A second start of the program asked this copy to come to the front.
    void bringToFront();

    // ---- controls: file list
    QTreeView* Tree1 = nullptr;
    quillon::TaskModel* TaskList = nullptr;
    QFrame* MAIN_LOGO = nullptr;
    FadingImageButton* KorvelButton_add = nullptr;
    FadingImageButton* KorvelButton_ADD1 = nullptr;
    FadingImageButton* KorvelButton_remove = nullptr;
    QPushButton* button_merge = nullptr;
    QPushButton* button_clip = nullptr;

    // ---- controls: preview player
    QFrame* Panel1 = nullptr;
    FadingImageButton* KorvelButton_play = nullptr;
    FadingImageButton* KorvelButton_pause = nullptr;
    FadingImageButton* KorvelButton_stop = nullptr;
    FadingImageButton* KorvelButton_shot = nullptr;
    FadingImageButton* KorvelButton_open = nullptr;
    QSlider* bsSkinSlider2 = nullptr;
    QLabel* PLAY_BAR = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;
    QSlider* SOUND_VOL = nullptr;
    HoverImage* SOUND_ON = nullptr;
    HoverImage* SOUND_OFF = nullptr;

    // ---- controls: profile bar and quality boxes
    HoverImage* profile_bar = nullptr;
    QMenu* PROMenu = nullptr;
    QComboBox* Video_size = nullptr;
    QComboBox* video_quality = nullptr;
    QComboBox* audio_quality = nullptr;
    QPushButton* Button_set = nullptr;

    // ---- controls: output folder, run
    QLineEdit* video_name1 = nullptr;
    FadingImageButton* KorvelButton5 = nullptr;
    QPushButton* bsSkinButton1 = nullptr;
    FadingImageButton* KorvelButton_RUN = nullptr;

    // ---- hidden working lists and timers
    QStringList MergeTemp;
    QStringList Merge_ID_LIST;
    QStringList ListBox1;
    QStringList mmoLog; // probe error texts, never shown
    QTimer Timer_close;
    QTimer Timer_merge;

    // ---- tray
    QSystemTrayIcon* TrayIcon1 = nullptr;
    std::vector<QPixmap> Tray_icon; // 0..10: progress in tenths
    QMenu* TrayPopupMenu2 = nullptr;
    QAction* OpenWindow1 = nullptr;
    QAction* Pause1 = nullptr;
    QAction* Exit2 = nullptr;

    // ---- main menu
    QAction* N1231 = nullptr;  // File > Add Files
    QAction* N34531 = nullptr; // File > Add Folder
    QAction* Information1 = nullptr;
    QAction* N5671 = nullptr; // File > Preferences...
    QAction* Exit1 = nullptr;
    QAction* Remove2 = nullptr;
    QAction* Clear1 = nullptr;
    QAction* SelectAll1 = nullptr;
    QAction* ProfileSettings1 = nullptr;
    QAction* CheckAll1 = nullptr;
    QAction* UncheckAll1 = nullptr;
    QAction* casdf1 = nullptr; // Tools > Add Profile
    QAction* Merge1 = nullptr;
    QAction* Clip1 = nullptr;
    QAction* StartConversion1 = nullptr;
    QMenu* AfterDone1 = nullptr;
    QActionGroup* AfterDoneGroup = nullptr;
    QAction* NoActions1 = nullptr;
    QAction* Exit3 = nullptr;
    QAction* OpenDestinationFolder1 = nullptr;
    QAction* ExitandOpenDestinaltionFolder1 = nullptr;
    QAction* RestartComputer1 = nullptr;
    QAction* ShutDown1 = nullptr;
    QAction* HomePage1 = nullptr;
    QAction* ProductPage1 = nullptr;
    QAction* Help2 = nullptr;
    QAction* Email1 = nullptr;
    QAction* About1 = nullptr;

    // ---- shared state
    quillon::TaskIdCounter NextTaskID;
    QString CurrentFile; // file selected for the preview, empty when none
    bool ProfileUpdating = false;

    // ==== profiles: declared here, defined in src/profiles/form1_profiles.cpp ====
    // Step 11 of FormCreate: the catalogue, the user profiles, the profile menu and the current
    // profile. On failure it has told the user, startupOk() is false and it returns false.
    bool loadProfiles();
    bool loadCatalogue();
    void loadUserProfiles();
    void buildProfileMenu();
    void paintProfileBar(int look); // 0 normal, 1 hover, 2 pressed
    void rebuildRecentMenu();
    void promenuClick(QAction* item);
    void casdf1Click();
    void changeProfile1Click();
    // Applies a profile to the selected tasks; returns how many took it. Leaves ProfileUpdating
    // set: the caller clears it when its own work is done.
    int applyProfile(int profileIndex);
    void showTaskSettings(quillon::TaskRecord& task);
    void clearTaskSettings();
    void video_sizeChange(QComboBox* changed);
    void button_setClick();
    void profileSettings1Click();
    void saveUserProfile(const quillon::TaskRecord& task, const QString& name);
    void pushRecentProfile(int profileIndex);

    quillon::ProfileList ProfileList; // catalogue 0..CatalogueLast, then user profiles
    int CatalogueLast = -1;
    int CurrentProfile = 0;     // profile given to newly added files
    QString CurrentProfileName; // shown on the profile bar
    int CurrentProfileCategory = 0;
    bool AutoOpenLastCategory = false;
    quillon::ProfileController* Profiles = nullptr; // child of this window

    // ==== tasks: declared here, defined in src/tasks/form1_tasks.cpp ====
    // Builds the open dialog and the list's popup menu, sets up Tree1 and connects the list's
    // controls and menu items. Called once from FormCreate.
    void setupTasks();
    void korvelButton_addClick();
    void n1231Click();
    void n34531Click();
    void addProbedFile(const QString& path);
    // Selection change; `node` is the node the change concerns, invalid for none.
    void tree1Change(const QModelIndex& node);
    void tree1Checked(const QModelIndex& node);
    void tree1Click();
    void tree1AfterPaint();
    // Sets up TreePopupMenu for the node under the mouse (invalid for none) and returns it.
    QMenu* tree1GetPopupMenu(const QModelIndex& node);
    // A node deeper than level 1 never takes the focus: false refuses the change.
    bool tree1FocusChanging(const QModelIndex& newNode);
    void korvelButton_removeClick();
    void remove1Click();
    void remove2Click();
    void clear1Click();
    void clear2Click();
    void selectAll1Click();
    void checkAll1Click();
    void checkAll2Click();
    void uncheckAll1Click();
    void uncheckAll2Click();
    void information1Click();
    void info1Click();
    // The list's selected nodes (column 0) in selection order.
    QModelIndexList selectedNodes() const;
    // Repaints the list; the enabling rules run with the repaint.
    void repaintList();

    QFileDialog* OpenDialog1 = nullptr;
    QMenu* TreePopupMenu = nullptr;
    QAction* ChangeProfile1 = nullptr;
    QAction* AddEffect1 = nullptr; // never visible
    QAction* AddCrop1 = nullptr;   // never visible
    QAction* AddClip1 = nullptr;
    QAction* Remove1 = nullptr;
    QAction* Clear2 = nullptr;
    QAction* CheckAll2 = nullptr;
    QAction* UncheckAll2 = nullptr;
    QAction* INFO1 = nullptr;
    // How the open dialog and the folder browser are shown: by default modally; tests answer
    // them directly. The runner gets the configured dialog and returns the chosen files (empty
    // when cancelled); the browser returns a folder path (empty when cancelled).
    std::function<QStringList(QFileDialog& dialog)> RunOpenDialog;
    std::function<QString(QWidget* owner, const QString& title)> BrowseForFolder;

    // ==== player: declared here, defined in src/player/form1_player.cpp ====
    // Puts the video panel into Panel1 and connects the preview's controls and the player's
    // events. Called once from FormCreate, after the player exists.
    void setupPlayer();
    void korvelButton_playClick();
    void korvelButton_pauseClick();
    void korvelButton_stopClick();
    void korvelButton_shotClick();
    void korvelButton_openClick();
    void sound_VOLChange();
    void sound_ONClick();
    void sound_OFFClick();
    void ffPlayerFileOpen(int64_t durationUs, int frameWidth, int frameHeight, int screenWidth,
                          int screenHeight);
    void ffPlayerPosition(int64_t ptsUs);
    void ffPlayerState(quillon::media::PlayState state);
    void bsSkinSlider2Change(int value);
    void bsSkinSlider2MouseUp();
    // Sets the position slider's value and the filled bar from it.
    void setPlayBar(int width);

    PreviewPanel* PreviewDisplay = nullptr; // child of Panel1 the player draws into
    int64_t PreviewDuration = 0;            // microseconds, from the last file-open event
    bool SeekDragging = false;
    bool ResumeAfterSeek = false;
    bool SliderMouseDown = false; // left button down on bsSkinSlider2
    // While the clip dialog shows, the player's events go to these instead (set by that dialog).
    std::function<void(int64_t durationUs, int frameWidth, int frameHeight, int screenWidth,
                       int screenHeight)>
        ClipFileOpen;
    std::function<void(int64_t ptsUs)> ClipPosition;
    std::function<void(quillon::media::PlayState state)> ClipState;

    // ==== conversion: declared here, defined in src/conversion/form1_conversion.cpp ====
    // Connects the engine's events, the Run button, "Start Conversion", the tray's "Pause" and
    // "Exit" and the progress dialog (windows().Form_Convert, which must exist). Called once
    // every window exists (WindowsCreated).
    void setupConversion();
    void korvelButton_RUNClick();
    void ffvclProgress(int taskIndex, int64_t positionUs, int64_t totalUs);
    void ffvclTerminate(const quillon::media::TaskEndInfo& info);
    void ffvclPreviewBitmap(int taskIndex, const QImage& picture);
    void pause1Click();
    void exit2Click();
    void performAfterDone();
    // The builder's inputs as they stand now: clip mode from the preferences, the output folder
    // box, the executable's folder, Run.FinalPhase and Run.JoinInputs.
    quillon::BuildContext conversionContext() const;
    // Puts the progress dialog into its finished state: gauges full with "100 %", preview black,
    // "Finish", Cancel disabled, clock stopped, run marker 0, tray picture 10, tray "Pause" and
    // "Background" disabled, list repainted. With afterDone the after-done action follows (the
    // merge pass's failure finishes without it).
    void finishRun(bool afterDone);

    // EngineTaskIDs, FinalPhase and JoinInputs of the run (MergeTemp and Merge_ID_LIST above).
    quillon::RunState Run;
    bool ConversionSetUp = false;

    // ==== tools (clip, merge): declared here, defined in src/tools/form1_tools.cpp ====

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void createControls();
    void createMenus();
    void createTray();
    void centerOnScreen();
    void selectAfterDone(int index);

    QString m_exeFolder;
    quillon::Settings m_settings;
    bool m_startupOk = true;
    bool m_inTray = false;
    bool m_closing = false;

    std::unique_ptr<quillon::media::MediaModuleLoader> m_loader;
    quillon::media::MediaModule* m_module = nullptr;
    std::unique_ptr<quillon::media::MediaProbe> m_probe;
    std::unique_ptr<quillon::media::ConversionEngine> m_engine;
    std::unique_ptr<quillon::media::MediaPlayer> m_player;
    std::unique_ptr<quillon::media::SnapshotWriter> m_snapshotWriter;
    std::unique_ptr<quillon::media::SoundPlayer> m_soundPlayer;
};
