// The main window's profile handlers: the catalogue and user profiles at start, the profile bar
// and menu, the quality boxes and the settings dialog. The work is done by ProfileController;
// these members only hand over.
#include "app/app_windows.h"
#include "app/korvel_image.h"
#include "app/main_window.h"
#include "app/message_box.h"
#include "profiles/form_savepro.h"
#include "profiles/form_seting.h"
#include "profiles/profile_controller.h"
#include "profiles/profile_menu.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>

bool TForm1::LoadProfiles()
{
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
    host.seting = [] { return Windows().Form_seting; };
    host.savePro = [] { return Windows().Form_SavePro; };
    Profiles = new quillon::ProfileController(host, this);
    // The owner-drawn menu takes the place of the plain one made with the controls.
    if (PROMenu != Profiles->Menu()) {
        delete PROMenu;
        PROMenu = Profiles->Menu();
    }
    connect(casdf1, &QAction::triggered, this, &TForm1::casdf1Click);
    connect(ProfileSettings1, &QAction::triggered, this, &TForm1::ProfileSettings1Click);
    connect(Button_set, &QPushButton::clicked, this, &TForm1::Button_setClick);

    if (!LoadCatalogue())
        return false;
    LoadUserProfiles();
    BuildProfileMenu();
    Profiles->InitCurrentProfile();
    return true;
}

bool TForm1::LoadCatalogue()
{
    QString error;
    switch (Profiles->LoadCatalogue(m_exeFolder + QStringLiteral("format.dat"), &error)) {
    case quillon::CatalogueResult::Status::Ok:
        return true;
    case quillon::CatalogueResult::Status::Missing:
        quillon::ShowMessage(nullptr, quillon::MessageKind::Warning,
                             QStringLiteral("Can not find required files, please reinstall!"));
        break;
    case quillon::CatalogueResult::Status::Broken:
        // A damaged catalogue ends the program like a missing one, after saying what is wrong.
        quillon::ShowMessage(nullptr, quillon::MessageKind::Error, error);
        break;
    }
    m_startupOk = false;
    return false;
}

void TForm1::LoadUserProfiles()
{
    Profiles->LoadUserProfiles(m_exeFolder + QStringLiteral("User.ini"));
}

void TForm1::BuildProfileMenu()
{
    Profiles->BuildProfileMenu();
}

void TForm1::PaintProfileBar(int look)
{
    Profiles->PaintProfileBar(static_cast<quillon::ProfileController::BarLook>(look));
}

void TForm1::RebuildRecentMenu()
{
    Profiles->RebuildRecentMenu();
}

void TForm1::PROMENUClick(QAction* item)
{
    Profiles->PROMENUClick(item);
}

void TForm1::casdf1Click()
{
    Profiles->OpenMenu(false);
}

void TForm1::ChangeProfile1Click()
{
    Profiles->OpenMenu(false);
}

int TForm1::ApplyProfile(int profileIndex)
{
    return Profiles ? Profiles->ApplyProfile(profileIndex) : 0;
}

void TForm1::ShowTaskSettings(quillon::TTree& task)
{
    if (Profiles)
        Profiles->ShowTaskSettings(task);
}

void TForm1::ClearTaskSettings()
{
    if (Profiles)
        Profiles->ClearTaskSettings();
}

void TForm1::Video_sizeChange(QComboBox* changed)
{
    if (Profiles)
        Profiles->Video_sizeChange(changed);
}

void TForm1::Button_setClick()
{
    if (TForm_seting* dialog = Profiles ? Profiles->Dialog() : nullptr)
        dialog->exec();
}

void TForm1::ProfileSettings1Click()
{
    if (Button_set->isEnabled())
        Button_setClick();
}

void TForm1::SaveUserProfile(const quillon::TTree& task, const QString& name)
{
    Profiles->SaveUserProfile(task, name);
}

void TForm1::PushRecentProfile(int profileIndex)
{
    Profiles->PushRecentProfile(profileIndex);
}
