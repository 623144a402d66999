/*
 * Shared helpers for the engine's tests. EngineLog hooks an engine's progress, termination and
 * preview callbacks and records what they deliver, noting whether any of them runs off the thread
 * that built the log. The free functions reopen finished outputs through libavformat and
 * libavcodec to report stream facts, packet timestamps, decoded audio peaks, first-frame luma and
 * tags. Each reader opens its own format context and closes it before returning, so the readers
 * share no state and can be called in any order. decodeFrames is the common decoding loop, and
 * audioPeak and firstLuma each give it a per-frame callback.
 */
#pragma once
// Helpers shared by the engine's test programs: running an engine to the end of its list,
// recording its events, and reading outputs back with libavformat/libavcodec directly.
#include "media/file_names.h"
#include "media/media_impl.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
}

#include <QFile>
#include <QMap>
#include <QThread>
#include <QtTest>
#include <cmath>

namespace quillon::test {

using namespace quillon::media;

// Everything the engine reported, checked to arrive on the thread that made the engine.
struct EngineLog {
    struct Progress {
        int task;
        int64_t pos;
        int64_t total;
    };
    QList<Progress> progress;
    QList<TaskEndInfo> terminations;
    QList<int> previews;
    std::atomic<int> hookCalls{0};
    std::atomic<bool> hookOnUiThread{false};
    // Sticky: each callback ORs in its own check, so a single call on another thread keeps the
    // flag true.
    bool wrongThread = false;
    // Captured when the log is constructed, so the log must be made on the thread that is meant to
    // receive the callbacks.
    QThread* ui = QThread::currentThread();

    // Replaces the engine's OnProgress, OnTerminate and OnPreviewBitmap handlers. The lambdas
    // capture this, so the log must outlive every callback the engine can still make.
    explicit EngineLog(ConversionEngine& engine)
    {
        engine.OnProgress = [this](int task, int64_t pos, int64_t total) {
            wrongThread |= QThread::currentThread() != ui;
            progress.append({task, pos, total});
        };
        engine.OnTerminate = [this](const TaskEndInfo& info) {
            wrongThread |= QThread::currentThread() != ui;
            terminations.append(info);
        };
        engine.OnPreviewBitmap = [this](int task, const QImage& picture) {
            wrongThread |= QThread::currentThread() != ui;
            // Null pictures are not recorded, so previews lists only tasks that delivered an
            // image.
            if (!picture.isNull())
                previews.append(task);
        };
    }
    bool listEnded() const
    {
        // Only the last record is looked at; a TaskIndex of -1 there marks the end of the whole
        // list.
        return !terminations.isEmpty() && terminations.last().TaskIndex == -1;
    }
    // Returns the first record for the task. The pointer points into terminations and holds only
    // while that list is not appended to.
    const TaskEndInfo* taskEnd(int task) const
    {
        for (const TaskEndInfo& t : terminations) {
            if (t.TaskIndex == task)
                return &t;
        }
        return nullptr;
    }
};

// Facts of a file as libavformat reads them back.
struct FileFacts {
    // Set once stream info was read. Otherwise every field keeps its default, such as durationS at
    // -1 and the rationals at 0/1.
    bool ok = false;
    QString format;
    QString videoCodec, audioCodec;
    uint32_t videoTag = 0;
    int width = 0, height = 0;
    AVRational sar{0, 1};
    AVRational frameRate{0, 1};
    int sampleRate = 0, channels = 0;
    double durationS = -1;
    QString title;
    int chapters = 0;
    int subtitles = 0;
    int covers = 0;
};

// Fills FileFacts from the first real video stream and the first audio stream only. Later streams
// of those types are ignored, while subtitles and cover pictures are counted.
inline FileFacts readBack(const QString& path)
{
    FileFacts f;
    AVFormatContext* ctx = nullptr;
    if (avformat_open_input(&ctx, encodeFileName(path).constData(), nullptr, nullptr) < 0)
        return f;
    if (avformat_find_stream_info(ctx, nullptr) >= 0) {
        f.ok = true;
        f.format = QString::fromUtf8(ctx->iformat->name);
        // Duration comes in AV_TIME_BASE units (microseconds), so 2500000 becomes 2.5 s; an
        // unknown duration leaves -1.
        if (ctx->duration != AV_NOPTS_VALUE)
            f.durationS = ctx->duration / double(AV_TIME_BASE);
        if (const AVDictionaryEntry* e = av_dict_get(ctx->metadata, "title", nullptr, 0))
            f.title = QString::fromUtf8(e->value);
        f.chapters = int(ctx->nb_chapters);
        for (unsigned i = 0; i < ctx->nb_streams; ++i) {
            const AVStream* st = ctx->streams[i];
            const AVCodecParameters* p = st->codecpar;
            // Covers are tested first, so an attached picture is never taken as the file's video.
            if (p->codec_type == AVMEDIA_TYPE_VIDEO &&
                (st->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
                ++f.covers; // a cover picture, not a video stream
            } else if (p->codec_type == AVMEDIA_TYPE_VIDEO && f.videoCodec.isEmpty()) {
                f.videoCodec = QString::fromUtf8(avcodec_get_name(p->codec_id));
                f.videoTag = p->codec_tag;
                f.width = p->width;
                f.height = p->height;
                f.sar = p->sample_aspect_ratio;
                f.frameRate = st->avg_frame_rate;
            } else if (p->codec_type == AVMEDIA_TYPE_SUBTITLE) {
                ++f.subtitles;
            } else if (p->codec_type == AVMEDIA_TYPE_AUDIO && f.audioCodec.isEmpty()) {
                f.audioCodec = QString::fromUtf8(avcodec_get_name(p->codec_id));
                f.sampleRate = p->sample_rate;
                f.channels = p->ch_layout.nb_channels;
            }
        }
    }
    avformat_close_input(&ctx);
    return f;
}

// Every packet's DTS of each stream, in file order.
inline QList<QList<int64_t>> readDts(const QString& path)
{
    // Holds one list per stream index, even for streams that yield no packets; packets without a
    // DTS are skipped.
    QList<QList<int64_t>> out;
    AVFormatContext* ctx = nullptr;
    if (avformat_open_input(&ctx, encodeFileName(path).constData(), nullptr, nullptr) < 0)
        return out;
    if (avformat_find_stream_info(ctx, nullptr) >= 0) {
        out.resize(int(ctx->nb_streams));
        AVPacket* pkt = av_packet_alloc();
        while (av_read_frame(ctx, pkt) >= 0) {
            if (pkt->dts != AV_NOPTS_VALUE)
                out[pkt->stream_index].append(pkt->dts);
            av_packet_unref(pkt);
        }
        av_packet_free(&pkt);
    }
    avformat_close_input(&ctx);
    return out;
}

// Decodes the best stream of `type` in a file, calling `onFrame` with every decoded frame
// (decoder delay flushed at the end) until it returns false. False when the file or its
// decoder cannot be opened.
template <typename OnFrame>
bool decodeFrames(const QString& path, AVMediaType type, OnFrame&& onFrame)
{
    AVFormatContext* ctx = nullptr;
    if (avformat_open_input(&ctx, encodeFileName(path).constData(), nullptr, nullptr) < 0)
        return false;
    const AVCodec* codec = nullptr;
    // A failed probe gives -1, so nothing is decoded. av_find_best_stream also returns the
    // matching decoder through codec.
    const int idx = avformat_find_stream_info(ctx, nullptr) < 0
                        ? -1
                        : av_find_best_stream(ctx, type, -1, -1, &codec, 0);
    AVCodecContext* dec = idx >= 0 ? avcodec_alloc_context3(codec) : nullptr;
    // Decoding runs only when a stream was found, its parameters were copied and the decoder
    // opened. The return value reports just that, not whether any frame came out.
    const bool opened = dec &&
                        avcodec_parameters_to_context(dec, ctx->streams[idx]->codecpar) >= 0 &&
                        avcodec_open2(dec, codec, nullptr) >= 0;
    if (opened) {
        AVPacket* pkt = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        bool more = true;
        // Drains every frame the decoder has ready. more turns false as soon as onFrame returns
        // false, which stops both draining and reading.
        auto take = [&] {
            while (more && avcodec_receive_frame(dec, frame) >= 0)
                more = onFrame(*frame);
        };
        while (more && av_read_frame(ctx, pkt) >= 0) {
            if (pkt->stream_index == idx && avcodec_send_packet(dec, pkt) >= 0)
                take();
            av_packet_unref(pkt);
        }
        // A null packet puts the decoder into draining mode, so frames it held back are delivered
        // last.
        if (more && avcodec_send_packet(dec, nullptr) >= 0)
            take();
        av_frame_free(&frame);
        av_packet_free(&pkt);
    }
    // Reached on every path after opening, including when no decoder context was made.
    avcodec_free_context(&dec);
    avformat_close_input(&ctx);
    return opened;
}

// Decodes the first audio stream and returns its peak level (0..1); -1 on failure.
inline double audioPeak(const QString& path)
{
    double peak = 0;
    // Planar formats keep one plane per channel with nb_samples values each, while packed formats
    // interleave all channels in plane 0. Stereo FLTP with 1024 samples reads 2 planes of 1024;
    // stereo S16 reads 1 plane of 2048.
    const bool opened = decodeFrames(path, AVMEDIA_TYPE_AUDIO, [&](const AVFrame& frame) {
        const auto fmt = AVSampleFormat(frame.format);
        const bool planar = av_sample_fmt_is_planar(fmt);
        const int channels = frame.ch_layout.nb_channels;
        const int planes = planar ? channels : 1;
        const int perPlane = frame.nb_samples * (planar ? 1 : channels);
        for (int p = 0; p < planes; ++p) {
            for (int i = 0; i < perPlane; ++i) {
                double v = 0;
                // Planar formats map to their packed counterpart, so one case covers both; formats
                // not listed count as 0.
                switch (av_get_packed_sample_fmt(fmt)) {
                case AV_SAMPLE_FMT_S16:
                    // Dividing by the type's magnitude maps full scale to 1, so -32768 gives a
                    // peak of exactly 1.
                    v = reinterpret_cast<const int16_t*>(frame.extended_data[p])[i] / 32768.0;
                    break;
                case AV_SAMPLE_FMT_S32:
                    v = reinterpret_cast<const int32_t*>(frame.extended_data[p])[i] / 2147483648.0;
                    break;
                case AV_SAMPLE_FMT_FLT:
                    v = reinterpret_cast<const float*>(frame.extended_data[p])[i];
                    break;
                case AV_SAMPLE_FMT_DBL:
                    v = reinterpret_cast<const double*>(frame.extended_data[p])[i];
                    break;
                case AV_SAMPLE_FMT_U8:
                    // Unsigned 8-bit samples centre on 128, so 0 maps to -1 and 255 to about 0.99.
                    v = (frame.extended_data[p][i] - 128) / 128.0;
                    break;
                default:
                    break;
                }
                peak = std::max(peak, std::fabs(v));
            }
        }
        return true;
    });
    // -1 only when the file or decoder could not be opened; an opened file with no frames gives 0.
    return opened ? peak : -1;
}

// Decodes the first video frame of a file into an 8-bit grey image (luma), null on failure.
inline QImage firstLuma(const QString& path)
{
    QImage out;
    decodeFrames(path, AVMEDIA_TYPE_VIDEO, [&](const AVFrame& frame) {
        // Copies plane 0 only, width bytes per row, stepping by linesize to skip row padding; for
        // 8-bit planar YUV frames that plane is the luma.
        out = QImage(frame.width, frame.height, QImage::Format_Grayscale8);
        for (int y = 0; y < frame.height; ++y)
            memcpy(out.scanLine(y), frame.data[0] + y * frame.linesize[0], size_t(frame.width));
        return false; // the first frame is enough
    });
    // Stays null when no frame was decoded.
    return out;
}

// Average byte value of one row of a Format_Grayscale8 image, from 0 to 255.
inline double rowMean(const QImage& grey, int y)
{
    double sum = 0;
    const uchar* row = grey.constScanLine(y);
    for (int x = 0; x < grey.width(); ++x)
        sum += row[x];
    return sum / grey.width();
}

inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    // Empty both for a file that cannot be opened and for an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every tag of the file and its streams, keys in upper case.
inline QMap<QString, QString> fileTags(const QString& path)
{
    QMap<QString, QString> tags;
    AVFormatContext* ctx = nullptr;
    if (avformat_open_input(&ctx, encodeFileName(path).constData(), nullptr, nullptr) < 0)
        return tags;
    // The probe result is ignored, so tags are read even when stream info could not be found.
    avformat_find_stream_info(ctx, nullptr);
    const auto take = [&](const AVDictionary* d) {
        const AVDictionaryEntry* e = nullptr;
        // Keys are upper-cased and later dictionaries overwrite earlier ones, so a stream tag
        // replaces a container tag of the same name.
        while ((e = av_dict_get(d, "", e, AV_DICT_IGNORE_SUFFIX)))
            tags[QString::fromUtf8(e->key).toUpper()] = QString::fromUtf8(e->value);
    };
    take(ctx->metadata);
    for (unsigned i = 0; i < ctx->nb_streams; ++i)
        take(ctx->streams[i]->metadata);
    avformat_close_input(&ctx);
    return tags;
}

} // namespace quillon::test
