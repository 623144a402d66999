#pragma once
#include "core/settings.h"
#include "profile.h"
#include "profile_apply.h"
#include "profile_catalogue.h"
#include "tasks/task_model.h"
#include "user_profiles.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QMenu;
class QPainter;
class QPushButton;
class QTreeView;
class ProfileSettingsDialog;
class SaveProfileDialog;
class HoverImage;

namespace quillon {

class ProfileMenu;

// What the profile code works on: the main window's controls and its profile state. The main
// window fills it with pointers to its own members; tests fill it with controls of their own.
// Nothing here is owned.
struct ProfileHost {
    QWidget* window = nullptr;
    HoverImage* profileBar = nullptr;
    QComboBox* frameSizeBox = nullptr;
    QComboBox* videoBitRateBox = nullptr;
    QComboBox* audioBitRateBox = nullptr;
    QPushButton* advancedButton = nullptr;
    QAction* profileSettingsAction = nullptr;
    QTreeView* taskView = nullptr;
    TaskModel* taskModel = nullptr;
    Settings* settings = nullptr;
    bool* programUpdating = nullptr;
    ProfileList* profiles = nullptr;
    int* catalogueLast = nullptr;
    int* currentProfile = nullptr;
    QString* currentProfileName = nullptr;
    int* currentProfileCategory = nullptr;
    bool* autoOpenLastCategory = nullptr;
    // The settings dialogs; they may be created after the main window, so they are asked for
    // each time they are needed (null while they do not exist).
    std::function<ProfileSettingsDialog*()> settingsDialog;
    std::function<SaveProfileDialog*()> saveProfileDialog;
};

// The profile picker, the quality boxes and the profile settings dialog's actions. Runs on the
// user-interface thread only.
class ProfileController : public QObject {
    Q_OBJECT
public:
    enum class BarLook { Normal = 0, Hover = 1, Pressed = 2 };

    // Creates the owner-drawn profile menu as a child of host.window.
    explicit ProfileController(const ProfileHost& host, QObject* parent = nullptr);
    ~ProfileController() override;

    const ProfileHost& host() const { return m_host; }
    ProfileMenu* menu() const { return m_menu; }

    // ---- start-up, in this order
    // Fills the profile list from the catalogue file; false with the reason on failure.
    CatalogueResult::Status loadCatalogue(const QString& path, QString* error);
    void loadUserProfiles(const QString& userIniPath);
    void buildProfileMenu();
    // Reads the current profile ("ProFiles"/"Default"; one that names no profile falls back to
    // profile 0) and paints the bar.
    void initCurrentProfile();

    // ---- profile bar and menu
    void paintProfileBar(BarLook look);
    void rebuildRecentMenu();
    void rebuildUserMenu();
    // Opens the menu beside the bar: from the bar (fromBar) it opens the last used group by
    // itself, once; from "Add Profile" and "Change Profile" it does not.
    void openMenu(bool fromBar);
    void onProfileMenuItem(QAction* item);
    QSize measureMenuItem(const QMenu* menu, const QAction* item) const;
    void drawMenuItem(QPainter& painter, QMenu* menu, QAction* item, const QRect& rect,
                      bool highlighted);

    // ---- quality boxes
    int applyProfile(int profileIndex);
    void showTaskSettings(TaskRecord& task);
    void clearTaskSettings();
    void onQualityBoxChanged(QComboBox* changed);
    // The task all dialog actions and box changes work on: the top-level task of the first
    // selected row; null when nothing is selected.
    TaskRecord* firstSelectedTask() const;

    // ---- settings dialog actions
    // "Default": the task's profile values, "Auto" aspect and unchanged volume.
    void settingsDefault();
    // "Cancel": the snapshot back into the task, then the boxes as for "Default".
    void settingsCancel(const OutputParams& snapshot);
    void saveUserProfile(const TaskRecord& task, const QString& name);
    void pushRecentProfile(int profileIndex);

    int catalogueLast() const { return *m_host.catalogueLast; }
    const ProfileList& profiles() const { return *m_host.profiles; }

    // The settings dialog, bound to this controller on first sight; null while it does not exist.
    ProfileSettingsDialog* dialog();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QModelIndex firstSelectedTop() const;
    QModelIndexList selectedRows() const;
    // Fills the boxes from the task's profile and the given values; allVideo fills the video
    // boxes even for an audio-only profile.
    void showValues(Profile& profile, TaskRecord& task, bool allVideo);
    void resetBoxes(TaskRecord& task, const OutputParams& values, bool fromProfile);
    QAction* addProfileItem(QMenu* group, QChar kind, int profileIndex, const QString& caption);
    QMenu* groupMenu(int position) const;
    void repaintList();
    void enableSettings(bool on);
    // Marks the size and rate boxes (red frame, the reason as tooltip) while the task's frame
    // size or rate is one its video encoder refuses; the task's note carries the reason too.
    void showVideoProblem(TaskRecord& task, const QString& before);

    ProfileHost m_host;
    ProfileMenu* m_menu = nullptr;
    std::unique_ptr<UserProfileStore> m_userStore;
    QPointer<ProfileSettingsDialog> m_boundDialog;
};

} // namespace quillon
