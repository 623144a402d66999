#pragma once
#include <QString>
#include <cstdint>

namespace quillon {

// A typed clip time "h:m:s" in microseconds, or -1 when the text is not one. Parts are split at
// ":" and blanks (leading and trailing blanks ignored), exactly three are needed, each a decimal
// number ("." separator) of any size and with an optional fraction: "0:90:0" is 90 minutes,
// "00:00:01.5" 1.5 s. A negative part, or a time beyond the 64-bit range, is refused. Each
// product is rounded half to even before the sum.
int64_t parseClipTime(const QString& text);

} // namespace quillon
