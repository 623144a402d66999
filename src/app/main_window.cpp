#include "main_window.h"

#include "app/app_windows.h"
#include "app/fading_image_button.h"
#include "app/hover_image.h"
#include "app/message_box.h"
#include "app/pictures.h"
#include "app/window_util.h"
#include "media/media_loader.h"
#include "platform/app_paths.h"
#include "platform/shell.h"
#include "profiles/profile_pictures.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QSystemTrayIcon>
#include <QToolButton>
#include <QTreeView>

namespace {

constexpr int kClientWidth = 824;
constexpr int kClientHeight = 528;
constexpr int kCloseTimerMs = 1000;
constexpr int kMergeTimerMs = 500;

const char* const kMissingFiles = "Can not find required files, please reinstall!";
const char* const kHomePage = "https://www.quillon.example/";
const char* const kProductPage = "https://www.quillon.example/quillon/";
const char* const kSupportMail = "support@quillon.example";

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, int x, int y,
                  int w = -1, int h = 16)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    if (w < 0)
        w = l->sizeHint().width();
    l->setGeometry(x, y, w, h);
    return l;
}

FadingImageButton* MakeButton(QWidget* parent, const QString& name, const QString& picture, int x,
                              int y, bool ani = false)
{
    auto* b = new FadingImageButton(parent);
    b->setObjectName(name);
    b->setPicture(quillon::loadPicture(picture));
    b->setAni(ani);
    b->move(x, y);
    return b;
}

QComboBox* MakeCombo(QWidget* parent, const QString& name, int x, int y, int w)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setGeometry(x, y, w, 22);
    c->setEditable(true); // the user may type a value the list lacks
    return c;
}

} // namespace

AppWindows& windows()
{
    static AppWindows windows;
    return windows;
}

MainWindow::MainWindow(const StartupOptions& options, QWidget* parent)
    : QMainWindow(parent), m_exeFolder(options.exeFolder), m_settings(options.exeFolder),
      m_module(options.module)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Quillon"));
    windows().Form1 = this;
    createControls();
    createMenus();
    createTray();
    formCreate();
}

MainWindow::~MainWindow()
{
    formDestroy();
    // The dialogs are this window's children and go with it.
    if (windows().Form1 == this)
        windows() = AppWindows{};
}

void MainWindow::createControls()
{
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("Client"));
    client->setFixedSize(kClientWidth, kClientHeight);
    setCentralWidget(client);

    // File list, with the empty-list picture over it while nothing is listed.
    TaskList = new quillon::TaskModel(this);
    Tree1 = new QTreeView(client);
    Tree1->setObjectName(QStringLiteral("Tree1"));
    Tree1->setGeometry(300, 23, 518, 368);
    Tree1->setModel(TaskList);
    Tree1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Tree1->setSortingEnabled(false);
    Tree1->setRootIsDecorated(true);
    Tree1->setAllColumnsShowFocus(true);
    Tree1->setUniformRowHeights(true);
    Tree1->header()->setSectionsMovable(true);
    Tree1->header()->setSectionsClickable(false);
    Tree1->header()->setStretchLastSection(false);
    static const int kWidths[quillon::TaskModel::ColumnCount] = {180, 60, 60, 50, 86, 50};
    for (int c = 0; c < quillon::TaskModel::ColumnCount; ++c)
        Tree1->header()->resizeSection(c, kWidths[c]);

    MAIN_LOGO = new QFrame(client);
    MAIN_LOGO->setObjectName(QStringLiteral("MAIN_LOGO"));
    MAIN_LOGO->setGeometry(299, 23, 518, 368);
    auto* logoPicture = new QLabel(MAIN_LOGO);
    logoPicture->setObjectName(QStringLiteral("MAIN_LOGO_picture"));
    logoPicture->setGeometry(0, 0, 518, 368);
    logoPicture->setPixmap(quillon::loadPicture(QStringLiteral("main_logo"), QSize(518, 368)));
    KorvelButton_add = MakeButton(MAIN_LOGO, QStringLiteral("KorvelButton_add"),
                                  QStringLiteral("add_big"), 0, 0, true);
    KorvelButton_add->move((518 - KorvelButton_add->width()) / 2,
                           (368 - KorvelButton_add->height()) / 2 + 40);

    KorvelButton_ADD1 =
        MakeButton(client, QStringLiteral("KorvelButton_ADD1"), QStringLiteral("add"), 300, 396);
    KorvelButton_remove =
        MakeButton(client, QStringLiteral("KorvelButton_remove"), QStringLiteral("remove"),
                   300 + KorvelButton_ADD1->width() + 6, 396);
    KorvelButton_remove->setEnabled(false);
    button_merge = new QPushButton(QStringLiteral("Merge"), client);
    button_merge->setObjectName(QStringLiteral("button_merge"));
    button_merge->setGeometry(660, 398, 75, 25);
    button_merge->setEnabled(false);
    button_clip = new QPushButton(QStringLiteral("Clip"), client);
    button_clip->setObjectName(QStringLiteral("button_clip"));
    button_clip->setGeometry(743, 398, 75, 25);
    button_clip->setEnabled(false);

    // Preview player.
    MakeLabel(client, QStringLiteral("Label_preview"), QStringLiteral("Preview"), 9, 6);
    Panel1 = new QFrame(client);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(7, 29, 280, 209);
    Panel1->setAutoFillBackground(true);
    QPalette black = Panel1->palette();
    black.setColor(QPalette::Window, Qt::black);
    Panel1->setPalette(black);
    Panel1->setAccessibleName(QStringLiteral("display"));

    KorvelButton_play =
        MakeButton(client, QStringLiteral("KorvelButton_play"), QStringLiteral("play"), 9, 243);
    KorvelButton_pause =
        MakeButton(client, QStringLiteral("KorvelButton_pause"), QStringLiteral("pause"), 39, 243);
    KorvelButton_stop =
        MakeButton(client, QStringLiteral("KorvelButton_stop"), QStringLiteral("stop"), 69, 243);
    KorvelButton_shot =
        MakeButton(client, QStringLiteral("KorvelButton_shot"), QStringLiteral("shot"), 99, 243);
    KorvelButton_open = MakeButton(client, QStringLiteral("KorvelButton_open"),
                                   QStringLiteral("open_folder"), 129, 243, true);
    for (FadingImageButton* b :
         {KorvelButton_play, KorvelButton_pause, KorvelButton_stop, KorvelButton_shot})
        b->setEnabled(false);

    SOUND_ON = new HoverImage(client);
    SOUND_ON->setObjectName(QStringLiteral("SOUND_ON"));
    SOUND_ON->setPixmap(quillon::loadPicture(QStringLiteral("sound_on"), QSize(20, 18)));
    SOUND_ON->setGeometry(177, 245, 20, 18);
    SOUND_OFF = new HoverImage(client);
    SOUND_OFF->setObjectName(QStringLiteral("SOUND_OFF"));
    SOUND_OFF->setPixmap(quillon::loadPicture(QStringLiteral("sound_off"), QSize(20, 18)));
    SOUND_OFF->setGeometry(177, 245, 20, 18);
    SOUND_OFF->hide();
    SOUND_OFF->raise();
    SOUND_VOL = new QSlider(Qt::Horizontal, client);
    SOUND_VOL->setObjectName(QStringLiteral("SOUND_VOL"));
    SOUND_VOL->setGeometry(200, 245, 84, 18);
    SOUND_VOL->setRange(0, 128);
    SOUND_VOL->setValue(128);
    SOUND_VOL->setEnabled(false);

    bsSkinSlider2 = new QSlider(Qt::Horizontal, client);
    bsSkinSlider2->setObjectName(QStringLiteral("bsSkinSlider2"));
    bsSkinSlider2->setGeometry(12, 262, 270, 21);
    bsSkinSlider2->setRange(0, 270);
    bsSkinSlider2->setSingleStep(1);
    bsSkinSlider2->setEnabled(false);
    PLAY_BAR = new QLabel(bsSkinSlider2);
    PLAY_BAR->setObjectName(QStringLiteral("PLAY_BAR"));
    PLAY_BAR->setGeometry(6, 9, 1, 5);
    PLAY_BAR->setAttribute(Qt::WA_TransparentForMouseEvents);

    Label8 =
        MakeLabel(client, QStringLiteral("Label8"), QStringLiteral("00:00:00.000"), 70, 286, 80);
    Label8->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label9 = MakeLabel(client, QStringLiteral("Label9"), QStringLiteral("/"), 153, 286, 8);
    Label7 =
        MakeLabel(client, QStringLiteral("Label7"), QStringLiteral("00:00:00.000"), 164, 286, 80);

    // Profile bar and quality boxes.
    MakeLabel(client, QStringLiteral("Label_profile"), QStringLiteral("Profile:"), 9, 312);
    profile_bar = new HoverImage(client);
    profile_bar->setObjectName(QStringLiteral("profile_bar"));
    profile_bar->setGeometry(7, 330, 280, 26);
    PROMenu = new QMenu(this);
    PROMenu->setObjectName(QStringLiteral("PROMenu"));

    MakeLabel(client, QStringLiteral("Label_size"), QStringLiteral("Resolution:"), 9, 366);
    Video_size = MakeCombo(client, QStringLiteral("Video_size"), 110, 363, 177);
    MakeLabel(client, QStringLiteral("Label_vq"), QStringLiteral("Video Bit Rate:"), 9, 394);
    video_quality = MakeCombo(client, QStringLiteral("video_quality"), 110, 391, 177);
    MakeLabel(client, QStringLiteral("Label_aq"), QStringLiteral("Audio Bit Rate:"), 9, 422);
    audio_quality = MakeCombo(client, QStringLiteral("audio_quality"), 110, 419, 177);
    Button_set = new QPushButton(QStringLiteral("Advanced"), client);
    Button_set->setObjectName(QStringLiteral("Button_set"));
    Button_set->setGeometry(187, 449, 100, 25);
    Button_set->setEnabled(false);

    // Output folder along the bottom edge, Run at the bottom right.
    MakeLabel(client, QStringLiteral("Label_output"), QStringLiteral("Output:"), 9, 501);
    video_name1 = new QLineEdit(client);
    video_name1->setObjectName(QStringLiteral("video_name1"));
    video_name1->setReadOnly(true);
    video_name1->setGeometry(60, 497, 465, 24);
    KorvelButton5 =
        MakeButton(client, QStringLiteral("KorvelButton5"), QStringLiteral("browse"), 531, 497);
    bsSkinButton1 = new QPushButton(QStringLiteral("Open"), client);
    bsSkinButton1->setObjectName(QStringLiteral("bsSkinButton1"));
    bsSkinButton1->setGeometry(569, 497, 75, 24);
    KorvelButton_RUN = MakeButton(client, QStringLiteral("KorvelButton_RUN"), QStringLiteral("run"),
                                  714, 445, true);
    KorvelButton_RUN->setFixedSize(78, 78);
    KorvelButton_RUN->setEnabled(false);

    Timer_close.setInterval(kCloseTimerMs);
    Timer_merge.setInterval(kMergeTimerMs);

    connect(video_name1, &QLineEdit::textChanged, this, &MainWindow::video_nameChange);
    connect(KorvelButton5, &FadingImageButton::clicked, this, &MainWindow::korvelButton5Click);
    connect(bsSkinButton1, &QPushButton::clicked, this, &MainWindow::bsSkinButton1Click);
    connect(&Timer_close, &QTimer::timeout, this, &MainWindow::timer_closeTimer);
}

void MainWindow::createMenus()
{
    auto add = [this](QMenu* menu, QAction*& action, const QString& name, const QString& text,
                      void (MainWindow::*handler)() = nullptr) {
        action = menu->addAction(text);
        action->setObjectName(name);
        if (handler)
            connect(action, &QAction::triggered, this, handler);
    };
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("bsSkinMainMenu1"));

    QMenu* file = bar->addMenu(QStringLiteral("File"));
    add(file, N1231, QStringLiteral("N1231"), QStringLiteral("Add Files"));
    add(file, N34531, QStringLiteral("N34531"), QStringLiteral("Add Folder"));
    add(file, Information1, QStringLiteral("Information1"), QStringLiteral("Information"));
    file->addSeparator();
    add(file, N5671, QStringLiteral("N5671"), QStringLiteral("Preferences..."),
        &MainWindow::n5671Click);
    file->addSeparator();
    add(file, Exit1, QStringLiteral("Exit1"), QStringLiteral("Exit"), &MainWindow::exit1Click);

    QMenu* edit = bar->addMenu(QStringLiteral("Edit"));
    add(edit, Remove2, QStringLiteral("Remove2"), QStringLiteral("Remove"));
    add(edit, Clear1, QStringLiteral("Clear1"), QStringLiteral("Clear"));
    add(edit, SelectAll1, QStringLiteral("SelectAll1"), QStringLiteral("Select All"));
    edit->addSeparator();
    add(edit, ProfileSettings1, QStringLiteral("ProfileSettings1"),
        QStringLiteral("Profile Settings"));
    edit->addSeparator();
    add(edit, CheckAll1, QStringLiteral("CheckAll1"), QStringLiteral("Check All"));
    add(edit, UncheckAll1, QStringLiteral("UncheckAll1"), QStringLiteral("Uncheck All"));

    QMenu* tools = bar->addMenu(QStringLiteral("Tools"));
    add(tools, casdf1, QStringLiteral("casdf1"), QStringLiteral("Add Profile"));
    add(tools, Merge1, QStringLiteral("Merge1"), QStringLiteral("Merge"));
    add(tools, Clip1, QStringLiteral("Clip1"), QStringLiteral("Clip"));

    QMenu* actions = bar->addMenu(QStringLiteral("Actions"));
    add(actions, StartConversion1, QStringLiteral("StartConversion1"),
        QStringLiteral("Start Conversion"));
    AfterDone1 = actions->addMenu(QStringLiteral("After Done"));
    AfterDone1->setObjectName(QStringLiteral("AfterDone1"));
    AfterDoneGroup = new QActionGroup(this);
    AfterDoneGroup->setExclusive(true);
    add(AfterDone1, NoActions1, QStringLiteral("NoActions1"), QStringLiteral("No Action"),
        &MainWindow::noActions1Click);
    add(AfterDone1, Exit3, QStringLiteral("Exit3"), QStringLiteral("Exit"),
        &MainWindow::exit3Click);
    add(AfterDone1, OpenDestinationFolder1, QStringLiteral("OpenDestinationFolder1"),
        QStringLiteral("Open Destination Folder"), &MainWindow::openDestinationFolder1Click);
    add(AfterDone1, ExitandOpenDestinaltionFolder1,
        QStringLiteral("ExitandOpenDestinaltionFolder1"),
        QStringLiteral("Exit and Open Destination Folder"),
        &MainWindow::exitandOpenDestinaltionFolder1Click);
    add(AfterDone1, RestartComputer1, QStringLiteral("RestartComputer1"),
        QStringLiteral("Restart Computer"), &MainWindow::restartComputer1Click);
    add(AfterDone1, ShutDown1, QStringLiteral("ShutDown1"), QStringLiteral("Shut Down"),
        &MainWindow::shutDown1Click);
    for (QAction* a : {NoActions1, Exit3, OpenDestinationFolder1, ExitandOpenDestinaltionFolder1,
                       RestartComputer1, ShutDown1}) {
        a->setCheckable(true);
        AfterDoneGroup->addAction(a);
    }
    NoActions1->setChecked(true);

    QMenu* help = bar->addMenu(QStringLiteral("Help"));
    add(help, HomePage1, QStringLiteral("HomePage1"), QStringLiteral("Home Page"),
        &MainWindow::homePage1Click);
    add(help, ProductPage1, QStringLiteral("ProductPage1"), QStringLiteral("Product Page"),
        &MainWindow::productPage1Click);
    add(help, Help2, QStringLiteral("Help2"), QStringLiteral("Help"), &MainWindow::help2Click);
    add(help, Email1, QStringLiteral("Email1"), QStringLiteral("Email"), &MainWindow::email1Click);
    help->addSeparator();
    add(help, About1, QStringLiteral("About1"), QStringLiteral("About"), &MainWindow::about1Click);

    // Items that depend on the list start disabled; the list enables them as it fills.
    for (QAction* a : {Information1, Remove2, Clear1, SelectAll1, ProfileSettings1, CheckAll1,
                       UncheckAll1, casdf1, Merge1, Clip1})
        a->setEnabled(false);

    // The frame's "minimise to the notification area" button.
    auto* toTray = new QToolButton(bar);
    toTray->setObjectName(QStringLiteral("TrayButton"));
    toTray->setToolTip(QStringLiteral("Minimize to tray"));
    toTray->setIcon(QIcon(quillon::loadPicture(QStringLiteral("to_tray"), QSize(16, 16))));
    toTray->setAutoRaise(true);
    connect(toTray, &QToolButton::clicked, this, &MainWindow::hideToTray);
    bar->setCornerWidget(toTray, Qt::TopRightCorner);
}

void MainWindow::createTray()
{
    for (int i = 0; i <= 10; ++i)
        Tray_icon.push_back(quillon::trayPicture(i));
    TrayPopupMenu2 = new QMenu(this);
    TrayPopupMenu2->setObjectName(QStringLiteral("TrayPopupMenu2"));
    OpenWindow1 = TrayPopupMenu2->addAction(QStringLiteral("Open Window"));
    OpenWindow1->setObjectName(QStringLiteral("OpenWindow1"));
    Pause1 = TrayPopupMenu2->addAction(QStringLiteral("Pause"));
    Pause1->setObjectName(QStringLiteral("Pause1"));
    Pause1->setEnabled(false);
    Exit2 = TrayPopupMenu2->addAction(QStringLiteral("Exit"));
    Exit2->setObjectName(QStringLiteral("Exit2"));
    connect(OpenWindow1, &QAction::triggered, this, &MainWindow::openWindow1Click);

    TrayIcon1 = new QSystemTrayIcon(this);
    TrayIcon1->setObjectName(QStringLiteral("TrayIcon1"));
    TrayIcon1->setIcon(QIcon(Tray_icon[0]));
    TrayIcon1->setToolTip(QStringLiteral("Quillon"));
    connect(TrayIcon1, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                switch (reason) {
                case QSystemTrayIcon::DoubleClick:
                    trayIcon1DblClick();
                    break;
                case QSystemTrayIcon::Trigger:
                case QSystemTrayIcon::Context:
                    trayIcon1MouseDown();
                    trayIcon1MouseUp();
                    break;
                default:
                    break;
                }
            });
}

void MainWindow::centerOnScreen()
{
    quillon::centreOnScreen(this);
}

void MainWindow::formCreate()
{
    // Fixed size: the client area never changes.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    adjustSize();
    centerOnScreen();
    MAIN_LOGO->move(299, 23);
    NextTaskID.reset();

    // The media module: probe, engine and player all come from it.
    if (!m_module) {
        QString why;
        m_loader =
            quillon::media::MediaModuleLoader::load(m_exeFolder + QStringLiteral("LibAV"), &why);
        if (!m_loader) {
            quillon::showMessage(nullptr, quillon::MessageKind::Warning,
                                 QString::fromLatin1(kMissingFiles));
            m_startupOk = false;
            return;
        }
        m_module = &m_loader->module();
    }
    m_probe = m_module->createProbe();
    m_engine = m_module->createEngine();
    m_player = m_module->createPlayer();
    m_snapshotWriter = m_module->createSnapshotWriter();
    m_soundPlayer = m_module->createSoundPlayer();
    if (!m_probe || !m_engine || !m_player) {
        quillon::showMessage(nullptr, quillon::MessageKind::Warning,
                             QString::fromLatin1(kMissingFiles));
        m_startupOk = false;
        return;
    }

    profile_bar->setPixmap(quillon::profileBarBand(0, profile_bar->size()));
    video_name1->setText(m_settings.outputDir());
    MergeTemp.clear();
    Merge_ID_LIST.clear();
    TaskList->clear();

    // step 11: profiles
    if (!loadProfiles())
        return;
    setupTasks();
    setupPlayer();
}

void MainWindow::formShow()
{
    QCoreApplication::processEvents();
    centerOnScreen();
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!event->spontaneous())
        formShow();
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        formActivate();
}

void MainWindow::formClose()
{
    try {
        if (m_player)
            m_player->setAudioVolume(0);
        if (!m_engine || m_engine->Tag == -1)
            return;
        m_engine->OnCustomHook = nullptr;
        m_engine->OnProgress = nullptr;
        m_engine->OnTerminate = nullptr;
        m_engine->OnPreviewBitmap = nullptr;
        m_engine->Tag = -1;
        m_engine->stop(true);
        if (m_player) {
            m_player->OnFileOpen = nullptr;
            m_player->OnPosition = nullptr;
            m_player->OnState = nullptr;
        }
        m_probe.reset();
    } catch (...) {
        QApplication::beep();
    }
}

void MainWindow::formDestroy()
{
    try {
        MergeTemp.clear();
        Merge_ID_LIST.clear();
        if (m_player) {
            m_player->OnFileOpen = nullptr;
            m_player->OnPosition = nullptr;
            m_player->OnState = nullptr;
            m_player->stop(true);
        }
        if (m_engine) {
            m_engine->OnProgress = nullptr;
            m_engine->OnTerminate = nullptr;
            m_engine->OnPreviewBitmap = nullptr;
            m_engine->OnCustomHook = nullptr;
            if (m_engine->isConverting())
                m_engine->stop(true);
        }
        if (TrayIcon1)
            TrayIcon1->hide();
        // The module's objects go before the module itself.
        m_soundPlayer.reset();
        m_snapshotWriter.reset();
        m_player.reset();
        m_engine.reset();
        m_probe.reset();
    } catch (...) {
        QApplication::beep();
    }
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (m_closing) {
        event->accept();
        return;
    }
    m_closing = true;
    formClose();
    event->accept();
    QMainWindow::closeEvent(event);
    // Hidden in the notification area, the window is not the last visible one: end explicitly.
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

void MainWindow::timer_closeTimer()
{
    Timer_close.stop();
    close();
}

void MainWindow::video_nameChange()
{
    // Whether the folder exists is not reported here; the run finds out.
    (void)QFileInfo::exists(video_name1->text());
}

void MainWindow::korvelButton5Click()
{
    const QString folder = QFileDialog::getExistingDirectory(
        this, QStringLiteral("Select Output Folder"), video_name1->text());
    if (folder.isEmpty())
        return;
    const QString native = QDir::toNativeSeparators(folder);
    video_name1->setText(native);
    m_settings.setOutputDir(native);
}

void MainWindow::bsSkinButton1Click()
{
    quillon::platform::shellOpen(video_name1->text());
}

void MainWindow::hideToTray()
{
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        TrayIcon1->show();
        m_inTray = true;
        hide();
    } else {
        showMinimized();
    }
}

void MainWindow::restoreFromTray()
{
    m_inTray = false;
    TrayIcon1->hide();
    showNormal();
    raise();
    activateWindow();
}

void MainWindow::bringToFront()
{
    if (m_inTray)
        restoreFromTray();
    else {
        if (isMinimized())
            showNormal();
        show();
        raise();
        activateWindow();
    }
}

void MainWindow::trayIcon1MouseDown()
{
    raise();
    activateWindow();
}

void MainWindow::trayIcon1MouseUp()
{
    TrayPopupMenu2->popup(QCursor::pos());
}

void MainWindow::trayIcon1DblClick()
{
    openWindow1Click();
}

void MainWindow::exit1Click()
{
    close();
}

void MainWindow::homePage1Click()
{
    quillon::platform::shellOpen(QString::fromLatin1(kHomePage));
}

void MainWindow::productPage1Click()
{
    quillon::platform::shellOpen(QString::fromLatin1(kProductPage));
}

void MainWindow::help2Click()
{
    quillon::platform::shellOpen(m_exeFolder + QStringLiteral("Help.CHM"));
}

void MainWindow::email1Click()
{
    quillon::platform::shellOpen(QStringLiteral("mailto:") + QString::fromLatin1(kSupportMail));
}

void MainWindow::noActions1Click()
{
    selectAfterDone(0);
}
void MainWindow::exit3Click()
{
    selectAfterDone(1);
}
void MainWindow::openDestinationFolder1Click()
{
    selectAfterDone(2);
}
void MainWindow::exitandOpenDestinaltionFolder1Click()
{
    selectAfterDone(3);
}
void MainWindow::restartComputer1Click()
{
    selectAfterDone(4);
}
void MainWindow::shutDown1Click()
{
    selectAfterDone(5);
}

void MainWindow::comboBox1Change(int index)
{
    const QList<QAction*> items = AfterDoneGroup->actions();
    if (index >= 0 && index < items.size())
        items[index]->setChecked(true);
}
