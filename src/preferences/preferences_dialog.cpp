#include "preferences_dialog.h"

#include "app/fading_image_button.h"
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

const QStringList& PreferencesDialog::afterDoneItems()
{
    static const QStringList items{QStringLiteral("No Action"),
                                   QStringLiteral("Exit"),
                                   QStringLiteral("Open Destination Folder"),
                                   QStringLiteral("Exit and Open Destinaltion Folder"),
                                   QStringLiteral("Restart Computer"),
                                   QStringLiteral("Shut Down")};
    return items;
}

const QStringList& PreferencesDialog::priorityItems()
{
    static const QStringList items{QStringLiteral("Idle"),   QStringLiteral("Lowest"),
                                   QStringLiteral("Lower"),  QStringLiteral("Normal"),
                                   QStringLiteral("Higher"), QStringLiteral("Highest")};
    return items;
}

const QStringList& PreferencesDialog::snapshotFormatItems()
{
    static const QStringList items{QStringLiteral("JPEG (High Quality)"),
                                   QStringLiteral("Windows Bitmap BMP"),
                                   QStringLiteral("Tagged Graphics TGA"),
                                   QStringLiteral("Tagged Image File Format TIFF"),
                                   QStringLiteral("Graphics Interchange Format GIF "),
                                   QStringLiteral("Portable Network Graphic PNG")};
    return items;
}

const QStringList& PreferencesDialog::updateIntervalItems()
{
    static const QStringList items{QStringLiteral("Every Day"), QStringLiteral("Every Week"),
                                   QStringLiteral("Every Month")};
    return items;
}

PreferencesDialog::PreferencesDialog(const quillon::Settings& settings, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_settings(settings), m_folderBrowser(DefaultFolderBrowser),
      m_soundFileChooser(DefaultSoundFileChooser)
{
    setObjectName(QStringLiteral("Form_Preferences"));
    setWindowTitle(QStringLiteral("Preferences"));
    setModal(true);
    buildControls();
    formCreate();
    connectHandlers();
    // The check boxes' handlers set their dependent controls (and store the value again).
    sound_completeClick();
    update_checkClick();
    formActivate();
}

PreferencesDialog::~PreferencesDialog() = default;

void PreferencesDialog::buildControls()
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
    ComboBox1->addItems(afterDoneItems());
    generalGrid->addWidget(ComboBox1, 0, 1, 1, 2);
    generalGrid->setColumnStretch(2, 1);
    root->addWidget(general);

    grpPriority = Named(new QGroupBox(QStringLiteral("Thread Priority"), this), "grpPriority");
    auto* priorityRow = new QHBoxLayout(grpPriority);
    m_priorityButtons = new QButtonGroup(this);
    for (int i = 0; i < priorityItems().size(); ++i) {
        auto* button = new QRadioButton(priorityItems()[i], grpPriority);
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
    KorvelButton1 = Named(new FadingImageButton(snapshot), "KorvelButton1");
    KorvelButton1->setPicture(quillon::loadPicture(QStringLiteral("browse_folder_small")));
    KorvelButton1->setAni(false);
    KorvelButton1->setToolTip(QStringLiteral("Browse"));
    snapshotGrid->addWidget(KorvelButton1, 0, 2);
    bsSkinButton4 = Named(new QPushButton(QStringLiteral("Open"), snapshot), "bsSkinButton4");
    snapshotGrid->addWidget(bsSkinButton4, 0, 3);
    snapshotGrid->addWidget(new QLabel(QStringLiteral("Format:"), snapshot), 1, 0);
    ComboBox2 = Named(new QComboBox(snapshot), "ComboBox2");
    ComboBox2->addItems(snapshotFormatItems());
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
    KorvelButton2 = Named(new FadingImageButton(sound), "KorvelButton2");
    KorvelButton2->setPicture(quillon::loadPicture(QStringLiteral("browse_sound_small")));
    KorvelButton2->setAni(false);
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
    ComboBox3->addItems(updateIntervalItems());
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

void PreferencesDialog::formCreate()
{
    // An index outside a list (a hand-edited file) falls back to the key's default.
    const auto inRange = [](int value, qsizetype count, int fallback) {
        return value >= 0 && value < count ? value : fallback;
    };
    ComboBox1->setCurrentIndex(kDefaultAfterDone);
    const int priority = inRange(m_settings.threadMode(), priorityItems().size(),
                                 quillon::Settings::kDefaultThreadMode);
    m_priorityButtons->button(priority)->setChecked(true);
    Edit2->setText(m_settings.snapshotDir());
    ComboBox2->setCurrentIndex(
        inRange(m_settings.snapshotFormat(), snapshotFormatItems().size(), kDefaultSnapshotFormat));
    Edit4->setText(QString::number(m_settings.snapshotCount()));
    Edit3->setText(m_settings.soundFile());
    Sound_complete->setChecked(m_settings.sound());
    const bool accuracy = m_settings.clipModeAccuracy();
    Clip_1->setChecked(accuracy);
    Clip_2->setChecked(!accuracy);
    update_check->setChecked(m_settings.update());
    ComboBox3->setCurrentIndex(inRange(m_settings.autoupdate(), updateIntervalItems().size(),
                                       quillon::Settings::kDefaultAutoupdate));
}

void PreferencesDialog::connectHandlers()
{
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &PreferencesDialog::comboBox1Change);
    connect(m_priorityButtons, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            grpPriorityClick();
    });
    connect(Edit2, &QLineEdit::textChanged, this, &PreferencesDialog::edit2Change);
    connect(ComboBox2, &QComboBox::currentIndexChanged, this, &PreferencesDialog::comboBox2Change);
    connect(Edit4, &QLineEdit::textChanged, this, &PreferencesDialog::edit4Change);
    connect(Edit3, &QLineEdit::textChanged, this, &PreferencesDialog::edit3Change);
    connect(Sound_complete, &QCheckBox::toggled, this, &PreferencesDialog::sound_completeClick);
    // Clip_2 is Clip_1's opposite: one toggle of Clip_1 covers a click on either.
    connect(Clip_1, &QRadioButton::toggled, this, &PreferencesDialog::clip_1Click);
    connect(update_check, &QCheckBox::toggled, this, &PreferencesDialog::update_checkClick);
    connect(ComboBox3, &QComboBox::currentIndexChanged, this, &PreferencesDialog::comboBox3Change);
    connect(KorvelButton1, &FadingImageButton::clicked, this,
            &PreferencesDialog::korvelButton1Click);
    connect(KorvelButton2, &FadingImageButton::clicked, this,
            &PreferencesDialog::korvelButton2Click);
    connect(bsSkinButton4, &QPushButton::clicked, this, &PreferencesDialog::bsSkinButton4Click);
    connect(bsSkinButton1, &QPushButton::clicked, this, &PreferencesDialog::bsSkinButton1Click);
    connect(DefaultButton, &QPushButton::clicked, this, &PreferencesDialog::defaultButtonClick);
    connect(Button_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(button_cancel, &QPushButton::clicked, this, &PreferencesDialog::reject);
    connect(Button_now, &QPushButton::clicked, this, &PreferencesDialog::button_nowClick);
}

// Live values ---------------------------------------------------------------------------------

int PreferencesDialog::afterDoneIndex() const
{
    return ComboBox1->currentIndex();
}
int PreferencesDialog::threadPriorityIndex() const
{
    return m_priorityButtons->checkedId();
}
QString PreferencesDialog::snapshotFolder() const
{
    return Edit2->text();
}
int PreferencesDialog::snapshotFormatIndex() const
{
    return ComboBox2->currentIndex();
}
int PreferencesDialog::snapshotCount() const
{
    return static_cast<int>(std::lround(Edit4->text().toDouble()));
}
QString PreferencesDialog::soundFile() const
{
    return Edit3->text();
}
bool PreferencesDialog::soundOn() const
{
    return Sound_complete->isChecked();
}
bool PreferencesDialog::clipAccuracy() const
{
    return Clip_1->isChecked();
}
bool PreferencesDialog::updateCheck() const
{
    return update_check->isChecked();
}
int PreferencesDialog::updateIntervalIndex() const
{
    return ComboBox3->currentIndex();
}

void PreferencesDialog::setAfterDoneIndex(int index)
{
    ComboBox1->setCurrentIndex(index);
}

void PreferencesDialog::setSnapshotCount(int count)
{
    Edit4->setText(QString::number(count));
}

void PreferencesDialog::setFolderBrowser(FolderBrowser browser)
{
    m_folderBrowser = browser ? std::move(browser) : FolderBrowser(DefaultFolderBrowser);
}

void PreferencesDialog::setSoundFileChooser(SoundFileChooser chooser)
{
    m_soundFileChooser = chooser ? std::move(chooser) : SoundFileChooser(DefaultSoundFileChooser);
}

// Handlers ------------------------------------------------------------------------------------

void PreferencesDialog::comboBox1Change()
{
    emit afterDoneChanged(ComboBox1->currentIndex());
}

void PreferencesDialog::grpPriorityClick()
{
    m_settings.setThreadMode(m_priorityButtons->checkedId());
}

void PreferencesDialog::edit2Change()
{
    m_settings.setSnapshotDir(Edit2->text());
}

void PreferencesDialog::comboBox2Change()
{
    m_settings.setSnapshotFormat(ComboBox2->currentIndex());
}

void PreferencesDialog::edit4Change()
{
    m_settings.setSnapshotCount(snapshotCount());
}

void PreferencesDialog::edit3Change()
{
    m_settings.setSoundFile(Edit3->text());
}

void PreferencesDialog::sound_completeClick()
{
    const bool on = Sound_complete->isChecked();
    Edit3->setEnabled(on);
    KorvelButton2->setEnabled(on);
    m_settings.setSound(on);
}

void PreferencesDialog::clip_1Click()
{
    m_settings.setClipModeAccuracy(Clip_1->isChecked());
}

void PreferencesDialog::update_checkClick()
{
    const bool on = update_check->isChecked();
    ComboBox3->setEnabled(on);
    m_settings.setUpdate(on);
}

void PreferencesDialog::comboBox3Change()
{
    m_settings.setAutoupdate(ComboBox3->currentIndex());
}

void PreferencesDialog::korvelButton1Click()
{
    const QString folder = m_folderBrowser(this, m_settings.exeFolder() + "Snapshot");
    if (!folder.isEmpty())
        Edit2->setText(folder);
}

void PreferencesDialog::korvelButton2Click()
{
    const QString file = m_soundFileChooser(this, Edit3->text());
    if (!file.isEmpty())
        Edit3->setText(file);
}

void PreferencesDialog::bsSkinButton4Click()
{
    quillon::platform::shellOpen(Edit2->text());
}

void PreferencesDialog::bsSkinButton1Click()
{
    Edit4->setText(QStringLiteral("0"));
}

void PreferencesDialog::button_nowClick()
{
    emit updateNowRequested();
}

void PreferencesDialog::defaultButtonClick()
{
    SavedValues defaults;
    defaults.afterDone = kDefaultAfterDone;
    defaults.priority = quillon::Settings::kDefaultThreadMode;
    defaults.snapshotFolder = m_settings.exeFolder() + "Snapshot";
    defaults.snapshotFormat = kDefaultSnapshotFormat;
    defaults.soundFile = m_settings.exeFolder() + "Complete.wav";
    defaults.soundOn = true;
    defaults.accuracy = true;
    defaults.updateCheck = true;
    defaults.updateInterval = quillon::Settings::kDefaultAutoupdate;
    applyAll(defaults);
}

void PreferencesDialog::formActivate()
{
    m_tsave.afterDone = afterDoneIndex();
    m_tsave.priority = threadPriorityIndex();
    m_tsave.snapshotFolder = snapshotFolder();
    m_tsave.snapshotFormat = snapshotFormatIndex();
    m_tsave.soundFile = soundFile();
    m_tsave.soundOn = soundOn();
    m_tsave.accuracy = clipAccuracy();
    m_tsave.updateCheck = updateCheck();
    m_tsave.updateInterval = updateIntervalIndex();
}

void PreferencesDialog::button_cancelClick()
{
    applyAll(m_tsave);
}

void PreferencesDialog::reject()
{
    // Cancel, the Escape key and closing the window all put the saved values back.
    button_cancelClick();
    QDialog::reject();
}

void PreferencesDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        formActivate();
}

// Applying values -----------------------------------------------------------------------------

void PreferencesDialog::applyAll(const SavedValues& values)
{
    applyAfterDone(values.afterDone);
    applyPriority(values.priority);
    applySnapshotFolder(values.snapshotFolder);
    applySnapshotFormat(values.snapshotFormat);
    applySoundFile(values.soundFile);
    applySoundOn(values.soundOn);
    applyAccuracy(values.accuracy);
    applyUpdateCheck(values.updateCheck);
    applyUpdateInterval(values.updateInterval);
}

void PreferencesDialog::applyAfterDone(int index)
{
    {
        const QSignalBlocker block(ComboBox1);
        ComboBox1->setCurrentIndex(index);
    }
    comboBox1Change();
}

void PreferencesDialog::applyPriority(int index)
{
    {
        const QSignalBlocker block(m_priorityButtons);
        if (QAbstractButton* button = m_priorityButtons->button(index))
            button->setChecked(true);
    }
    if (m_priorityButtons->checkedId() >= 0)
        grpPriorityClick();
}

void PreferencesDialog::applySnapshotFolder(const QString& folder)
{
    {
        const QSignalBlocker block(Edit2);
        Edit2->setText(folder);
    }
    edit2Change();
}

void PreferencesDialog::applySnapshotFormat(int index)
{
    {
        const QSignalBlocker block(ComboBox2);
        ComboBox2->setCurrentIndex(index);
    }
    comboBox2Change();
}

void PreferencesDialog::applySoundFile(const QString& file)
{
    {
        const QSignalBlocker block(Edit3);
        Edit3->setText(file);
    }
    edit3Change();
}

void PreferencesDialog::applySoundOn(bool on)
{
    {
        const QSignalBlocker block(Sound_complete);
        Sound_complete->setChecked(on);
    }
    sound_completeClick();
}

void PreferencesDialog::applyAccuracy(bool accuracy)
{
    {
        const QSignalBlocker block1(Clip_1);
        const QSignalBlocker block2(Clip_2);
        Clip_1->setChecked(accuracy);
        Clip_2->setChecked(!accuracy);
    }
    clip_1Click();
}

void PreferencesDialog::applyUpdateCheck(bool on)
{
    {
        const QSignalBlocker block(update_check);
        update_check->setChecked(on);
    }
    update_checkClick();
}

void PreferencesDialog::applyUpdateInterval(int index)
{
    {
        const QSignalBlocker block(ComboBox3);
        ComboBox3->setCurrentIndex(index);
    }
    comboBox3Change();
}
