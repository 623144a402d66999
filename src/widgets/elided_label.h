#pragma once
#include <QLabel>

// A one-line label that shows a text too long for its width with "…" in the middle, so both
// the start and the end (a path's file name) stay readable. text() keeps the whole text, and
// the tooltip shows it while it is shortened.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    // The text as drawn now: the whole text, or its shortened form.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
};
