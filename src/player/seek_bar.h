#pragma once
class QLabel;
class QSlider;

namespace quillon {

// Makes a slider a seek bar: a press on its track moves the handle right there, and a filled
// bar (a child label, 1 px wide until the caller resizes it) shows how far playback has got.
// Returns the filled bar; the slider owns it and the style.
QLabel* attachSeekBar(QSlider* slider);

} // namespace quillon
