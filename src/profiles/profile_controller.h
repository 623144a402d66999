#pragma once
#include "core/settings.h"
#include "profile.h"
#include "profile_library.h"
#include "quality_boxes.h"

#include <QModelIndexList>
#include <QObject>
#include <QPointer>

class QAction;
class QMenu;
class QPainter;
class ProfilePanel;
class ProfileSettingsDialog;
class SaveProfileDialog;
class TaskListPanel;

namespace quillon {

class ProfileMenu;

// The profile picker, the quality boxes and the profile settings dialog's actions: applies
// profiles to the tasks selected in the task list, shows the selected task's values in the
// panel's boxes and the dialog's, and writes the user's edits of them into that task. It talks
// to the panel, the task list and the dialogs through their public methods and signals; the
// profiles live in the panel's ProfileLibrary. Every object it is given outlives it. Runs on
// the user-interface thread only.
class ProfileController : public QObject {
    Q_OBJECT
public:
    // Creates the owner-drawn profile menu as a child of `panel`.
    ProfileController(ProfileLibrary& library, Settings& settings, ProfilePanel& panel,
                      TaskListPanel& tasks, QObject* parent = nullptr);
    ~ProfileController() override;

    ProfileMenu* menu() const { return m_menu; }
    // The settings dialog and the save-profile dialog (not owned; either may be null).
    void setDialogs(ProfileSettingsDialog* settingsDialog, SaveProfileDialog* saveDialog);

    // ---- start-up, after the library is loaded, in this order
    void buildProfileMenu();
    // Takes the current profile from "Setup.ini" and names it on the bar.
    void initCurrentProfile();

    // ---- profile bar and menu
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
    // Applies a profile to the selected tasks; returns how many took it.
    int applyProfile(int profileIndex);
    // Applies a profile to the given rows (list order) without showing it: the boxes stay as
    // they are. Returns how many took it.
    int applyProfileQuietly(int profileIndex, const QModelIndexList& rows);
    void showTaskSettings(TaskRecord& task);
    void clearTaskSettings();
    // The task all dialog actions and box edits work on: the top-level task of the first
    // selected row; null when nothing is selected.
    TaskRecord* firstSelectedTask() const;

    // ---- settings dialog
    // Shows the dialog modally for the selected task.
    void openSettings();
    // "Default": the task's profile values, "Auto" aspect and unchanged volume.
    void settingsDefault();
    // "Cancel": the values the task had when the dialog was shown go back into it, then the
    // boxes as for "Default".
    void settingsCancel();
    void saveUserProfile(const TaskRecord& task, const QString& name);
    void pushRecentProfile(int profileIndex);

private:
    // Applies the profile to the rows; `show` puts each task that takes it into the boxes.
    int applyProfileTo(int profileIndex, const QModelIndexList& rows, bool show);
    QModelIndex firstSelectedTop() const;
    QModelIndexList selectedRows() const;
    // The boxes (the panel's and the dialog's) show the task's values among its profile's
    // choices; allVideo fills the video boxes even for an audio-only profile.
    void showValues(Profile& profile, TaskRecord& task, bool allVideo);
    // What showing does to the values before they are shown: a profile without encoder list
    // offers "Default", and a task without encoder takes it (the video ones only for a video
    // profile or allVideo).
    static void fillDefaultEncoders(Profile& profile, TaskRecord& task, bool allVideo);
    void resetBoxes(TaskRecord& task, const OutputParams& values, bool fromProfile);
    // A box was edited by the user, in the panel or (fromDialog) in the settings dialog.
    void onQualityEdited(QualityValues::Field field, bool fromDialog);
    // Writes what the boxes show into the task: the edited box shared by panel and dialog
    // (none for -1), then every box only the dialog has.
    void writeBoxesIntoTask(const QModelIndex& top, TaskRecord& task, int sharedField,
                            bool fromDialog);
    void onDialogShown();
    void onSaveAsRequested();
    void showCurrentProfileName(const QString& name, int category);
    QAction* addProfileItem(QMenu* group, QChar kind, int profileIndex, const QString& caption);
    QMenu* groupMenu(int position) const;
    // Marks the size and rate boxes (red frame, the reason as tooltip) while the task's frame
    // size or rate is one its video encoder refuses; the task's note carries the reason too.
    void showVideoProblem(TaskRecord& task, const QString& before);

    ProfileLibrary& m_library;
    Settings& m_settings;
    ProfilePanel& m_panel;
    TaskListPanel& m_tasks;
    ProfileMenu* m_menu = nullptr;
    QPointer<ProfileSettingsDialog> m_dialog;
    QPointer<SaveProfileDialog> m_saveDialog;
    // The task's values when the settings dialog was last shown; "Cancel" puts them back.
    OutputParams m_snapshot;
    // The group of the last choice opens by itself once when the menu was opened from the bar.
    bool m_autoOpenLastGroup = false;
};

} // namespace quillon
