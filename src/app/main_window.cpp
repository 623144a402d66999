#include "main_window.h"

#include "app/about_box.h"
#include "app/desktop_notifier.h"
#include "app/queue_notice.h"
#include "app/window_state.h"
#include "conversion/options_builder.h"
#include "conversion/progress_dialog.h"
#include "media/media_loader.h"
#include "platform/shell.h"
#include "player/preview_panel.h"
#include "preferences/preferences_dialog.h"
#include "preferences/update_checker.h"
#include "profiles/profile_panel.h"
#include "tasks/media_info_dialog.h"
#include "tasks/task_list_panel.h"
#include "tools/clip_command.h"
#include "tools/merge_command.h"
#include "widgets/accessible_caption.h"
#include "widgets/fading_image_button.h"
#include "widgets/growing_layout.h"
#include "widgets/message_box.h"
#include "widgets/pictures.h"
#include "widgets/window_util.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSystemTrayIcon>
#include <QToolButton>
#include <exception>
#include <utility>

namespace {

// The client area's designed size: the window's default and smallest size.
constexpr int kClientWidth = 824;
constexpr int kClientHeight = 528;
// The preview's picture keeps this shape as it grows.
constexpr int kPictureWidth = 280;
constexpr int kPictureHeight = 209;

const char* const kMissingFiles =
    QT_TRANSLATE_NOOP("MainWindow", "Can not find required files, please reinstall!");
const char* const kHomePage = "https://www.quillon.example/";
const char* const kProductPage = "https://www.quillon.example/quillon/";
const char* const kSupportMail = "support@quillon.example";

FadingImageButton* MakeButton(QWidget* parent, const QString& name, const QString& picture, int x,
                              int y, bool fading = false)
{
    auto* b = new FadingImageButton(parent);
    b->setObjectName(name);
    b->setPicture(quillon::loadPicture(picture));
    b->setAni(fading);
    b->move(x, y);
    return b;
}

quillon::Settings::Places SettingsPlaces(const quillon::platform::AppFolders& folders)
{
    return {folders.settingsFolder, folders.programFolder, folders.outputFolder,
            folders.snapshotFolder, quillon::platform::isUserWritableFolder(folders.programFolder)};
}

// The media objects report failures through their results and never throw; an exception while
// they are stopped is a fault of the program. It is logged and closing goes on.
void ReportCloseFault(const char* step, const std::exception& e)
{
    qCritical("Quillon: error while %s: %s", step, e.what());
}

// How much the preview grows in a client area `extra` larger than designed: up to two fifths of
// the extra width, as far as the extra height lets the picture keep its shape. The list takes
// the rest of the width and all of the height.
QSize PreviewGrowth(QSize extra)
{
    const int width = std::max(
        0, std::min(extra.width() * 2 / 5, extra.height() * kPictureWidth / kPictureHeight));
    return QSize(width, width * kPictureHeight / kPictureWidth);
}

} // namespace

MainWindow::MainWindow(const StartupOptions& options, QWidget* parent)
    : QMainWindow(parent), m_folders(quillon::platform::appFoldersFor(options.exeFolder)),
      m_exeFolder(m_folders.programFolder), m_settings(SettingsPlaces(m_folders)),
      m_preferences(m_settings), m_module(options.module)
{
    // An installed copy keeps settings and merge temporaries in the user's folders; a folder
    // that cannot be made shows up as settings that are not kept, never as a failed start.
    quillon::platform::createUserFolders(m_folders);
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(tr("Quillon"));
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("clientArea"));
    client->setMinimumSize(kClientWidth, kClientHeight);
    client->resize(kClientWidth, kClientHeight);
    client->installEventFilter(this);
    setCentralWidget(client);

    if (!loadMediaModule()) {
        quillon::showMessage(nullptr, quillon::MessageKind::Warning, tr(kMissingFiles));
        m_startupOk = false;
        return;
    }
    createPanels();
    createOutputRow();
    createMenus();
    createTray();
    wirePanels();
    setKeyboardOrder();
    if (!m_profiles->loadProfiles(m_exeFolder, m_folders.settingsFolder)) {
        m_startupOk = false;
        return;
    }

    // The designed size unless the user left the window otherwise.
    resize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
    fitOnScreen();
    restoreWindowState();
}

void MainWindow::placePanels()
{
    QWidget* client = m_taskList ? m_taskList->parentWidget() : nullptr;
    if (!client || !m_preview || !m_profiles)
        return;
    const QSize extra =
        (client->size() - QSize(kClientWidth, kClientHeight)).expandedTo(QSize(0, 0));
    const QSize preview = PreviewGrowth(extra);
    m_preview->setGeometry(
        PreviewPanel::placement().adjusted(0, 0, preview.width(), preview.height()));
    m_profiles->setGeometry(ProfilePanel::placement().translated(0, preview.height()));
    m_taskList->setGeometry(
        TaskListPanel::placement().adjusted(preview.width(), 0, extra.width(), extra.height()));
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && m_taskList && watched == m_taskList->parentWidget())
        placePanels();
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::restoreWindowState()
{
    const quillon::WindowState kept = quillon::readWindowState(m_settings.Ini());
    m_taskList->restoreColumns(kept.columnWidths, kept.columnOrder);
    m_keptMaximized = kept.maximized;
    m_keptPlace = kept.normal;
    placeAsKept();
}

QMargins MainWindow::frameMargins() const
{
    // The frame is known once the window manager has framed the window; until then count a
    // usual title bar and border.
    const QMargins frame(geometry().left() - frameGeometry().left(),
                         geometry().top() - frameGeometry().top(),
                         frameGeometry().right() - geometry().right(),
                         frameGeometry().bottom() - geometry().bottom());
    return frame.isNull() ? QMargins(4, 30, 4, 4) : frame;
}

void MainWindow::placeAsKept()
{
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas << screen->availableGeometry();
    const QRect place = quillon::placeOnScreens(m_keptPlace, areas, frameMargins(),
                                                m_clientScroll ? QSize() : minimumSize());
    if (place.isNull())
        quillon::centreOnScreen(this);
    else
        setGeometry(place);
    if (m_keptMaximized)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void MainWindow::saveWindowState()
{
    quillon::WindowState state;
    state.normal = isMaximized() ? normalGeometry() : geometry();
    state.maximized = windowState().testFlag(Qt::WindowMaximized);
    state.columnWidths = m_taskList->columnWidths();
    state.columnOrder = m_taskList->columnOrder();
    quillon::writeWindowState(m_settings.Ini(), state);
}

void MainWindow::fitOnScreen()
{
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QSize room = screen->availableGeometry().size().shrunkBy(frameMargins());
    const int menuHeight = menuBar() ? menuBar()->sizeHint().height() : 0;
    const QSize whole(kClientWidth, kClientHeight + menuHeight);
    if (!m_clientScroll) {
        if (whole.width() <= room.width() && whole.height() <= room.height())
            return;
        m_clientScroll = new QScrollArea(this);
        m_clientScroll->setObjectName(QStringLiteral("clientScroll"));
        m_clientScroll->setFrameShape(QFrame::NoFrame);
        m_clientScroll->setWidgetResizable(true); // the client grows with the window
        m_clientScroll->setWidget(takeCentralWidget());
        setCentralWidget(m_clientScroll);
    }
    resize(size().boundedTo(room));
}

MainWindow::~MainWindow()
{
    try {
        // The player and the engine stop (no event of theirs reaches a panel any more) before
        // the panels and the surface the player draws into go; the module's objects go before
        // the module itself.
        if (quillon::media::MediaPlayer* player = m_media.player.get()) {
            player->OnFileOpen = nullptr;
            player->OnPosition = nullptr;
            player->OnState = nullptr;
            player->stop(true);
        }
        if (quillon::media::ConversionEngine* engine = m_media.engine.get()) {
            engine->OnProgress = nullptr;
            engine->OnTerminate = nullptr;
            engine->OnPreviewBitmap = nullptr;
            engine->OnCustomHook = nullptr;
            if (engine->isConverting())
                engine->stop(true);
        }
        if (m_trayIcon)
            m_trayIcon->hide();
        delete m_conversion;
        m_conversion = nullptr;
        delete centralWidget();
        releaseMedia();
    } catch (const std::exception& e) {
        ReportCloseFault("closing the main window", e);
    }
}

void MainWindow::releaseMedia()
{
    m_media.soundPlayer.reset();
    m_media.snapshotWriter.reset();
    m_media.player.reset();
    m_media.engine.reset();
    m_media.probe.reset();
}

bool MainWindow::loadMediaModule()
{
    // The probe, the engine and the player all come from the media module.
    if (!m_module) {
        QString why;
        m_loader =
            quillon::media::MediaModuleLoader::load(m_exeFolder + QStringLiteral("LibAV"), &why);
        if (!m_loader)
            return false;
        m_module = &m_loader->module();
    }
    m_media.probe = m_module->createProbe();
    m_media.makeProbe = [module = m_module] { return module->createProbe(); };
    m_media.engine = m_module->createEngine();
    m_media.player = m_module->createPlayer();
    m_media.snapshotWriter = m_module->createSnapshotWriter();
    m_media.soundPlayer = m_module->createSoundPlayer();
    return m_media.probe && m_media.engine && m_media.player;
}

void MainWindow::createPanels()
{
    QWidget* client = centralWidget();
    m_taskList = new TaskListPanel(m_media, client);
    m_preview = new PreviewPanel(m_media, client);
    m_profiles = new ProfilePanel(m_settings, *m_taskList, client);
    m_conversion = new ConversionController(m_media, m_taskList->model(), *this, m_exeFolder, this);
    m_conversion->setMergeFolder(m_folders.mergeFolder);
    // The file name's tooltip tells where the next run writes the task, as it would name it now.
    m_taskList->model().setOutputDescriber(
        [conversion = m_conversion](const quillon::TaskRecord& task) {
            quillon::TaskRecord copy = task;
            const auto output = quillon::buildOutputOptions(copy, conversion->buildContext());
            return output ? output->FileName : QString();
        });
    m_taskList->setPreferences(&m_preferences);
    m_preview->setPreferences(&m_preferences);
}

void MainWindow::createOutputRow()
{
    // The output folder along the bottom edge, Run at the bottom right.
    QWidget* client = centralWidget();
    auto* caption = new QLabel(tr("Output:"), client);
    caption->setObjectName(QStringLiteral("outputFolderCaption"));
    caption->setGeometry(9, 501, caption->sizeHint().width(), 16);
    m_outputFolderEdit = new QLineEdit(client);
    m_outputFolderEdit->setObjectName(QStringLiteral("outputFolderEdit"));
    m_outputFolderEdit->setReadOnly(true);
    m_outputFolderEdit->setGeometry(60, 497, 465, 24);
    quillon::nameByCaption(caption, m_outputFolderEdit);
    m_browseOutputFolderButton = MakeButton(client, QStringLiteral("browseOutputFolderButton"),
                                            QStringLiteral("browse"), 531, 497);
    m_browseOutputFolderButton->setActionText(tr("Browse for the output folder"),
                                              tr("Choose the output folder"));
    m_openOutputFolderButton = new QPushButton(tr("Open"), client);
    m_openOutputFolderButton->setObjectName(QStringLiteral("openOutputFolderButton"));
    m_openOutputFolderButton->setGeometry(569, 497, 75, 24);
    m_convertButton =
        MakeButton(client, QStringLiteral("convertButton"), QStringLiteral("run"), 714, 445, true);
    m_convertButton->setFixedSize(78, 78);
    m_convertButton->setActionText(tr("Convert"), tr("Convert the checked files"));
    m_convertButton->setEnabled(false);

    // In a larger window the row keeps to the bottom edge, the folder box takes the width and
    // Run keeps to the bottom right corner.
    auto* growing = new quillon::GrowingLayout(client, QSize(kClientWidth, kClientHeight));
    growing->add(caption, {0, 1, 0, 0});
    growing->add(m_outputFolderEdit, {0, 1, 1, 0});
    growing->add(m_browseOutputFolderButton, {1, 1, 0, 0});
    growing->add(m_openOutputFolderButton, {1, 1, 0, 0});
    growing->add(m_convertButton, {1, 1, 0, 0});

    connect(m_browseOutputFolderButton, &FadingImageButton::clicked, this,
            &MainWindow::onBrowseOutputFolder);
    connect(m_openOutputFolderButton, &QPushButton::clicked, this, &MainWindow::onOpenOutputFolder);
}

void MainWindow::createMenus()
{
    auto add = [this](QMenu* menu, const char* name, const char* text,
                      void (MainWindow::*handler)() = nullptr) {
        QAction* action = menu->addAction(tr(text));
        action->setObjectName(QString::fromLatin1(name));
        if (handler)
            connect(action, &QAction::triggered, this, handler);
        return action;
    };
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("mainMenuBar"));

    // Captions carry their mnemonics ("&"); no two items of one menu share one.
    QMenu* file = bar->addMenu(tr("&File"));
    file->addAction(m_taskList->addFilesAction());
    file->addAction(m_taskList->addFolderAction());
    file->addAction(m_taskList->informationAction());
    file->addSeparator();
    m_preferencesAction =
        add(file, "preferencesAction", QT_TR_NOOP("&Preferences..."), &MainWindow::onPreferences);
    file->addSeparator();
    m_exitAction = add(file, "exitAction", QT_TR_NOOP("E&xit"));
    connect(m_exitAction, &QAction::triggered, this, &QWidget::close);

    QMenu* edit = bar->addMenu(tr("&Edit"));
    edit->addAction(m_taskList->removeAction());
    edit->addAction(m_taskList->clearAction());
    edit->addAction(m_taskList->selectAllAction());
    edit->addSeparator();
    edit->addAction(m_profiles->profileSettingsAction());
    edit->addSeparator();
    edit->addAction(m_taskList->checkAllAction());
    edit->addAction(m_taskList->uncheckAllAction());

    QMenu* tools = bar->addMenu(tr("&Tools"));
    tools->addAction(m_taskList->addProfileAction());
    tools->addAction(m_taskList->mergeAction());
    tools->addAction(m_taskList->clipAction());

    QMenu* actions = bar->addMenu(tr("&Actions"));
    m_startConversionAction =
        add(actions, "startConversionAction", QT_TR_NOOP("&Start Conversion"));
    m_afterDoneMenu = actions->addMenu(tr("After &Done"));
    setUpListAndLog(actions);
    m_afterDoneMenu->setObjectName(QStringLiteral("afterDoneMenu"));
    m_afterDoneGroup = new QActionGroup(this);
    m_afterDoneGroup->setExclusive(true);
    // In the order of the preferences' after-done choices.
    const std::pair<const char*, const char*> afterDone[] = {
        {"afterDoneNothingAction", QT_TR_NOOP("&No Action")},
        {"afterDoneExitAction", QT_TR_NOOP("E&xit")},
        {"afterDoneOpenFolderAction", QT_TR_NOOP("&Open Destination Folder")},
        {"afterDoneExitAndOpenFolderAction", QT_TR_NOOP("Exit &and Open Destination Folder")},
        {"afterDoneRestartAction", QT_TR_NOOP("&Restart Computer")},
        {"afterDoneShutDownAction", QT_TR_NOOP("S&hut Down")},
    };
    for (int i = 0; i < 6; ++i) {
        QAction* a = add(m_afterDoneMenu, afterDone[i].first, afterDone[i].second);
        a->setCheckable(true);
        m_afterDoneGroup->addAction(a);
        connect(a, &QAction::triggered, this, [this, i] { selectAfterDone(i); });
    }
    showAfterDone(m_preferences.afterDoneIndex());

    QMenu* help = bar->addMenu(tr("&Help"));
    connect(add(help, "homePageAction", QT_TR_NOOP("H&ome Page")), &QAction::triggered, this,
            [] { quillon::platform::shellOpen(QString::fromLatin1(kHomePage)); });
    connect(add(help, "productPageAction", QT_TR_NOOP("&Product Page")), &QAction::triggered, this,
            [] { quillon::platform::shellOpen(QString::fromLatin1(kProductPage)); });
    QAction* helpAction = add(help, "helpAction", QT_TR_NOOP("&Help"));
    connect(helpAction, &QAction::triggered, this,
            [this] { quillon::platform::shellOpen(m_exeFolder + QStringLiteral("Help.CHM")); });
    connect(add(help, "emailAction", QT_TR_NOOP("&Email")), &QAction::triggered, this, [] {
        quillon::platform::shellOpen(QStringLiteral("mailto:") + QString::fromLatin1(kSupportMail));
    });
    help->addSeparator();
    m_aboutAction = add(help, "aboutAction", QT_TR_NOOP("&About"), &MainWindow::onAbout);

    // The usual keys. They act while the window is active, like the menu items themselves; a
    // line edit with the focus keeps its own Ctrl+A and Delete.
    m_taskList->addFilesAction()->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    m_taskList->addFolderAction()->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    m_taskList->removeAction()->setShortcut(QKeySequence(Qt::Key_Delete));
    m_taskList->selectAllAction()->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    m_startConversionAction->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    helpAction->setShortcut(QKeySequence(Qt::Key_F1));

    // The frame's "minimise to the notification area" button.
    auto* toTray = new QToolButton(bar);
    toTray->setObjectName(QStringLiteral("trayButton"));
    toTray->setToolTip(tr("Minimize to tray"));
    toTray->setAccessibleName(toTray->toolTip());
    toTray->setIcon(QIcon(quillon::loadPicture(QStringLiteral("to_tray"), QSize(16, 16))));
    toTray->setAutoRaise(true);
    connect(toTray, &QToolButton::clicked, this, &MainWindow::hideToTray);
    bar->setCornerWidget(toTray, Qt::TopRightCorner);
}

void MainWindow::createTray()
{
    for (int i = 0; i <= 10; ++i)
        m_trayPictures.push_back(quillon::trayPicture(i));
    m_trayMenu = new QMenu(this);
    m_trayMenu->setObjectName(QStringLiteral("trayMenu"));
    m_openWindowAction = m_trayMenu->addAction(tr("Open Window"));
    m_openWindowAction->setObjectName(QStringLiteral("openWindowAction"));
    m_trayMenu->addAction(m_conversion->trayPauseAction());
    m_trayMenu->addAction(m_conversion->trayExitAction());
    connect(m_openWindowAction, &QAction::triggered, this, &MainWindow::onOpenWindow);

    m_trayIcon = new QSystemTrayIcon(this);
    m_trayIcon->setObjectName(QStringLiteral("trayIcon"));
    m_trayIcon->setIcon(QIcon(m_trayPictures[0]));
    m_trayIcon->setToolTip(tr("Quillon"));
    connect(m_trayIcon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) { onTrayActivated(reason); });
}

// The map of the window: who tells whom what.
void MainWindow::wirePanels()
{
    TaskListPanel* tasks = m_taskList;
    PreviewPanel* preview = m_preview;
    ProfilePanel* profiles = m_profiles;
    ConversionController* conversion = m_conversion;

    // The list drives the preview.
    connect(tasks, &TaskListPanel::fileDurationProbed, preview, &PreviewPanel::setDurationText);
    connect(tasks, &TaskListPanel::previewFileSelected, preview, &PreviewPanel::showFile);
    connect(tasks, &TaskListPanel::selectionEmptied, preview, &PreviewPanel::unloadFile);
    connect(tasks, &TaskListPanel::removingTasks, preview, &PreviewPanel::stopPlayback);
    connect(tasks, &TaskListPanel::tasksRemoved, preview, &PreviewPanel::resetTimes);
    connect(tasks, &TaskListPanel::listCleared, preview, &PreviewPanel::resetControls);

    // The list and the profiles: new tasks take the current profile, the selected task shows
    // its values, "Add Profile" and "Change Profile" open the picker.
    connect(tasks, &TaskListPanel::taskAdded, profiles, &ProfilePanel::giveCurrentProfile);
    connect(tasks, &TaskListPanel::selectedTaskChanged, profiles, &ProfilePanel::showTask);
    connect(tasks, &TaskListPanel::changeProfileRequested, profiles,
            &ProfilePanel::openProfileMenu);

    // Run: enabled by the list's rules; the run freezes the list and repaints it as tasks move.
    connect(tasks, &TaskListPanel::runnableChanged, this, [this](bool runnable) {
        m_convertButton->setEnabled(runnable);
        m_startConversionAction->setEnabled(runnable);
    });
    connect(m_convertButton, &FadingImageButton::clicked, this, &MainWindow::onConvert);
    connect(m_startConversionAction, &QAction::triggered, this, [this] {
        if (m_convertButton->isEnabled())
            onConvert();
    });
    connect(conversion, &ConversionController::runStarted, this, [this, tasks] {
        m_convertButton->setEnabled(false);
        tasks->setRunActive(true);
    });
    connect(conversion, &ConversionController::runEnded, tasks,
            [tasks] { tasks->setRunActive(false); });
    // Files handed over during a run wait for its end.
    connect(conversion, &ConversionController::runStarted, this, [this] { m_runActive = true; });
    connect(conversion, &ConversionController::runEnded, this, [this] {
        m_runActive = false;
        QMetaObject::invokeMethod(this, &MainWindow::addPendingPaths, Qt::QueuedConnection);
    });
    connect(conversion, &ConversionController::listRefreshNeeded, tasks, &TaskListPanel::refresh);
    connect(conversion, &ConversionController::trayProgressChanged, this,
            &MainWindow::setTrayProgress);
    connect(conversion, &ConversionController::queueFinished, this, &MainWindow::onQueueFinished);

    // The after-done menu follows the preferences' choice, whoever changes it.
    connect(&m_preferences, &quillon::Preferences::changed, this, &MainWindow::onPreferenceChanged);

    // The output folder row feeds the run.
    connect(m_outputFolderEdit, &QLineEdit::textChanged, conversion,
            &ConversionController::setOutputFolder);
    m_outputFolderEdit->setText(m_settings.outputDir());

    // The clip and merge commands are wired in setDialogs(), with their dialogs.
}

void MainWindow::setKeyboardOrder()
{
    // Controls of every panel, by their names; a control a panel does not have is left out.
    static const char* const kOrder[] = {
        // the player column
        "playButton", "pauseButton", "stopButton", "snapshotButton", "openSnapshotFolderButton",
        "soundOnImage", "soundOffImage", "volumeSlider", "positionSlider", "profileBar",
        "frameSizeBox", "videoBitRateBox", "audioBitRateBox", "advancedButton",
        // the list column
        "addFilesBigButton", "taskView", "addFilesButton", "removeButton", "mergeButton",
        "clipButton",
        // the bottom row
        "outputFolderEdit", "browseOutputFolderButton", "openOutputFolderButton", "convertButton"};
    QWidget* previous = nullptr;
    for (const char* name : kOrder) {
        QWidget* w = centralWidget()->findChild<QWidget*>(QLatin1String(name));
        if (!w)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
    // The list has the focus at the start.
    if (QWidget* list = centralWidget()->findChild<QWidget*>(QStringLiteral("taskView")))
        list->setFocus(Qt::OtherFocusReason);
}

void MainWindow::setNotifier(std::unique_ptr<DesktopNotifier> notifier)
{
    m_notifier = std::move(notifier);
}

void MainWindow::onQueueFinished(int converted, int failed)
{
    if (!m_notifier)
        return;
    const bool hidden = m_inTray || isHidden();
    if (!quillon::queueEndNeedsNotice(hidden, isMinimized(),
                                      QApplication::activeWindow() != nullptr))
        return;
    m_notifier->notify(tr("Conversion finished"), quillon::queueEndText(converted, failed));
}

void MainWindow::setDialogs(const MainWindowDialogs& dialogs)
{
    m_dialogs = dialogs;
    if (!m_startupOk)
        return;
    if (dialogs.mediaInfo)
        dialogs.mediaInfo->setSource(m_media.probe.get(),
                                     [preview = m_preview] { return preview->currentFile(); });
    m_taskList->setInfoDialog(dialogs.mediaInfo);
    m_profiles->setDialogs(dialogs.profileSettings, dialogs.saveProfile);
    m_conversion->setDialogs(dialogs.progress, &m_preferences);
    if (dialogs.clip) {
        auto* clip = new ClipCommand(m_taskList, m_preview, dialogs.clip, this);
        connect(m_taskList, &TaskListPanel::clipRequested, clip, &ClipCommand::run);
    }
    if (dialogs.merge) {
        m_conversion->setTaskIds(&m_taskList->taskIds());
        auto* merge = new MergeCommand(m_media, m_taskList, m_profiles, dialogs.merge, this);
        connect(m_taskList, &TaskListPanel::mergeRequested, merge, &MergeCommand::run);
    }
    if (dialogs.update) {
        m_updateChecker = new UpdateChecker(m_settings, dialogs.update, this, this);
        if (PreferencesDialog* prefs = dialogs.preferences) {
            prefs->setUpdateServerAvailable(m_updateChecker->hasUpdateServer());
            // Failures and "no newer version" are told only while the preferences are showing.
            connect(prefs, &PreferencesDialog::updateNowRequested, m_updateChecker,
                    [checker = m_updateChecker, prefs] { checker->check(prefs->isVisible()); });
            connect(m_updateChecker, &UpdateChecker::busyChanged, prefs,
                    &PreferencesDialog::setUpdateCheckRunning);
        }
    }
}

void MainWindow::runScheduledUpdateCheck()
{
    if (!m_updateChecker)
        return;
    const PreferencesDialog* prefs = m_dialogs.preferences;
    m_updateChecker->checkOnSchedule(QDate::currentDate(), m_preferences.updateCheck(),
                                     m_preferences.updateIntervalIndex(),
                                     prefs && prefs->isVisible());
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!event->spontaneous()) {
        // At the first show, placed again once the events of the show are handled: by then the
        // window manager has framed the window, and the frame counts. Later shows (back from
        // the notification area) keep the place the window had.
        if (!m_placedOnce) {
            m_placedOnce = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    fitOnScreen();
                    if (!isMaximized())
                        placeAsKept();
                },
                Qt::QueuedConnection);
        }
        if (!m_savedListOffered && m_startupOk) {
            m_savedListOffered = true;
            QMetaObject::invokeMethod(this, &MainWindow::offerSavedList, Qt::QueuedConnection);
        }
        // The automatic update check, once per run, as soon as the window stands on the screen
        // (its messages are modal and must not run inside the show event).
        if (!m_updateScheduleDone && m_startupOk) {
            m_updateScheduleDone = true;
            QMetaObject::invokeMethod(this, &MainWindow::runScheduledUpdateCheck,
                                      Qt::QueuedConnection);
        }
    }
}

void MainWindow::prepareClose()
{
    saveListNow();
    try {
        if (m_media.player)
            m_media.player->setAudioVolume(0);
        quillon::media::ConversionEngine* engine = m_media.engine.get();
        // Nothing to stop before the first run; the run's phase is Idle again once released, so
        // closing twice stops the engine once.
        if (!engine || !m_conversion || !m_conversion->run() ||
            m_conversion->run()->phase() == quillon::RunPhase::Idle)
            return;
        engine->OnCustomHook = nullptr;
        m_conversion->releaseRun();
        engine->stop(true);
        if (m_media.player) {
            m_media.player->OnFileOpen = nullptr;
            m_media.player->OnPosition = nullptr;
            m_media.player->OnState = nullptr;
        }
        m_media.probe.reset();
    } catch (const std::exception& e) {
        ReportCloseFault("stopping the media objects", e);
    }
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (m_closing) {
        event->accept();
        return;
    }
    m_closing = true;
    if (m_startupOk)
        saveWindowState();
    prepareClose();
    event->accept();
    QMainWindow::closeEvent(event);
    // Hidden in the notification area, the window is not the last visible one: end explicitly.
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

void MainWindow::setShellEnabled(bool enabled)
{
    // Disabling the window itself would disable its child dialogs too.
    if (centralWidget())
        centralWidget()->setEnabled(enabled);
    menuBar()->setEnabled(enabled);
}

void MainWindow::onBrowseOutputFolder()
{
    const QString folder = QFileDialog::getExistingDirectory(this, tr("Select Output Folder"),
                                                             m_outputFolderEdit->text());
    if (folder.isEmpty())
        return;
    const QString native = QDir::toNativeSeparators(folder);
    m_outputFolderEdit->setText(native);
    m_settings.setOutputDir(native);
}

void MainWindow::onOpenOutputFolder()
{
    quillon::platform::shellOpen(m_outputFolderEdit->text());
}

void MainWindow::onConvert()
{
    m_conversion->startRun();
}

void MainWindow::setTrayProgress(int tenths, const QString& toolTip)
{
    m_trayIcon->setIcon(QIcon(m_trayPictures[size_t(qBound(0, tenths, 10))]));
    m_trayIcon->setToolTip(toolTip);
}

void MainWindow::hideToTray()
{
    m_maximizedBeforeTray = isMaximized();
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        m_trayIcon->show();
        m_inTray = true;
        hide();
    } else {
        showMinimized();
    }
}

void MainWindow::restoreFromTray()
{
    m_inTray = false;
    m_trayIcon->hide();
    if (m_maximizedBeforeTray)
        showMaximized();
    else
        showNormal();
    raise();
    activateWindow();
}

void MainWindow::bringToFront()
{
    if (m_inTray) {
        restoreFromTray();
        return;
    }
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

void MainWindow::openPaths(const QStringList& paths)
{
    if (paths.isEmpty() || m_closing)
        return;
    m_pendingPaths += paths;
    addPendingPaths();
}

void MainWindow::addPendingPaths()
{
    // The list queues additions behind the one under way, in the order they arrive.
    if (m_runActive || m_closing || !m_taskList || m_pendingPaths.isEmpty())
        return;
    m_taskList->addPaths(std::exchange(m_pendingPaths, {}));
}

void MainWindow::onTrayActivated(int reason)
{
    switch (reason) {
    case QSystemTrayIcon::DoubleClick:
        onOpenWindow();
        break;
    case QSystemTrayIcon::Trigger:
    case QSystemTrayIcon::Context:
        raise();
        activateWindow();
        m_trayMenu->popup(QCursor::pos());
        break;
    default:
        break;
    }
}

void MainWindow::onOpenWindow()
{
    restoreFromTray();
    ProgressDialog* progress = m_dialogs.progress;
    // The progress dialog comes back with the window only while a run is on.
    if (!progress || !m_conversion || !m_conversion->isRunDialogOpen())
        return;
    progress->show();
    progress->raise();
    progress->activateWindow();
}

void MainWindow::onAbout()
{
    if (AboutBox* about = m_dialogs.about) {
        about->centreOnScreen();
        about->exec();
    }
}

void MainWindow::onPreferences()
{
    if (PreferencesDialog* prefs = m_dialogs.preferences)
        prefs->exec();
}

void MainWindow::selectAfterDone(int index)
{
    // The preferences hold the choice; their change checks the radio item again, so the menu,
    // the preferences dialog and the run always agree.
    m_preferences.setAfterDoneIndex(index);
    showAfterDone(m_preferences.afterDoneIndex());
}

void MainWindow::onPreferenceChanged(quillon::Preferences::Key key)
{
    if (key == quillon::Preferences::Key::AfterDone)
        showAfterDone(m_preferences.afterDoneIndex());
}

void MainWindow::showAfterDone(int index)
{
    const QList<QAction*> items = m_afterDoneGroup->actions();
    if (index >= 0 && index < items.size())
        items[index]->setChecked(true);
}
