#include "accessible_caption.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace quillon {

void nameByCaption(QLabel* caption, QWidget* control)
{
    caption->setBuddy(control);
    QString name = caption->text();
    name.remove(QLatin1Char('&'));
    // Item views do not read their buddy's text: the name is set as well.
    control->setAccessibleName(name);
    if (auto* box = qobject_cast<QComboBox*>(control); box && box->lineEdit())
        box->lineEdit()->setAccessibleName(name);
}

} // namespace quillon
