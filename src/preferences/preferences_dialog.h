#pragma once
#include "core/preferences.h"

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
class QVBoxLayout;
class FadingImageButton;

// The preferences dialog: an editor of the preferences model. Created once at start and kept for
// the whole run. Each time it is shown its controls show the model's values; every change of a
// control is written to the model at once (which stores it in "Setup.ini"), and a change of the
// model from elsewhere (the after-done menu, a snapshot) shows in the controls. OK only closes;
// Cancel, Escape and closing the window put back the values the model had when the dialog was
// shown (the snapshot count excepted). Lives on the UI thread; the model must outlive it.
class PreferencesDialog : public QDialog {
    Q_OBJECT
public:
    // Chooses a folder, starting at the given one; an empty result means cancelled.
    using FolderBrowser = std::function<QString(QWidget* parent, const QString& startFolder)>;
    // Chooses a wave file, starting at the given path; an empty result means cancelled.
    using SoundFileChooser = std::function<QString(QWidget* parent, const QString& start)>;

    // The texts of the indexed preferences, in the model's index order, in the language of the
    // translators installed at the call.
    static QStringList afterDoneItems();
    static QStringList priorityItems();
    static QStringList snapshotFormatItems();
    static QStringList updateIntervalItems();
    static QStringList loudnessItems(); // "Normalize loudness": off, -23, -14, -16 LUFS
    // What the program does at start with the list saved when it last ran (ask, always restore,
    // start empty).
    static QStringList restoreListItems();

    explicit PreferencesDialog(quillon::Preferences& preferences, QWidget* parent = nullptr);
    ~PreferencesDialog() override;

    // "Update Now" is disabled while an update check runs. When it had the focus, the focus
    // goes to "OK" meanwhile, never to a button that changes something.
    void setUpdateCheckRunning(bool running);
    // A copy without an update server shows "Update Now" disabled, with a tooltip that says why.
    void setUpdateServerAvailable(bool available);

    // The folder browser the main window shares, and the wave file chooser; both default to the
    // platform's file dialogs.
    void setFolderBrowser(FolderBrowser browser);
    void setSoundFileChooser(SoundFileChooser chooser);

signals:
    // "Update Now" was pressed.
    void updateNowRequested();

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    // The saved list's choice at start and the number of run logs kept.
    void buildListAndLogControls(QVBoxLayout* root);
    void connectControls();
    // Shows every value of the model, or one, without writing anything back.
    void showValues();
    void showValue(quillon::Preferences::Key key);
    void enableSoundFileControls();
    void enableUpdateIntervalControl();
    void enableUpdateNow();

    void onBrowseSnapshotFolder();
    void onBrowseSoundFile();
    void onOpenSnapshotFolder();
    void onZeroSnapshotCount();
    void onDefaultClicked();
    // Cancel, Escape or the window's close button.
    void restoreValuesAtShow();

    quillon::Preferences& m_preferences;
    // The model's values when the dialog was last shown: what Cancel puts back.
    quillon::Preferences::Values m_valuesAtShow;
    bool m_updateCheckRunning = false;
    bool m_updateServerAvailable = true;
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
    QComboBox* m_restoreListBox = nullptr;
    QSpinBox* m_logsKeptSpin = nullptr;
    QPushButton* m_updateNowButton = nullptr;
    QPushButton* m_defaultButton = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};
