#include "form_update.h"

// Sets up the update dialog with a fixed 380x180 size and an untranslated title.
TForm_Update::TForm_Update(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_Update"));
    setWindowTitle(QStringLiteral("Updating"));
    setFixedSize(380, 180);
}
