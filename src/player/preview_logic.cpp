/*
 * Pure arithmetic and string helpers for the preview player. They map between the seek slider and
 * the playback position in microseconds, size the filled play bar, and build snapshot file names
 * from a format index and a counter.
 */
#include "preview_logic.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

namespace quillon {

int playBarWidth(int sliderValue)
{
    // nearbyint rounds halves to even in the default rounding mode.
    return sliderValue - static_cast<int>(std::nearbyint(sliderValue * 0.11));
}

int sliderValueFor(int64_t positionUs, int64_t durationUs, int sliderMaximum)
{
    if (durationUs <= 0)
        return 0;
    // The product is taken in 64 bits before dividing. Example: maximum 270, position 5,000,000
    // and duration 10,000,000 give 1,350,000,000 / 10,000,000 = 135.
    return static_cast<int>((int64_t(sliderMaximum) * positionUs) / durationUs);
}

int64_t seekPositionFor(int64_t durationUs, int sliderValue, int sliderMaximum)
{
    if (sliderMaximum == 0)
        return 0;
    return (durationUs * sliderValue) / sliderMaximum;
}

QString snapshotExtension(int formatIndex)
{
    static const char* const kExtensions[] = {".JPG", ".BMP", ".TGA", ".TIFF", ".GIF", ".PNG"};
    // Negative and too-large indexes both give an empty string, which callers treat as no format.
    if (formatIndex < 0 || formatIndex >= int(std::size(kExtensions)))
        return {};
    return QString::fromLatin1(kExtensions[formatIndex]);
}

QString snapshotFileName(const QString& folder, const QString& openedFile, int number,
                         const QString& extension)
{
    QString dir = folder;
    // A folder that already ends in '/' or the native separator gets no second one; an empty
    // folder becomes the separator alone.
    if (!dir.endsWith(u'/') && !dir.endsWith(QDir::separator()))
        dir += QDir::separator();
    return dir + QFileInfo(openedFile).completeBaseName() + u'_' + QString::number(number) +
           extension;
}

} // namespace quillon
