#pragma once
// Pictures of a converted video for the program: the preview it shows and the frame hook that
// may paint on the output. Worker thread only; keeps its scalers between frames.
#include "media/ff_common.h"

#include <QImage>
#include <functional>

namespace quillon::media {

class JobPictures {
public:
    // At most 320 pixels wide, in the picture's display shape.
    QImage preview(const AVFrame* frame);
    // Gives the frame to `hook` as an RGB32 picture and writes what the hook left back into
    // it, scaled to the frame's size. Throws JobError when the frame cannot be made writable.
    void runHook(AVFrame* frame, const std::function<void(QImage& frame)>& hook);

private:
    QImage toImage(const AVFrame* frame, int width, int height);

    SwsPtr m_toRgb;
    SwsPtr m_fromRgb;
};

} // namespace quillon::media
