#pragma once
#include <QString>
#include <functional>

class QWidget;

namespace quillon {

// The program's one message box: every warning, error and information goes through it.
enum class MessageKind { Warning, Error, Information };
enum class MessageButtons { Ok, OkCancel };
enum class MessageResult { Ok, Cancel };

// Modal; returns the button pressed. A text of more than kLongMessageLines lines (a list of
// files) shows its first line as the message and the rest in a scrolling list, in a box the
// user can resize that never grows beyond the screen.
MessageResult showMessage(QWidget* parent, MessageKind kind, const QString& text,
                          MessageButtons buttons = MessageButtons::Ok,
                          const QString& caption = QString());
constexpr int kLongMessageLines = 12;

// Tests put a hook in place to see and answer message boxes without a modal loop; null removes it.
using MessageHook = std::function<MessageResult(MessageKind, const QString& text, MessageButtons)>;
void setMessageHook(MessageHook hook);

} // namespace quillon
