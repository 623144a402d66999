#pragma once
#include "app/settings.h"

#include <QDialog>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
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

    explicit PreferencesDialog(const quillon::Settings& settings, QWidget* parent = nullptr);
    ~PreferencesDialog() override;

    // Live values.
    int afterDoneIndex() const;      // 0..5, not stored; "No Action" at every start
    int threadPriorityIndex() const; // 0 Idle .. 5 Highest
    QString snapshotFolder() const;  // text of Edit2
    int snapshotFormatIndex() const; // 0..5 in snapshotFormatItems() order
    int snapshotCount() const;       // snapshots taken so far
    QString soundFile() const;       // text of Edit3
    bool soundOn() const;            // play the sound when a conversion finishes
    bool clipAccuracy() const;       // true "Accuracy", false "Speed"
    bool updateCheck() const;        // check for updates automatically
    int updateIntervalIndex() const; // 0 every day, 1 every week, 2 every month

    // Changes made by other windows; each goes through the control and its handler.
    void setAfterDoneIndex(int index);
    void setSnapshotCount(int count);

    // The folder browser the main window shares, and the wave file chooser; both default to the
    // platform's file dialogs.
    void setFolderBrowser(FolderBrowser browser);
    void setSoundFileChooser(SoundFileChooser chooser);

    // Handlers, named after their controls.
    void comboBox1Change();
    void grpPriorityClick();
    void edit2Change();
    void comboBox2Change();
    void edit4Change();
    void edit3Change();
    void sound_completeClick();
    void clip_1Click();
    void update_checkClick();
    void comboBox3Change();
    void korvelButton1Click();
    void korvelButton2Click();
    void bsSkinButton4Click();
    void bsSkinButton1Click();
    void defaultButtonClick();
    void button_cancelClick();
    void button_nowClick();
    void formActivate();

signals:
    // ComboBox1 changed to this after-done index; the main menu's radio items follow it.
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
    };

    void buildControls();
    void formCreate();
    void connectHandlers();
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
    SavedValues m_tsave;
    FolderBrowser m_folderBrowser;
    SoundFileChooser m_soundFileChooser;

    QComboBox* ComboBox1 = nullptr;
    QGroupBox* grpPriority = nullptr;
    QButtonGroup* m_priorityButtons = nullptr;
    QLineEdit* Edit2 = nullptr;
    FadingImageButton* KorvelButton1 = nullptr;
    QPushButton* bsSkinButton4 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QPushButton* bsSkinButton1 = nullptr;
    QLineEdit* Edit3 = nullptr;
    FadingImageButton* KorvelButton2 = nullptr;
    QCheckBox* Sound_complete = nullptr;
    QRadioButton* Clip_1 = nullptr;
    QRadioButton* Clip_2 = nullptr;
    QCheckBox* update_check = nullptr;
    QComboBox* ComboBox3 = nullptr;
    QPushButton* Button_now = nullptr;
    QPushButton* DefaultButton = nullptr;
    QPushButton* Button_OK = nullptr;
    QPushButton* button_cancel = nullptr;
};
