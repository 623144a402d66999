/*
 * Routes every message through showMessage. If a hook is installed, the hook answers and no dialog
 * opens. Otherwise a text with at least kLongMessageLines line breaks goes to ShowLongMessage, and
 * a shorter one goes to a standard QMessageBox. Hook() holds the one hook that setMessageHook
 * writes and showMessage reads. Both dialogs run modally through exec(): acceptance maps to
 * MessageResult::Ok and every other outcome maps to Cancel.
 */
#include "message_box.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace quillon {

namespace {
// A function-local static is built on first use, so it exists before any caller reaches it. An
// empty std::function here means no hook.
MessageHook& Hook()
{
    static MessageHook hook;
    return hook;
}

// The long box starts at least this wide, and below it the box makes room for this many list lines
// before it is bounded by the screen.
constexpr int kListWidthPx = 520;
constexpr int kListLinesShown = 16;

QMessageBox::Icon IconOf(MessageKind kind)
{
    return kind == MessageKind::Warning ? QMessageBox::Warning
           : kind == MessageKind::Error ? QMessageBox::Critical
                                        : QMessageBox::Information;
}

// An empty caption falls back to the application name, in both the long box and the short box.
QString CaptionOr(const QString& caption)
{
    return caption.isEmpty() ? QApplication::applicationName() : caption;
}

// A message whose first line is the message and whose other lines form a list: the list
// scrolls, the box is resizable and starts no larger than the screen it opens on.
MessageResult ShowLongMessage(QWidget* parent, MessageKind kind, const QString& text,
                              MessageButtons buttons, const QString& caption)
{
    // showMessage only calls this with at least kLongMessageLines breaks, so firstBreak is a real
    // position. The text before it is the message, and everything after the break is the list.
    const qsizetype firstBreak = text.indexOf(QLatin1Char('\n'));
    QDialog box(parent);
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setWindowTitle(CaptionOr(caption));
    box.setSizeGripEnabled(true);

    auto* icon = new QLabel(&box);
    const QStyle::StandardPixmap picture =
        kind == MessageKind::Warning ? QStyle::SP_MessageBoxWarning
        : kind == MessageKind::Error ? QStyle::SP_MessageBoxCritical
                                     : QStyle::SP_MessageBoxInformation;
    // The icon is sized by the style's message box metric, so it matches the size a QMessageBox
    // would use.
    const int iconSize = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
    icon->setPixmap(box.style()->standardIcon(picture, nullptr, &box).pixmap(iconSize));
    icon->setAlignment(Qt::AlignTop);
    auto* message = new QLabel(text.left(firstBreak), &box);
    message->setObjectName(QStringLiteral("messageText"));
    message->setTextFormat(Qt::PlainText);
    // Word wrap lets a long first line wrap beside the icon instead of widening the box.
    message->setWordWrap(true);
    message->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* list = new QPlainTextEdit(&box);
    list->setObjectName(QStringLiteral("messageList"));
    list->setReadOnly(true);
    // Without wrapping, each list entry stays on one line and the list scrolls sideways when
    // needed.
    list->setLineWrapMode(QPlainTextEdit::NoWrap);
    list->setPlainText(text.mid(firstBreak + 1));
    const int lineHeight = list->fontMetrics().lineSpacing();
    // A minimum of four lines keeps the list usable when the size grip shrinks the box.
    list->setMinimumHeight(lineHeight * 4);

    auto* buttonBox = new QDialogButtonBox(&box);
    QPushButton* ok = buttonBox->addButton(QDialogButtonBox::Ok);
    // As the default button, Ok is pressed when the user hits Enter.
    ok->setDefault(true);
    if (buttons == MessageButtons::OkCancel)
        buttonBox->addButton(QDialogButtonBox::Cancel);
    QObject::connect(buttonBox, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, &box, &QDialog::reject);

    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    // Stretch 1 lets the message take the width beside the icon, and the list's stretch below lets
    // it take any extra height.
    top->addWidget(message, 1);
    auto* layout = new QVBoxLayout(&box);
    layout->addLayout(top);
    layout->addWidget(list, 1);
    layout->addWidget(buttonBox);

    // The parent's screen is used when it has one, then the primary screen. With neither, an
    // 800×600 area is assumed.
    const QScreen* screen =
        parent && parent->screen() ? parent->screen() : QApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    QSize size = box.sizeHint();
    size.setWidth(std::max(size.width(), kListWidthPx));
    // This swaps the list's own size hint for room for kListLinesShown lines. For example, a box
    // hint of 300 px with a list hint of 192 px and a line spacing of 16 px gives 300 - 192 + 256
    // = 364 px.
    size.setHeight(size.height() - list->sizeHint().height() + lineHeight * kListLinesShown);
    // The box starts at no more than 90 % of the free area. For example, a 1920×1040 area caps it
    // at 1728×936. Resizing can then reach the whole area but never more.
    box.resize(size.boundedTo(available.size() * 9 / 10));
    box.setMaximumSize(available.size());
    // Ok emits accepted. Cancel, Escape or closing the window reject the box, which gives
    // MessageResult::Cancel.
    return box.exec() == QDialog::Accepted ? MessageResult::Ok : MessageResult::Cancel;
}

} // namespace

void setMessageHook(MessageHook hook)
{
    // Assigning an empty function removes the hook, so showMessage shows real dialogs again.
    Hook() = std::move(hook);
}

MessageResult showMessage(QWidget* parent, MessageKind kind, const QString& text,
                          MessageButtons buttons, const QString& caption)
{
    // The hook gets the kind, text and buttons but not the parent or caption, and its answer is
    // returned without any modal loop.
    if (Hook())
        return Hook()(kind, text, buttons);
    // The test counts breaks, not lines: 12 breaks (13 lines) already choose the long box when
    // kLongMessageLines is 12.
    if (text.count(QLatin1Char('\n')) >= kLongMessageLines)
        return ShowLongMessage(parent, kind, text, buttons, caption);
    QMessageBox box(parent);
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setIcon(IconOf(kind));
    box.setWindowTitle(CaptionOr(caption));
    box.setText(text);
    box.setStandardButtons(buttons == MessageButtons::OkCancel
                               ? QMessageBox::Ok | QMessageBox::Cancel
                               : QMessageBox::Ok);
    // exec() returns the standard button pressed. Anything other than Ok counts as Cancel.
    return box.exec() == QMessageBox::Ok ? MessageResult::Ok : MessageResult::Cancel;
}

} // namespace quillon
