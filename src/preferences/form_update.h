#pragma once
#include <QDialog>

// The download dialog of the update check.
class TForm_Update : public QDialog {
    Q_OBJECT
public:
    explicit TForm_Update(QWidget* parent = nullptr);
};
