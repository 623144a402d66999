#pragma once
// The converter's main window. Controls keep their designer names and are public, as the other
// windows and the subsystem files below read and drive them. The class is defined across several
// files: this folder holds the shell (creation, menus, tray, output folder, after-done menu);
// each subsystem defines its handlers in its own folder (see the marked sections).
#include "app/settings.h"
#include "media/media_api.h"
#include "tasks/task_model.h"

#include <QMainWindow>
#include <QPixmap>
#include <QStringList>
#include <QTimer>
#include <memory>
#include <vector>

class QAction;
class QActionGroup;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSlider;
class QSystemTrayIcon;
class QTreeView;
class TKorvelButton;
class TKorvelImage;

namespace quillon::media {
class MediaModuleLoader;
}

// What the main window starts from. The program passes the executable's folder; tests pass a
// temporary folder and may hand in a media module of their own.
struct StartupOptions {
    QString exeFolder;                                // with trailing separator
    quillon::media::TMediaModule* module = nullptr;   // not owned; null = load from LibAV
};

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(const StartupOptions& options, QWidget* parent = nullptr);
    ~TForm1() override;

    // False when creation ended the program (missing media module or catalogue): the caller
    // ends without showing any window.
    bool StartupOk() const { return m_startupOk; }

    quillon::Settings& Settings() { return m_settings; }
    const QString& ExeFolder() const { return m_exeFolder; }
    quillon::media::TAVProbe* Probe() { return m_probe.get(); }
    quillon::media::TFFmpegVCL* Engine() { return m_engine.get(); }
    quillon::media::TFFPlayer* Player() { return m_player.get(); }
    quillon::media::TSnapshotWriter* SnapshotWriter() { return m_snapshotWriter.get(); }
    quillon::media::TSoundPlayer* SoundPlayer() { return m_soundPlayer.get(); }

    // Called once every window exists: ties the main window to the dialogs.
    void WindowsCreated();

    // ---- shell handlers
    void FormCreate();
    void FormShow();
    void FormActivate() {}
    void FormClose();
    void FormDestroy();
    void Timer_closeTimer();
    void video_nameChange();
    void KorvelButton5Click();
    void bsSkinButton1Click();
    void TrayIcon1MouseDown();
    void TrayIcon1MouseUp();
    void TrayIcon1DblClick();
    void OpenWindow1Click();
    void Exit1Click();
    void HomePage1Click();
    void ProductPage1Click();
    void Help2Click();
    void Email1Click();
    void About1Click();
    void N5671Click();
    // After-done radio items: each selects the preferences' after-done choice 0..5.
    void NoActions1Click();
    void Exit3Click();
    void OpenDestinationFolder1Click();
    void ExitandOpenDestinaltionFolder1Click();
    void RestartComputer1Click();
    void ShutDown1Click();
    // The preferences' after-done combo changed: check the radio item of the same index.
    void ComboBox1Change(int index);

    // Sends the window to the notification area (minimises where the desktop has none).
    void HideToTray();
    // Brings the window back from the notification area or from being minimised.
    void RestoreFromTray();
    bool IsInTray() const { return m_inTray; }
    // A second start of the program asked this copy to come to the front.
    void BringToFront();

    // ---- controls: file list
    QTreeView* Tree1 = nullptr;
    quillon::TaskModel* TaskList = nullptr;
    QFrame* MAIN_LOGO = nullptr;
    TKorvelButton* KorvelButton_add = nullptr;
    TKorvelButton* KorvelButton_ADD1 = nullptr;
    TKorvelButton* KorvelButton_remove = nullptr;
    QPushButton* button_merge = nullptr;
    QPushButton* button_clip = nullptr;

    // ---- controls: preview player
    QFrame* Panel1 = nullptr;
    TKorvelButton* KorvelButton_play = nullptr;
    TKorvelButton* KorvelButton_pause = nullptr;
    TKorvelButton* KorvelButton_stop = nullptr;
    TKorvelButton* KorvelButton_shot = nullptr;
    TKorvelButton* KorvelButton_open = nullptr;
    QSlider* bsSkinSlider2 = nullptr;
    QLabel* PLAY_BAR = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;
    QSlider* SOUND_VOL = nullptr;
    TKorvelImage* SOUND_ON = nullptr;
    TKorvelImage* SOUND_OFF = nullptr;

    // ---- controls: profile bar and quality boxes
    TKorvelImage* profile_bar = nullptr;
    QMenu* PROMenu = nullptr;
    QComboBox* Video_size = nullptr;
    QComboBox* video_quality = nullptr;
    QComboBox* audio_quality = nullptr;
    QPushButton* Button_set = nullptr;

    // ---- controls: output folder, run
    QLineEdit* video_name1 = nullptr;
    TKorvelButton* KorvelButton5 = nullptr;
    QPushButton* bsSkinButton1 = nullptr;
    TKorvelButton* KorvelButton_RUN = nullptr;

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
    QAction* N1231 = nullptr;        // File > Add Files
    QAction* N34531 = nullptr;       // File > Add Folder
    QAction* Information1 = nullptr;
    QAction* N5671 = nullptr;        // File > Preferences...
    QAction* Exit1 = nullptr;
    QAction* Remove2 = nullptr;
    QAction* Clear1 = nullptr;
    QAction* SelectAll1 = nullptr;
    QAction* ProfileSettings1 = nullptr;
    QAction* CheckAll1 = nullptr;
    QAction* UncheckAll1 = nullptr;
    QAction* casdf1 = nullptr;       // Tools > Add Profile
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
    QString CurrentFile;       // file selected for the preview, empty when none
    bool ProfileUpdating = false;

    // ==== profiles: declared here, defined in src/profiles/form1_profiles.cpp ====

    // ==== tasks: declared here, defined in src/tasks/form1_tasks.cpp ====

    // ==== player: declared here, defined in src/player/form1_player.cpp ====

    // ==== conversion: declared here, defined in src/conversion/form1_conversion.cpp ====

    // ==== tools (clip, merge): declared here, defined in src/tools/form1_tools.cpp ====

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void CreateControls();
    void CreateMenus();
    void CreateTray();
    void CenterOnScreen();
    void SelectAfterDone(int index);

    QString m_exeFolder;
    quillon::Settings m_settings;
    bool m_startupOk = true;
    bool m_inTray = false;
    bool m_closing = false;

    std::unique_ptr<quillon::media::MediaModuleLoader> m_loader;
    quillon::media::TMediaModule* m_module = nullptr;
    std::unique_ptr<quillon::media::TAVProbe> m_probe;
    std::unique_ptr<quillon::media::TFFmpegVCL> m_engine;
    std::unique_ptr<quillon::media::TFFPlayer> m_player;
    std::unique_ptr<quillon::media::TSnapshotWriter> m_snapshotWriter;
    std::unique_ptr<quillon::media::TSoundPlayer> m_soundPlayer;
};
