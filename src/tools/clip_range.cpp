/*
 * Marker and range arithmetic for the clip track. setDuration fixes q, the microseconds per pixel.
 * Drags, steps, typed times and player positions each move one marker and its time, then placeBar
 * recomputes the bar. wholeTrackRule turns any play-range request into Disable while both markers
 * sit at the track ends. With no duration, q is 0 and every timeAt gives 0.
 */
#include "clip_range.h"

#include <algorithm>
#include <cmath>

namespace quillon {

int clipPlayBarWidth(int sliderValue)
{
    // nearbyint rounds halves to even in the default rounding mode.
    return sliderValue - static_cast<int>(std::nearbyint(sliderValue * 0.075));
}

int64_t ClipRange::microsPerPixel(int64_t durationUs)
{
    if (durationUs <= 0)
        return 0;
    // 399 is odd, so an exact half cannot occur: rounding to nearest is all there is.
    const int64_t whole = durationUs / kTrackPixels;
    const int64_t rest = durationUs % kTrackPixels;
    return 2 * rest > kTrackPixels ? whole + 1 : whole;
}

void ClipRange::setDuration(int64_t durationUs)
{
    m_duration = durationUs;
    // Only q changes; the times and lefts already held are not re-mapped.
    m_q = microsPerPixel(durationUs);
}

int64_t ClipRange::timeAt(int left) const
{
    // With q 25063, left 221 gives 199 * 25063 = 4 987 537 us.
    return static_cast<int64_t>(left - kTrackLeft) * m_q;
}

int ClipRange::leftFor(int64_t timeUs) const
{
    // With no duration, a positive time sits at the track's end and anything else at its start.
    if (m_duration <= 0)
        return timeUs > 0 ? kTrackRight : kTrackLeft;
    // Divides by the exact duration / 399, not by q: 2 500 000 us of a 10 000 000 us file is 99.75
    // pixels, rounded to 100, left 122.
    const double pixels =
        std::nearbyint(static_cast<double>(timeUs) / (static_cast<double>(m_duration) / 399.0));
    // A typed time may lie past the end of the file; its marker stays at the end of the track.
    return kTrackLeft + static_cast<int>(std::clamp(pixels, 0.0, double(kTrackPixels)));
}

void ClipRange::openClip(int64_t startUs, int64_t endUs)
{
    m_selStart = startUs;
    m_selEnd = endUs;
    m_startLeft = leftFor(m_selStart);
    m_endLeft = leftFor(m_selEnd);
    // Start left 100 and end left 103 move the end to 109, leaving a bar width of 4.
    if (m_endLeft < m_startLeft + kBarOffset)
        m_endLeft += kBarOffset;
    placeBar();
}

ClipRange::PlayRange ClipRange::reset()
{
    m_startLeft = kTrackLeft;
    m_endLeft = kTrackRight;
    // Fixed values: placeBar would give width 394 here.
    m_barLeft = kResetBarLeft;
    m_barWidth = kResetBarWidth;
    m_selStart = 0;
    // This can exceed the duration: 399 * 25063 = 10 000 137 for a 10 000 000 us file.
    m_selEnd = kTrackPixels * m_q;
    return PlayRange::Disable;
}

void ClipRange::press(int screenX)
{
    m_dragging = true;
    m_dragOriginX = screenX;
}

ClipRange::PlayRange ClipRange::moveStart(int screenX)
{
    if (!m_dragging)
        return PlayRange::Unchanged;
    // The cursor's travel since the last step: start 100, origin 500, cursor 510 gives 110.
    const int newLeft = m_startLeft + (screenX - m_dragOriginX);
    // With end 150 and start 140, a step of +10 is taken (150), then the clamp below pulls start
    // back to 143.
    if (newLeft > kTrackLeft - 1 && m_startLeft < m_endLeft - (kDragGap - 1))
        m_startLeft = newLeft;
    // The origin advances even when the step was refused, so refused travel is dropped, not saved
    // up.
    m_dragOriginX = screenX;
    if (m_startLeft >= m_endLeft - (kDragGap - 1))
        m_startLeft = m_endLeft - kDragGap;
    m_selStart = timeAt(m_startLeft);
    placeBar();
    // Enable only once the start has left the track's start.
    return wholeTrackRule(m_startLeft > kTrackLeft ? PlayRange::Enable : PlayRange::Unchanged);
}

ClipRange::PlayRange ClipRange::moveEnd(int screenX)
{
    if (!m_dragging)
        return PlayRange::Unchanged;
    const int newLeft = m_endLeft + (screenX - m_dragOriginX);
    if (newLeft < kTrackRight + 1 && m_startLeft + (kDragGap - 1) < m_endLeft)
        m_endLeft = newLeft;
    m_dragOriginX = screenX;
    if (m_startLeft + (kDragGap - 1) >= m_endLeft)
        m_endLeft = m_startLeft + kDragGap;
    m_selEnd = timeAt(m_endLeft);
    placeBar();
    return wholeTrackRule(m_endLeft < kTrackRight ? PlayRange::Enable : PlayRange::Unchanged);
}

ClipRange::PlayRange ClipRange::stepStart(int pixels)
{
    const bool dragging = m_dragging;
    const int origin = m_dragOriginX;
    // Runs a synthetic drag from x 0, so a step obeys the drag limits. The saved drag state is
    // then restored so a mouse drag in progress keeps its origin.
    press(0);
    const PlayRange result = moveStart(pixels);
    m_dragging = dragging;
    m_dragOriginX = origin;
    return result;
}

ClipRange::PlayRange ClipRange::stepEnd(int pixels)
{
    const bool dragging = m_dragging;
    const int origin = m_dragOriginX;
    press(0);
    const PlayRange result = moveEnd(pixels);
    m_dragging = dragging;
    m_dragOriginX = origin;
    return result;
}

bool ClipRange::typeStart(int64_t timeUs, PlayRange* playRange)
{
    // A refused time, such as -1 from unparsable text, keeps selStart, yet the marker is still
    // placed again from it.
    const bool accepted = timeUs >= 0 && timeUs < m_selEnd;
    if (accepted)
        m_selStart = timeUs;
    m_startLeft = leftFor(m_selStart);
    placeBar();
    if (playRange)
        *playRange =
            wholeTrackRule(m_startLeft > kTrackLeft ? PlayRange::Enable : PlayRange::Unchanged);
    return accepted;
}

bool ClipRange::typeEnd(int64_t timeUs, PlayRange* playRange)
{
    const bool accepted = timeUs >= 0 && timeUs > m_selStart;
    if (accepted)
        m_selEnd = timeUs;
    m_endLeft = leftFor(m_selEnd);
    placeBar();
    if (playRange)
        *playRange =
            wholeTrackRule(m_endLeft <= kTrackRight - 1 ? PlayRange::Enable : PlayRange::Unchanged);
    return accepted;
}

bool ClipRange::startAtPosition(int64_t positionUs)
{
    if (positionUs < 0 || positionUs >= m_selEnd)
        return false;
    m_selStart = positionUs;
    m_startLeft = leftFor(m_selStart);
    placeBar();
    return true;
}

bool ClipRange::endAtPosition(int64_t positionUs)
{
    if (positionUs <= m_selStart)
        return false;
    m_selEnd = positionUs;
    m_endLeft = leftFor(m_selEnd);
    placeBar();
    return true;
}

void ClipRange::placeBar()
{
    m_barLeft = m_startLeft + kBarOffset;
    // Clamped at 0 for markers closer than 5 pixels, which typed times allow: start 200 and end
    // 202 give 0.
    m_barWidth = std::max(0, m_endLeft - m_startLeft - (kBarOffset - 1));
}

ClipRange::PlayRange ClipRange::wholeTrackRule(PlayRange wanted) const
{
    if (m_startLeft == kTrackLeft && m_endLeft == kTrackRight)
        return PlayRange::Disable;
    return wanted;
}

} // namespace quillon
