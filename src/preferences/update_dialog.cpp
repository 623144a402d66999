#include "update_dialog.h"

UpdateDialog::UpdateDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_Update"));
    setWindowTitle(QStringLiteral("Updating"));
    setFixedSize(380, 180);
}
