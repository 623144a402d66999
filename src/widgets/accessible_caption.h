#pragma once

class QLabel;
class QWidget;

namespace quillon {

// Makes `caption` the name of `control` for assistive technology: the label becomes the control's
// buddy and its text (without the mnemonic's "&") the control's accessible name; the text field
// inside a combo box that takes typing carries the same name, as it has no label of its own. Call
// once the caption's text is set and the control is editable or not for good.
void nameByCaption(QLabel* caption, QWidget* control);

} // namespace quillon
