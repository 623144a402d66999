#include "main_window.h"

#include "app/app_windows.h"
#include "app/korvel_button.h"
#include "app/korvel_image.h"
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

TKorvelButton* MakeButton(QWidget* parent, const QString& name, const QString& picture, int x,
                          int y, bool ani = false)
{
    auto* b = new TKorvelButton(parent);
    b->setObjectName(name);
    b->SetPicture(quillon::LoadPicture(picture));
    b->SetAni(ani);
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

AppWindows& Windows()
{
    static AppWindows windows;
    return windows;
}

TForm1::TForm1(const StartupOptions& options, QWidget* parent)
    : QMainWindow(parent), m_exeFolder(options.exeFolder), m_settings(options.exeFolder),
      m_module(options.module)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Quillon"));
    Windows().Form1 = this;
    CreateControls();
    CreateMenus();
    CreateTray();
    FormCreate();
}

TForm1::~TForm1()
{
    FormDestroy();
    // The dialogs are this window's children and go with it.
    if (Windows().Form1 == this)
        Windows() = AppWindows{};
}

void TForm1::CreateControls()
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
    logoPicture->setPixmap(quillon::LoadPicture(QStringLiteral("main_logo"), QSize(518, 368)));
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
    for (TKorvelButton* b :
         {KorvelButton_play, KorvelButton_pause, KorvelButton_stop, KorvelButton_shot})
        b->setEnabled(false);

    SOUND_ON = new TKorvelImage(client);
    SOUND_ON->setObjectName(QStringLiteral("SOUND_ON"));
    SOUND_ON->setPixmap(quillon::LoadPicture(QStringLiteral("sound_on"), QSize(20, 18)));
    SOUND_ON->setGeometry(177, 245, 20, 18);
    SOUND_OFF = new TKorvelImage(client);
    SOUND_OFF->setObjectName(QStringLiteral("SOUND_OFF"));
    SOUND_OFF->setPixmap(quillon::LoadPicture(QStringLiteral("sound_off"), QSize(20, 18)));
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
    profile_bar = new TKorvelImage(client);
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

    connect(video_name1, &QLineEdit::textChanged, this, &TForm1::video_nameChange);
    connect(KorvelButton5, &TKorvelButton::clicked, this, &TForm1::KorvelButton5Click);
    connect(bsSkinButton1, &QPushButton::clicked, this, &TForm1::bsSkinButton1Click);
    connect(&Timer_close, &QTimer::timeout, this, &TForm1::Timer_closeTimer);
}

void TForm1::CreateMenus()
{
    auto add = [this](QMenu* menu, QAction*& action, const QString& name, const QString& text,
                      void (TForm1::*handler)() = nullptr) {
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
        &TForm1::N5671Click);
    file->addSeparator();
    add(file, Exit1, QStringLiteral("Exit1"), QStringLiteral("Exit"), &TForm1::Exit1Click);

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
        &TForm1::NoActions1Click);
    add(AfterDone1, Exit3, QStringLiteral("Exit3"), QStringLiteral("Exit"), &TForm1::Exit3Click);
    add(AfterDone1, OpenDestinationFolder1, QStringLiteral("OpenDestinationFolder1"),
        QStringLiteral("Open Destination Folder"), &TForm1::OpenDestinationFolder1Click);
    add(AfterDone1, ExitandOpenDestinaltionFolder1,
        QStringLiteral("ExitandOpenDestinaltionFolder1"),
        QStringLiteral("Exit and Open Destination Folder"),
        &TForm1::ExitandOpenDestinaltionFolder1Click);
    add(AfterDone1, RestartComputer1, QStringLiteral("RestartComputer1"),
        QStringLiteral("Restart Computer"), &TForm1::RestartComputer1Click);
    add(AfterDone1, ShutDown1, QStringLiteral("ShutDown1"), QStringLiteral("Shut Down"),
        &TForm1::ShutDown1Click);
    for (QAction* a : {NoActions1, Exit3, OpenDestinationFolder1, ExitandOpenDestinaltionFolder1,
                       RestartComputer1, ShutDown1}) {
        a->setCheckable(true);
        AfterDoneGroup->addAction(a);
    }
    NoActions1->setChecked(true);

    QMenu* help = bar->addMenu(QStringLiteral("Help"));
    add(help, HomePage1, QStringLiteral("HomePage1"), QStringLiteral("Home Page"),
        &TForm1::HomePage1Click);
    add(help, ProductPage1, QStringLiteral("ProductPage1"), QStringLiteral("Product Page"),
        &TForm1::ProductPage1Click);
    add(help, Help2, QStringLiteral("Help2"), QStringLiteral("Help"), &TForm1::Help2Click);
    add(help, Email1, QStringLiteral("Email1"), QStringLiteral("Email"), &TForm1::Email1Click);
    help->addSeparator();
    add(help, About1, QStringLiteral("About1"), QStringLiteral("About"), &TForm1::About1Click);

    // Items that depend on the list start disabled; the list enables them as it fills.
    for (QAction* a : {Information1, Remove2, Clear1, SelectAll1, ProfileSettings1, CheckAll1,
                       UncheckAll1, casdf1, Merge1, Clip1})
        a->setEnabled(false);

    // The frame's "minimise to the notification area" button.
    auto* toTray = new QToolButton(bar);
    toTray->setObjectName(QStringLiteral("TrayButton"));
    toTray->setToolTip(QStringLiteral("Minimize to tray"));
    toTray->setIcon(QIcon(quillon::LoadPicture(QStringLiteral("to_tray"), QSize(16, 16))));
    toTray->setAutoRaise(true);
    connect(toTray, &QToolButton::clicked, this, &TForm1::HideToTray);
    bar->setCornerWidget(toTray, Qt::TopRightCorner);
}

void TForm1::CreateTray()
{
    for (int i = 0; i <= 10; ++i)
        Tray_icon.push_back(quillon::TrayPicture(i));
    TrayPopupMenu2 = new QMenu(this);
    TrayPopupMenu2->setObjectName(QStringLiteral("TrayPopupMenu2"));
    OpenWindow1 = TrayPopupMenu2->addAction(QStringLiteral("Open Window"));
    OpenWindow1->setObjectName(QStringLiteral("OpenWindow1"));
    Pause1 = TrayPopupMenu2->addAction(QStringLiteral("Pause"));
    Pause1->setObjectName(QStringLiteral("Pause1"));
    Pause1->setEnabled(false);
    Exit2 = TrayPopupMenu2->addAction(QStringLiteral("Exit"));
    Exit2->setObjectName(QStringLiteral("Exit2"));
    connect(OpenWindow1, &QAction::triggered, this, &TForm1::OpenWindow1Click);

    TrayIcon1 = new QSystemTrayIcon(this);
    TrayIcon1->setObjectName(QStringLiteral("TrayIcon1"));
    TrayIcon1->setIcon(QIcon(Tray_icon[0]));
    TrayIcon1->setToolTip(QStringLiteral("Quillon"));
    connect(TrayIcon1, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                switch (reason) {
                case QSystemTrayIcon::DoubleClick:
                    TrayIcon1DblClick();
                    break;
                case QSystemTrayIcon::Trigger:
                case QSystemTrayIcon::Context:
                    TrayIcon1MouseDown();
                    TrayIcon1MouseUp();
                    break;
                default:
                    break;
                }
            });
}

void TForm1::CenterOnScreen()
{
    quillon::CentreOnScreen(this);
}

void TForm1::FormCreate()
{
    // Fixed size: the client area never changes.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    adjustSize();
    CenterOnScreen();
    MAIN_LOGO->move(299, 23);
    NextTaskID.Reset();

    // The media module: probe, engine and player all come from it.
    if (!m_module) {
        QString why;
        m_loader =
            quillon::media::MediaModuleLoader::Load(m_exeFolder + QStringLiteral("LibAV"), &why);
        if (!m_loader) {
            quillon::ShowMessage(nullptr, quillon::MessageKind::Warning,
                                 QString::fromLatin1(kMissingFiles));
            m_startupOk = false;
            return;
        }
        m_module = &m_loader->module();
    }
    m_probe = m_module->CreateProbe();
    m_engine = m_module->CreateEngine();
    m_player = m_module->CreatePlayer();
    m_snapshotWriter = m_module->CreateSnapshotWriter();
    m_soundPlayer = m_module->CreateSoundPlayer();
    if (!m_probe || !m_engine || !m_player) {
        quillon::ShowMessage(nullptr, quillon::MessageKind::Warning,
                             QString::fromLatin1(kMissingFiles));
        m_startupOk = false;
        return;
    }

    profile_bar->setPixmap(quillon::ProfileBarBand(0, profile_bar->size()));
    video_name1->setText(m_settings.OutputDir());
    MergeTemp.clear();
    Merge_ID_LIST.clear();
    TaskList->Clear();

    // step 11: profiles
    if (!LoadProfiles())
        return;
    SetupTasks();
    SetupPlayer();
}

void TForm1::FormShow()
{
    QCoreApplication::processEvents();
    CenterOnScreen();
}

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TForm1::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TForm1::FormClose()
{
    try {
        if (m_player)
            m_player->SetAudioVolume(0);
        if (!m_engine || m_engine->Tag == -1)
            return;
        m_engine->OnCustomHook = nullptr;
        m_engine->OnProgress = nullptr;
        m_engine->OnTerminate = nullptr;
        m_engine->OnPreviewBitmap = nullptr;
        m_engine->Tag = -1;
        m_engine->Stop(true);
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

void TForm1::FormDestroy()
{
    try {
        MergeTemp.clear();
        Merge_ID_LIST.clear();
        if (m_player) {
            m_player->OnFileOpen = nullptr;
            m_player->OnPosition = nullptr;
            m_player->OnState = nullptr;
            m_player->Stop(true);
        }
        if (m_engine) {
            m_engine->OnProgress = nullptr;
            m_engine->OnTerminate = nullptr;
            m_engine->OnPreviewBitmap = nullptr;
            m_engine->OnCustomHook = nullptr;
            if (m_engine->IsConverting())
                m_engine->Stop(true);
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

void TForm1::closeEvent(QCloseEvent* event)
{
    if (m_closing) {
        event->accept();
        return;
    }
    m_closing = true;
    FormClose();
    event->accept();
    QMainWindow::closeEvent(event);
    // Hidden in the notification area, the window is not the last visible one: end explicitly.
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

void TForm1::Timer_closeTimer()
{
    Timer_close.stop();
    close();
}

void TForm1::video_nameChange()
{
    // Whether the folder exists is not reported here; the run finds out.
    (void)QFileInfo::exists(video_name1->text());
}

void TForm1::KorvelButton5Click()
{
    const QString folder = QFileDialog::getExistingDirectory(
        this, QStringLiteral("Select Output Folder"), video_name1->text());
    if (folder.isEmpty())
        return;
    const QString native = QDir::toNativeSeparators(folder);
    video_name1->setText(native);
    m_settings.SetOutputDir(native);
}

void TForm1::bsSkinButton1Click()
{
    quillon::platform::ShellOpen(video_name1->text());
}

void TForm1::HideToTray()
{
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        TrayIcon1->show();
        m_inTray = true;
        hide();
    } else {
        showMinimized();
    }
}

void TForm1::RestoreFromTray()
{
    m_inTray = false;
    TrayIcon1->hide();
    showNormal();
    raise();
    activateWindow();
}

void TForm1::BringToFront()
{
    if (m_inTray)
        RestoreFromTray();
    else {
        if (isMinimized())
            showNormal();
        show();
        raise();
        activateWindow();
    }
}

void TForm1::TrayIcon1MouseDown()
{
    raise();
    activateWindow();
}

void TForm1::TrayIcon1MouseUp()
{
    TrayPopupMenu2->popup(QCursor::pos());
}

void TForm1::TrayIcon1DblClick()
{
    OpenWindow1Click();
}

void TForm1::Exit1Click()
{
    close();
}

void TForm1::HomePage1Click()
{
    quillon::platform::ShellOpen(QString::fromLatin1(kHomePage));
}

void TForm1::ProductPage1Click()
{
    quillon::platform::ShellOpen(QString::fromLatin1(kProductPage));
}

void TForm1::Help2Click()
{
    quillon::platform::ShellOpen(m_exeFolder + QStringLiteral("Help.CHM"));
}

void TForm1::Email1Click()
{
    quillon::platform::ShellOpen(QStringLiteral("mailto:") + QString::fromLatin1(kSupportMail));
}

void TForm1::NoActions1Click()
{
    SelectAfterDone(0);
}
void TForm1::Exit3Click()
{
    SelectAfterDone(1);
}
void TForm1::OpenDestinationFolder1Click()
{
    SelectAfterDone(2);
}
void TForm1::ExitandOpenDestinaltionFolder1Click()
{
    SelectAfterDone(3);
}
void TForm1::RestartComputer1Click()
{
    SelectAfterDone(4);
}
void TForm1::ShutDown1Click()
{
    SelectAfterDone(5);
}

void TForm1::ComboBox1Change(int index)
{
    const QList<QAction*> items = AfterDoneGroup->actions();
    if (index >= 0 && index < items.size())
        items[index]->setChecked(true);
}
