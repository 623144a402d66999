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
class TKorvelButton;

// The preferences dialog. Created once at start and kept for the whole run: its controls are the
// live settings that the rest of the program reads through the accessors below. Every change of
// a control is written to "Setup.ini" at once; OK only closes, Cancel puts back the values the
// dialog had when it was shown (the snapshot count excepted) and writes them again.
class TForm_Preferences : public QDialog {
    Q_OBJECT
public:
    // Chooses a folder, starting at the given one; an empty result means cancelled.
    using FolderBrowser = std::function<QString(QWidget* parent, const QString& startFolder)>;
    // Chooses a wave file, starting at the given path; an empty result means cancelled.
    using SoundFileChooser = std::function<QString(QWidget* parent, const QString& start)>;

    static const QStringList& AfterDoneItems();
    static const QStringList& PriorityItems();
    static const QStringList& SnapshotFormatItems();
    static const QStringList& UpdateIntervalItems();

    explicit TForm_Preferences(const quillon::Settings& settings, QWidget* parent = nullptr);
    ~TForm_Preferences() override;

    // Live values.
    int AfterDoneIndex() const;      // 0..5, not stored; "No Action" at every start
    int ThreadPriorityIndex() const; // 0 Idle .. 5 Highest
    QString SnapshotFolder() const;  // text of Edit2
    int SnapshotFormatIndex() const; // 0..5 in SnapshotFormatItems() order
    int SnapshotCount() const;       // snapshots taken so far
    QString SoundFile() const;       // text of Edit3
    bool SoundOn() const;            // play the sound when a conversion finishes
    bool ClipAccuracy() const;       // true "Accuracy", false "Speed"
    bool UpdateCheck() const;        // check for updates automatically
    int UpdateIntervalIndex() const; // 0 every day, 1 every week, 2 every month

    // Changes made by other windows; each goes through the control and its handler.
    void SetAfterDoneIndex(int index);
    void SetSnapshotCount(int count);

    // The folder browser the main window shares, and the wave file chooser; both default to the
    // platform's file dialogs.
    void SetFolderBrowser(FolderBrowser browser);
    void SetSoundFileChooser(SoundFileChooser chooser);

    // Handlers, named after their controls.
    void ComboBox1Change();
    void grpPriorityClick();
    void Edit2Change();
    void ComboBox2Change();
    void Edit4Change();
    void Edit3Change();
    void Sound_completeClick();
    void Clip_1Click();
    void update_checkClick();
    void ComboBox3Change();
    void KorvelButton1Click();
    void KorvelButton2Click();
    void bsSkinButton4Click();
    void bsSkinButton1Click();
    void DefaultButtonClick();
    void button_cancelClick();
    void Button_nowClick();
    void FormActivate();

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

    void BuildControls();
    void FormCreate();
    void ConnectHandlers();
    // Each sets its control without raising the change signal, then runs the control's handler
    // once, so the key is written exactly once.
    void ApplyAfterDone(int index);
    void ApplyPriority(int index);
    void ApplySnapshotFolder(const QString& folder);
    void ApplySnapshotFormat(int index);
    void ApplySoundFile(const QString& file);
    void ApplySoundOn(bool on);
    void ApplyAccuracy(bool accuracy);
    void ApplyUpdateCheck(bool on);
    void ApplyUpdateInterval(int index);
    void ApplyAll(const SavedValues& values);

    quillon::Settings m_settings;
    SavedValues m_tsave;
    FolderBrowser m_folderBrowser;
    SoundFileChooser m_soundFileChooser;

    QComboBox* ComboBox1 = nullptr;
    QGroupBox* grpPriority = nullptr;
    QButtonGroup* m_priorityButtons = nullptr;
    QLineEdit* Edit2 = nullptr;
    TKorvelButton* KorvelButton1 = nullptr;
    QPushButton* bsSkinButton4 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QPushButton* bsSkinButton1 = nullptr;
    QLineEdit* Edit3 = nullptr;
    TKorvelButton* KorvelButton2 = nullptr;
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
