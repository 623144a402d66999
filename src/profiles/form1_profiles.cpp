// The main window's profile handlers: the catalogue and user profiles at start, the profile bar
// and menu, the quality boxes and the settings dialog. The work is done by ProfileController;
// these members only hand over.
#include "app/app_windows.h"
#include "app/hover_image.h"
#include "app/main_window.h"
#include "app/message_box.h"
#include "profiles/profile_controller.h"
#include "profiles/profile_menu.h"
#include "profiles/profile_settings_dialog.h"
#include "profiles/save_profile_dialog.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>

bool MainWindow::loadProfiles()
{
    // The controller reaches the window's widgets and its profile state (list, current profile,
    // names, category, settings) through this host. Because these fields are pointers, the
    // controller's changes land in the window's own members.
    quillon::ProfileHost host;
    host.window = this;
    host.profile_bar = profile_bar;
    host.Video_size = Video_size;
    host.video_quality = video_quality;
    host.audio_quality = audio_quality;
    host.Button_set = Button_set;
    host.ProfileSettings1 = ProfileSettings1;
    host.Tree1 = Tree1;
    host.TaskList = TaskList;
    host.settings = &m_settings;
    host.ProfileUpdating = &ProfileUpdating;
    host.profiles = &ProfileList;
    host.CatalogueLast = &CatalogueLast;
    host.CurrentProfile = &CurrentProfile;
    host.CurrentProfileName = &CurrentProfileName;
    host.CurrentProfileCategory = &CurrentProfileCategory;
    host.AutoOpenLastCategory = &AutoOpenLastCategory;
    // These are looked up each time the controller calls them, not now, so the controller gets
    // whatever dialog windows() holds at that moment.
    host.seting = [] { return windows().Form_seting; };
    host.savePro = [] { return windows().Form_SavePro; };
    Profiles = new quillon::ProfileController(host, this);
    // The owner-drawn menu takes the place of the plain one made with the controls.
    if (PROMenu != Profiles->menu()) {
        delete PROMenu;
        PROMenu = Profiles->menu();
    }
    // These are connected only after Profiles is set, so the handlers reach a controller.
    connect(casdf1, &QAction::triggered, this, &MainWindow::casdf1Click);
    connect(ProfileSettings1, &QAction::triggered, this, &MainWindow::profileSettings1Click);
    connect(Button_set, &QPushButton::clicked, this, &MainWindow::button_setClick);

    // The catalogue comes first because user profiles follow its entries in ProfileList. On
    // failure nothing else is loaded and start-up stops.
    if (!loadCatalogue())
        return false;
    loadUserProfiles();
    buildProfileMenu();
    // This runs last, once the catalogue, the user profiles and the menu exist.
    Profiles->initCurrentProfile();
    return true;
}

bool MainWindow::loadCatalogue()
{
    QString error;
    // The catalogue is read from "format.dat" in the executable's folder. The controller fills
    // `error` for a damaged file.
    switch (Profiles->loadCatalogue(m_exeFolder + QStringLiteral("format.dat"), &error)) {
    case quillon::CatalogueResult::Status::Ok:
        return true;
    case quillon::CatalogueResult::Status::Missing:
        quillon::showMessage(nullptr, quillon::MessageKind::Warning,
                             QStringLiteral("Can not find required files, please reinstall!"));
        break;
    case quillon::CatalogueResult::Status::Broken:
        // A damaged catalogue ends the program like a missing one, after saying what is wrong.
        quillon::showMessage(nullptr, quillon::MessageKind::Error, error);
        break;
    }
    // Both failure kinds mark start-up as failed.
    m_startupOk = false;
    return false;
}

void MainWindow::loadUserProfiles()
{
    Profiles->loadUserProfiles(m_exeFolder + QStringLiteral("User.ini"));
}

void MainWindow::buildProfileMenu()
{
    Profiles->buildProfileMenu();
}

void MainWindow::paintProfileBar(int look)
{
    // The caller must pass the number of a valid BarLook value; the int is only cast.
    Profiles->paintProfileBar(static_cast<quillon::ProfileController::BarLook>(look));
}

void MainWindow::rebuildRecentMenu()
{
    Profiles->rebuildRecentMenu();
}

void MainWindow::promenuClick(QAction* item)
{
    Profiles->promenuClick(item);
}

void MainWindow::casdf1Click()
{
    Profiles->openMenu(false);
}

void MainWindow::changeProfile1Click()
{
    // This does the same as casdf1Click.
    Profiles->openMenu(false);
}

int MainWindow::applyProfile(int profileIndex)
{
    // Before loadProfiles has created the controller, this returns 0, and the guarded handlers
    // below do nothing.
    return Profiles ? Profiles->applyProfile(profileIndex) : 0;
}

void MainWindow::showTaskSettings(quillon::TaskRecord& task)
{
    if (Profiles)
        Profiles->showTaskSettings(task);
}

void MainWindow::clearTaskSettings()
{
    if (Profiles)
        Profiles->clearTaskSettings();
}

void MainWindow::video_sizeChange(QComboBox* changed)
{
    if (Profiles)
        Profiles->video_sizeChange(changed);
}

void MainWindow::button_setClick()
{
    // Nothing happens when there is no controller or the controller has no dialog.
    if (ProfileSettingsDialog* dialog = Profiles ? Profiles->dialog() : nullptr)
        dialog->exec();
}

void MainWindow::profileSettings1Click()
{
    // The menu item opens the dialog only while the button is enabled, so both follow the same
    // state.
    if (Button_set->isEnabled())
        button_setClick();
}

void MainWindow::saveUserProfile(const quillon::TaskRecord& task, const QString& name)
{
    Profiles->saveUserProfile(task, name);
}

void MainWindow::pushRecentProfile(int profileIndex)
{
    Profiles->pushRecentProfile(profileIndex);
}
