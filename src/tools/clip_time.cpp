/*
 * Parses a clip time of three numeric fields (hours, minutes and seconds, split by colons or
 * whitespace) into whole microseconds. Returns -1 when there are not exactly three fields or when
 * any field is not a finite number.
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
    // Microseconds per hour, minute and second. For example, "1:02:03.5" gives 3600e6 + 120e6 +
    // 3.5e6 = 3723500000.
    static const double kScale[3] = {3600.0 * 1e6, 60.0 * 1e6, 1e6};
    int64_t total = 0;
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const double v = parts[i].toDouble(&ok);
        if (!ok || v == -1.0 || !std::isfinite(v))
            return -1;
        total += static_cast<int64_t>(std::nearbyint(v * kScale[i])); // FE_TONEAREST: half-even
    }
    return total;
}

} // namespace quillon
