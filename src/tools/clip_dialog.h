#pragma once
#include <QDialog>

// The clip dialog: trims a task to a range of its source.
class ClipDialog : public QDialog {
    Q_OBJECT
public:
    explicit ClipDialog(QWidget* parent = nullptr);
};
