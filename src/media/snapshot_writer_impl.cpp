/*
 * Turns a QImage into the bytes of an image file with FFmpeg and writes them to disk. The file
 * extension picks a row of kFormats, which fixes the encoder and the pixel format it is fed.
 * encodeImage() sets up the encoder for its codec and builds one frame, through a palette filter
 * graph for GIF and through FillFrame() otherwise. It then sends that frame and the end of input,
 * and joins the packets it gets back. SnapshotWriterImpl::save() checks the target, encodes in
 * memory and only then writes through QSaveFile, keeping any failure's reason in m_lastError.
 */
#include "snapshot_writer_impl.h"

#include "ff_common.h"
#include "ff_filter_chain.h"
#include "media_impl.h"

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/opt.h>
}

#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cstring>

namespace quillon::media {
namespace {

struct ImageFormat {
    const char* extension;
    AVCodecID codec;
    AVPixelFormat pixelFormat;
};

// JPEG is written as full-range 4:4:4 at the finest quantiser; the lossless formats get the
// picture's RGB values unchanged; GIF gets a palette made from the picture's own colours.
constexpr ImageFormat kFormats[] = {
    {"jpg", AV_CODEC_ID_MJPEG, AV_PIX_FMT_YUV444P}, {"jpeg", AV_CODEC_ID_MJPEG, AV_PIX_FMT_YUV444P},
    {"bmp", AV_CODEC_ID_BMP, AV_PIX_FMT_BGR24},     {"tga", AV_CODEC_ID_TARGA, AV_PIX_FMT_BGR24},
    {"tif", AV_CODEC_ID_TIFF, AV_PIX_FMT_RGB24},    {"tiff", AV_CODEC_ID_TIFF, AV_PIX_FMT_RGB24},
    {"gif", AV_CODEC_ID_GIF, AV_PIX_FMT_PAL8},      {"png", AV_CODEC_ID_PNG, AV_PIX_FMT_RGB24},
};

// JPEG quality 100: a flat weighting matrix at the smallest quantiser scale gives quantisation
// tables whose every AC step is 1, as the quality-100 tables of the usual JPEG libraries. The
// DC step is the encoder's fixed 8-bit precision, i.e. block means kept to one level.
constexpr int kJpegQScale = 1;
constexpr uint16_t kJpegFlatMatrix = 8; // weight 8 at scale 1 = step 1
constexpr int kPngCompressionLevel = 9;

const ImageFormat* FindFormat(const QString& extension)
{
    // The extension is lower-cased before comparing, so "JPG" and "Jpg" find the "jpg" row; a
    // match points into the static table.
    const QByteArray ext = extension.toLower().toLatin1();
    for (const ImageFormat& f : kFormats)
        if (ext == f.extension)
            return &f;
    return nullptr;
}

// Copies row by row because the frame's linesize and the image's bytesPerLine may both exceed the
// picture bytes in a row; only bytesPerRow bytes are taken from each, e.g. 15 for a five-pixel
// RGB24 row.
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
    // Each case first converts the picture to the byte layout of the frame's format, so any QImage
    // format is accepted; Format_RGB888 and Format_BGR888 hold three bytes per pixel in the order
    // of RGB24 and BGR24.
    switch (frame.format) {
    case AV_PIX_FMT_RGB24:
        CopyRows(picture.convertToFormat(QImage::Format_RGB888), frame, w * 3);
        return true;
    case AV_PIX_FMT_BGR24:
        CopyRows(picture.convertToFormat(QImage::Format_BGR888), frame, w * 3);
        return true;
    case AV_PIX_FMT_YUV444P: {
        const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
        // Source and destination sizes are equal, so the context only converts colour: point
        // sampling does no filtering, and full horizontal chroma interpolation keeps one chroma
        // value per pixel for the 4:4:4 output.
        SwsPtr sws(sws_getContext(w, h, AV_PIX_FMT_RGB24, w, h, AV_PIX_FMT_YUV444P,
                                  SWS_POINT | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr,
                                  nullptr, nullptr));
        if (!sws) {
            *error = QStringLiteral("the picture can not be converted");
            return false;
        }
        // Full-range (JPEG) levels, BT.601 coefficients as JFIF defines them.
        const int* coefficients = sws_getCoefficients(SWS_CS_ITU601);
        // Both sides are marked full range (1). Brightness 0, with contrast and saturation of
        // 1<<16 (1.0 in swscale's 16.16 fixed point), leaves the levels as they are.
        sws_setColorspaceDetails(sws.get(), coefficients, 1, coefficients, 1, 0, 1 << 16, 1 << 16);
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

// Reduces the picture to a palette of at most 256 of its own colours (median cut over the
// picture's full colour histogram) with error-diffusion dithering. A picture with no more than
// 256 colours keeps them exactly.
FramePtr PalettePicture(const QImage& picture, QString* error)
{
    auto fail = [error](const QString& why) {
        *error = QStringLiteral("the picture can not be reduced to 256 colours: %1").arg(why);
        return FramePtr();
    };
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    FilterGraphPtr graph(avfilter_graph_alloc());
    FramePtr input = makeFrame();
    FramePtr output = makeFrame();
    if (!graph || !input || !output)
        return fail(QStringLiteral("out of memory"));
    graph->nb_threads = 1;

    // The buffer source must be told the picture's size and pixel format, and the format is passed
    // as its enum number. The time base and the square pixels do not change the colours of a
    // single picture.
    const QByteArray args = QStringLiteral("video_size=%1x%2:pix_fmt=%3:time_base=1/25:"
                                           "pixel_aspect=1/1")
                                .arg(rgb.width())
                                .arg(rgb.height())
                                .arg(int(AV_PIX_FMT_RGB24))
                                .toLatin1();
    AVFilterContext* source = nullptr;
    AVFilterContext* sink = nullptr;
    int err = avfilter_graph_create_filter(&source, avfilter_get_by_name("buffer"), "in",
                                           args.constData(), nullptr, graph.get());
    if (err >= 0)
        err = avfilter_graph_create_filter(&sink, avfilter_get_by_name("buffersink"), "out",
                                           nullptr, nullptr, graph.get());
    // The list ends with AV_PIX_FMT_NONE and allows only PAL8 at the sink, so the graph has to end
    // in a paletted picture.
    const AVPixelFormat sinkFormats[] = {AV_PIX_FMT_PAL8, AV_PIX_FMT_NONE};
    if (err >= 0)
        err = av_opt_set_int_list(sink, "pix_fmts", sinkFormats, AV_PIX_FMT_NONE,
                                  AV_OPT_SEARCH_CHILDREN);
    if (err < 0)
        return fail(avErrorText(err));

    // split sends the one input down two branches. [a] feeds palettegen, which counts every colour
    // of the picture (stats_mode=full) into at most 256 entries with none reserved for
    // transparency. [b] is mapped onto that palette by paletteuse with Sierra-2-4A error
    // diffusion.
    err = linkFilterChain(graph.get(), source, sink,
                          QStringLiteral("split[a][b];"
                                         "[a]palettegen=max_colors=256:reserve_transparent=0:"
                                         "stats_mode=full[p];"
                                         "[b][p]paletteuse=dither=sierra2_4a"));
    if (err >= 0)
        err = avfilter_graph_config(graph.get(), nullptr);
    if (err < 0)
        return fail(avErrorText(err));

    input->width = rgb.width();
    input->height = rgb.height();
    input->format = AV_PIX_FMT_RGB24;
    input->pts = 0;
    err = av_frame_get_buffer(input.get(), 0);
    if (err < 0)
        return fail(avErrorText(err));
    CopyRows(rgb, *input, rgb.width() * 3);
    // The palette is made when the input ends, so the one picture is followed by the end.
    err = av_buffersrc_add_frame(source, input.get());
    if (err >= 0)
        err = av_buffersrc_add_frame(source, nullptr);
    if (err >= 0)
        err = av_buffersink_get_frame(sink, output.get());
    if (err < 0)
        return fail(avErrorText(err));
    return output;
}

} // namespace

QByteArray encodeImage(const QImage& picture, const QString& extension, QString* error)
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
    // An FFmpeg build may leave out an encoder for a known codec ID; the lookup then returns null.
    const AVCodec* codec = avcodec_find_encoder(format->codec);
    if (!codec) {
        *error = QStringLiteral("no %1 encoder in this FFmpeg").arg(extension);
        return {};
    }
    CodecContextPtr ctx(avcodec_alloc_context3(codec));
    FramePtr frame = makeFrame();
    PacketPtr packet = makePacket();
    if (!ctx || !frame || !packet) {
        *error = QStringLiteral("out of memory");
        return {};
    }
    ctx->width = picture.width();
    ctx->height = picture.height();
    ctx->pix_fmt = format->pixelFormat;
    ctx->time_base = AVRational{1, 25};

    OptionDictionary options;
    switch (format->codec) {
    case AV_CODEC_ID_MJPEG:
        // With AV_CODEC_FLAG_QSCALE, the encoder uses a fixed quantiser instead of rate control.
        // global_quality gives that quantiser in lambda units (FF_QP2LAMBDA times the scale), and
        // qmin and qmax pin it to 1. The same value is set on the frame below, because
        // fixed-quantiser encoding reads the frame's quality.
        ctx->flags |= AV_CODEC_FLAG_QSCALE;
        ctx->global_quality = FF_QP2LAMBDA * kJpegQScale;
        ctx->qmin = ctx->qmax = kJpegQScale;
        ctx->color_range = AVCOL_RANGE_JPEG;
        // Freed with the context.
        ctx->intra_matrix = static_cast<uint16_t*>(av_malloc(64 * sizeof(uint16_t)));
        if (!ctx->intra_matrix) {
            *error = QStringLiteral("out of memory");
            return {};
        }
        std::fill_n(ctx->intra_matrix, 64, kJpegFlatMatrix);
        break;
    case AV_CODEC_ID_TIFF:
        // compression_algo is an option of the TIFF encoder passed through the dictionary, so
        // whether it was taken is checked after opening; LZW is lossless.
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
                     .arg(extension, avErrorText(err));
        return {};
    }
    // avcodec_open2() leaves in the dictionary only the options the encoder did not take, so any
    // entry left means this FFmpeg lacks that option. The first one is named, e.g. "the png
    // encoder lacks the option "pred"".
    if (av_dict_count(options.d) > 0) {
        *error = QStringLiteral("the %1 encoder lacks the option \"%2\"")
                     .arg(extension,
                          QString::fromUtf8(
                              av_dict_get(options.d, "", nullptr, AV_DICT_IGNORE_SUFFIX)->key));
        return {};
    }

    // For GIF, the frame allocated above is replaced by the graph's paletted output, which already
    // carries its size, format and palette.
    if (format->pixelFormat == AV_PIX_FMT_PAL8) {
        frame = PalettePicture(picture, error);
        if (!frame)
            return {};
    } else {
        frame->width = ctx->width;
        frame->height = ctx->height;
        frame->format = ctx->pix_fmt;
        frame->color_range = ctx->color_range;
        err = av_frame_get_buffer(frame.get(), 0);
        if (err < 0) {
            *error = avErrorText(err);
            return {};
        }
        if (!FillFrame(picture, *frame, error))
            return {};
    }
    frame->pts = 0;
    if (format->codec == AV_CODEC_ID_MJPEG)
        frame->quality = ctx->global_quality;

    // One frame and then a null frame (the end of input) make the encoder flush, and the loop
    // below drains packets until the encoder reports AVERROR_EOF.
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
    // Any code other than AVERROR_EOF is an error. An EOF with no bytes at all is also a failure,
    // reported with EINVAL's text in place of end of file.
    if (err != AVERROR_EOF || encoded.isEmpty()) {
        *error = QStringLiteral("the %1 encoder failed: %2")
                     .arg(extension, avErrorText(err == AVERROR_EOF ? AVERROR(EINVAL) : err));
        return {};
    }
    return encoded;
}

bool SnapshotWriterImpl::save(const QImage& picture, const QString& fileName)
{
    m_lastError.clear();
    const QFileInfo target(fileName);
    // The target's folder is checked first, resolved against the current folder for a relative
    // name, so a missing folder gets its own message.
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
    // suffix() is what follows the last dot: "shot.PNG" selects png, "a.b.jpg" selects jpg, and a
    // name with no dot gives an empty extension and the unknown-format error.
    const QByteArray encoded = encodeImage(picture, target.suffix(), &why);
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

std::unique_ptr<SnapshotWriter> createSnapshotWriterImpl()
{
    return std::make_unique<SnapshotWriterImpl>();
}

} // namespace quillon::media
