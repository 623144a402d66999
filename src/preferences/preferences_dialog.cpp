#include "preferences_dialog.h"

#include "widgets/fading_image_button.h"
#include "widgets/pictures.h"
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
#include <QSpinBox>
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
    return QFileDialog::getExistingDirectory(parent, PreferencesDialog::tr("Snapshot Folder"),
                                             startFolder);
}

QString DefaultSoundFileChooser(QWidget* parent, const QString& start)
{
    return QFileDialog::getOpenFileName(parent, PreferencesDialog::tr("Sound File"), start,
                                        PreferencesDialog::tr("Wave File (*.wav)"));
}

} // namespace

const QStringList& PreferencesDialog::afterDoneItems()
{
    static const QStringList items{tr("No Action"),
                                   tr("Exit"),
                                   tr("Open Destination Folder"),
                                   tr("Exit and Open Destinaltion Folder"),
                                   tr("Restart Computer"),
                                   tr("Shut Down")};
    return items;
}

const QStringList& PreferencesDialog::priorityItems()
{
    static const QStringList items{tr("Idle"),   tr("Lowest"), tr("Lower"),
                                   tr("Normal"), tr("Higher"), tr("Highest")};
    return items;
}

const QStringList& PreferencesDialog::snapshotFormatItems()
{
    static const QStringList items{tr("JPEG (High Quality)"),
                                   tr("Windows Bitmap BMP"),
                                   tr("Tagged Graphics TGA"),
                                   tr("Tagged Image File Format TIFF"),
                                   tr("Graphics Interchange Format GIF "),
                                   tr("Portable Network Graphic PNG")};
    return items;
}

const QStringList& PreferencesDialog::loudnessItems()
{
    static const QStringList items{tr("Off"), tr("EBU R128 (-23 LUFS)"), tr("Streaming (-14 LUFS)"),
                                   tr("Podcasts (-16 LUFS)")};
    return items;
}

const QStringList& PreferencesDialog::updateIntervalItems()
{
    static const QStringList items{tr("Every Day"), tr("Every Week"), tr("Every Month")};
    return items;
}

PreferencesDialog::PreferencesDialog(const quillon::Settings& settings, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_settings(settings), m_folderBrowser(DefaultFolderBrowser),
      m_soundFileChooser(DefaultSoundFileChooser)
{
    setObjectName(QStringLiteral("preferencesDialog"));
    setWindowTitle(tr("Preferences"));
    setModal(true);
    buildControls();
    loadSettings();
    connectHandlers();
    // The check boxes' dependent controls follow them; nothing is stored at start, since the
    // values shown are the ones the file gives.
    enableSoundFileControls();
    enableUpdateIntervalControl();
    onActivate();
}

PreferencesDialog::~PreferencesDialog() = default;

void PreferencesDialog::buildControls()
{
    auto* root = new QVBoxLayout(this);
    root->setSizeConstraint(QLayout::SetFixedSize);
    root->setContentsMargins(14, 14, 14, 14);
    root->setSpacing(10);

    // After done and thread priority.
    auto* general = Named(new QGroupBox(tr("Conversion"), this), "conversionGroup");
    auto* generalGrid = new QGridLayout(general);
    generalGrid->addWidget(new QLabel(tr("After Done:"), general), 0, 0);
    m_afterDoneBox = Named(new QComboBox(general), "afterDoneBox");
    m_afterDoneBox->addItems(afterDoneItems());
    generalGrid->addWidget(m_afterDoneBox, 0, 1, 1, 2);
    generalGrid->addWidget(new QLabel(tr("Normalize loudness:"), general), 1, 0);
    m_loudnessCombo = Named(new QComboBox(general), "loudnessCombo");
    m_loudnessCombo->addItems(loudnessItems());
    generalGrid->addWidget(m_loudnessCombo, 1, 1, 1, 2);
    auto* simultaneousLabel = new QLabel(tr("Simultaneous conversions:"), general);
    generalGrid->addWidget(simultaneousLabel, 2, 0);
    m_simultaneousSpin = Named(new QSpinBox(general), "simultaneousSpin");
    m_simultaneousSpin->setRange(1, quillon::Settings::simultaneousLimit());
    m_simultaneousSpin->setMinimumWidth(
        m_simultaneousSpin->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 48);
    simultaneousLabel->setBuddy(m_simultaneousSpin);
    generalGrid->addWidget(m_simultaneousSpin, 2, 1);
    m_splitAudioCheck =
        Named(new QCheckBox(tr("Encode a long audio file on every idle core"), general),
              "splitAudioCheck");
    generalGrid->addWidget(m_splitAudioCheck, 3, 0, 1, 3);
    generalGrid->setColumnStretch(2, 1);
    root->addWidget(general);

    m_priorityGroup = Named(new QGroupBox(tr("Thread Priority"), this), "priorityGroup");
    auto* priorityRow = new QHBoxLayout(m_priorityGroup);
    m_priorityButtons = new QButtonGroup(this);
    for (int i = 0; i < priorityItems().size(); ++i) {
        auto* button = new QRadioButton(priorityItems()[i], m_priorityGroup);
        button->setObjectName(QStringLiteral("priorityRadio%1").arg(i));
        m_priorityButtons->addButton(button, i);
        priorityRow->addWidget(button);
    }
    root->addWidget(m_priorityGroup);

    // Snapshots.
    auto* snapshot = Named(new QGroupBox(tr("Snapshot"), this), "snapshotGroup");
    auto* snapshotGrid = new QGridLayout(snapshot);
    snapshotGrid->addWidget(new QLabel(tr("Snapshot Folder:"), snapshot), 0, 0);
    m_snapshotFolderEdit = Named(new QLineEdit(snapshot), "snapshotFolderEdit");
    m_snapshotFolderEdit->setReadOnly(true);
    m_snapshotFolderEdit->setMinimumWidth(260);
    snapshotGrid->addWidget(m_snapshotFolderEdit, 0, 1);
    m_browseSnapshotFolderButton =
        Named(new FadingImageButton(snapshot), "browseSnapshotFolderButton");
    m_browseSnapshotFolderButton->setPicture(
        quillon::loadPicture(QStringLiteral("browse_folder_small")));
    m_browseSnapshotFolderButton->setAni(false);
    m_browseSnapshotFolderButton->setActionText(tr("Browse for the snapshot folder"), tr("Browse"));
    snapshotGrid->addWidget(m_browseSnapshotFolderButton, 0, 2);
    m_openSnapshotFolderButton =
        Named(new QPushButton(tr("Open"), snapshot), "openSnapshotFolderButton");
    snapshotGrid->addWidget(m_openSnapshotFolderButton, 0, 3);
    snapshotGrid->addWidget(new QLabel(tr("Format:"), snapshot), 1, 0);
    m_snapshotFormatBox = Named(new QComboBox(snapshot), "snapshotFormatBox");
    m_snapshotFormatBox->addItems(snapshotFormatItems());
    snapshotGrid->addWidget(m_snapshotFormatBox, 1, 1);
    snapshotGrid->addWidget(new QLabel(tr("Statistics:"), snapshot), 2, 0);
    auto* countRow = new QHBoxLayout;
    m_snapshotCountEdit = Named(new QLineEdit(snapshot), "snapshotCountEdit");
    m_snapshotCountEdit->setReadOnly(true);
    m_snapshotCountEdit->setMaximumWidth(110);
    countRow->addWidget(m_snapshotCountEdit);
    m_zeroSnapshotCountButton =
        Named(new QPushButton(tr("Zero"), snapshot), "zeroSnapshotCountButton");
    countRow->addWidget(m_zeroSnapshotCountButton);
    countRow->addStretch(1);
    snapshotGrid->addLayout(countRow, 2, 1, 1, 3);
    root->addWidget(snapshot);

    // Completion sound.
    auto* sound = Named(new QGroupBox(tr("Sound"), this), "soundGroup");
    auto* soundGrid = new QGridLayout(sound);
    m_playSoundCheck = Named(new QCheckBox(tr("Play sound then the conversion finished."), sound),
                             "playSoundCheck");
    soundGrid->addWidget(m_playSoundCheck, 0, 0, 1, 2);
    m_soundFileEdit = Named(new QLineEdit(sound), "soundFileEdit");
    m_soundFileEdit->setReadOnly(true);
    soundGrid->addWidget(m_soundFileEdit, 1, 0);
    m_browseSoundFileButton = Named(new FadingImageButton(sound), "browseSoundFileButton");
    m_browseSoundFileButton->setPicture(quillon::loadPicture(QStringLiteral("browse_sound_small")));
    m_browseSoundFileButton->setAni(false);
    m_browseSoundFileButton->setActionText(tr("Browse for the sound file"), tr("Browse"));
    soundGrid->addWidget(m_browseSoundFileButton, 1, 1);
    root->addWidget(sound);

    // Clip mode.
    auto* clip = Named(new QGroupBox(tr("Clip"), this), "clipGroup");
    auto* clipRow = new QHBoxLayout(clip);
    clipRow->addWidget(new QLabel(tr("Mode:"), clip));
    m_clipAccuracyRadio = Named(new QRadioButton(tr("Accuracy"), clip), "clipAccuracyRadio");
    m_clipSpeedRadio = Named(new QRadioButton(tr("Speed"), clip), "clipSpeedRadio");
    clipRow->addWidget(m_clipAccuracyRadio);
    clipRow->addWidget(m_clipSpeedRadio);
    clipRow->addStretch(1);
    root->addWidget(clip);

    // Adding folders.
    auto* adding = Named(new QGroupBox(tr("Add Folder"), this), "addFolderGroup");
    auto* addingRow = new QHBoxLayout(adding);
    m_subFoldersCheck = Named(new QCheckBox(tr("Include sub-folders"), adding), "subFoldersCheck");
    addingRow->addWidget(m_subFoldersCheck);
    addingRow->addStretch(1);
    root->addWidget(adding);

    // Updates.
    auto* update = Named(new QGroupBox(tr("Update"), this), "updateGroup");
    auto* updateRow = new QHBoxLayout(update);
    m_updateCheck =
        Named(new QCheckBox(tr("Check for updates automatically:"), update), "updateCheck");
    updateRow->addWidget(m_updateCheck);
    m_updateIntervalBox = Named(new QComboBox(update), "updateIntervalBox");
    m_updateIntervalBox->addItems(updateIntervalItems());
    updateRow->addWidget(m_updateIntervalBox);
    updateRow->addStretch(1);
    m_updateNowButton = Named(new QPushButton(tr("Update Now"), update), "updateNowButton");
    updateRow->addWidget(m_updateNowButton);
    root->addWidget(update);

    // Dialog buttons.
    auto* buttons = new QHBoxLayout;
    m_defaultButton = Named(new QPushButton(tr("Default"), this), "defaultButton");
    buttons->addWidget(m_defaultButton);
    buttons->addStretch(1);
    m_okButton = Named(new QPushButton(tr("OK"), this), "okButton");
    m_okButton->setDefault(true);
    buttons->addWidget(m_okButton);
    m_cancelButton = Named(new QPushButton(tr("Cancel"), this), "cancelButton");
    buttons->addWidget(m_cancelButton);
    root->addLayout(buttons);
}

void PreferencesDialog::loadSettings()
{
    // An index outside a list (a hand-edited file) falls back to the key's default.
    const auto inRange = [](int value, qsizetype count, int fallback) {
        return value >= 0 && value < count ? value : fallback;
    };
    m_afterDoneBox->setCurrentIndex(kDefaultAfterDone);
    const int priority = inRange(m_settings.threadMode(), priorityItems().size(),
                                 quillon::Settings::kDefaultThreadMode);
    m_priorityButtons->button(priority)->setChecked(true);
    m_snapshotFolderEdit->setText(m_settings.snapshotDir());
    m_snapshotFormatBox->setCurrentIndex(
        inRange(m_settings.snapshotFormat(), snapshotFormatItems().size(), kDefaultSnapshotFormat));
    m_snapshotCountEdit->setText(QString::number(m_settings.snapshotCount()));
    m_soundFileEdit->setText(m_settings.soundFile());
    m_playSoundCheck->setChecked(m_settings.sound());
    const bool accuracy = m_settings.clipModeAccuracy();
    m_clipAccuracyRadio->setChecked(accuracy);
    m_clipSpeedRadio->setChecked(!accuracy);
    m_updateCheck->setChecked(m_settings.update());
    m_loudnessCombo->setCurrentIndex(inRange(m_settings.loudness(), loudnessItems().size(), 0));
    m_subFoldersCheck->setChecked(m_settings.subFolders());
    m_simultaneousSpin->setValue(m_settings.simultaneous());
    m_splitAudioCheck->setChecked(m_settings.splitAudio());
    m_updateIntervalBox->setCurrentIndex(inRange(m_settings.autoupdate(),
                                                 updateIntervalItems().size(),
                                                 quillon::Settings::kDefaultAutoupdate));
}

void PreferencesDialog::connectHandlers()
{
    connect(m_afterDoneBox, &QComboBox::currentIndexChanged, this,
            &PreferencesDialog::onAfterDoneChanged);
    connect(m_priorityButtons, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            onPriorityClicked();
    });
    connect(m_snapshotFolderEdit, &QLineEdit::textChanged, this,
            &PreferencesDialog::onSnapshotFolderChanged);
    connect(m_snapshotFormatBox, &QComboBox::currentIndexChanged, this,
            &PreferencesDialog::onSnapshotFormatChanged);
    connect(m_snapshotCountEdit, &QLineEdit::textChanged, this,
            &PreferencesDialog::onSnapshotCountChanged);
    connect(m_soundFileEdit, &QLineEdit::textChanged, this, &PreferencesDialog::onSoundFileChanged);
    connect(m_playSoundCheck, &QCheckBox::toggled, this, &PreferencesDialog::onPlaySoundClicked);
    // m_clipSpeedRadio is m_clipAccuracyRadio's opposite: one toggle of m_clipAccuracyRadio covers
    // a click on either.
    connect(m_clipAccuracyRadio, &QRadioButton::toggled, this,
            &PreferencesDialog::onClipModeClicked);
    connect(m_updateCheck, &QCheckBox::toggled, this, &PreferencesDialog::onUpdateCheckClicked);
    connect(m_updateIntervalBox, &QComboBox::currentIndexChanged, this,
            &PreferencesDialog::onUpdateIntervalChanged);
    connect(m_loudnessCombo, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0 && index != m_settings.loudness())
            m_settings.setLoudness(index);
    });
    connect(m_subFoldersCheck, &QCheckBox::toggled, this,
            [this](bool on) { m_settings.setSubFolders(on); });
    connect(m_simultaneousSpin, &QSpinBox::valueChanged, this, [this](int count) {
        if (count != m_settings.simultaneous())
            m_settings.setSimultaneous(count);
    });
    connect(m_splitAudioCheck, &QCheckBox::toggled, this,
            [this](bool on) { m_settings.setSplitAudio(on); });
    connect(m_browseSnapshotFolderButton, &FadingImageButton::clicked, this,
            &PreferencesDialog::onBrowseSnapshotFolder);
    connect(m_browseSoundFileButton, &FadingImageButton::clicked, this,
            &PreferencesDialog::onBrowseSoundFile);
    connect(m_openSnapshotFolderButton, &QPushButton::clicked, this,
            &PreferencesDialog::onOpenSnapshotFolder);
    connect(m_zeroSnapshotCountButton, &QPushButton::clicked, this,
            &PreferencesDialog::onZeroSnapshotCount);
    connect(m_defaultButton, &QPushButton::clicked, this, &PreferencesDialog::onDefaultClicked);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &PreferencesDialog::reject);
    connect(m_updateNowButton, &QPushButton::clicked, this, &PreferencesDialog::onUpdateNowClicked);
}

// Live values ---------------------------------------------------------------------------------

int PreferencesDialog::afterDoneIndex() const
{
    return m_afterDoneBox->currentIndex();
}
int PreferencesDialog::threadPriorityIndex() const
{
    return m_priorityButtons->checkedId();
}
QString PreferencesDialog::snapshotFolder() const
{
    return m_snapshotFolderEdit->text();
}
int PreferencesDialog::snapshotFormatIndex() const
{
    return m_snapshotFormatBox->currentIndex();
}
int PreferencesDialog::snapshotCount() const
{
    return static_cast<int>(std::lround(m_snapshotCountEdit->text().toDouble()));
}
QString PreferencesDialog::soundFile() const
{
    return m_soundFileEdit->text();
}
bool PreferencesDialog::soundOn() const
{
    return m_playSoundCheck->isChecked();
}
bool PreferencesDialog::clipAccuracy() const
{
    return m_clipAccuracyRadio->isChecked();
}
int PreferencesDialog::loudnessIndex() const
{
    return std::max(0, m_loudnessCombo->currentIndex());
}
bool PreferencesDialog::includeSubFolders() const
{
    return m_subFoldersCheck->isChecked();
}
int PreferencesDialog::simultaneous() const
{
    return m_simultaneousSpin->value();
}
bool PreferencesDialog::splitAudio() const
{
    return m_splitAudioCheck->isChecked();
}
void PreferencesDialog::setSimultaneous(int count)
{
    m_simultaneousSpin->setValue(count);
}
bool PreferencesDialog::updateCheck() const
{
    return m_updateCheck->isChecked();
}
int PreferencesDialog::updateIntervalIndex() const
{
    return m_updateIntervalBox->currentIndex();
}

void PreferencesDialog::setAfterDoneIndex(int index)
{
    m_afterDoneBox->setCurrentIndex(index);
}

void PreferencesDialog::setUpdateCheckRunning(bool running)
{
    m_updateNowButton->setEnabled(!running);
}

void PreferencesDialog::setSnapshotCount(int count)
{
    m_snapshotCountEdit->setText(QString::number(count));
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

void PreferencesDialog::onAfterDoneChanged()
{
    emit afterDoneChanged(m_afterDoneBox->currentIndex());
}

void PreferencesDialog::onPriorityClicked()
{
    m_settings.setThreadMode(m_priorityButtons->checkedId());
}

void PreferencesDialog::onSnapshotFolderChanged()
{
    m_settings.setSnapshotDir(m_snapshotFolderEdit->text());
}

void PreferencesDialog::onSnapshotFormatChanged()
{
    m_settings.setSnapshotFormat(m_snapshotFormatBox->currentIndex());
}

void PreferencesDialog::onSnapshotCountChanged()
{
    m_settings.setSnapshotCount(snapshotCount());
}

void PreferencesDialog::onSoundFileChanged()
{
    m_settings.setSoundFile(m_soundFileEdit->text());
}

void PreferencesDialog::enableSoundFileControls()
{
    const bool on = m_playSoundCheck->isChecked();
    m_soundFileEdit->setEnabled(on);
    m_browseSoundFileButton->setEnabled(on);
}

void PreferencesDialog::onPlaySoundClicked()
{
    enableSoundFileControls();
    m_settings.setSound(m_playSoundCheck->isChecked());
}

void PreferencesDialog::onClipModeClicked()
{
    m_settings.setClipModeAccuracy(m_clipAccuracyRadio->isChecked());
}

void PreferencesDialog::enableUpdateIntervalControl()
{
    m_updateIntervalBox->setEnabled(m_updateCheck->isChecked());
}

void PreferencesDialog::onUpdateCheckClicked()
{
    enableUpdateIntervalControl();
    m_settings.setUpdate(m_updateCheck->isChecked());
}

void PreferencesDialog::onUpdateIntervalChanged()
{
    m_settings.setAutoupdate(m_updateIntervalBox->currentIndex());
}

void PreferencesDialog::onBrowseSnapshotFolder()
{
    const QString folder = m_folderBrowser(this, m_settings.defaultSnapshotDir());
    if (!folder.isEmpty())
        m_snapshotFolderEdit->setText(folder);
}

void PreferencesDialog::onBrowseSoundFile()
{
    const QString file = m_soundFileChooser(this, m_soundFileEdit->text());
    if (!file.isEmpty())
        m_soundFileEdit->setText(file);
}

void PreferencesDialog::onOpenSnapshotFolder()
{
    quillon::platform::shellOpen(m_snapshotFolderEdit->text());
}

void PreferencesDialog::onZeroSnapshotCount()
{
    m_snapshotCountEdit->setText(QStringLiteral("0"));
}

void PreferencesDialog::onUpdateNowClicked()
{
    emit updateNowRequested();
}

void PreferencesDialog::onDefaultClicked()
{
    SavedValues defaults;
    defaults.afterDone = kDefaultAfterDone;
    defaults.priority = quillon::Settings::kDefaultThreadMode;
    defaults.snapshotFolder = m_settings.defaultSnapshotDir();
    defaults.snapshotFormat = kDefaultSnapshotFormat;
    defaults.soundFile = m_settings.exeFolder() + "Complete.wav";
    defaults.soundOn = true;
    defaults.accuracy = true;
    defaults.updateCheck = true;
    defaults.updateInterval = quillon::Settings::kDefaultAutoupdate;
    defaults.simultaneous = quillon::Settings::defaultSimultaneous();
    defaults.splitAudio = true;
    applyAll(defaults);
}

void PreferencesDialog::onActivate()
{
    m_savedValues.afterDone = afterDoneIndex();
    m_savedValues.priority = threadPriorityIndex();
    m_savedValues.snapshotFolder = snapshotFolder();
    m_savedValues.snapshotFormat = snapshotFormatIndex();
    m_savedValues.soundFile = soundFile();
    m_savedValues.soundOn = soundOn();
    m_savedValues.accuracy = clipAccuracy();
    m_savedValues.updateCheck = updateCheck();
    m_savedValues.updateInterval = updateIntervalIndex();
    m_savedValues.loudness = loudnessIndex();
    m_savedValues.subFolders = includeSubFolders();
    m_savedValues.simultaneous = simultaneous();
    m_savedValues.splitAudio = splitAudio();
}

void PreferencesDialog::onCancelClicked()
{
    applyAll(m_savedValues);
}

void PreferencesDialog::reject()
{
    // Cancel, the Escape key and closing the window all put the saved values back.
    onCancelClicked();
    QDialog::reject();
}

void PreferencesDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        onActivate();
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
    m_loudnessCombo->setCurrentIndex(values.loudness); // writes only on a change
    m_subFoldersCheck->setChecked(values.subFolders);  // writes only on a change
    m_simultaneousSpin->setValue(values.simultaneous); // writes only on a change
    m_splitAudioCheck->setChecked(values.splitAudio);
}

void PreferencesDialog::applyAfterDone(int index)
{
    {
        const QSignalBlocker block(m_afterDoneBox);
        m_afterDoneBox->setCurrentIndex(index);
    }
    onAfterDoneChanged();
}

void PreferencesDialog::applyPriority(int index)
{
    {
        const QSignalBlocker block(m_priorityButtons);
        if (QAbstractButton* button = m_priorityButtons->button(index))
            button->setChecked(true);
    }
    if (m_priorityButtons->checkedId() >= 0)
        onPriorityClicked();
}

void PreferencesDialog::applySnapshotFolder(const QString& folder)
{
    {
        const QSignalBlocker block(m_snapshotFolderEdit);
        m_snapshotFolderEdit->setText(folder);
    }
    onSnapshotFolderChanged();
}

void PreferencesDialog::applySnapshotFormat(int index)
{
    {
        const QSignalBlocker block(m_snapshotFormatBox);
        m_snapshotFormatBox->setCurrentIndex(index);
    }
    onSnapshotFormatChanged();
}

void PreferencesDialog::applySoundFile(const QString& file)
{
    {
        const QSignalBlocker block(m_soundFileEdit);
        m_soundFileEdit->setText(file);
    }
    onSoundFileChanged();
}

void PreferencesDialog::applySoundOn(bool on)
{
    {
        const QSignalBlocker block(m_playSoundCheck);
        m_playSoundCheck->setChecked(on);
    }
    onPlaySoundClicked();
}

void PreferencesDialog::applyAccuracy(bool accuracy)
{
    {
        const QSignalBlocker block1(m_clipAccuracyRadio);
        const QSignalBlocker block2(m_clipSpeedRadio);
        m_clipAccuracyRadio->setChecked(accuracy);
        m_clipSpeedRadio->setChecked(!accuracy);
    }
    onClipModeClicked();
}

void PreferencesDialog::applyUpdateCheck(bool on)
{
    {
        const QSignalBlocker block(m_updateCheck);
        m_updateCheck->setChecked(on);
    }
    onUpdateCheckClicked();
}

void PreferencesDialog::applyUpdateInterval(int index)
{
    {
        const QSignalBlocker block(m_updateIntervalBox);
        m_updateIntervalBox->setCurrentIndex(index);
    }
    onUpdateIntervalChanged();
}
