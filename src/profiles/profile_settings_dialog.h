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
// onQualityBoxChanged (through ValueChanged), which writes it into the task.
class ProfileSettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit ProfileSettingsDialog(QWidget* parent = nullptr);
    ~ProfileSettingsDialog() override;

    // The profile code the dialog's buttons call; set by the main window's profile code.
    void setController(quillon::ProfileController* controller) { m_controller = controller; }
    const quillon::OutputParams& snapshot() const { return m_snapshot; }

    // Video
    QComboBox* frameSizeBox = nullptr;
    QComboBox* videoBitRateBox = nullptr;
    QComboBox* videoEncoderBox = nullptr;
    QComboBox* frameRateBox = nullptr;
    QComboBox* aspectRatioBox = nullptr;
    QLabel* normCaption = nullptr;
    QComboBox* normBox = nullptr; // hidden with its label
    // Audio
    QComboBox* channelsBox = nullptr;
    QComboBox* audioBitRateBox = nullptr;
    QComboBox* audioEncoderBox = nullptr;
    QComboBox* sampleRateBox = nullptr;
    QComboBox* volumeBox = nullptr;
    // Buttons, left to right
    QPushButton* saveAsButton = nullptr;  // "Save as"
    QPushButton* defaultButton = nullptr; // "Default"
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr; // "Cancel"

    // The eleven boxes whose changes go to Video_sizeChange.
    QList<QComboBox*> changeBoxes() const;

    void onActivate();
    void onDefaultClicked();
    void onCancelClicked();
    void onSaveAsClicked();

public slots:
    void reject() override;

signals:
    // A box's text changed (by the user or by the program).
    void valueChanged(QComboBox* box);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createControls();

    quillon::ProfileController* m_controller = nullptr;
    quillon::OutputParams m_snapshot;
};
