#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// "Save Profile As": asks for the name of a new user profile. OK and Cancel only close it.
class SaveProfileDialog : public QDialog {
    Q_OBJECT
public:
    explicit SaveProfileDialog(QWidget* parent = nullptr);

    QLabel* nameCaption = nullptr;
    QLineEdit* nameEdit = nullptr;
    QPushButton* okButton = nullptr;     // "OK"
    QPushButton* cancelButton = nullptr; // "Cancel"
};
