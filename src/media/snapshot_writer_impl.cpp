#include "snapshot_writer_impl.h"

#include "ff_common.h"
#include "media_impl.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
}

#include <QFileInfo>
#include <QSaveFile>
#include <cstring>

namespace quillon::media {
namespace {

struct ImageFormat {
    const char* extension;
    AVCodecID codec;
    AVPixelFormat pixelFormat;
};

// JPEG is written as full-range 4:4:4 at the finest quantiser; the lossless formats get the
// picture's RGB values unchanged; GIF gets a palette of the picture's own colours.
constexpr ImageFormat kFormats[] = {
    {"jpg", AV_CODEC_ID_MJPEG, AV_PIX_FMT_YUV444P},  {"jpeg", AV_CODEC_ID_MJPEG, AV_PIX_FMT_YUV444P},
    {"bmp", AV_CODEC_ID_BMP, AV_PIX_FMT_BGR24},      {"tga", AV_CODEC_ID_TARGA, AV_PIX_FMT_BGR24},
    {"tif", AV_CODEC_ID_TIFF, AV_PIX_FMT_RGB24},     {"tiff", AV_CODEC_ID_TIFF, AV_PIX_FMT_RGB24},
    {"gif", AV_CODEC_ID_GIF, AV_PIX_FMT_PAL8},       {"png", AV_CODEC_ID_PNG, AV_PIX_FMT_RGB24},
};

// JPEG quality 100 is the smallest quantiser scale.
constexpr int kJpegQScale = 1;
constexpr int kPngCompressionLevel = 9;

const ImageFormat* FindFormat(const QString& extension)
{
    const QByteArray ext = extension.toLower().toLatin1();
    for (const ImageFormat& f : kFormats)
        if (ext == f.extension)
            return &f;
    return nullptr;
}

struct Dictionary {
    AVDictionary* d = nullptr;
    Dictionary() = default;
    Dictionary(const Dictionary&) = delete;
    Dictionary& operator=(const Dictionary&) = delete;
    ~Dictionary() { av_dict_free(&d); }
};

void CopyRows(const QImage& image, AVFrame& frame, int bytesPerRow)
{
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(frame.data[0] + ptrdiff_t(y) * frame.linesize[0], image.constScanLine(y),
                    size_t(bytesPerRow));
}

// Fills `frame` (already sized) with the picture in the frame's pixel format.
bool FillFrame(const QImage& picture, AVFrame& frame, QString* error)
{
    const int w = picture.width();
    const int h = picture.height();
    switch (frame.format) {
    case AV_PIX_FMT_RGB24:
        CopyRows(picture.convertToFormat(QImage::Format_RGB888), frame, w * 3);
        return true;
    case AV_PIX_FMT_BGR24:
        CopyRows(picture.convertToFormat(QImage::Format_BGR888), frame, w * 3);
        return true;
    case AV_PIX_FMT_PAL8: {
        const QImage indexed = picture.convertToFormat(QImage::Format_RGB32)
                                   .convertToFormat(QImage::Format_Indexed8,
                                                    Qt::ColorOnly | Qt::DiffuseDither);
        CopyRows(indexed, frame, w);
        // FFmpeg's palette entries are native-endian 0xAARRGGBB, as QRgb; all opaque.
        auto* palette = reinterpret_cast<uint32_t*>(frame.data[1]);
        const QList<QRgb> colours = indexed.colorTable();
        for (int i = 0; i < 256; ++i)
            palette[i] = i < colours.size() ? (colours[i] | 0xFF000000u) : 0xFF000000u;
        return true;
    }
    case AV_PIX_FMT_YUV444P: {
        const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
        SwsPtr sws(sws_getContext(w, h, AV_PIX_FMT_RGB24, w, h, AV_PIX_FMT_YUV444P,
                                  SWS_POINT | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr,
                                  nullptr, nullptr));
        if (!sws) {
            *error = QStringLiteral("the picture can not be converted");
            return false;
        }
        // Full-range (JPEG) levels, BT.601 coefficients as JFIF defines them.
        const int* coefficients = sws_getCoefficients(SWS_CS_ITU601);
        sws_setColorspaceDetails(sws.get(), coefficients, 1, coefficients, 1, 0, 1 << 16,
                                 1 << 16);
        const uint8_t* src[4] = {rgb.constBits(), nullptr, nullptr, nullptr};
        const int srcStride[4] = {int(rgb.bytesPerLine()), 0, 0, 0};
        sws_scale(sws.get(), src, srcStride, 0, h, frame.data, frame.linesize);
        return true;
    }
    default:
        *error = QStringLiteral("unsupported pixel format");
        return false;
    }
}

} // namespace

QByteArray EncodeImage(const QImage& picture, const QString& extension, QString* error)
{
    QString ignored;
    if (!error)
        error = &ignored;
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0) {
        *error = QStringLiteral("there is no picture to save");
        return {};
    }
    const ImageFormat* format = FindFormat(extension);
    if (!format) {
        *error = QStringLiteral("unknown picture format \"%1\"").arg(extension);
        return {};
    }
    const AVCodec* codec = avcodec_find_encoder(format->codec);
    if (!codec) {
        *error = QStringLiteral("no %1 encoder in this FFmpeg").arg(extension);
        return {};
    }
    CodecContextPtr ctx(avcodec_alloc_context3(codec));
    FramePtr frame = MakeFrame();
    PacketPtr packet = MakePacket();
    if (!ctx || !frame || !packet) {
        *error = QStringLiteral("out of memory");
        return {};
    }
    ctx->width = picture.width();
    ctx->height = picture.height();
    ctx->pix_fmt = format->pixelFormat;
    ctx->time_base = AVRational{1, 25};

    Dictionary options;
    switch (format->codec) {
    case AV_CODEC_ID_MJPEG:
        ctx->flags |= AV_CODEC_FLAG_QSCALE;
        ctx->global_quality = FF_QP2LAMBDA * kJpegQScale;
        ctx->qmin = ctx->qmax = kJpegQScale;
        ctx->color_range = AVCOL_RANGE_JPEG;
        break;
    case AV_CODEC_ID_TIFF:
        av_dict_set(&options.d, "compression_algo", "lzw", 0);
        break;
    case AV_CODEC_ID_PNG:
        av_dict_set(&options.d, "pred", "paeth", 0);
        ctx->compression_level = kPngCompressionLevel;
        break;
    default:
        break;
    }
    int err = avcodec_open2(ctx.get(), codec, &options.d);
    if (err < 0) {
        *error = QStringLiteral("the %1 encoder refused the picture: %2")
                     .arg(extension, AvErrorText(err));
        return {};
    }
    if (av_dict_count(options.d) > 0) {
        *error = QStringLiteral("the %1 encoder lacks the option \"%2\"")
                     .arg(extension, QString::fromUtf8(av_dict_get(options.d, "", nullptr,
                                                                   AV_DICT_IGNORE_SUFFIX)
                                                           ->key));
        return {};
    }

    frame->width = ctx->width;
    frame->height = ctx->height;
    frame->format = ctx->pix_fmt;
    frame->color_range = ctx->color_range;
    frame->pts = 0;
    if (format->codec == AV_CODEC_ID_MJPEG)
        frame->quality = ctx->global_quality;
    err = av_frame_get_buffer(frame.get(), 0);
    if (err < 0) {
        *error = AvErrorText(err);
        return {};
    }
    if (!FillFrame(picture, *frame, error))
        return {};

    err = avcodec_send_frame(ctx.get(), frame.get());
    if (err >= 0)
        err = avcodec_send_frame(ctx.get(), nullptr);
    QByteArray encoded;
    while (err >= 0) {
        err = avcodec_receive_packet(ctx.get(), packet.get());
        if (err >= 0) {
            encoded.append(reinterpret_cast<const char*>(packet->data), packet->size);
            av_packet_unref(packet.get());
        }
    }
    if (err != AVERROR_EOF || encoded.isEmpty()) {
        *error = QStringLiteral("the %1 encoder failed: %2")
                     .arg(extension, AvErrorText(err == AVERROR_EOF ? AVERROR(EINVAL) : err));
        return {};
    }
    return encoded;
}

bool SnapshotWriterImpl::Save(const QImage& picture, const QString& fileName)
{
    m_lastError.clear();
    const QFileInfo target(fileName);
    const QFileInfo folder(target.absolutePath());
    if (!folder.isDir()) {
        m_lastError = QStringLiteral("the folder \"%1\" does not exist").arg(folder.filePath());
        return false;
    }
    if (target.isDir()) {
        m_lastError = QStringLiteral("\"%1\" is a folder").arg(fileName);
        return false;
    }
    QString why;
    const QByteArray encoded = EncodeImage(picture, target.suffix(), &why);
    if (encoded.isEmpty()) {
        m_lastError = QStringLiteral("can not save \"%1\": %2").arg(fileName, why);
        return false;
    }
    QSaveFile file(target.absoluteFilePath());
    if (!file.open(QIODevice::WriteOnly) || file.write(encoded) != encoded.size() ||
        !file.commit()) {
        m_lastError = QStringLiteral("can not write \"%1\": %2").arg(fileName, file.errorString());
        return false; // QSaveFile removes its temporary file
    }
    return true;
}

std::unique_ptr<TSnapshotWriter> CreateSnapshotWriterImpl()
{
    return std::make_unique<SnapshotWriterImpl>();
}

} // namespace quillon::media
