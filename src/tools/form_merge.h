#pragma once
#include <QDialog>

// The merge dialog: groups files of the list into one output.
class TForm_Merge : public QDialog {
    Q_OBJECT
public:
    explicit TForm_Merge(QWidget* parent = nullptr);
};
