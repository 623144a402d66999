/*
 * Formats microsecond counts as zero-padded clock text. The count is first cut to whole seconds or
 * milliseconds, and rounded up on request; unknown or too-large doubles are caught before the
 * integer path.
 */
#include "clock_text.h"

#include <cmath>

namespace quillon {

namespace {

constexpr int64_t kMicrosPerSecond = 1000000;
constexpr int64_t kMicrosPerMilli = 1000;
// Largest time clockTextOr() still shows; leaves room below 2^63 for rounding up.
constexpr double kLargestKnownMicros = 9.0e18;

} // namespace

QString clockText(int64_t micros, ClockFraction fraction, ClockRounding rounding)
{
    const bool millis = fraction == ClockFraction::Milliseconds;
    const int64_t unit = millis ? kMicrosPerMilli : kMicrosPerSecond;
    int64_t units = micros / unit; // truncated towards zero
    // Rounding is applied only to times that are not negative. In seconds, 1,500,000 µs gives 1
    // unit with a remainder of 500,000 ≥ 500,000, so 2 units: "00:00:02".
    if (rounding == ClockRounding::Nearest && micros >= 0 && micros % unit >= unit / 2)
        ++units;
    const int64_t seconds = millis ? units / 1000 : units;
    const auto hours = static_cast<long long>(seconds / 3600);
    const auto minutes = static_cast<long long>(seconds / 60 % 60);
    const auto secs = static_cast<long long>(seconds % 60);
    // "%.2lld" pads to at least two digits with zeros; with milliseconds, seconds are units / 1000
    // and the fraction is units % 1000.
    if (!millis)
        return QString::asprintf("%.2lld:%.2lld:%.2lld", hours, minutes, secs);
    return QString::asprintf("%.2lld:%.2lld:%.2lld.%.3lld", hours, minutes, secs,
                             static_cast<long long>(units % 1000));
}

QString clockTextOr(double micros, QStringView unknownText, ClockFraction fraction,
                    ClockRounding rounding)
{
    // The negated comparison also turns away NaN, which fails every comparison.
    if (!(micros >= 0) || !std::isfinite(micros) || micros > kLargestKnownMicros)
        return unknownText.toString();
    return clockText(static_cast<int64_t>(micros), fraction, rounding);
}

} // namespace quillon
