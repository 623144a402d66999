#pragma once
#include "core/settings.h"

#include <QDialog>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class FadingImageButton;

// The preferences dialog. Created once at start and kept for the whole run: its controls are the
// live settings that the rest of the program reads through the accessors below. Every change of
// a control is written to "Setup.ini" at once; OK only closes, Cancel puts back the values the
// dialog had when it was shown (the snapshot count excepted) and writes them again.
class PreferencesDialog : public QDialog {
    Q_OBJECT
public:
    // Chooses a folder, starting at the given one; an empty result means cancelled.
    using FolderBrowser = std::function<QString(QWidget* parent, const QString& startFolder)>;
    // Chooses a wave file, starting at the given path; an empty result means cancelled.
    using SoundFileChooser = std::function<QString(QWidget* parent, const QString& start)>;

    static const QStringList& afterDoneItems();
    static const QStringList& priorityItems();
    static const QStringList& snapshotFormatItems();
    static const QStringList& updateIntervalItems();
    static const QStringList& loudnessItems(); // "Normalize loudness": off, -23, -14, -16 LUFS

    explicit PreferencesDialog(const quillon::Settings& settings, QWidget* parent = nullptr);
    ~PreferencesDialog() override;

    // Live values.
    int afterDoneIndex() const;      // 0..5, not stored; "No Action" at every start
    int threadPriorityIndex() const; // 0 Idle .. 5 Highest
    QString snapshotFolder() const;  // text of m_snapshotFolderEdit
    int snapshotFormatIndex() const; // 0..5 in snapshotFormatItems() order
    int snapshotCount() const;       // snapshots taken so far
    QString soundFile() const;       // text of m_soundFileEdit
    bool soundOn() const;            // play the sound when a conversion finishes
    bool clipAccuracy() const;       // true "Accuracy", false "Speed"
    bool updateCheck() const;        // check for updates automatically
    int updateIntervalIndex() const; // 0 every day, 1 every week, 2 every month
    int loudnessIndex() const;       // position in loudnessItems(), 0 = off
    bool includeSubFolders() const;  // folders are added with every level below them
    int simultaneous() const;        // conversions run at once, 1..the processor cores
    bool splitAudio() const;         // a long audio file encoded on every idle core
    void setSimultaneous(int count);

    // "Update Now" is disabled while an update check runs.
    void setUpdateCheckRunning(bool running);

    // Changes made by other windows; each goes through the control and its handler.
    void setAfterDoneIndex(int index);
    void setSnapshotCount(int count);

    // The folder browser the main window shares, and the wave file chooser; both default to the
    // platform's file dialogs.
    void setFolderBrowser(FolderBrowser browser);
    void setSoundFileChooser(SoundFileChooser chooser);

    // Handlers, named after their controls.
    void onAfterDoneChanged();
    void onPriorityClicked();
    void onSnapshotFolderChanged();
    void onSnapshotFormatChanged();
    void onSnapshotCountChanged();
    void onSoundFileChanged();
    void onPlaySoundClicked();
    void onClipModeClicked();
    void onUpdateCheckClicked();
    void onUpdateIntervalChanged();
    void onBrowseSnapshotFolder();
    void onBrowseSoundFile();
    void onOpenSnapshotFolder();
    void onZeroSnapshotCount();
    void onDefaultClicked();
    void onCancelClicked();
    void onUpdateNowClicked();
    void onActivate();

signals:
    // m_afterDoneBox changed to this after-done index; the main menu's radio items follow it.
    void afterDoneChanged(int index);
    // "Update Now" was pressed.
    void updateNowRequested();

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The values Cancel puts back, in the order they are restored.
    struct SavedValues {
        int afterDone = 0;
        int priority = 3;
        QString snapshotFolder;
        int snapshotFormat = 0;
        QString soundFile;
        bool soundOn = true;
        bool accuracy = true;
        bool updateCheck = true;
        int updateInterval = 1;
        int loudness = 0;
        bool subFolders = true;
        int simultaneous = 1;
        bool splitAudio = true;
    };

    void buildControls();
    void loadSettings();
    void connectHandlers();
    void enableSoundFileControls();
    void enableUpdateIntervalControl();
    // Each sets its control without raising the change signal, then runs the control's handler
    // once, so the key is written exactly once.
    void applyAfterDone(int index);
    void applyPriority(int index);
    void applySnapshotFolder(const QString& folder);
    void applySnapshotFormat(int index);
    void applySoundFile(const QString& file);
    void applySoundOn(bool on);
    void applyAccuracy(bool accuracy);
    void applyUpdateCheck(bool on);
    void applyUpdateInterval(int index);
    void applyAll(const SavedValues& values);

    quillon::Settings m_settings;
    SavedValues m_savedValues;
    FolderBrowser m_folderBrowser;
    SoundFileChooser m_soundFileChooser;

    QComboBox* m_afterDoneBox = nullptr;
    QGroupBox* m_priorityGroup = nullptr;
    QButtonGroup* m_priorityButtons = nullptr;
    QLineEdit* m_snapshotFolderEdit = nullptr;
    FadingImageButton* m_browseSnapshotFolderButton = nullptr;
    QPushButton* m_openSnapshotFolderButton = nullptr;
    QComboBox* m_snapshotFormatBox = nullptr;
    QLineEdit* m_snapshotCountEdit = nullptr;
    QPushButton* m_zeroSnapshotCountButton = nullptr;
    QLineEdit* m_soundFileEdit = nullptr;
    FadingImageButton* m_browseSoundFileButton = nullptr;
    QCheckBox* m_playSoundCheck = nullptr;
    QRadioButton* m_clipAccuracyRadio = nullptr;
    QRadioButton* m_clipSpeedRadio = nullptr;
    QCheckBox* m_updateCheck = nullptr;
    QComboBox* m_updateIntervalBox = nullptr;
    QComboBox* m_loudnessCombo = nullptr;
    QCheckBox* m_subFoldersCheck = nullptr;
    QSpinBox* m_simultaneousSpin = nullptr;
    QCheckBox* m_splitAudioCheck = nullptr;
    QPushButton* m_updateNowButton = nullptr;
    QPushButton* m_defaultButton = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};
