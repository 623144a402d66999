#include "profile_panel.h"

#include "widgets/hover_image.h"
#include "widgets/message_box.h"
#include "profiles/profile_controller.h"
#include "profiles/profile_menu.h"
#include "profiles/profile_pictures.h"
#include "profiles/profile_settings_dialog.h"
#include "tasks/task_list_panel.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

namespace {

const char* const kMissingFiles =
    QT_TRANSLATE_NOOP("MainWindow", "Can not find required files, please reinstall!");

// The panel's top-left corner in the client area; the controls below are placed in client
// coordinates and moved by it.
const QPoint kOrigin(7, 312);

QRect InClient(int x, int y, int w, int h)
{
    return QRect(x, y, w, h).translated(-kOrigin);
}

void MakeLabel(QWidget* parent, const QString& name, const QString& text, int x, int y)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(InClient(x, y, l->sizeHint().width(), 16));
}

QComboBox* MakeCombo(QWidget* parent, const QString& name, int x, int y, int w)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setGeometry(InClient(x, y, w, 22));
    c->setEditable(true); // the user may type a value the list lacks
    return c;
}

} // namespace

QRect ProfilePanel::placement()
{
    return QRect(kOrigin, QSize(280, 162));
}

ProfilePanel::ProfilePanel(quillon::Settings& settings, TaskListPanel& tasks, QWidget* parent)
    : QWidget(parent), m_settings(settings), m_tasks(tasks)
{
    setObjectName(QStringLiteral("profilePanel"));
    setGeometry(placement());
    createControls();

    quillon::ProfileHost host;
    host.window = this;
    host.profileBar = m_profileBar;
    host.frameSizeBox = m_frameSizeBox;
    host.videoBitRateBox = m_videoBitRateBox;
    host.audioBitRateBox = m_audioBitRateBox;
    host.advancedButton = m_advancedButton;
    host.profileSettingsAction = m_profileSettingsAction;
    host.taskView = m_tasks.view();
    host.taskModel = &m_tasks.model();
    host.settings = &m_settings;
    host.programUpdating = m_tasks.programUpdatingFlag();
    host.profiles = &m_profiles;
    host.catalogueLast = &m_catalogueLast;
    host.currentProfile = &m_currentProfile;
    host.currentProfileName = &m_currentProfileName;
    host.currentProfileCategory = &m_currentProfileCategory;
    host.autoOpenLastCategory = &m_autoOpenLastCategory;
    host.settingsDialog = [this] { return m_settingsDialog; };
    host.saveProfileDialog = [this] { return m_saveDialog; };
    m_controller = new quillon::ProfileController(host, this);
    m_profileBar->setPixmap(quillon::profileBarBand(0, m_profileBar->size()));

    connect(m_advancedButton, &QPushButton::clicked, this, &ProfilePanel::openSettings);
    connect(m_profileSettingsAction, &QAction::triggered, this, [this] {
        if (m_advancedButton->isEnabled())
            openSettings();
    });
}

ProfilePanel::~ProfilePanel() = default;

void ProfilePanel::createControls()
{
    MakeLabel(this, QStringLiteral("profileCaption"), tr("Profile:"), 9, 312);
    m_profileBar = new HoverImage(this);
    m_profileBar->setObjectName(QStringLiteral("profileBar"));
    m_profileBar->setGeometry(InClient(7, 330, 280, 26));
    m_profileBar->setActionText(tr("Profile"), tr("Choose the output profile"));

    MakeLabel(this, QStringLiteral("frameSizeCaption"), tr("Resolution:"), 9, 366);
    m_frameSizeBox = MakeCombo(this, QStringLiteral("frameSizeBox"), 110, 363, 177);
    MakeLabel(this, QStringLiteral("videoBitRateCaption"), tr("Video Bit Rate:"), 9, 394);
    m_videoBitRateBox = MakeCombo(this, QStringLiteral("videoBitRateBox"), 110, 391, 177);
    MakeLabel(this, QStringLiteral("audioBitRateCaption"), tr("Audio Bit Rate:"), 9, 422);
    m_audioBitRateBox = MakeCombo(this, QStringLiteral("audioBitRateBox"), 110, 419, 177);
    m_advancedButton = new QPushButton(tr("Advanced"), this);
    m_advancedButton->setObjectName(QStringLiteral("advancedButton"));
    m_advancedButton->setGeometry(InClient(187, 449, 100, 25));
    m_advancedButton->setEnabled(false);

    m_profileSettingsAction = new QAction(tr("&Profile Settings"), this);
    m_profileSettingsAction->setObjectName(QStringLiteral("profileSettingsAction"));
    m_profileSettingsAction->setEnabled(false);
}

bool ProfilePanel::loadProfiles(const QString& programFolder, const QString& settingsFolder)
{
    QString error;
    switch (m_controller->loadCatalogue(programFolder + QStringLiteral("format.dat"), &error)) {
    case quillon::CatalogueResult::Status::Ok:
        break;
    case quillon::CatalogueResult::Status::Missing:
        quillon::showMessage(nullptr, quillon::MessageKind::Warning,
                             QCoreApplication::translate("MainWindow", kMissingFiles));
        return false;
    case quillon::CatalogueResult::Status::Broken:
        // A damaged catalogue ends the program like a missing one, after saying what is wrong.
        quillon::showMessage(nullptr, quillon::MessageKind::Error, error);
        return false;
    }
    m_controller->loadUserProfiles(settingsFolder + QStringLiteral("User.ini"));
    m_controller->buildProfileMenu();
    m_controller->initCurrentProfile();
    return true;
}

void ProfilePanel::setDialogs(ProfileSettingsDialog* settingsDialog, SaveProfileDialog* saveDialog)
{
    m_settingsDialog = settingsDialog;
    m_saveDialog = saveDialog;
}

QMenu* ProfilePanel::profileMenu() const
{
    return m_controller->menu();
}

int ProfilePanel::applyProfile(int profileIndex)
{
    return m_controller->applyProfile(profileIndex);
}

void ProfilePanel::applyCurrentProfile()
{
    m_controller->applyProfile(m_currentProfile);
}

void ProfilePanel::showTask(quillon::TaskRecord* task)
{
    if (!task || task->ProfileIndex == -1) {
        m_controller->clearTaskSettings();
        return;
    }
    m_advancedButton->setEnabled(true);
    m_profileSettingsAction->setEnabled(true);
    m_controller->showTaskSettings(*task);
}

void ProfilePanel::openProfileMenu()
{
    m_controller->openMenu(false);
}

void ProfilePanel::openSettings()
{
    if (ProfileSettingsDialog* dialog = m_controller->dialog())
        dialog->exec();
}
