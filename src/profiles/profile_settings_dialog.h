#pragma once
#include "profile_apply.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace quillon {
class ProfileController;
}

// "Profile settings": every output value of the selected task. The dialog keeps nothing but the
// snapshot taken when it is shown; every change of a box goes at once to the main window's
// video_sizeChange (through ValueChanged), which writes it into the task.
class ProfileSettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit ProfileSettingsDialog(QWidget* parent = nullptr);
    ~ProfileSettingsDialog() override;

    // The profile code the dialog's buttons call; set by the main window's profile code.
    void setController(quillon::ProfileController* controller) { m_controller = controller; }
    const quillon::ProfileParams& snapshot() const { return m_snapshot; }

    // Video
    QComboBox* Video_size1 = nullptr;
    QComboBox* video_quality1 = nullptr;
    QComboBox* Video_Encoder = nullptr;
    QComboBox* Video_FrameRate = nullptr;
    QComboBox* AspectRatio = nullptr;
    QLabel* Label_Norm = nullptr;
    QComboBox* Norm = nullptr; // hidden with its label
    // Audio
    QComboBox* Channels = nullptr;
    QComboBox* audio_quality1 = nullptr;
    QComboBox* Audio_Encoder = nullptr;
    QComboBox* Audio_SampleRate = nullptr;
    QComboBox* Audio_Volume = nullptr;
    // Buttons, left to right
    QPushButton* bsSkinButton3 = nullptr; // "Save as"
    QPushButton* bsSkinButton1 = nullptr; // "Default"
    QPushButton* Button_OK = nullptr;
    QPushButton* bsSkinButton2 = nullptr; // "Cancel"

    // The eleven boxes whose changes go to Video_sizeChange.
    QList<QComboBox*> changeBoxes() const;

    void formActivate();
    void bsSkinButton1Click();
    void bsSkinButton2Click();
    void bsSkinButton3Click();

signals:
    // A box's text changed (by the user or by the program).
    void valueChanged(QComboBox* box);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void formCreate();

    quillon::ProfileController* m_controller = nullptr;
    quillon::ProfileParams m_snapshot;
};
