/*
 * Decodes packets of one input stream, stamps each frame with a timestamp counted from the input's
 * start, runs it through a per-stream libavfilter graph, and hands what the graph releases to the
 * output's video encoder or audio sample queue. Control runs decode → filterFrame → drain →
 * encodeVideo or encodeAudio, and endInput flushes the decoder and then closes the graph's source.
 * openDecoder must run before decode. The graph is built lazily from the first frame because the
 * buffer source needs that frame's size and format, and an audio graph is rebuilt when the sample
 * format changes. InStream carries the per-stream state these methods share: decoder, graph,
 * source and sink, last and end timestamps, and the done flag.
 */
#include "media/ff_job_transcode.h"
#include "media/ff_filter_chain.h"

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/pixdesc.h>
}

namespace quillon::media {

void Transcoder::openDecoder(InStream& s)
{
    // Only the codec id picks the decoder; an unknown id throws a JobError naming the codec.
    const AVCodec* codec = avcodec_find_decoder(s.st->codecpar->codec_id);
    if (!codec)
        throw JobError(QStringLiteral("No decoder for \"%1\"")
                           .arg(QString::fromUtf8(avcodec_get_name(s.st->codecpar->codec_id))));
    s.dec.reset(avcodec_alloc_context3(codec));
    if (!s.dec)
        throw std::bad_alloc();
    checkAv(avcodec_parameters_to_context(s.dec.get(), s.st->codecpar), "Decoder");
    // Gives the decoder the stream's time base, which is the base filterFrame computes all
    // timestamps in.
    s.dec->pkt_timebase = s.st->time_base;
    // A thread count of 0 lets libavcodec choose how many threads to use.
    s.dec->thread_count = 0;
    s.dec->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    checkAv(avcodec_open2(s.dec.get(), codec, nullptr), "Cannot open the decoder");
}

void Transcoder::decode(InStream& s, AVPacket* pkt)
{
    // An output that ends up with no frame at all fails at the end, naming the last decoder
    // error.
    int r = avcodec_send_packet(s.dec.get(), pkt);
    // EAGAIN (decoder full) and EOF (already flushed) are not failures; the receive loop below
    // still empties the decoder. Any other error costs only this packet, while ENOMEM aborts.
    if (r < 0 && r != AVERROR(EAGAIN) && r != AVERROR_EOF) {
        if (r == AVERROR(ENOMEM))
            throw std::bad_alloc();
        m_counters.noteDecodeError(avErrorText(r));
        return;
    }
    // One frame is reused for every picture received, and is unreferenced after each one.
    FramePtr frame = makeFrame();
    if (!frame)
        throw std::bad_alloc();
    // Once the graph has reported its end (done), further decoded frames are left unread.
    while (!s.done) {
        r = avcodec_receive_frame(s.dec.get(), frame.get());
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
            break;
        if (r < 0) {
            if (r == AVERROR(ENOMEM))
                throw std::bad_alloc();
            m_counters.noteDecodeError(avErrorText(r));
            break;
        }
        ++m_counters.decodedFrames;
        filterFrame(s, frame.get());
        av_frame_unref(frame.get());
    }
}

void Transcoder::endInput(InStream& s)
{
    // A null packet flushes the decoder through filterFrame. The graph is closed only if one was
    // built, because no frame may have arrived, and only if it has not already ended; drain then
    // collects what closing released.
    if (!s.done)
        decode(s, nullptr);
    // Closing at the end of the last frame lets the rate filter emit that frame too.
    if (s.graph && !s.done && av_buffersrc_close(s.src, s.endPts, AV_BUFFERSRC_FLAG_PUSH) >= 0)
        drain(s);
}

namespace {

// How long one picture of the input stream lasts (stream time base): its own frame rate, as the
// demuxer gives it (a raw stream's rate comes from its headers or the demuxer's default), or
// `fallback` when the stream names none.
int64_t SourceFrameDuration(const AVStream* st, AVRational fallback)
{
    // Prefers the average rate, then r_frame_rate, then the fallback. Example: 30000/1001 in time
    // base 1/90000 gives 1001/30000 × 90000 = 3003 ticks. The max keeps at least one tick, as with
    // 60/1 in 1/25, which rounds to 0.
    AVRational rate = st->avg_frame_rate;
    if (rate.num <= 0 || rate.den <= 0)
        rate = st->r_frame_rate;
    if (rate.num <= 0 || rate.den <= 0)
        rate = fallback;
    return std::max<int64_t>(1, av_rescale_q(1, av_inv_q(rate), st->time_base));
}

} // namespace

void Transcoder::filterFrame(InStream& s, AVFrame* frame)
{
    const bool video = s.st->codecpar->codec_type == AVMEDIA_TYPE_VIDEO;
    int64_t pts = frame->best_effort_timestamp;
    // Frames without a timestamp continue from the previous one. The first such frame gets 0, a
    // video frame adds one frame duration, and an audio frame adds its samples, e.g. 1024 samples
    // at 44100 Hz in time base 1/44100 adds 1024.
    if (pts == AV_NOPTS_VALUE) {
        if (s.lastPts == AV_NOPTS_VALUE)
            pts = 0;
        else if (video)
            pts = s.lastPts + SourceFrameDuration(s.st, m_plan.frameRate);
        else
            pts = s.lastPts + av_rescale_q(frame->nb_samples, AVRational{1, frame->sample_rate},
                                           s.st->time_base);
    } else {
        // Moves the input's start to 0, e.g. a start of 1.4 s in time base 1/90000 subtracts
        // 126000; lastPts is already shifted, so the branch above needs no shift.
        pts -= av_rescale_q(m_window.inputStartUs, kMicros, s.st->time_base);
    }
    s.lastPts = pts;
    frame->pts = pts;
    // Video takes the packet's duration and audio its sample count; zero or negative falls back to
    // one source frame.
    int64_t duration =
        video ? frame->pkt_duration
              : av_rescale_q(frame->nb_samples, AVRational{1, frame->sample_rate}, s.st->time_base);
    if (duration <= 0)
        duration = SourceFrameDuration(s.st, m_plan.frameRate);
    // The abuffer source was configured with the old rate, format and channel count, so a change
    // mid-stream flushes the old graph into the output before a new one is built for this frame.
    if (!video && s.graph &&
        (frame->sample_rate != s.srcRate || frame->format != s.srcFormat ||
         frame->ch_layout.nb_channels != s.srcChannels)) {
        // Flush the old graph, then start anew; a graph already at its end has nothing left.
        if (av_buffersrc_close(s.src, s.endPts, AV_BUFFERSRC_FLAG_PUSH) >= 0)
            drain(s);
        s.graph.reset();
    }
    // endPts is where this frame ends, which is where av_buffersrc_close later marks the end.
    // Progress in microseconds only ever grows.
    s.endPts = pts + duration;
    m_counters.inputReachedUs =
        std::max(m_counters.inputReachedUs, av_rescale_q(s.endPts, s.st->time_base, kMicros));
    if (!s.graph)
        buildGraph(s, frame);
    // After the trim end has passed, frames are dropped here without filtering.
    if (s.done)
        return;
    const int r = av_buffersrc_add_frame(s.src, frame);
    // EOF from the source means the graph takes no more input; done then also stops decode's
    // receive loop.
    if (r == AVERROR_EOF) {
        s.done = true;
        return;
    }
    checkAv(r, "Filtering failed");
    // Emptying the sink after every frame keeps the graph from holding filtered frames.
    drain(s);
}

// "trim=start=...:end=...," (atrim for sound) when the input is trimmed.
QString Transcoder::trimFilter(bool video) const
{
    // With no trim, the prefix is empty. With only a start, no end is written. The trailing comma
    // lets the planned filters follow directly.
    if (m_window.trimStartUs <= 0 && m_window.trimEndUs <= 0)
        return {};
    QString chain = video ? QStringLiteral("trim=") : QStringLiteral("atrim=");
    chain += QStringLiteral("start=%1").arg(secondsText(m_window.trimStartUs));
    if (m_window.trimEndUs > 0)
        chain += QStringLiteral(":end=%1").arg(secondsText(m_window.trimEndUs));
    return chain + ',';
}

// Frame rate, crop, scale, pad and pixel format of the planned picture.
QString Transcoder::videoFilters() const
{
    // The rate is converted first, so crop and scale work on the output's frame count, e.g.
    // "fps=fps=30000/1001".
    QString chain =
        QStringLiteral("fps=fps=%1/%2").arg(m_plan.frameRate.num).arg(m_plan.frameRate.den);
    const OptionLines& c = m_plan.crop;
    // Crop amounts are subtracted from the input size: left 10 and right 6 give w=iw-16 with x=10.
    // exact=1 keeps those offsets instead of rounding them to the chroma subsampling.
    if (c.hasCrop())
        chain += QStringLiteral(",crop=w=iw-%1:h=ih-%2:x=%3:y=%4:exact=1")
                     .arg(c.cropLeft + c.cropRight)
                     .arg(c.cropTop + c.cropBottom)
                     .arg(c.cropLeft)
                     .arg(c.cropTop);
    // The picture is scaled to the output size minus the padding and then padded back. Example:
    // 1920×1080 with 240 on each side scales to 1440×1080 and pads at x 240.
    const int w = m_plan.outWidth - m_plan.padLeft - m_plan.padRight;
    const int h = m_plan.outHeight - m_plan.padTop - m_plan.padBottom;
    chain += QStringLiteral(",scale=%1:%2").arg(w).arg(h);
    // The colour is written as six zero-filled hex digits, e.g. 0xff becomes 0x0000ff.
    if (m_plan.padLeft || m_plan.padRight || m_plan.padTop || m_plan.padBottom)
        chain += QStringLiteral(",pad=%1:%2:%3:%4:color=0x%5")
                     .arg(m_plan.outWidth)
                     .arg(m_plan.outHeight)
                     .arg(m_plan.padLeft)
                     .arg(m_plan.padTop)
                     .arg(m_plan.padColor, 6, 16, QChar('0'));
    // palettegen outputs its palette only when its input ends, so paletted pictures leave the
    // graph only after the whole input has been filtered.
    if (m_plan.pixFmt == AV_PIX_FMT_PAL8) // one palette made from the whole file
        chain += QStringLiteral(",split[all][each];[all]palettegen[palette];"
                                "[each][palette]paletteuse");
    else
        chain += QStringLiteral(",format=pix_fmts=%1")
                     .arg(QString::fromUtf8(av_get_pix_fmt_name(m_plan.pixFmt)));
    return chain;
}

// Loudness gain or volume, then the planned sample format, rate and channels; samples made
// shallower than the input's get triangular dither (one resampler does rate and depth, so the
// rate is never converted at the shallower depth).
QString Transcoder::audioFilters() const
{
    QString chain;
    // A negative target turns on loudness normalisation using the gain given to setGain. Otherwise
    // a volume filter is added only when the volume is not 1.0. Each part ends with a comma for
    // the next filter.
    if (m_plan.loudnessTarget < 0)
        chain = loudnessFilters(m_gain);
    else if (m_plan.volume != 1.0)
        chain = QStringLiteral("volume=%1,").arg(QString::number(m_plan.volume, 'f', 6));
    if (m_plan.dither)
        chain += QStringLiteral("aresample=osr=%1:osf=%2:dither_method=triangular,")
                     .arg(m_plan.sampleRate)
                     .arg(QString::fromUtf8(av_get_sample_fmt_name(m_plan.sampleFmt)));
    // Fixes the sink's format, rate and channel layout. When dither ran first, the samples already
    // match, so no second conversion happens.
    chain += QStringLiteral("aformat=sample_fmts=%1:sample_rates=%2:channel_layouts=%3")
                 .arg(QString::fromUtf8(av_get_sample_fmt_name(m_plan.sampleFmt)))
                 .arg(m_plan.sampleRate)
                 .arg(QString::fromUtf8(defaultLayoutName(m_plan.channels)));
    return chain;
}

void Transcoder::buildGraph(InStream& s, const AVFrame* frame)
{
    const bool video = s.st->codecpar->codec_type == AVMEDIA_TYPE_VIDEO;
    // The graph is moved into s.graph only at the end, after linking and configuration have
    // succeeded.
    FilterGraphPtr graph(avfilter_graph_alloc());
    if (!graph)
        throw std::bad_alloc();
    // Sets the scaler flags for the scale filter and for any conversion the graph inserts. The
    // string is freed with the graph.
    graph->scale_sws_opts = av_strdup("flags=bicubic");
    const AVRational tb = s.st->time_base;
    QString chain = trimFilter(video);
    if (video) {
        // A missing or invalid sample aspect ratio counts as square pixels.
        AVRational sar = frame->sample_aspect_ratio;
        if (sar.num <= 0 || sar.den <= 0)
            sar = AVRational{1, 1};
        char args[512];
        snprintf(args, sizeof args,
                 "video_size=%dx%d:pix_fmt=%d:time_base=%d/%d:pixel_aspect=%d/%d", frame->width,
                 frame->height, frame->format, tb.num, tb.den, sar.num, sar.den);
        checkAv(avfilter_graph_create_filter(&s.src, avfilter_get_by_name("buffer"), "in", args,
                                             nullptr, graph.get()),
                "Video source");
        checkAv(avfilter_graph_create_filter(&s.sink, avfilter_get_by_name("buffersink"), "out",
                                             nullptr, nullptr, graph.get()),
                "Video sink");
        chain += videoFilters();
    } else {
        const QByteArray args = audioSourceArgs(tb, frame);
        checkAv(avfilter_graph_create_filter(&s.src, avfilter_get_by_name("abuffer"), "in",
                                             args.constData(), nullptr, graph.get()),
                "Audio source");
        checkAv(avfilter_graph_create_filter(&s.sink, avfilter_get_by_name("abuffersink"), "out",
                                             nullptr, nullptr, graph.get()),
                "Audio sink");
        chain += audioFilters();
        // Records the source format so that filterFrame can detect a change and rebuild the graph.
        s.srcRate = frame->sample_rate;
        s.srcFormat = frame->format;
        s.srcChannels = frame->ch_layout.nb_channels;
    }
    checkAv(linkFilterChain(graph.get(), s.src, s.sink, chain), "Cannot build the filters");
    checkAv(avfilter_graph_config(graph.get(), nullptr), "Cannot set up the filters");
    if (!video) {
        const AVCodecContext* enc = s.out->enc.get();
        // An encoder with a fixed frame size needs exactly frame_size samples per frame, so the
        // sink regroups the samples into frames of that size.
        if (enc->frame_size > 0 && !(enc->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE))
            av_buffersink_set_frame_size(s.sink, unsigned(enc->frame_size));
    }
    s.graph = std::move(graph);
}

void Transcoder::drain(InStream& s)
{
    FramePtr out = makeFrame();
    if (!out)
        throw std::bad_alloc();
    for (;;) {
        const int r = av_buffersink_get_frame(s.sink, out.get());
        if (r == AVERROR(EAGAIN))
            return;
        // EOF here without a trim end happens only after the source has been closed. With a trim
        // end, it means the trim filter has passed its end, so the stream is marked done and later
        // input is ignored.
        if (r == AVERROR_EOF) {
            if (m_window.trimEndUs > 0)
                s.done = true;
            return;
        }
        checkAv(r, "Filtering failed");
        if (s.st->codecpar->codec_type == AVMEDIA_TYPE_VIDEO)
            encodeVideo(s, out.get());
        else
            encodeAudio(s, out.get());
        av_frame_unref(out.get());
    }
}

void Transcoder::encodeVideo(InStream& s, AVFrame* frame)
{
    OutStream& o = *s.out;
    const AVCodecContext* enc = o.enc.get();
    // The sink's time base can differ from the stream's, because the fps filter sets its own. The
    // trim filter keeps input timestamps, so the trim start is subtracted, and the offset, rounded
    // up, places this input after earlier parts. Example: time base 1/25 with a 1.5 s offset adds
    // 38.
    const AVRational sinkTb = av_buffersink_get_time_base(s.sink);
    const int64_t pts = av_rescale_q(frame->pts, sinkTb, enc->time_base) -
                        av_rescale_q(m_window.trimStartUs, kMicros, enc->time_base) +
                        av_rescale_q_rnd(m_window.offsetUs, kMicros, enc->time_base,
                                         AVRounding(AV_ROUND_UP | AV_ROUND_PASS_MINMAX));
    // Drops pictures before the output start, as well as any that round onto an already-used tick.
    if (pts < 0 || (o.lastVideoPts != AV_NOPTS_VALUE && pts <= o.lastVideoPts))
        return;
    o.lastVideoPts = pts;
    ++m_counters.framesOut;
    frame->pts = pts;
    // Clearing the picture type lets the encoder choose frame types instead of following the
    // decoder's.
    frame->pict_type = AV_PICTURE_TYPE_NONE;
    frame->sample_aspect_ratio = enc->sample_aspect_ratio;
    if (m_hooks.frameHook)
        m_pictures.runHook(frame, m_hooks.frameHook);
    if (m_hooks.previewWanted && m_hooks.preview && m_hooks.previewWanted())
        m_hooks.preview(m_pictures.preview(frame));
    // Counts the picture as lasting one tick, e.g. pts 99 in time base 1/25 reaches 4,000,000 µs.
    o.endUs = std::max(o.endUs, av_rescale_q(pts + 1, enc->time_base, kMicros));
    reportProgress(m_hooks, o.endUs);
    m_output.encode(o, frame);
}

void Transcoder::encodeAudio(InStream& s, AVFrame* frame)
{
    OutStream& o = *s.out;
    // Runs only for this input's first audio frame. Example: a 10 s offset in time base 1/48000
    // gives start 480000, and if nextSample is 470400, 9600 samples of silence (0.2 s) are queued.
    if (m_window.audioOffsetPending) {
        // Each input starts where the output has got to, so joined parts stay in step; a
        // part whose sound ended early is followed by silence up to there.
        const int64_t start = av_rescale_q(m_window.offsetUs, kMicros, o.enc->time_base);
        if (start > o.nextSample)
            m_output.queueSilence(o, start - o.nextSample);
        m_window.audioOffsetPending = false;
    }
    // extended_data covers both planar and packed sample layouts.
    m_output.queueSamples(o, frame->extended_data, frame->nb_samples);
    ++m_counters.framesOut;
}

} // namespace quillon::media
