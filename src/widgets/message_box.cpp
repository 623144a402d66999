#include "message_box.h"

#include <QApplication>
#include <QMessageBox>

namespace quillon {

namespace {
MessageHook& Hook()
{
    static MessageHook hook;
    return hook;
}
} // namespace

void setMessageHook(MessageHook hook)
{
    Hook() = std::move(hook);
}

MessageResult showMessage(QWidget* parent, MessageKind kind, const QString& text,
                          MessageButtons buttons, const QString& caption)
{
    if (Hook())
        return Hook()(kind, text, buttons);
    QMessageBox box(parent);
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setIcon(kind == MessageKind::Warning ? QMessageBox::Warning
                : kind == MessageKind::Error ? QMessageBox::Critical
                                             : QMessageBox::Information);
    box.setWindowTitle(caption.isEmpty() ? QApplication::applicationName() : caption);
    box.setText(text);
    box.setStandardButtons(buttons == MessageButtons::OkCancel
                               ? QMessageBox::Ok | QMessageBox::Cancel
                               : QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok ? MessageResult::Ok : MessageResult::Cancel;
}

} // namespace quillon
