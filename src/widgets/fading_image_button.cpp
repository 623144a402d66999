/*
 * Draws a four-frame picture strip as a button, and cross-fades between its normal and highlighted
 * frames. setPicture cuts frames 0 and 1 into premultiplied images. Entering and leaving start a
 * timer whose fadeTick steps m_fadeAlpha up or down and calls blendAndDraw. blendAndDraw writes
 * the mix into m_blend and sets the shown frame to -1, so that paintEvent draws the blend instead
 * of a slice of the picture. Mouse, keyboard and accessibility presses end in clicked(). Presses,
 * releases, focus changes and enable changes stop the fade and pick a fixed frame.
 */
#include "fading_image_button.h"

#include "widgets/focus_frame.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Mix[a][d + 255] = a * d >> 8 for a = 0..255, d = -255..255; shared by every button.
struct MixTable {
    // The shift rounds down, so a = 255 and d = -1 give -1, while a = 128 and d = 100 give 50;
    // every result fits a short.
    std::array<std::array<short, 511>, 256> values{};
    MixTable()
    {
        for (int a = 0; a < 256; ++a)
            for (int d = -255; d <= 255; ++d)
                values[a][d + 255] = static_cast<short>((a * d) >> 8);
    }
};

const MixTable& Table()
{
    // Built on the first call and then shared by every button.
    static const MixTable table;
    return table;
}

// What assistive tools see of a picture button: a button with a "press" action.
class AccessibleImageButton : public QAccessibleWidget {
public:
    explicit AccessibleImageButton(FadingImageButton* button)
        : QAccessibleWidget(button, QAccessible::Button)
    {
    }
    QStringList actionNames() const override
    {
        // A disabled button offers no action.
        return widget()->isEnabled() ? QStringList{pressAction()} : QStringList();
    }
    void doAction(const QString& name) override
    {
        // click() checks the enabled state itself.
        if (name == pressAction())
            static_cast<FadingImageButton*>(widget())->click();
    }
};

QAccessibleInterface* AccessibleImageButtonFactory(const QString& className, QObject* object)
{
    // The factory is asked about every object, and returning null for others leaves them to other
    // factories.
    if (className == QLatin1String("FadingImageButton") && object && object->isWidgetType())
        return new AccessibleImageButton(static_cast<FadingImageButton*>(object));
    return nullptr;
}

} // namespace

FadingImageButton::FadingImageButton(QWidget* parent) : QWidget(parent)
{
    // Called here so that the table is built when the first button is made, not during its first
    // fade tick.
    Table();
    // The lambda runs once per program, so the factory is installed once however many buttons
    // exist.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(AccessibleImageButtonFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    // Tab reaches the button; a mouse click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::TabFocus);
    resize(kDefaultSize, kDefaultSize);
    setAttribute(Qt::WA_Hover, false);
    m_fadeTimer.setInterval(kFadeIntervalMs);
    connect(&m_fadeTimer, &QTimer::timeout, this, &FadingImageButton::fadeTick);
    // The first frame depends on whether the button starts enabled.
    m_shownFrame = isEnabled() ? FrameNormal : FrameDisabled;
}

FadingImageButton::~FadingImageButton() = default;

int FadingImageButton::mix(int alpha, int difference)
{
    // No bounds check: alpha must be 0..255 and difference -255..255.
    return Table().values[alpha][difference + 255];
}

void FadingImageButton::setPicture(const QPixmap& picture)
{
    // Stopping first keeps a pending tick from blending frames of the old picture.
    stopFade();
    m_picture = picture;
    // The blend belongs to the old picture and is dropped.
    m_blend = QImage();
    if (!picture.isNull()) {
        m_ani = true;
        m_frameNormal = frameImage(FrameNormal);
        m_frameHighlighted = frameImage(FrameHighlighted);
        // Sized in device-independent pixels, so a picture drawn for a high-density screen
        // keeps the button's layout size.
        const QSizeF size = picture.deviceIndependentSize();
        // One frame's width: a 420x105 picture gives a 105x105 button.
        resize(static_cast<int>(size.width()) / 4, static_cast<int>(size.height()));
        updateGeometry();
    } else {
        m_frameNormal = QImage();
        m_frameHighlighted = QImage();
    }
    m_fadeAlpha = 0;
    showFrame(isEnabled() ? FrameNormal : FrameDisabled);
}

void FadingImageButton::setActionText(const QString& name, const QString& toolTip)
{
    setAccessibleName(name);
    setToolTip(toolTip.isEmpty() ? name : toolTip);
}

void FadingImageButton::click()
{
    if (isEnabled())
        emit clicked();
}

QSize FadingImageButton::sizeHint() const
{
    if (m_picture.isNull())
        return {kDefaultSize, kDefaultSize};
    const QSizeF size = m_picture.deviceIndependentSize();
    return {static_cast<int>(size.width()) / 4, static_cast<int>(size.height())};
}

QImage FadingImageButton::frameImage(int frame) const
{
    // w is the quarter of the device-pixel width, and frame n starts at n * w.
    const int w = m_picture.width() / 4;
    QImage image = m_picture.copy(frame * w, 0, w, m_picture.height())
                       .toImage()
                       .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Keeping the ratio makes the frame draw at the same layout size as the pixmap.
    image.setDevicePixelRatio(m_picture.devicePixelRatio());
    return image;
}

void FadingImageButton::showFrame(int frame)
{
    m_shownFrame = frame;
    update();
}

void FadingImageButton::stopFade()
{
    m_fadeTimer.stop();
    m_fadingIn = false;
    m_fadingOut = false;
}

void FadingImageButton::blendAndDraw()
{
    // Each channel moves from frame 0 towards frame 1 by FadeAlpha/256 of the difference. The
    // frames are premultiplied, so the colour channels are kept at or below the alpha channel.
    if (m_frameNormal.isNull() || m_frameNormal.size() != m_frameHighlighted.size()) {
        // Missing frames or frames of different sizes fall back to the plain normal frame.
        showFrame(FrameNormal);
        return;
    }
    m_blend = m_frameNormal.copy();
    // One table row serves the whole tick; qBound keeps the row index within 0..255.
    const auto& mix = Table().values[qBound(0, m_fadeAlpha, 255)];
    for (int y = 0; y < m_blend.height(); ++y) {
        auto* n = reinterpret_cast<QRgb*>(m_blend.scanLine(y));
        const auto* h = reinterpret_cast<const QRgb*>(m_frameHighlighted.constScanLine(y));
        for (int x = 0; x < m_blend.width(); ++x) {
            const QRgb a = n[x];
            const QRgb b = h[x];
            // Example with alpha 128: a channel of 40 in frame 0 and 200 in frame 1 gives 40 +
            // (128 * 160 >> 8) = 120.
            const int alpha = qAlpha(a) + mix[qAlpha(b) - qAlpha(a) + 255];
            const int red = qRed(a) + mix[qRed(b) - qRed(a) + 255];
            const int green = qGreen(a) + mix[qGreen(b) - qGreen(a) + 255];
            const int blue = qBlue(a) + mix[qBlue(b) - qBlue(a) + 255];
            n[x] = qRgba(qMin(red, alpha), qMin(green, alpha), qMin(blue, alpha), alpha);
        }
    }
    // -1 tells paintEvent to draw m_blend.
    m_shownFrame = -1;
    update();
}

void FadingImageButton::fadeTick()
{
    if (!m_fadingIn && !m_fadingOut) {
        m_fadeTimer.stop();
        return;
    }
    if (m_fadingIn) {
        blendAndDraw();
        // The blend uses the alpha before the step, so a fade in draws 0, 10, …, 250, and at 260
        // it ends on the pure frame.
        m_fadeAlpha += kFadeStep;
    } else {
        blendAndDraw();
        m_fadeAlpha -= kFadeStep;
    }
    // Still in range: the fade keeps ticking.
    if (m_fadeAlpha >= 0 && m_fadeAlpha <= 255)
        return;
    if (m_fadingIn) {
        m_fadeAlpha = 255;
        showFrame(FrameHighlighted);
    } else {
        m_fadeAlpha = 0;
        showFrame(FrameNormal);
    }
    stopFade();
}

void FadingImageButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_picture.isNull()) {
        if (m_shownFrame < 0 && !m_blend.isNull()) {
            painter.drawImage(QPoint(0, 0), m_blend);
        } else {
            // A shown frame of -1 without a blend falls back to the normal frame.
            const int frame = m_shownFrame < 0 ? FrameNormal : m_shownFrame;
            const int w = m_picture.width() / 4;
            painter.drawPixmap(rect(), m_picture, QRect(frame * w, 0, w, m_picture.height()));
        }
    }
    if (hasFocus())
        quillon::drawFocusFrame(painter, rect(), palette());
}

void FadingImageButton::enterEvent(QEnterEvent* event)
{
    if (isEnabled()) {
        if (m_ani) {
            m_fadingIn = true;
            m_fadingOut = false;
            // Starting from the current alpha lets a fade out that is halfway reverse smoothly;
            // start() restarts a running timer.
            m_fadeTimer.start();
        } else {
            showFrame(FrameHighlighted);
        }
    }
    QWidget::enterEvent(event);
    // The signals are sent whether or not the button is enabled.
    emit mouseEntered();
}

void FadingImageButton::leaveEvent(QEvent* event)
{
    if (isEnabled()) {
        if (m_ani) {
            m_fadingOut = true;
            m_fadingIn = false;
            m_fadeTimer.start();
        } else {
            showFrame(FrameNormal);
        }
    }
    QWidget::leaveEvent(event);
    emit mouseLeft();
}

void FadingImageButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        stopFade();
        // Full alpha makes a fade out after the release start from the full highlight.
        m_fadeAlpha = 255;
        showFrame(FramePressed);
    }
    emit mouseDown(event->button(), event->globalPosition().toPoint());
    event->accept();
}

void FadingImageButton::mouseReleaseEvent(QMouseEvent* event)
{
    const bool left = event->button() == Qt::LeftButton;
    if (left) {
        stopFade();
        // The highlighted frame is shown even when the release is outside the button.
        showFrame(FrameHighlighted);
    }
    emit mouseUp(event->button(), event->globalPosition().toPoint());
    event->accept();
    // Releasing outside the button cancels the click.
    if (left && rect().contains(event->position().toPoint()))
        emit clicked();
}

void FadingImageButton::mouseMoveEvent(QMouseEvent* event)
{
    emit mouseMoved(event->buttons(), event->globalPosition().toPoint());
    event->accept();
}

void FadingImageButton::keyPressEvent(QKeyEvent* event)
{
    // Any modifier other than the keypad one leaves the key to QWidget.
    if (!isEnabled() || event->modifiers() & ~Qt::KeypadModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Space:
        // Pressed while Space is held; the click comes with the release, as on other buttons.
        if (!event->isAutoRepeat()) {
            stopFade();
            m_spaceDown = true;
            showFrame(FramePressed);
        }
        event->accept();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter clicks at once and returns to the normal frame with the fade reset.
        stopFade();
        m_fadeAlpha = 0;
        showFrame(FrameNormal);
        event->accept();
        click();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void FadingImageButton::keyReleaseEvent(QKeyEvent* event)
{
    // Only a release that matches an earlier Space press on this button clicks.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat() && m_spaceDown) {
        m_spaceDown = false;
        showFrame(isEnabled() ? FrameNormal : FrameDisabled);
        event->accept();
        click();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void FadingImageButton::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // Repaints so that the focus frame appears.
    update();
}

void FadingImageButton::focusOutEvent(QFocusEvent* event)
{
    // Space held while the focus leaves presses nothing.
    if (m_spaceDown) {
        m_spaceDown = false;
        showFrame(isEnabled() ? FrameNormal : FrameDisabled);
    }
    QWidget::focusOutEvent(event);
    update();
}

void FadingImageButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange) {
        // A Space held while the button is disabled does not click on release.
        m_spaceDown = false;
        if (!isEnabled())
            stopFade();
        // A disabled button shows frame 3; enabling it again repaints frame 0.
        m_fadeAlpha = isEnabled() ? m_fadeAlpha : 0;
        showFrame(isEnabled() ? FrameNormal : FrameDisabled);
    }
    QWidget::changeEvent(event);
}
