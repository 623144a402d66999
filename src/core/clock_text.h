#pragma once
// The program's one clock formatter: times a user reads as "hh:mm:ss" (progress, durations in the
// list) or "hh:mm:ss.mmm" (the player's time labels, clip times). Plain logic, any thread.
#include <QString>
#include <QStringView>
#include <cstdint>

namespace quillon {

// What follows the seconds.
enum class ClockFraction {
    None,        // "hh:mm:ss"
    Milliseconds // "hh:mm:ss.mmm"
};

// What happens to the part of the time below the last digit shown.
enum class ClockRounding {
    Truncate, // 1.9 s gives "00:00:01"
    Nearest   // halves up: 1.5 s gives "00:00:02"
};

// A time in microseconds (not negative) as hours, minutes and seconds of at least two digits
// each, hours not wrapped at 24 (100 hours take three digits), and with Milliseconds three more
// digits after a ".". Zero gives "00:00:00" or "00:00:00.000".
QString clockText(int64_t micros, ClockFraction fraction = ClockFraction::None,
                  ClockRounding rounding = ClockRounding::Truncate);

// A time that may be unknown, in microseconds: `unknownText` (such as "--:--:--") when it is
// negative, not a number, infinite or above 9e18; else clockText() of its whole microseconds.
QString clockTextOr(double micros, QStringView unknownText,
                    ClockFraction fraction = ClockFraction::None,
                    ClockRounding rounding = ClockRounding::Truncate);

} // namespace quillon
