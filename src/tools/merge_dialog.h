#pragma once
#include <QDialog>

// The merge dialog: groups files of the list into one output.
class MergeDialog : public QDialog {
    Q_OBJECT
public:
    explicit MergeDialog(QWidget* parent = nullptr);
};
