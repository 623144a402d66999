#pragma once
// ProfilePanel: the output profile part of the main window. It owns the profile bar with its
// owner-drawn picker menu, the quality boxes (resolution, video and audio bit rate), "Advanced"
// and the "Profile Settings" command, and the profile library for the whole run: catalogue
// profiles first, then the user's. What it decides is done by its ProfileController, which
// talks to it through the methods and signals below. UI thread only.
#include "core/settings.h"
#include "core/task_record.h"
#include "profiles/profile.h"
#include "profiles/profile_library.h"
#include "profiles/quality_boxes.h"

#include <QWidget>

class QAction;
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

    // Works on the tasks selected in `tasks`; both outlive the panel.
    ProfilePanel(quillon::Settings& settings, TaskListPanel& tasks, QWidget* parent = nullptr);
    ~ProfilePanel() override;

    // Start-up: the catalogue "format.dat" of `programFolder` and the user profiles "User.ini"
    // of `settingsFolder` (both end with a separator), the picker menu and the current profile.
    // A missing or damaged catalogue has been reported to the user when this returns false; the
    // program then ends.
    bool loadProfiles(const QString& programFolder, const QString& settingsFolder);
    // The settings dialogs that "Advanced" and "Save as" use (not owned).
    void setDialogs(ProfileSettingsDialog* settingsDialog, SaveProfileDialog* saveDialog);

    quillon::ProfileLibrary& library() { return m_library; }
    const quillon::ProfileList& profiles() const { return m_library.profiles(); }
    // Position of the last catalogue profile; user profiles follow it.
    int catalogueLast() const { return m_library.catalogueLast(); }
    // The profile given to newly added files, and the name the bar shows.
    int currentProfile() const { return m_library.currentProfile(); }
    void setCurrentProfile(int profileIndex) { m_library.setCurrentProfile(profileIndex); }
    QString currentProfileName() const { return m_shownName; }
    // The category whose icon the bar shows (1 "Common Audio", 2 "User Defined").
    int currentProfileCategory() const { return m_shownCategory; }
    QMenu* profileMenu() const;
    QAction* profileSettingsAction() const { return m_profileSettingsAction; }
    quillon::ProfileController* controller() const { return m_controller; }

    // ---- what the controller shows here
    // The profile named on the bar, with the icon of its category.
    void showProfileName(const QString& name, int category);
    // The quality boxes' choices and texts (resolution, video and audio bit rate).
    quillon::QualityValues qualityValues() const;
    void setQualityValues(const quillon::QualityValues& values);
    void setVideoProblem(const QString& problem);
    // "Advanced" and "Profile Settings".
    void setSettingsEnabled(bool enabled);
    // Where the picker menu opens: beside the bar, higher when opened by a command than from
    // the bar itself. Global coordinates.
    QPoint menuPosition(bool fromBar) const;

public slots:
    // Applies a profile to the selected tasks; returns how many took it.
    int applyProfile(int profileIndex);
    // The selected tasks take the current profile, shown in the boxes.
    void applyCurrentProfile();
    // A task was added: it takes the current profile without it being shown (the boxes show
    // the task when it is selected).
    void giveCurrentProfile(const QModelIndex& task);
    // Fills the quality boxes from the selected task; null or a task without a profile empties
    // them and disables "Advanced".
    void showTask(quillon::TaskRecord* task);
    // Opens the picker beside the bar ("Add Profile", "Change Profile").
    void openProfileMenu();
    // "Advanced": the profile settings dialog for the selected task.
    void openSettings();

signals:
    // The user edited a quality box.
    void qualityEdited(quillon::QualityValues::Field field);
    // The bar was pressed with the left button, or Space or Enter was pressed on it.
    void profileBarActivated();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class BarLook { Normal = 0, Hover = 1, Pressed = 2 };

    void createControls();
    void paintProfileBar(BarLook look);

    quillon::ProfileLibrary m_library;
    quillon::ProfileController* m_controller = nullptr;

    HoverImage* m_profileBar = nullptr;
    quillon::QualityBoxes* m_qualityBoxes = nullptr;
    QPushButton* m_advancedButton = nullptr;
    QAction* m_profileSettingsAction = nullptr;

    QString m_shownName;
    int m_shownCategory = 0;
};
