/*
 * Builds the merge dialog as a bare window, fixed at 560 by 400, with its object name and title.
 */
#include "form_merge.h"

TForm_Merge::TForm_Merge(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_Merge"));
    setWindowTitle(QStringLiteral("Merge"));
    setFixedSize(560, 400);
}
