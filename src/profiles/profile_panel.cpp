/*
 * Builds the output profile panel's controls at fixed client-area positions and loads the
 * catalogue, then the user profiles, into its library at start-up. The library is a member built
 * before the controller. The controller is created after the controls and gets the library, the
 * settings, this panel and the task list. Most slots pass straight through to it. The bar's enter,
 * leave, mouse and key events reach the panel through an event filter, which repaints the bar and
 * emits profileBarActivated.
 */
#include "profile_panel.h"

#include "profiles/profile_controller.h"
#include "profiles/profile_menu.h"
#include "profiles/profile_menu_logic.h"
#include "profiles/profile_pictures.h"
#include "widgets/hover_image.h"
#include "widgets/message_box.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace {

const char* const kMissingFiles =
    QT_TRANSLATE_NOOP("MainWindow", "Can not find required files, please reinstall!");

// The panel's top-left corner in the client area; the controls below are placed in client
// coordinates and moved by it.
const QPoint kOrigin(7, 312);

// Example: InClient(9, 312, w, 16) gives a rectangle at (2, 0) in panel coordinates.
QRect InClient(int x, int y, int w, int h)
{
    return QRect(x, y, w, h).translated(-kOrigin);
}

const QColor kBarBack(45, 62, 81);
const QColor kBarText(248, 248, 248);

} // namespace

QRect ProfilePanel::placement()
{
    // The 280x162 size spans client (7, 312) to (287, 474), exactly where the "Advanced" button
    // ends (187 + 100, 449 + 25).
    return QRect(kOrigin, QSize(280, 162));
}

ProfilePanel::ProfilePanel(quillon::Settings& settings, TaskListPanel& tasks, QWidget* parent)
    : QWidget(parent), m_library(settings)
{
    setObjectName(QStringLiteral("profilePanel"));
    setGeometry(placement());
    // The controls exist before the controller is made.
    createControls();
    m_controller = new quillon::ProfileController(m_library, settings, *this, tasks, this);
    // The first bar picture is the normal band alone, with no name until showProfileName runs.
    m_profileBar->setPixmap(quillon::profileBarBand(0, m_profileBar->size()));

    connect(m_qualityBoxes, &quillon::QualityBoxes::edited, this, &ProfilePanel::qualityEdited);
    connect(m_advancedButton, &QPushButton::clicked, this, &ProfilePanel::openSettings);
    // The command repeats the button's enabled check, so it does nothing while "Advanced" is
    // disabled.
    connect(m_profileSettingsAction, &QAction::triggered, this, [this] {
        if (m_advancedButton->isEnabled())
            openSettings();
    });
}

ProfilePanel::~ProfilePanel() = default;

void ProfilePanel::createControls()
{
    auto* caption = new QLabel(tr("Profile:"), this);
    caption->setObjectName(QStringLiteral("profileCaption"));
    // The caption's width follows the translated text.
    caption->setGeometry(InClient(9, 312, caption->sizeHint().width(), 16));
    m_profileBar = new HoverImage(this);
    m_profileBar->setObjectName(QStringLiteral("profileBar"));
    m_profileBar->setGeometry(InClient(7, 330, 280, 26));
    m_profileBar->setActionText(tr("Profile"), tr("Choose the output profile"));
    // The filter routes the bar's events to eventFilter below.
    m_profileBar->installEventFilter(this);

    m_qualityBoxes = new quillon::QualityBoxes(quillon::QualityBoxes::Layout::Panel, this);
    // Only moved: the boxes keep their own size. The top-left works out to (0, 48) in the panel.
    m_qualityBoxes->move(InClient(7, 360, 0, 0).topLeft());
    m_advancedButton = new QPushButton(tr("Advanced"), this);
    m_advancedButton->setObjectName(QStringLiteral("advancedButton"));
    m_advancedButton->setGeometry(InClient(187, 449, 100, 25));
    // Both stay disabled until setSettingsEnabled(true), as showTask does for a task with a
    // profile.
    m_advancedButton->setEnabled(false);

    m_profileSettingsAction = new QAction(tr("&Profile Settings"), this);
    m_profileSettingsAction->setObjectName(QStringLiteral("profileSettingsAction"));
    m_profileSettingsAction->setEnabled(false);
}

bool ProfilePanel::loadProfiles(const QString& programFolder, const QString& settingsFolder)
{
    QString error;
    // The folder is joined to the file name as it is, so it must end with a separator.
    switch (m_library.loadCatalogue(programFolder + QStringLiteral("format.dat"), &error)) {
    case quillon::CatalogueResult::Status::Ok:
        break;
    case quillon::CatalogueResult::Status::Missing:
        // Both error messages are shown with no parent.
        quillon::showMessage(nullptr, quillon::MessageKind::Warning,
                             QCoreApplication::translate("MainWindow", kMissingFiles));
        return false;
    case quillon::CatalogueResult::Status::Broken:
        // A damaged catalogue ends the program like a missing one, after saying what is wrong.
        quillon::showMessage(nullptr, quillon::MessageKind::Error, error);
        return false;
    }
    // User profiles are read only after a good catalogue, so they follow it. Then the menu is
    // built, then the current profile is set.
    m_library.loadUserProfiles(settingsFolder + QStringLiteral("User.ini"));
    m_controller->buildProfileMenu();
    m_controller->initCurrentProfile();
    return true;
}

void ProfilePanel::setDialogs(ProfileSettingsDialog* settingsDialog, SaveProfileDialog* saveDialog)
{
    m_controller->setDialogs(settingsDialog, saveDialog);
}

QMenu* ProfilePanel::profileMenu() const
{
    return m_controller->menu();
}

void ProfilePanel::showProfileName(const QString& name, int category)
{
    m_shownName = name;
    m_shownCategory = category;
    // Always repaints in the normal look, even while the pointer is over the bar.
    paintProfileBar(BarLook::Normal);
}

quillon::QualityValues ProfilePanel::qualityValues() const
{
    return m_qualityBoxes->values();
}

void ProfilePanel::setQualityValues(const quillon::QualityValues& values)
{
    m_qualityBoxes->setValues(values);
}

void ProfilePanel::setVideoProblem(const QString& problem)
{
    m_qualityBoxes->setVideoProblem(problem);
}

void ProfilePanel::setSettingsEnabled(bool enabled)
{
    m_advancedButton->setEnabled(enabled);
    m_profileSettingsAction->setEnabled(enabled);
}

QPoint ProfilePanel::menuPosition(bool fromBar) const
{
    // Offsets from the bar's top-left: 200 right, and 55 up from the bar or 330 up from a command.
    return m_profileBar->mapToGlobal(QPoint(200, fromBar ? -55 : -330));
}

void ProfilePanel::paintProfileBar(BarLook look)
{
    const QSize size = m_profileBar->size();
    QPixmap picture(size);
    // The background colour goes first, so a missing band still leaves a dark bar with the name.
    picture.fill(kBarBack);
    QPainter painter(&picture);
    const QPixmap band = quillon::profileBarBand(static_cast<int>(look), size);
    if (!band.isNull())
        painter.drawPixmap(0, 0, band);
    // Example: a 26-high bar gives top 2, so the text box spans y 5 to 21 and the icon starts at y
    // 4.
    const int top = qMax(0, (size.height() - 21) / 2); // the band's layout is 21 high
    painter.setFont(quillon::pickerFont(12));
    painter.setPen(kBarText);
    // The text starts at x 25, right of the icon at x 5. With a 280-wide bar it is 235 wide and
    // ends at 260.
    painter.drawText(QRect(25, top + 3, size.width() - 45, 16), Qt::AlignLeft | Qt::AlignVCenter,
                     quillon::withoutAmpersands(m_shownName));
    const QPixmap icon = quillon::categoryIcon(m_shownCategory);
    if (!icon.isNull())
        painter.drawPixmap(5, top + 2, icon);
    // The painter is ended before the picture goes to the bar.
    painter.end();
    m_profileBar->setPixmap(picture);
}

bool ProfilePanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_profileBar)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Enter:
        paintProfileBar(BarLook::Hover);
        break;
    case QEvent::Leave:
        paintProfileBar(BarLook::Normal);
        break;
    case QEvent::MouseButtonPress:
        // The right button is ignored on press and release, so it neither opens the menu nor
        // changes the look.
        if (static_cast<QMouseEvent*>(event)->button() != Qt::RightButton) {
            paintProfileBar(BarLook::Pressed);
            emit profileBarActivated();
        }
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() != Qt::RightButton)
            paintProfileBar(BarLook::Normal);
        break;
    case QEvent::KeyPress: {
        // Space or Enter on the focused bar opens the menu as a click does.
        const auto* key = static_cast<QKeyEvent*>(event);
        // Any modifier but the keypad one makes the key pass through. The keypad one allows the
        // keypad's Enter.
        if (key->modifiers() & ~Qt::KeypadModifier)
            break;
        if (key->key() == Qt::Key_Space || key->key() == Qt::Key_Return ||
            key->key() == Qt::Key_Enter) {
            // Auto-repeat is consumed but does not open the menu again.
            if (!key->isAutoRepeat())
                emit profileBarActivated();
            return true;
        }
        break;
    }
    default:
        break;
    }
    // Handled events still go on to the base filter, so the bar receives them too.
    return QWidget::eventFilter(watched, event);
}

int ProfilePanel::applyProfile(int profileIndex)
{
    return m_controller->applyProfile(profileIndex);
}

void ProfilePanel::applyCurrentProfile()
{
    // The count of tasks that took the profile is dropped here.
    m_controller->applyProfile(m_library.currentProfile());
}

void ProfilePanel::giveCurrentProfile(const QModelIndex& task)
{
    // Only the added task takes the profile, by the quiet path.
    m_controller->applyProfileQuietly(m_library.currentProfile(), {task});
}

void ProfilePanel::showTask(quillon::TaskRecord* task)
{
    // A ProfileIndex of -1 counts as no profile.
    if (!task || task->ProfileIndex == -1) {
        m_controller->clearTaskSettings();
        return;
    }
    // The buttons are enabled before the controller fills in the task's values.
    setSettingsEnabled(true);
    m_controller->showTaskSettings(*task);
}

void ProfilePanel::openProfileMenu()
{
    // false means not from the bar, so the menu opens at the higher position.
    m_controller->openMenu(false);
}

void ProfilePanel::openSettings()
{
    m_controller->openSettings();
}
