#pragma once
#include <QDialog>

// The clip dialog: trims a task to a range of its source.
class TForm_clip : public QDialog {
    Q_OBJECT
public:
    explicit TForm_clip(QWidget* parent = nullptr);
};
