#pragma once
#include "quality_boxes.h"

#include <QDialog>

class QPushButton;

// "Profile settings": every output value of the selected task in the "Video" and "Audio"
// boxes. The dialog holds no task: it shows what setValues() gives it and reports each edit of
// a box at once (valuesEdited), which the profile code writes into the task. Its buttons are
// requests the profile code answers. UI thread only.
class ProfileSettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit ProfileSettingsDialog(QWidget* parent = nullptr);
    ~ProfileSettingsDialog() override;

    // The boxes' choices and texts; setValues() fills them without valuesEdited().
    quillon::QualityValues values() const;
    void setValues(const quillon::QualityValues& values);
    // Marks the frame size and frame rate boxes while `problem` is not empty.
    void setVideoProblem(const QString& problem);
    // "Save as"; disabled each time the dialog is shown until the profile code enables it.
    void setSaveAsEnabled(bool enabled);

public slots:
    // Cancel, Escape and closing from the title bar all end here: cancelled(), then closed.
    void reject() override;

signals:
    // The user changed a box.
    void valuesEdited(quillon::QualityValues::Field field);
    // The dialog is being shown: the moment to remember the task's values.
    void shown();
    void defaultRequested();
    void saveAsRequested();
    // The dialog is closing without OK: the task gets back the values it had when shown.
    void cancelled();

protected:
    void showEvent(QShowEvent* event) override;

private:
    quillon::QualityBoxes* m_boxes = nullptr;
    QPushButton* m_saveAsButton = nullptr;
};
