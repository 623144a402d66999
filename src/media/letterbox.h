#pragma once
// The letterbox: a picture kept in its shape inside a W x H box, scaled to fill one side, the
// other side padded with even bars of equal width. Plain arithmetic shared by the options
// builder (the source's size read beforehand) and the engine (the size of the input it opened).
#include <cmath>
#include <cstdint>

namespace quillon::media {

struct Letterbox {
    int width = 0; // the scaled picture, without the bars
    int height = 0;
    int padTop = 0;
    int padBottom = 0;
    int padLeft = 0;
    int padRight = 0;
};

// The picture of a sourceWidth x sourceHeight source in a width x height box (all above 0);
// sizes rounded to nearest, ties to even, bars a multiple of 2.
inline Letterbox letterboxInto(int width, int height, int sourceWidth, int sourceHeight)
{
    Letterbox box{width, height};
    const double m = static_cast<double>(sourceWidth) / sourceHeight;
    const auto rounded = [](double value) { return static_cast<int64_t>(std::nearbyint(value)); };
    const auto padTopBottom = [&](int64_t pictureHeight) {
        const int p = static_cast<int>(((box.height - pictureHeight) / 2) / 2);
        box.padTop = box.padBottom = 2 * p;
        box.height -= 4 * p;
    };
    const auto padLeftRight = [&](int64_t pictureWidth) {
        const int p = static_cast<int>(((box.width - pictureWidth) / 2) / 2);
        box.padLeft = box.padRight = 2 * p;
        box.width -= 4 * p;
    };
    if (sourceWidth > sourceHeight) {
        const int64_t needH = rounded(box.width / m);
        if (needH > box.height)
            padLeftRight(rounded(box.height * m));
        else
            padTopBottom(needH);
    } else {
        const int64_t needW = rounded(box.height * m);
        if (needW > box.width)
            padTopBottom(rounded(box.width / m));
        else
            padLeftRight(needW);
    }
    return box;
}

} // namespace quillon::media
