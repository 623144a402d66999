/*
 * Gives the information dialog its object name, title and fixed 400×420 size.
 */
#include "form_info.h"

TForm_info::TForm_info(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_info"));
    setWindowTitle(QStringLiteral("Information"));
    setFixedSize(400, 420);
}
