/*
 * Turns typed "h:m:s" text into microseconds: each of the three parts is scaled to microseconds,
 * rounded and added to the total, and any part that fails makes the whole result -1.
 */
#include "clip_time.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace quillon {

int64_t parseClipTime(const QString& text)
{
    static const QRegularExpression kSeparators(QStringLiteral("[:\\s]+"));
    const QStringList parts = text.trimmed().split(kSeparators, Qt::SkipEmptyParts);
    if (parts.size() != 3)
        return -1;
    // Each part is scaled by its place, so "0:90:0" gives 90 × 60e6 = 5.4e9 µs and "00:00:01.5"
    // gives 1.5e6 µs.
    static const double kScale[3] = {3600.0 * 1e6, 60.0 * 1e6, 1e6};
    // Below 2^63, with room for the sum of three parts.
    constexpr double kLargestPart = 3.0e18;
    int64_t total = 0;
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const double v = parts[i].toDouble(&ok);
        if (!ok || !std::isfinite(v) || v < 0)
            return -1;
        const double product = std::nearbyint(v * kScale[i]); // FE_TONEAREST: half to even
        if (product > kLargestPart)
            return -1;
        total += static_cast<int64_t>(product);
    }
    return total;
}

} // namespace quillon
