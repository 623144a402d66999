#pragma once
// ProfilePanel: the output profile part of the main window. It owns the profile bar with its
// owner-drawn picker menu, the quality boxes (resolution, video and audio bit rate), "Advanced"
// and the "Profile Settings" command, and holds the profile list for the whole run: catalogue
// profiles first, then the user's. The work is done by its ProfileController. UI thread only.
#include "core/settings.h"
#include "profiles/profile.h"
#include "core/task_record.h"

#include <QWidget>

class QAction;
class QComboBox;
class QMenu;
class QPushButton;
class HoverImage;
class ProfileSettingsDialog;
class SaveProfileDialog;
class TaskListPanel;

namespace quillon {
class ProfileController;
}

class ProfilePanel : public QWidget {
    Q_OBJECT
public:
    // Where the panel sits in the main window's client area.
    static QRect placement();

    // Works on the tasks selected in `tasks` and shares its "program is updating" flag.
    ProfilePanel(quillon::Settings& settings, TaskListPanel& tasks, QWidget* parent = nullptr);
    ~ProfilePanel() override;

    // Start-up: the catalogue "format.dat" of `programFolder` and the user profiles "User.ini"
    // of `settingsFolder` (both end with a separator), the picker menu and the current profile.
    // A missing or damaged catalogue has been reported to the user when this returns false; the
    // program then ends.
    bool loadProfiles(const QString& programFolder, const QString& settingsFolder);
    // The settings dialogs that "Advanced" and "Save" use (not owned).
    void setDialogs(ProfileSettingsDialog* settingsDialog, SaveProfileDialog* saveDialog);

    const quillon::ProfileList& profiles() const { return m_profiles; }
    // Position of the last catalogue profile; user profiles follow it.
    int catalogueLast() const { return m_catalogueLast; }
    // The profile given to newly added files, and its name shown on the bar.
    int currentProfile() const { return m_currentProfile; }
    void setCurrentProfile(int profileIndex) { m_currentProfile = profileIndex; }
    QString currentProfileName() const { return m_currentProfileName; }
    QMenu* profileMenu() const;
    QAction* profileSettingsAction() const { return m_profileSettingsAction; }
    quillon::ProfileController* controller() const { return m_controller; }

public slots:
    // Applies a profile to the selected tasks; returns how many took it. Leaves the updating
    // flag set: the caller clears it when its own work is done.
    int applyProfile(int profileIndex);
    // A task was added and selected: it takes the current profile.
    void applyCurrentProfile();
    // Fills the quality boxes from the selected task; null or a task without a profile empties
    // them and disables "Advanced".
    void showTask(quillon::TaskRecord* task);
    // Opens the picker beside the bar ("Add Profile", "Change Profile").
    void openProfileMenu();
    // "Advanced": the profile settings dialog for the selected task.
    void openSettings();

private:
    void createControls();

    quillon::Settings& m_settings;
    TaskListPanel& m_tasks;
    quillon::ProfileController* m_controller = nullptr;

    HoverImage* m_profileBar = nullptr;
    QComboBox* m_frameSizeBox = nullptr;
    QComboBox* m_videoBitRateBox = nullptr;
    QComboBox* m_audioBitRateBox = nullptr;
    QPushButton* m_advancedButton = nullptr;
    QAction* m_profileSettingsAction = nullptr;

    quillon::ProfileList m_profiles;
    int m_catalogueLast = -1;
    int m_currentProfile = 0;
    QString m_currentProfileName;
    int m_currentProfileCategory = 0;
    bool m_autoOpenLastCategory = false;
    ProfileSettingsDialog* m_settingsDialog = nullptr;
    SaveProfileDialog* m_saveDialog = nullptr;
};
