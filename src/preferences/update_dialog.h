#pragma once
#include <QDialog>

// The download dialog of the update check.
class UpdateDialog : public QDialog {
    Q_OBJECT
public:
    explicit UpdateDialog(QWidget* parent = nullptr);
};
