/*
 * Builds the preferences dialog as a live editor of a quillon::Preferences model. buildControls
 * lays out the groups in two columns, showValues fills each of the dialog's own controls from the
 * model, and connectControls wires each control's change signal straight to the model's setter.
 * The model's changed signal calls showValue for just that key, which sets the control under a
 * QSignalBlocker, so a model change never echoes back as a write. showEvent re-reads the model and
 * records m_valuesAtShow whenever the program shows the dialog, and reject puts those values back
 * while keeping the current snapshot count.
 */
#include "preferences_dialog.h"

#include "preferences/library_care_group.h"

#include "platform/shell.h"
#include "preferences/output_naming_group.h"
#include "widgets/fading_image_button.h"
#include "widgets/pictures.h"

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

namespace {

// Sets the Qt object name and returns the same pointer, so a widget can be created, named and
// stored in one expression.
template <typename T> T* Named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The folder browser used until setFolderBrowser installs another. QFileDialog returns an empty
// string on cancel, and onBrowseSnapshotFolder treats that as no choice.
QString DefaultFolderBrowser(QWidget* parent, const QString& startFolder)
{
    return QFileDialog::getExistingDirectory(parent, PreferencesDialog::tr("Snapshot Folder"),
                                             startFolder);
}

// The default wave-file chooser. The filter offers only *.wav files, and cancelling returns an
// empty string.
QString DefaultSoundFileChooser(QWidget* parent, const QString& start)
{
    return QFileDialog::getOpenFileName(parent, PreferencesDialog::tr("Sound File"), start,
                                        PreferencesDialog::tr("Wave File (*.wav)"));
}

} // namespace

// The row order must match the model's after-done index, because showValue passes afterDoneIndex()
// to setCurrentIndex and currentIndexChanged hands the row back to setAfterDoneIndex. The combo
// receives these texts once, in buildControls.
QStringList PreferencesDialog::afterDoneItems()
{
    return {tr("No Action"),
            tr("Exit"),
            tr("Open Destination Folder"),
            tr("Exit and Open Destinaltion Folder"),
            tr("Restart Computer"),
            tr("Shut Down")};
}

// Each position becomes the button id in m_priorityButtons, and that id is the model's thread
// priority index: 0 is Idle and 5 is Highest.
QStringList PreferencesDialog::priorityItems()
{
    return {tr("Idle"), tr("Lowest"), tr("Lower"), tr("Normal"), tr("Higher"), tr("Highest")};
}

// The row is the model's snapshot format index, so inserting or reordering an entry shifts every
// stored choice after it.
QStringList PreferencesDialog::snapshotFormatItems()
{
    return {tr("JPEG (High Quality)"),
            tr("Windows Bitmap BMP"),
            tr("Tagged Graphics TGA"),
            tr("Tagged Image File Format TIFF"),
            tr("Graphics Interchange Format GIF "),
            tr("Portable Network Graphic PNG")};
}

// Row 0 turns normalization off, and rows 1 to 3 are the targets named in their texts. The row
// number is the model's loudness index.
QStringList PreferencesDialog::loudnessItems()
{
    return {tr("Off"), tr("EBU R128 (-23 LUFS)"), tr("Streaming (-14 LUFS)"),
            tr("Podcasts (-16 LUFS)")};
}

// Row 0 asks, row 1 always restores and row 2 starts empty, matching the model's restore list
// index.
QStringList PreferencesDialog::restoreListItems()
{
    return {tr("Ask to restore the last list"), tr("Always restore the last list"),
            tr("Start with an empty list")};
}

// Row 0 is daily, 1 is weekly and 2 is monthly; the row is the model's update interval index.
QStringList PreferencesDialog::updateIntervalItems()
{
    return {tr("Every Day"), tr("Every Week"), tr("Every Month")};
}

PreferencesDialog::PreferencesDialog(quillon::Preferences& preferences, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_preferences(preferences), m_folderBrowser(DefaultFolderBrowser),
      m_soundFileChooser(DefaultSoundFileChooser)
{
    setObjectName(QStringLiteral("preferencesDialog"));
    setWindowTitle(tr("Preferences"));
    setModal(true);
    // The order matters. The controls must exist before showValues fills them, and they are filled
    // before connectControls, so the first display writes nothing back to the model.
    buildControls();
    showValues();
    connectControls();
    // Changes made elsewhere (the after-done menu, a snapshot, Default, Cancel) reach the controls
    // through this connection, one key at a time.
    connect(&m_preferences, &quillon::Preferences::changed, this, &PreferencesDialog::showValue);
    // Gives reject a baseline even before the first showEvent, which records it again on every
    // show.
    m_valuesAtShow = m_preferences.values();
}

PreferencesDialog::~PreferencesDialog() = default;

void PreferencesDialog::buildControls()
{
    auto* root = new QVBoxLayout(this);
    // The dialog takes its layout's size hint and cannot be resized by the user.
    root->setSizeConstraint(QLayout::SetFixedSize);
    root->setContentsMargins(14, 14, 14, 14);
    root->setSpacing(10);
    // Two columns, so the dialog stays within a small screen's height: conversion, priority,
    // snapshot and sound on the left; clip, adding, updates, then the music library, output
    // names and the list and logs on the right.
    auto* columns = new QHBoxLayout;
    columns->setSpacing(14);
    auto* left = new QVBoxLayout;
    left->setSpacing(10);
    auto* right = new QVBoxLayout;
    right->setSpacing(10);
    columns->addLayout(left);
    columns->addLayout(right);
    root->addLayout(columns);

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
    // The upper bound comes from Settings::simultaneousLimit() and is read once, when the dialog
    // is built.
    m_simultaneousSpin->setRange(1, quillon::Settings::simultaneousLimit());
    // Gives room for four digits plus 48 pixels for the arrows and frame. The logs spin box uses
    // the same rule.
    m_simultaneousSpin->setMinimumWidth(
        m_simultaneousSpin->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 48);
    simultaneousLabel->setBuddy(m_simultaneousSpin);
    generalGrid->addWidget(m_simultaneousSpin, 2, 1);
    m_splitAudioCheck =
        Named(new QCheckBox(tr("Encode a long audio file on every idle core"), general),
              "splitAudioCheck");
    generalGrid->addWidget(m_splitAudioCheck, 3, 0, 1, 3);
    // Column 2 takes the spare width, so the combos spanning columns 1 and 2 widen while the spin
    // box in column 1 keeps its size.
    generalGrid->setColumnStretch(2, 1);
    left->addWidget(general);

    m_priorityGroup = Named(new QGroupBox(tr("Thread Priority"), this), "priorityGroup");
    auto* priorityRow = new QHBoxLayout(m_priorityGroup);
    // The button group is exclusive, so checking one priority unchecks the one before. Its ids are
    // the indexes that showValue and the idToggled handler exchange with the model.
    m_priorityButtons = new QButtonGroup(this);
    const QStringList priorities = priorityItems();
    for (int i = 0; i < priorities.size(); ++i) {
        auto* button = new QRadioButton(priorities[i], m_priorityGroup);
        // The buttons are named priorityRadio0 to priorityRadio5, in the order of priorityItems().
        button->setObjectName(QStringLiteral("priorityRadio%1").arg(i));
        m_priorityButtons->addButton(button, i);
        priorityRow->addWidget(button);
    }
    left->addWidget(m_priorityGroup);

    // Snapshots.
    auto* snapshot = Named(new QGroupBox(tr("Snapshot"), this), "snapshotGroup");
    auto* snapshotGrid = new QGridLayout(snapshot);
    snapshotGrid->addWidget(new QLabel(tr("Snapshot Folder:"), snapshot), 0, 0);
    m_snapshotFolderEdit = Named(new QLineEdit(snapshot), "snapshotFolderEdit");
    // Read-only, so the text changes only through setText, after a browse or a model change.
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
    // The count is only displayed: nothing forwards edits of this field to the model, and only
    // Zero changes the count from here.
    m_snapshotCountEdit->setReadOnly(true);
    m_snapshotCountEdit->setMaximumWidth(110);
    countRow->addWidget(m_snapshotCountEdit);
    m_zeroSnapshotCountButton =
        Named(new QPushButton(tr("Zero"), snapshot), "zeroSnapshotCountButton");
    countRow->addWidget(m_zeroSnapshotCountButton);
    countRow->addStretch(1);
    snapshotGrid->addLayout(countRow, 2, 1, 1, 3);
    left->addWidget(snapshot);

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
    left->addWidget(sound);

    // Clip mode.
    auto* clip = Named(new QGroupBox(tr("Clip"), this), "clipGroup");
    auto* clipRow = new QHBoxLayout(clip);
    clipRow->addWidget(new QLabel(tr("Mode:"), clip));
    // The two radios share a parent, and QRadioButton is auto-exclusive among siblings, so
    // checking one unchecks the other.
    m_clipAccuracyRadio = Named(new QRadioButton(tr("Accuracy"), clip), "clipAccuracyRadio");
    m_clipSpeedRadio = Named(new QRadioButton(tr("Speed"), clip), "clipSpeedRadio");
    clipRow->addWidget(m_clipAccuracyRadio);
    clipRow->addWidget(m_clipSpeedRadio);
    clipRow->addStretch(1);
    right->addWidget(clip);

    // Adding folders.
    auto* adding = Named(new QGroupBox(tr("Add Folder"), this), "addFolderGroup");
    auto* addingRow = new QHBoxLayout(adding);
    m_subFoldersCheck = Named(new QCheckBox(tr("Include sub-folders"), adding), "subFoldersCheck");
    addingRow->addWidget(m_subFoldersCheck);
    addingRow->addStretch(1);
    right->addWidget(adding);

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
    right->addWidget(update);
    // The library and output-names groups edit their own keys of the same model and follow its
    // changes themselves, which is why showValue skips those keys.
    right->addWidget(new quillon::LibraryCareGroup(m_preferences, this));
    right->addWidget(new OutputNamingGroup(m_preferences, this));
    buildListAndLogControls(right);
    // The stretches at the bottom keep the groups packed at the top when one column is taller than
    // the other.
    left->addStretch(1);
    right->addStretch(1);

    // Dialog buttons.
    auto* buttons = new QHBoxLayout;
    m_defaultButton = Named(new QPushButton(tr("Default"), this), "defaultButton");
    buttons->addWidget(m_defaultButton);
    buttons->addStretch(1);
    m_okButton = Named(new QPushButton(tr("OK"), this), "okButton");
    buttons->addWidget(m_okButton);
    m_cancelButton = Named(new QPushButton(tr("Cancel"), this), "cancelButton");
    buttons->addWidget(m_cancelButton);
    root->addLayout(buttons);

    // Enter means "OK" wherever the focus is: no other button becomes the Enter target by
    // having the focus, so "Default", "Zero" and the rest act only when clicked (or Space).
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(false);
    // With auto-default turned off everywhere above, OK stays the Enter target whichever button
    // has the focus.
    m_okButton->setDefault(true);
}

void PreferencesDialog::buildListAndLogControls(QVBoxLayout* root)
{
    // root is the right-hand column passed in by buildControls, so this group sits below the
    // output-names group.
    auto* group = Named(new QGroupBox(tr("Task List and Logs"), this), "listAndLogGroup");
    auto* grid = new QGridLayout(group);
    auto* restoreLabel = new QLabel(tr("At start:"), group);
    grid->addWidget(restoreLabel, 0, 0);
    m_restoreListBox = Named(new QComboBox(group), "restoreListBox");
    m_restoreListBox->addItems(restoreListItems());
    restoreLabel->setBuddy(m_restoreListBox);
    grid->addWidget(m_restoreListBox, 0, 1, 1, 2);
    auto* logsLabel = new QLabel(tr("Run logs kept:"), group);
    grid->addWidget(logsLabel, 1, 0);
    m_logsKeptSpin = Named(new QSpinBox(group), "logsKeptSpin");
    // The bounds come from the Settings constants, and QSpinBox clamps any value outside them.
    m_logsKeptSpin->setRange(quillon::Settings::kMinLogsKept, quillon::Settings::kMaxLogsKept);
    m_logsKeptSpin->setMinimumWidth(
        m_logsKeptSpin->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 48);
    logsLabel->setBuddy(m_logsKeptSpin);
    grid->addWidget(m_logsKeptSpin, 1, 1);
    grid->setColumnStretch(2, 1);
    root->addWidget(group);
}

// Lists the keys this dialog shows itself. A new key in Preferences needs a case in showValue,
// whose switch has no default, and an entry here if this dialog shows it.
void PreferencesDialog::showValues()
{
    using Key = quillon::Preferences::Key;
    for (const Key key :
         {Key::AfterDone, Key::ThreadPriority, Key::SnapshotFolder, Key::SnapshotFormat,
          Key::SnapshotCount, Key::SoundFile, Key::SoundOn, Key::ClipAccuracy, Key::UpdateCheck,
          Key::UpdateInterval, Key::Loudness, Key::IncludeSubFolders, Key::Simultaneous,
          Key::SplitAudio, Key::RestoreList, Key::LogsKept})
        showValue(key);
}

// Reads the current model value for key and puts it in its control. Most cases set the control
// under a QSignalBlocker.
void PreferencesDialog::showValue(quillon::Preferences::Key key)
{
    using Key = quillon::Preferences::Key;
    const quillon::Preferences& p = m_preferences;
    // The controls follow the model without writing back: their change signals are blocked.
    switch (key) {
    case Key::AfterDone: {
        const QSignalBlocker block(m_afterDoneBox);
        m_afterDoneBox->setCurrentIndex(p.afterDoneIndex());
        break;
    }
    case Key::ThreadPriority: {
        const QSignalBlocker block(m_priorityButtons);
        // button() returns null for an id that is not in the group, so an out-of-range index
        // leaves the checked button as it was.
        if (QAbstractButton* button = m_priorityButtons->button(p.threadPriorityIndex()))
            button->setChecked(true);
        break;
    }
    case Key::SnapshotFolder: {
        const QSignalBlocker block(m_snapshotFolderEdit);
        m_snapshotFolderEdit->setText(p.snapshotFolder());
        break;
    }
    case Key::SnapshotFormat: {
        const QSignalBlocker block(m_snapshotFormatBox);
        m_snapshotFormatBox->setCurrentIndex(p.snapshotFormatIndex());
        break;
    }
    // No blocker is needed here, because this edit's signals are not connected to the model.
    case Key::SnapshotCount:
        m_snapshotCountEdit->setText(QString::number(p.snapshotCount()));
        break;
    case Key::SoundFile: {
        const QSignalBlocker block(m_soundFileEdit);
        m_soundFileEdit->setText(p.soundFile());
        break;
    }
    case Key::SoundOn: {
        const QSignalBlocker block(m_playSoundCheck);
        m_playSoundCheck->setChecked(p.soundOn());
        // The enabled state has to be set here because the toggled handler that normally sets it
        // is blocked.
        enableSoundFileControls();
        break;
    }
    case Key::ClipAccuracy: {
        // Both radios are blocked, because checking one unchecks its sibling through
        // auto-exclusion. The accuracy radio's toggled signal would otherwise write the value
        // back.
        const QSignalBlocker blockAccuracy(m_clipAccuracyRadio);
        const QSignalBlocker blockSpeed(m_clipSpeedRadio);
        m_clipAccuracyRadio->setChecked(p.clipAccuracy());
        m_clipSpeedRadio->setChecked(!p.clipAccuracy());
        break;
    }
    case Key::UpdateCheck: {
        const QSignalBlocker block(m_updateCheck);
        m_updateCheck->setChecked(p.updateCheck());
        // As with the sound box, the blocked handler cannot update the interval combo's enabled
        // state, so it is done here.
        enableUpdateIntervalControl();
        break;
    }
    case Key::UpdateInterval: {
        const QSignalBlocker block(m_updateIntervalBox);
        m_updateIntervalBox->setCurrentIndex(p.updateIntervalIndex());
        break;
    }
    case Key::Loudness: {
        const QSignalBlocker block(m_loudnessCombo);
        m_loudnessCombo->setCurrentIndex(p.loudnessIndex());
        break;
    }
    case Key::IncludeSubFolders: {
        const QSignalBlocker block(m_subFoldersCheck);
        m_subFoldersCheck->setChecked(p.includeSubFolders());
        break;
    }
    case Key::Simultaneous: {
        const QSignalBlocker block(m_simultaneousSpin);
        m_simultaneousSpin->setValue(p.simultaneous());
        break;
    }
    case Key::SplitAudio: {
        const QSignalBlocker block(m_splitAudioCheck);
        m_splitAudioCheck->setChecked(p.splitAudio());
        break;
    }
    case Key::RestoreList: {
        const QSignalBlocker block(m_restoreListBox);
        m_restoreListBox->setCurrentIndex(p.restoreListIndex());
        break;
    }
    case Key::LogsKept: {
        const QSignalBlocker block(m_logsKeptSpin);
        m_logsKeptSpin->setValue(p.logsKept());
        break;
    }
    // These empty cases keep the switch exhaustive over every Key.
    case Key::NamePattern:
    case Key::BesideSource:
    case Key::ExistingOutput:
    case Key::FolderCovers:
    case Key::CoverMaxSize:
        break; // the output files group follows these itself
    case Key::ReplayGain:
    case Key::VerifyOutputs:
    case Key::TrashSources:
        break; // shown by the library group
    }
}

void PreferencesDialog::connectControls()
{
    quillon::Preferences* p = &m_preferences;
    using P = quillon::Preferences;
    // currentIndexChanged carries the new row, which is passed unchanged as the model's index.
    connect(m_afterDoneBox, &QComboBox::currentIndexChanged, p, &P::setAfterDoneIndex);
    // One click emits idToggled twice: false for the button being unchecked and true for the one
    // being checked. Only the true call writes, so the model gets the new id once.
    connect(m_priorityButtons, &QButtonGroup::idToggled, p, [p](int id, bool checked) {
        if (checked)
            p->setThreadPriorityIndex(id);
    });
    // The folder and the sound file are shown in read-only edits that only the browse buttons
    // change.
    connect(m_snapshotFolderEdit, &QLineEdit::textChanged, p, &P::setSnapshotFolder);
    connect(m_snapshotFormatBox, &QComboBox::currentIndexChanged, p, &P::setSnapshotFormatIndex);
    connect(m_soundFileEdit, &QLineEdit::textChanged, p, &P::setSoundFile);
    // On a user click, the lambda keeps the sound file's edit and button enabled in step with the
    // box. showValue does the same when the model changes.
    connect(m_playSoundCheck, &QCheckBox::toggled, this, [this, p](bool on) {
        enableSoundFileControls();
        p->setSoundOn(on);
    });
    // m_clipSpeedRadio is m_clipAccuracyRadio's opposite: one toggle of m_clipAccuracyRadio covers
    // a click on either.
    connect(m_clipAccuracyRadio, &QRadioButton::toggled, p, &P::setClipAccuracy);
    connect(m_updateCheck, &QCheckBox::toggled, this, [this, p](bool on) {
        enableUpdateIntervalControl();
        p->setUpdateCheck(on);
    });
    connect(m_updateIntervalBox, &QComboBox::currentIndexChanged, p, &P::setUpdateIntervalIndex);
    connect(m_loudnessCombo, &QComboBox::currentIndexChanged, p, &P::setLoudnessIndex);
    connect(m_subFoldersCheck, &QCheckBox::toggled, p, &P::setIncludeSubFolders);
    // valueChanged fires for every arrow step and typed digit, so each one is written to the model
    // at once.
    connect(m_simultaneousSpin, &QSpinBox::valueChanged, p, &P::setSimultaneous);
    connect(m_splitAudioCheck, &QCheckBox::toggled, p, &P::setSplitAudio);
    connect(m_restoreListBox, &QComboBox::currentIndexChanged, p, &P::setRestoreListIndex);
    connect(m_logsKeptSpin, &QSpinBox::valueChanged, p, &P::setLogsKept);
    connect(m_browseSnapshotFolderButton, &FadingImageButton::clicked, this,
            &PreferencesDialog::onBrowseSnapshotFolder);
    connect(m_browseSoundFileButton, &FadingImageButton::clicked, this,
            &PreferencesDialog::onBrowseSoundFile);
    connect(m_openSnapshotFolderButton, &QPushButton::clicked, this,
            &PreferencesDialog::onOpenSnapshotFolder);
    connect(m_zeroSnapshotCountButton, &QPushButton::clicked, this,
            &PreferencesDialog::onZeroSnapshotCount);
    connect(m_defaultButton, &QPushButton::clicked, this, &PreferencesDialog::onDefaultClicked);
    // accept writes nothing, because every change is already in the model.
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    // Cancel goes through the reject override so the values are restored before the dialog closes,
    // just as they are for Escape.
    connect(m_cancelButton, &QPushButton::clicked, this, &PreferencesDialog::reject);
    // The click is forwarded as the updateNowRequested signal; the dialog itself does not run the
    // check.
    connect(m_updateNowButton, &QPushButton::clicked, this, &PreferencesDialog::updateNowRequested);
}

void PreferencesDialog::setUpdateCheckRunning(bool running)
{
    // The button's state depends on both flags, so every setter recomputes it through
    // enableUpdateNow.
    m_updateCheckRunning = running;
    enableUpdateNow();
}

void PreferencesDialog::setUpdateServerAvailable(bool available)
{
    m_updateServerAvailable = available;
    // An empty string clears the tooltip once a server is available.
    m_updateNowButton->setToolTip(
        available ? QString()
                  : tr("This copy of Quillon has no update server; a packaged or distribution "
                       "copy updates through its package manager."));
    enableUpdateNow();
}

void PreferencesDialog::enableUpdateNow()
{
    const bool enable = m_updateServerAvailable && !m_updateCheckRunning;
    // The focus is moved before disabling, because Qt would otherwise pass a disabled widget's
    // focus on to the next widget in the focus chain.
    if (!enable && m_updateNowButton->hasFocus())
        m_okButton->setFocus(Qt::OtherFocusReason);
    m_updateNowButton->setEnabled(enable);
}

void PreferencesDialog::setFolderBrowser(FolderBrowser browser)
{
    // An empty std::function restores the default, so m_folderBrowser is never empty when called.
    m_folderBrowser = browser ? std::move(browser) : FolderBrowser(DefaultFolderBrowser);
}

void PreferencesDialog::setSoundFileChooser(SoundFileChooser chooser)
{
    // Like the folder browser, an empty chooser falls back to the default, so m_soundFileChooser
    // is always callable.
    m_soundFileChooser = chooser ? std::move(chooser) : SoundFileChooser(DefaultSoundFileChooser);
}

void PreferencesDialog::enableSoundFileControls()
{
    // Reads the check box rather than the model, so it is already correct inside the toggled
    // lambda, before the model is written.
    const bool on = m_playSoundCheck->isChecked();
    m_soundFileEdit->setEnabled(on);
    m_browseSoundFileButton->setEnabled(on);
}

void PreferencesDialog::enableUpdateIntervalControl()
{
    m_updateIntervalBox->setEnabled(m_updateCheck->isChecked());
}

void PreferencesDialog::onBrowseSnapshotFolder()
{
    // Starts at the default snapshot folder from the model's defaults, not the current one.
    // Writing the model updates the edit through showValue, with the edit's signals blocked there.
    const QString folder = m_folderBrowser(this, m_preferences.defaults().snapshotFolder);
    if (!folder.isEmpty())
        m_preferences.setSnapshotFolder(folder);
}

void PreferencesDialog::onBrowseSoundFile()
{
    // Starts at the current sound file, and an empty result (cancel) keeps it.
    const QString file = m_soundFileChooser(this, m_preferences.soundFile());
    if (!file.isEmpty())
        m_preferences.setSoundFile(file);
}

void PreferencesDialog::onOpenSnapshotFolder()
{
    // Opens the current folder from the model, not the edit's text, through the platform's shell.
    quillon::platform::shellOpen(m_preferences.snapshotFolder());
}

void PreferencesDialog::onZeroSnapshotCount()
{
    // The edit is refreshed by the model's changed signal. Cancel does not undo this, because
    // restoreValuesAtShow keeps the current count.
    m_preferences.setSnapshotCount(0);
}

void PreferencesDialog::onDefaultClicked()
{
    // Replaces every value with the defaults, including the keys that the library and output-names
    // groups edit. OK keeps the defaults, while Cancel puts back m_valuesAtShow.
    m_preferences.setValues(m_preferences.defaults());
}

void PreferencesDialog::restoreValuesAtShow()
{
    // Snapshots taken or zeroed while the dialog was open are kept. For example, a count of 12 at
    // show, then Zero, then Cancel leaves 0 while the other values revert.
    quillon::Preferences::Values values = m_valuesAtShow;
    values.snapshotCount = m_preferences.snapshotCount();
    m_preferences.setValues(values);
}

void PreferencesDialog::reject()
{
    // The model is restored before QDialog::reject emits rejected and finished, so listeners
    // already see the old values.
    restoreValuesAtShow();
    QDialog::reject();
}

void PreferencesDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example restoring a minimized
    // window. Only the program's own show() refreshes the controls and the baseline, so
    // un-minimizing in the middle of an edit keeps Cancel's values.
    if (!event->spontaneous()) {
        showValues();
        m_valuesAtShow = m_preferences.values();
    }
}
