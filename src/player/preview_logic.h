#pragma once
#include <QString>
#include <cstdint>

namespace quillon {

// Width of the filled part of the position track for slider value v: v - round(v * 0.11),
// halves to even (a full slider of 270 gives 240).
int playBarWidth(int sliderValue);

// Slider value for a position: (maximum * position) / duration in 64-bit integers, truncated.
int sliderValueFor(int64_t positionUs, int64_t durationUs, int sliderMaximum);
// Position for a slider value: (duration * value) / maximum, truncated; 0 for a maximum of 0.
int64_t seekPositionFor(int64_t durationUs, int sliderValue, int sliderMaximum);

// Picture extension of a snapshot format index: 0 ".JPG", 1 ".BMP", 2 ".TGA", 3 ".TIFF",
// 4 ".GIF", 5 ".PNG"; empty for any other index.
QString snapshotExtension(int formatIndex);

// folder (one separator added unless it ends in one) + name of `openedFile` without its last
// extension + "_" + number + extension. holiday.avi, 3, ".JPG" gives <folder>/holiday_3.JPG.
QString snapshotFileName(const QString& folder, const QString& openedFile, int number,
                         const QString& extension);

} // namespace quillon
