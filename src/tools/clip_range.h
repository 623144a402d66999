#pragma once
#include <cstdint>

namespace quillon {

// Width of the filled part of the clip dialog's position track for slider value v:
// v - round(v * 0.075), halves to even (a full slider of 406 gives 376).
int clipPlayBarWidth(int sliderValue);

// The range a clip dialog selects, and where its two markers and the range bar sit on the marker
// track. Pure arithmetic, no widgets: the dialog applies the lefts and the bar to its controls.
//
// The track is 399 pixels: a marker's left edge runs from 22 (start of the file) to 421 (its
// end). q, the microseconds per pixel, is the duration over 399 rounded to the nearest integer.
// A marker's time is (left - 22) * q; a time's left is t / (duration / 399) rounded, + 22, kept
// on the track. Dragging keeps the markers at least 7 pixels apart; typed times and the current
// position do not, but the start always stays before the end.
class ClipRange {
public:
    static constexpr int kTrackLeft = 22;
    static constexpr int kTrackPixels = 399;
    static constexpr int kTrackRight = kTrackLeft + kTrackPixels; // 421
    static constexpr int kDragGap = 7;
    // The range bar runs from start marker left + 6, width end left - start left - 5, except
    // in the two reset cases, where it covers the whole track.
    static constexpr int kBarOffset = 6;
    static constexpr int kResetBarLeft = 28;
    static constexpr int kResetBarWidth = 395;

    // What an operation asks of the "play the selected range" button.
    enum class PlayRange { Unchanged, Enable, Disable };

    // Microseconds per pixel for a duration: duration / 399 rounded to the nearest integer
    // (halves to even; 0 for a duration of 0 or less).
    static int64_t microsPerPixel(int64_t durationUs);

    // A new file: duration from the player's file-open event. Keeps the range as it is.
    void setDuration(int64_t durationUs);
    int64_t duration() const { return m_duration; }
    int64_t q() const { return m_q; }

    // Opening the dialog for a task whose clip is on: the task's range, the end marker 6 pixels
    // further right when it would lie less than 6 pixels right of the start marker.
    void openClip(int64_t startUs, int64_t endUs);
    // Opening without a clip, and Reset: the whole file, 0 to 399 * q, markers at 22 and 421.
    PlayRange reset();

    // Time of a marker left, and the left for a time (on the track, 22..421).
    int64_t timeAt(int left) const;
    int leftFor(int64_t timeUs) const;

    // Mouse dragging. press() stores the cursor's screen x; each move() while pressed moves the
    // marker by the cursor's way since the last step, within 22..421 and at least 7 pixels from
    // the other marker; release() ends the drag. move() returns what it asks of the play-range
    // button.
    void pressStart(int screenX) { press(screenX); }
    void pressEnd(int screenX) { press(screenX); }
    void release() { m_dragging = false; }
    bool dragging() const { return m_dragging; }
    PlayRange moveStart(int screenX);
    PlayRange moveEnd(int screenX);
    // One step of `pixels` under the same rules as a drag (the keyboard's arrows).
    PlayRange stepStart(int pixels);
    PlayRange stepEnd(int pixels);

    // Typed times (-1 for a text that is not a time). A start at or after the end, or an end at
    // or before the start, is refused (false) and the range is kept; either way the marker is
    // placed again at the left for its time.
    bool typeStart(int64_t timeUs, PlayRange* playRange);
    bool typeEnd(int64_t timeUs, PlayRange* playRange);

    // The player's position as start (only when before the end) or end (only when after the
    // start). False when refused.
    bool startAtPosition(int64_t positionUs);
    bool endAtPosition(int64_t positionUs);

    int64_t selStart() const { return m_selStart; }
    int64_t selEnd() const { return m_selEnd; }
    int64_t selLength() const { return m_selEnd - m_selStart; }
    int startLeft() const { return m_startLeft; }
    int endLeft() const { return m_endLeft; }
    int barLeft() const { return m_barLeft; }
    int barWidth() const { return m_barWidth; }

private:
    void press(int screenX);
    void placeBar();
    PlayRange wholeTrackRule(PlayRange wanted) const;

    int64_t m_duration = 0;
    int64_t m_q = 0;
    int64_t m_selStart = 0;
    int64_t m_selEnd = 0;
    int m_startLeft = kTrackLeft;
    int m_endLeft = kTrackRight;
    int m_barLeft = kResetBarLeft;
    int m_barWidth = kResetBarWidth;
    bool m_dragging = false;
    int m_dragOriginX = 0;
};

} // namespace quillon
