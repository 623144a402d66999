/*
 * A label that acts as a button. Mouse clicks, Space, Return, Enter and the accessible press
 * action all emit pressed and clicked. While the label has keyboard focus, a focus frame is drawn
 * over the label's own painting. The accessible factory is installed by the first instance and
 * gives each of them a button interface, named by its accessible name or by its text.
 */
#include "hover_image.h"

#include "widgets/focus_frame.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// What assistive tools see of a hover image: a button with a "press" action, named by its
// accessible name or, for a text link, by its text.
class AccessibleHoverImage : public QAccessibleWidget {
public:
    explicit AccessibleHoverImage(HoverImage* image) : QAccessibleWidget(image, QAccessible::Button)
    {
    }
    QString text(QAccessible::Text t) const override
    {
        QString value = QAccessibleWidget::text(t);
        // The label's text is used only for the name, and only when no accessible name is set.
        if (t == QAccessible::Name && value.isEmpty())
            value = static_cast<const HoverImage*>(widget())->text();
        return value;
    }
    QStringList actionNames() const override
    {
        return widget()->isEnabled() ? QStringList{pressAction()} : QStringList();
    }
    void doAction(const QString& name) override
    {
        if (name == pressAction())
            static_cast<HoverImage*>(widget())->click();
    }
};

QAccessibleInterface* AccessibleHoverImageFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("HoverImage") && object && object->isWidgetType())
        return new AccessibleHoverImage(static_cast<HoverImage*>(object));
    return nullptr;
}

} // namespace

HoverImage::HoverImage(QWidget* parent) : QLabel(parent)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(AccessibleHoverImageFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setFocusPolicy(Qt::TabFocus);
}

void HoverImage::setActionText(const QString& name, const QString& toolTip)
{
    setAccessibleName(name);
    setToolTip(toolTip.isEmpty() ? name : toolTip);
}

void HoverImage::click()
{
    if (!isEnabled())
        return;
    // pressed comes before clicked, as with a mouse press followed by a release.
    emit pressed();
    emit clicked();
}

void HoverImage::enterEvent(QEnterEvent* event)
{
    QLabel::enterEvent(event);
    emit mouseEntered();
}

void HoverImage::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    emit mouseLeft();
}

void HoverImage::mousePressEvent(QMouseEvent* event)
{
    QLabel::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        emit pressed();
}

void HoverImage::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // pressed came with the press; clicked needs the release to be inside the label.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void HoverImage::keyPressEvent(QKeyEvent* event)
{
    const bool plain = !(event->modifiers() & ~Qt::KeypadModifier);
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (plain && isEnabled()) {
            // Auto-repeats are accepted without clicking, so holding a key gives one click; Space
            // clicks on the press here.
            if (!event->isAutoRepeat())
                click();
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    QLabel::keyPressEvent(event);
}

void HoverImage::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (hasFocus()) {
        // Painted after the label so that the frame lies on top.
        QPainter painter(this);
        quillon::drawFocusFrame(painter, rect(), palette());
    }
}

void HoverImage::focusInEvent(QFocusEvent* event)
{
    QLabel::focusInEvent(event);
    // Repaints so that the focus frame appears.
    update();
}

void HoverImage::focusOutEvent(QFocusEvent* event)
{
    QLabel::focusOutEvent(event);
    update();
}
