#pragma once
#include <QDialog>

// The media information dialog of the file selected for the preview.
class TForm_info : public QDialog {
    Q_OBJECT
public:
    explicit TForm_info(QWidget* parent = nullptr);
};
