/*
 * Turns the bytes of one coded picture into a QImage. It runs them through a freshly opened FFmpeg
 * decoder and converts the first decoded frame with swscale into RGB32 at the same size. Every
 * failure along the way yields a null image.
 */
#include "ff_still_picture.h"

#include "ff_common.h"

#include <cstring>

namespace quillon::media {

QImage decodeStillPicture(int codecId, const QByteArray& packet)
{
    const AVCodec* codec = avcodec_find_decoder(static_cast<AVCodecID>(codecId));
    if (!codec || codec->type != AVMEDIA_TYPE_VIDEO || packet.isEmpty())
        return {};
    CodecContextPtr context(avcodec_alloc_context3(codec));
    PacketPtr coded(av_packet_alloc());
    FramePtr frame(av_frame_alloc());
    if (!context || !coded || !frame || avcodec_open2(context.get(), codec, nullptr) < 0 ||
        av_new_packet(coded.get(), int(packet.size())) < 0)
        return {};
    memcpy(coded->data, packet.constData(), size_t(packet.size()));
    // Marks the lone packet as a key frame so the decoder treats it as a picture that stands on
    // its own.
    coded->flags |= AV_PKT_FLAG_KEY;
    // One packet in, then the end: a decoder with a delay gives its picture at the flush.
    if (avcodec_send_packet(context.get(), coded.get()) < 0)
        return {};
    avcodec_send_packet(context.get(), nullptr);
    // Only the first frame is taken, and a zero or negative size counts as failure rather than
    // giving an empty image.
    if (avcodec_receive_frame(context.get(), frame.get()) < 0 || frame->width <= 0 ||
        frame->height <= 0)
        return {};

    QImage image(frame->width, frame->height, QImage::Format_RGB32);
    SwsPtr scaler(sws_getContext(
        frame->width, frame->height, static_cast<AVPixelFormat>(frame->format), frame->width,
        frame->height, AV_PIX_FMT_RGB32, SWS_BICUBIC, nullptr, nullptr, nullptr));
    if (!scaler || image.isNull())
        return {};
    // RGB32 is packed, so the image's one plane and its bytes per line are the whole destination;
    // the other slots stay null and zero.
    uint8_t* dst[4] = {image.bits(), nullptr, nullptr, nullptr};
    const int dstStride[4] = {int(image.bytesPerLine()), 0, 0, 0};
    sws_scale(scaler.get(), frame->data, frame->linesize, 0, frame->height, dst, dstStride);
    return image;
}

} // namespace quillon::media
