#include "merge_dialog.h"

MergeDialog::MergeDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_Merge"));
    setWindowTitle(QStringLiteral("Merge"));
    setFixedSize(560, 400);
}
