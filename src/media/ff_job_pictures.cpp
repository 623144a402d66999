/*
 * Converts decoded video frames to RGB32 pictures for the preview and the frame hook, and writes a
 * painted picture back into its frame. Both preview and runHook go through toImage; each direction
 * keeps its own cached scaler, which is rebuilt only when sizes or formats change.
 */
#include "media/ff_job_pictures.h"
#include "media/ff_job_support.h"

namespace quillon::media {

QImage JobPictures::toImage(const AVFrame* frame, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // The cached scaler is handed to sws_getCachedContext and taken back, so it is reused while
    // the frame's size and format stay the same.
    m_toRgb.reset(sws_getCachedContext(m_toRgb.release(), frame->width, frame->height,
                                       AVPixelFormat(frame->format), width, height, AV_PIX_FMT_BGRA,
                                       SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!m_toRgb || image.isNull())
        return {};
    uint8_t* dst[4] = {image.bits(), nullptr, nullptr, nullptr};
    const int dstStride[4] = {int(image.bytesPerLine()), 0, 0, 0};
    sws_scale(m_toRgb.get(), frame->data, frame->linesize, 0, frame->height, dst, dstStride);
    return image;
}

QImage JobPictures::preview(const AVFrame* frame)
{
    AVRational sar =
        frame->sample_aspect_ratio.num > 0 ? frame->sample_aspect_ratio : AVRational{1, 1};
    const double displayW = frame->width * av_q2d(sar);
    // Display width comes from the sample aspect: a 720x576 frame at 16/15 is 768 wide, clamped to
    // 320, giving a height of 320*576/768 = 240.
    int w = std::min(320, std::max(2, int(displayW + 0.5)));
    int h = std::max(2, int(w * frame->height / displayW + 0.5));
    return toImage(frame, w, h);
}

void JobPictures::runHook(AVFrame* frame, const std::function<void(QImage& frame)>& hook)
{
    QImage image = toImage(frame, frame->width, frame->height);
    if (image.isNull())
        return;
    hook(image);
    // The hook may resize or reformat the picture, so it is brought back to the frame's size and
    // RGB32 first.
    if (image.size() != QSize(frame->width, frame->height))
        image = image.scaled(frame->width, frame->height);
    image = image.convertToFormat(QImage::Format_RGB32);
    // The frame's buffers may be shared, so they are made writable before being overwritten.
    checkAv(av_frame_make_writable(frame), "Frame hook");
    m_fromRgb.reset(sws_getCachedContext(
        m_fromRgb.release(), frame->width, frame->height, AV_PIX_FMT_BGRA, frame->width,
        frame->height, AVPixelFormat(frame->format), SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!m_fromRgb)
        return;
    const uint8_t* src[4] = {image.constBits(), nullptr, nullptr, nullptr};
    const int srcStride[4] = {int(image.bytesPerLine()), 0, 0, 0};
    sws_scale(m_fromRgb.get(), src, srcStride, 0, frame->height, frame->data, frame->linesize);
}

} // namespace quillon::media
