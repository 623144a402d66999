#include "preferences_dialog.h"

#include "app/korvel_button.h"
#include "app/pictures.h"
#include "platform/shell.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <cmath>

namespace {

constexpr int kDefaultAfterDone = 0;
constexpr int kDefaultSnapshotFormat = 0;

template <typename T> T* Named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QString DefaultFolderBrowser(QWidget* parent, const QString& startFolder)
{
    return QFileDialog::getExistingDirectory(parent, QStringLiteral("Snapshot Folder"),
                                             startFolder);
}

QString DefaultSoundFileChooser(QWidget* parent, const QString& start)
{
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Sound File"), start,
                                        QStringLiteral("Wave File (*.wav)"));
}

} // namespace

const QStringList& TForm_Preferences::AfterDoneItems()
{
    static const QStringList items{QStringLiteral("No Action"),
                                   QStringLiteral("Exit"),
                                   QStringLiteral("Open Destination Folder"),
                                   QStringLiteral("Exit and Open Destinaltion Folder"),
                                   QStringLiteral("Restart Computer"),
                                   QStringLiteral("Shut Down")};
    return items;
}

const QStringList& TForm_Preferences::PriorityItems()
{
    static const QStringList items{QStringLiteral("Idle"),   QStringLiteral("Lowest"),
                                   QStringLiteral("Lower"),  QStringLiteral("Normal"),
                                   QStringLiteral("Higher"), QStringLiteral("Highest")};
    return items;
}

const QStringList& TForm_Preferences::SnapshotFormatItems()
{
    static const QStringList items{QStringLiteral("JPEG (High Quality)"),
                                   QStringLiteral("Windows Bitmap BMP"),
                                   QStringLiteral("Tagged Graphics TGA"),
                                   QStringLiteral("Tagged Image File Format TIFF"),
                                   QStringLiteral("Graphics Interchange Format GIF "),
                                   QStringLiteral("Portable Network Graphic PNG")};
    return items;
}

const QStringList& TForm_Preferences::UpdateIntervalItems()
{
    static const QStringList items{QStringLiteral("Every Day"), QStringLiteral("Every Week"),
                                   QStringLiteral("Every Month")};
    return items;
}

TForm_Preferences::TForm_Preferences(const quillon::Settings& settings, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_settings(settings), m_folderBrowser(DefaultFolderBrowser),
      m_soundFileChooser(DefaultSoundFileChooser)
{
    setObjectName(QStringLiteral("Form_Preferences"));
    setWindowTitle(QStringLiteral("Preferences"));
    setModal(true);
    BuildControls();
    FormCreate();
    ConnectHandlers();
    // The check boxes' handlers set their dependent controls (and store the value again).
    Sound_completeClick();
    update_checkClick();
    FormActivate();
}

TForm_Preferences::~TForm_Preferences() = default;

void TForm_Preferences::BuildControls()
{
    auto* root = new QVBoxLayout(this);
    root->setSizeConstraint(QLayout::SetFixedSize);
    root->setContentsMargins(14, 14, 14, 14);
    root->setSpacing(10);

    // After done and thread priority.
    auto* general = Named(new QGroupBox(QStringLiteral("Conversion"), this), "grpGeneral");
    auto* generalGrid = new QGridLayout(general);
    generalGrid->addWidget(new QLabel(QStringLiteral("After Done:"), general), 0, 0);
    ComboBox1 = Named(new QComboBox(general), "ComboBox1");
    ComboBox1->addItems(AfterDoneItems());
    generalGrid->addWidget(ComboBox1, 0, 1, 1, 2);
    generalGrid->setColumnStretch(2, 1);
    root->addWidget(general);

    grpPriority = Named(new QGroupBox(QStringLiteral("Thread Priority"), this), "grpPriority");
    auto* priorityRow = new QHBoxLayout(grpPriority);
    m_priorityButtons = new QButtonGroup(this);
    for (int i = 0; i < PriorityItems().size(); ++i) {
        auto* button = new QRadioButton(PriorityItems()[i], grpPriority);
        button->setObjectName(QStringLiteral("grpPriority_%1").arg(i));
        m_priorityButtons->addButton(button, i);
        priorityRow->addWidget(button);
    }
    root->addWidget(grpPriority);

    // Snapshots.
    auto* snapshot = Named(new QGroupBox(QStringLiteral("Snapshot"), this), "grpSnapshot");
    auto* snapshotGrid = new QGridLayout(snapshot);
    snapshotGrid->addWidget(new QLabel(QStringLiteral("Snapshot Folder:"), snapshot), 0, 0);
    Edit2 = Named(new QLineEdit(snapshot), "Edit2");
    Edit2->setReadOnly(true);
    Edit2->setMinimumWidth(260);
    snapshotGrid->addWidget(Edit2, 0, 1);
    KorvelButton1 = Named(new TKorvelButton(snapshot), "KorvelButton1");
    KorvelButton1->SetPicture(quillon::LoadPicture(QStringLiteral("browse_folder_small")));
    KorvelButton1->SetAni(false);
    KorvelButton1->setToolTip(QStringLiteral("Browse"));
    snapshotGrid->addWidget(KorvelButton1, 0, 2);
    bsSkinButton4 = Named(new QPushButton(QStringLiteral("Open"), snapshot), "bsSkinButton4");
    snapshotGrid->addWidget(bsSkinButton4, 0, 3);
    snapshotGrid->addWidget(new QLabel(QStringLiteral("Format:"), snapshot), 1, 0);
    ComboBox2 = Named(new QComboBox(snapshot), "ComboBox2");
    ComboBox2->addItems(SnapshotFormatItems());
    snapshotGrid->addWidget(ComboBox2, 1, 1);
    snapshotGrid->addWidget(new QLabel(QStringLiteral("Statistics:"), snapshot), 2, 0);
    auto* countRow = new QHBoxLayout;
    Edit4 = Named(new QLineEdit(snapshot), "Edit4");
    Edit4->setReadOnly(true);
    Edit4->setMaximumWidth(110);
    countRow->addWidget(Edit4);
    bsSkinButton1 = Named(new QPushButton(QStringLiteral("Zero"), snapshot), "bsSkinButton1");
    countRow->addWidget(bsSkinButton1);
    countRow->addStretch(1);
    snapshotGrid->addLayout(countRow, 2, 1, 1, 3);
    root->addWidget(snapshot);

    // Completion sound.
    auto* sound = Named(new QGroupBox(QStringLiteral("Sound"), this), "grpSound");
    auto* soundGrid = new QGridLayout(sound);
    Sound_complete =
        Named(new QCheckBox(QStringLiteral("Play sound then the conversion finished."), sound),
              "Sound_complete");
    soundGrid->addWidget(Sound_complete, 0, 0, 1, 2);
    Edit3 = Named(new QLineEdit(sound), "Edit3");
    Edit3->setReadOnly(true);
    soundGrid->addWidget(Edit3, 1, 0);
    KorvelButton2 = Named(new TKorvelButton(sound), "KorvelButton2");
    KorvelButton2->SetPicture(quillon::LoadPicture(QStringLiteral("browse_sound_small")));
    KorvelButton2->SetAni(false);
    KorvelButton2->setToolTip(QStringLiteral("Browse"));
    soundGrid->addWidget(KorvelButton2, 1, 1);
    root->addWidget(sound);

    // Clip mode.
    auto* clip = Named(new QGroupBox(QStringLiteral("Clip"), this), "grpClip");
    auto* clipRow = new QHBoxLayout(clip);
    clipRow->addWidget(new QLabel(QStringLiteral("Mode:"), clip));
    Clip_1 = Named(new QRadioButton(QStringLiteral("Accuracy"), clip), "Clip_1");
    Clip_2 = Named(new QRadioButton(QStringLiteral("Speed"), clip), "Clip_2");
    clipRow->addWidget(Clip_1);
    clipRow->addWidget(Clip_2);
    clipRow->addStretch(1);
    root->addWidget(clip);

    // Updates.
    auto* update = Named(new QGroupBox(QStringLiteral("Update"), this), "grpUpdate");
    auto* updateRow = new QHBoxLayout(update);
    update_check = Named(new QCheckBox(QStringLiteral("Check for updates automatically:"), update),
                         "update_check");
    updateRow->addWidget(update_check);
    ComboBox3 = Named(new QComboBox(update), "ComboBox3");
    ComboBox3->addItems(UpdateIntervalItems());
    updateRow->addWidget(ComboBox3);
    updateRow->addStretch(1);
    Button_now = Named(new QPushButton(QStringLiteral("Update Now"), update), "Button_now");
    updateRow->addWidget(Button_now);
    root->addWidget(update);

    // Dialog buttons.
    auto* buttons = new QHBoxLayout;
    DefaultButton = Named(new QPushButton(QStringLiteral("Default"), this), "DefaultButton");
    buttons->addWidget(DefaultButton);
    buttons->addStretch(1);
    Button_OK = Named(new QPushButton(QStringLiteral("OK"), this), "Button_OK");
    Button_OK->setDefault(true);
    buttons->addWidget(Button_OK);
    button_cancel = Named(new QPushButton(QStringLiteral("Cancel"), this), "button_cancel");
    buttons->addWidget(button_cancel);
    root->addLayout(buttons);
}

void TForm_Preferences::FormCreate()
{
    // An index outside a list (a hand-edited file) falls back to the key's default.
    const auto inRange = [](int value, qsizetype count, int fallback) {
        return value >= 0 && value < count ? value : fallback;
    };
    ComboBox1->setCurrentIndex(kDefaultAfterDone);
    const int priority = inRange(m_settings.ThreadMode(), PriorityItems().size(),
                                 quillon::Settings::kDefaultThreadMode);
    m_priorityButtons->button(priority)->setChecked(true);
    Edit2->setText(m_settings.SnapshotDir());
    ComboBox2->setCurrentIndex(
        inRange(m_settings.SnapshotFormat(), SnapshotFormatItems().size(), kDefaultSnapshotFormat));
    Edit4->setText(QString::number(m_settings.SnapshotCount()));
    Edit3->setText(m_settings.SoundFile());
    Sound_complete->setChecked(m_settings.Sound());
    const bool accuracy = m_settings.ClipModeAccuracy();
    Clip_1->setChecked(accuracy);
    Clip_2->setChecked(!accuracy);
    update_check->setChecked(m_settings.Update());
    ComboBox3->setCurrentIndex(inRange(m_settings.Autoupdate(), UpdateIntervalItems().size(),
                                       quillon::Settings::kDefaultAutoupdate));
}

void TForm_Preferences::ConnectHandlers()
{
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TForm_Preferences::ComboBox1Change);
    connect(m_priorityButtons, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            grpPriorityClick();
    });
    connect(Edit2, &QLineEdit::textChanged, this, &TForm_Preferences::Edit2Change);
    connect(ComboBox2, &QComboBox::currentIndexChanged, this, &TForm_Preferences::ComboBox2Change);
    connect(Edit4, &QLineEdit::textChanged, this, &TForm_Preferences::Edit4Change);
    connect(Edit3, &QLineEdit::textChanged, this, &TForm_Preferences::Edit3Change);
    connect(Sound_complete, &QCheckBox::toggled, this, &TForm_Preferences::Sound_completeClick);
    // Clip_2 is Clip_1's opposite: one toggle of Clip_1 covers a click on either.
    connect(Clip_1, &QRadioButton::toggled, this, &TForm_Preferences::Clip_1Click);
    connect(update_check, &QCheckBox::toggled, this, &TForm_Preferences::update_checkClick);
    connect(ComboBox3, &QComboBox::currentIndexChanged, this, &TForm_Preferences::ComboBox3Change);
    connect(KorvelButton1, &TKorvelButton::clicked, this, &TForm_Preferences::KorvelButton1Click);
    connect(KorvelButton2, &TKorvelButton::clicked, this, &TForm_Preferences::KorvelButton2Click);
    connect(bsSkinButton4, &QPushButton::clicked, this, &TForm_Preferences::bsSkinButton4Click);
    connect(bsSkinButton1, &QPushButton::clicked, this, &TForm_Preferences::bsSkinButton1Click);
    connect(DefaultButton, &QPushButton::clicked, this, &TForm_Preferences::DefaultButtonClick);
    connect(Button_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(button_cancel, &QPushButton::clicked, this, &TForm_Preferences::reject);
    connect(Button_now, &QPushButton::clicked, this, &TForm_Preferences::Button_nowClick);
}

// Live values ---------------------------------------------------------------------------------

int TForm_Preferences::AfterDoneIndex() const
{
    return ComboBox1->currentIndex();
}
int TForm_Preferences::ThreadPriorityIndex() const
{
    return m_priorityButtons->checkedId();
}
QString TForm_Preferences::SnapshotFolder() const
{
    return Edit2->text();
}
int TForm_Preferences::SnapshotFormatIndex() const
{
    return ComboBox2->currentIndex();
}
int TForm_Preferences::SnapshotCount() const
{
    return static_cast<int>(std::lround(Edit4->text().toDouble()));
}
QString TForm_Preferences::SoundFile() const
{
    return Edit3->text();
}
bool TForm_Preferences::SoundOn() const
{
    return Sound_complete->isChecked();
}
bool TForm_Preferences::ClipAccuracy() const
{
    return Clip_1->isChecked();
}
bool TForm_Preferences::UpdateCheck() const
{
    return update_check->isChecked();
}
int TForm_Preferences::UpdateIntervalIndex() const
{
    return ComboBox3->currentIndex();
}

void TForm_Preferences::SetAfterDoneIndex(int index)
{
    ComboBox1->setCurrentIndex(index);
}

void TForm_Preferences::SetSnapshotCount(int count)
{
    Edit4->setText(QString::number(count));
}

void TForm_Preferences::SetFolderBrowser(FolderBrowser browser)
{
    m_folderBrowser = browser ? std::move(browser) : FolderBrowser(DefaultFolderBrowser);
}

void TForm_Preferences::SetSoundFileChooser(SoundFileChooser chooser)
{
    m_soundFileChooser = chooser ? std::move(chooser) : SoundFileChooser(DefaultSoundFileChooser);
}

// Handlers ------------------------------------------------------------------------------------

void TForm_Preferences::ComboBox1Change()
{
    emit afterDoneChanged(ComboBox1->currentIndex());
}

void TForm_Preferences::grpPriorityClick()
{
    m_settings.SetThreadMode(m_priorityButtons->checkedId());
}

void TForm_Preferences::Edit2Change()
{
    m_settings.SetSnapshotDir(Edit2->text());
}

void TForm_Preferences::ComboBox2Change()
{
    m_settings.SetSnapshotFormat(ComboBox2->currentIndex());
}

void TForm_Preferences::Edit4Change()
{
    m_settings.SetSnapshotCount(SnapshotCount());
}

void TForm_Preferences::Edit3Change()
{
    m_settings.SetSoundFile(Edit3->text());
}

void TForm_Preferences::Sound_completeClick()
{
    const bool on = Sound_complete->isChecked();
    Edit3->setEnabled(on);
    KorvelButton2->setEnabled(on);
    m_settings.SetSound(on);
}

void TForm_Preferences::Clip_1Click()
{
    m_settings.SetClipModeAccuracy(Clip_1->isChecked());
}

void TForm_Preferences::update_checkClick()
{
    const bool on = update_check->isChecked();
    ComboBox3->setEnabled(on);
    m_settings.SetUpdate(on);
}

void TForm_Preferences::ComboBox3Change()
{
    m_settings.SetAutoupdate(ComboBox3->currentIndex());
}

void TForm_Preferences::KorvelButton1Click()
{
    const QString folder = m_folderBrowser(this, m_settings.ExeFolder() + "Snapshot");
    if (!folder.isEmpty())
        Edit2->setText(folder);
}

void TForm_Preferences::KorvelButton2Click()
{
    const QString file = m_soundFileChooser(this, Edit3->text());
    if (!file.isEmpty())
        Edit3->setText(file);
}

void TForm_Preferences::bsSkinButton4Click()
{
    quillon::platform::ShellOpen(Edit2->text());
}

void TForm_Preferences::bsSkinButton1Click()
{
    Edit4->setText(QStringLiteral("0"));
}

void TForm_Preferences::Button_nowClick()
{
    emit updateNowRequested();
}

void TForm_Preferences::DefaultButtonClick()
{
    SavedValues defaults;
    defaults.afterDone = kDefaultAfterDone;
    defaults.priority = quillon::Settings::kDefaultThreadMode;
    defaults.snapshotFolder = m_settings.ExeFolder() + "Snapshot";
    defaults.snapshotFormat = kDefaultSnapshotFormat;
    defaults.soundFile = m_settings.ExeFolder() + "Complete.wav";
    defaults.soundOn = true;
    defaults.accuracy = true;
    defaults.updateCheck = true;
    defaults.updateInterval = quillon::Settings::kDefaultAutoupdate;
    ApplyAll(defaults);
}

void TForm_Preferences::FormActivate()
{
    m_tsave.afterDone = AfterDoneIndex();
    m_tsave.priority = ThreadPriorityIndex();
    m_tsave.snapshotFolder = SnapshotFolder();
    m_tsave.snapshotFormat = SnapshotFormatIndex();
    m_tsave.soundFile = SoundFile();
    m_tsave.soundOn = SoundOn();
    m_tsave.accuracy = ClipAccuracy();
    m_tsave.updateCheck = UpdateCheck();
    m_tsave.updateInterval = UpdateIntervalIndex();
}

void TForm_Preferences::button_cancelClick()
{
    ApplyAll(m_tsave);
}

void TForm_Preferences::reject()
{
    // Cancel, the Escape key and closing the window all put the saved values back.
    button_cancelClick();
    QDialog::reject();
}

void TForm_Preferences::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormActivate();
}

// Applying values -----------------------------------------------------------------------------

void TForm_Preferences::ApplyAll(const SavedValues& values)
{
    ApplyAfterDone(values.afterDone);
    ApplyPriority(values.priority);
    ApplySnapshotFolder(values.snapshotFolder);
    ApplySnapshotFormat(values.snapshotFormat);
    ApplySoundFile(values.soundFile);
    ApplySoundOn(values.soundOn);
    ApplyAccuracy(values.accuracy);
    ApplyUpdateCheck(values.updateCheck);
    ApplyUpdateInterval(values.updateInterval);
}

void TForm_Preferences::ApplyAfterDone(int index)
{
    {
        const QSignalBlocker block(ComboBox1);
        ComboBox1->setCurrentIndex(index);
    }
    ComboBox1Change();
}

void TForm_Preferences::ApplyPriority(int index)
{
    {
        const QSignalBlocker block(m_priorityButtons);
        if (QAbstractButton* button = m_priorityButtons->button(index))
            button->setChecked(true);
    }
    if (m_priorityButtons->checkedId() >= 0)
        grpPriorityClick();
}

void TForm_Preferences::ApplySnapshotFolder(const QString& folder)
{
    {
        const QSignalBlocker block(Edit2);
        Edit2->setText(folder);
    }
    Edit2Change();
}

void TForm_Preferences::ApplySnapshotFormat(int index)
{
    {
        const QSignalBlocker block(ComboBox2);
        ComboBox2->setCurrentIndex(index);
    }
    ComboBox2Change();
}

void TForm_Preferences::ApplySoundFile(const QString& file)
{
    {
        const QSignalBlocker block(Edit3);
        Edit3->setText(file);
    }
    Edit3Change();
}

void TForm_Preferences::ApplySoundOn(bool on)
{
    {
        const QSignalBlocker block(Sound_complete);
        Sound_complete->setChecked(on);
    }
    Sound_completeClick();
}

void TForm_Preferences::ApplyAccuracy(bool accuracy)
{
    {
        const QSignalBlocker block1(Clip_1);
        const QSignalBlocker block2(Clip_2);
        Clip_1->setChecked(accuracy);
        Clip_2->setChecked(!accuracy);
    }
    Clip_1Click();
}

void TForm_Preferences::ApplyUpdateCheck(bool on)
{
    {
        const QSignalBlocker block(update_check);
        update_check->setChecked(on);
    }
    update_checkClick();
}

void TForm_Preferences::ApplyUpdateInterval(int index)
{
    {
        const QSignalBlocker block(ComboBox3);
        ComboBox3->setCurrentIndex(index);
    }
    ComboBox3Change();
}
