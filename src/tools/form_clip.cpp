/*
 * Builds the clip dialog as a bare window, fixed at 520 by 470, with its object name and title.
 */
#include "form_clip.h"

TForm_clip::TForm_clip(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_clip"));
    setWindowTitle(QStringLiteral("Clip"));
    setFixedSize(520, 470);
}
