#include "clip_dialog.h"

ClipDialog::ClipDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_clip"));
    setWindowTitle(QStringLiteral("Clip"));
    setFixedSize(520, 470);
}
