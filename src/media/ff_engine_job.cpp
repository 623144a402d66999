#include "media/ff_engine_job.h"
#include "media/ff_output_file.h"
#include "media/ff_split_encode.h"

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
}

#include <QThread>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace quillon::media {
namespace {

constexpr AVRational kMicros{1, AV_TIME_BASE};
// Highest true peak after loudness normalisation (-1 dBTP, linear).
constexpr double kPeakCeiling = 0.891;

// Errors inside the pipeline travel as exceptions and end the job as Failed.
struct JobError : std::runtime_error {
    explicit JobError(const QString& text) : std::runtime_error(text.toStdString()) {}
};
struct JobStopped {};

void Check(int err, const char* what)
{
    if (err < 0)
        throw JobError(QStringLiteral("%1: %2").arg(QLatin1String(what), avErrorText(err)));
}

QString Seconds(int64_t us)
{
    return QString::number(double(us) / AV_TIME_BASE, 'f', 6);
}

// "hh:mm:ss.mmm" for the texts a user reads.
QString ClockText(int64_t us)
{
    const int64_t ms = std::max<int64_t>(0, us) / 1000;
    return QStringLiteral("%1:%2:%3.%4")
        .arg(ms / 3600000, 2, 10, QChar('0'))
        .arg(ms / 60000 % 60, 2, 10, QChar('0'))
        .arg(ms / 1000 % 60, 2, 10, QChar('0'))
        .arg(ms % 1000, 3, 10, QChar('0'));
}

struct AudioFifoDeleter {
    void operator()(AVAudioFifo* fifo) const { av_audio_fifo_free(fifo); }
};
using AudioFifoPtr = std::unique_ptr<AVAudioFifo, AudioFifoDeleter>;

// One output stream and what has been written to it.
struct OutStream {
    AVStream* st = nullptr;
    CodecContextPtr enc; // null when copying
    int64_t endUs = 0;   // end of the last frame/packet given, output timeline
    int64_t lastDts = AV_NOPTS_VALUE;
    int64_t lastVideoPts = AV_NOPTS_VALUE; // encoder time base
    int64_t nextSample = 0;                // audio encoder: next frame's pts in samples
    int source = -1; // input stream index for streams beyond the picked ones (first input)
    CodecContextPtr subtitleDecoder; // text subtitles converted to mov_text
    // Audio encoder: the decoded sound of every input flows through one queue, so the encoder
    // gets whole frames across the seams of joined inputs; only the very last frame is short.
    AudioFifoPtr fifo;
    int64_t sentSample = 0;                   // pts of the next frame taken from the queue
    std::unique_ptr<SplitAudioEncoder> split; // audio encoded in chunks on several threads
};

// The FLAC picture block (as in METADATA_BLOCK_PICTURE), big-endian fields.
QByteArray PictureBlock(const AVStream* cover)
{
    const AVCodecParameters* par = cover->codecpar;
    const QByteArray mime = par->codec_id == AV_CODEC_ID_PNG ? "image/png" : "image/jpeg";
    const AVPacket& pic = cover->attached_pic;
    QByteArray block;
    auto put32 = [&block](uint32_t v) {
        const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
        block.append(b, 4);
    };
    put32(3); // front cover
    put32(uint32_t(mime.size()));
    block += mime;
    put32(0); // no description
    put32(uint32_t(std::max(0, par->width)));
    put32(uint32_t(std::max(0, par->height)));
    put32(24); // colour depth
    put32(0);  // not indexed
    put32(uint32_t(pic.size));
    block.append(reinterpret_cast<const char*>(pic.data), pic.size);
    return block;
}

// One selected input stream while its input is open.
struct InStream {
    int index = -1;
    AVStream* st = nullptr;
    OutStream* out = nullptr;
    bool copy = false;
    CodecContextPtr dec;
    FilterGraphPtr graph;
    AVFilterContext* src = nullptr;
    AVFilterContext* sink = nullptr;
    // Source parameters the graph was built for (audio graphs are rebuilt when they change).
    int srcRate = 0, srcFormat = -1, srcChannels = 0;
    int64_t lastPts = AV_NOPTS_VALUE; // stream time base, rebased
    int64_t endPts = 0;               // end of the last frame given to the graph
    bool done = false;                // nothing more wanted from this input
    // Stream copy state.
    bool started = false;
    bool firstPacket = true;
    int64_t shift = 0; // output time base
};

class Job {
public:
    Job(const std::vector<InputFacts>& inputs, const OutputPlan& plan, const JobHooks& hooks)
        : m_inputs(inputs), m_plan(plan), m_hooks(hooks)
    {
    }

    JobOutcome Run(QString* error, QString* warning)
    {
        try {
            OpenOutput();
            const size_t count = m_plan.join ? m_inputs.size() : 1;
            for (size_t k = 0; k < count; ++k) {
                if (!ConvertInput(k))
                    break;
            }
            if (m_framesOut == 0)
                throw JobError(NothingConvertedText());
            Finish();
            *warning = m_warning;
            return JobOutcome::Finished;
        } catch (const JobStopped&) {
            try {
                Finish();
            } catch (...) {
            }
            return JobOutcome::Stopped;
        } catch (const JobError& e) {
            *error = QString::fromStdString(e.what());
        } catch (const std::bad_alloc&) {
            *error = QStringLiteral("Out of memory");
        }
        return JobOutcome::Failed;
    }

private:
    void ThrowIfStopped()
    {
        if (m_hooks.stop && m_hooks.stop->load())
            throw JobStopped{};
    }

    // ---- output

    void OpenOutput()
    {
        AVFormatContext* raw = nullptr;
        const QByteArray path = m_plan.fileName.toUtf8();
        Check(avformat_alloc_output_context2(&raw, m_plan.muxer, nullptr, path.constData()),
              "Cannot prepare the output");
        m_oc.reset(raw);
        m_oc->max_delay = 700000; // the tool's muxing delay; MPEG streams underflow without it
        const bool globalHeader = m_plan.muxer->flags & AVFMT_GLOBALHEADER;

        // Metadata and chapters from the first input, as the ffmpeg tool copies them.
        if (m_inputs[0].opened && *m_inputs[0].opened)
            m_firstInput = std::move(*m_inputs[0].opened);
        else
            m_firstInput = OpenFacts(m_inputs[0]);
        av_dict_copy(&m_oc->metadata, m_firstInput->metadata, 0);
        av_dict_set(&m_oc->metadata, "encoder", LIBAVFORMAT_IDENT, 0);
        QString err;
        CopyChapters();

        if (m_plan.video) {
            m_video.st = avformat_new_stream(m_oc.get(), nullptr);
            if (!m_video.st)
                throw std::bad_alloc();
            if (m_plan.videoCopy) {
                SetupCopyStream(m_video, AVMEDIA_TYPE_VIDEO);
            } else {
                WithFirstStream(AVMEDIA_TYPE_VIDEO, [&](AVStream* in) {
                    m_inputSar = in->sample_aspect_ratio.num > 0
                                     ? in->sample_aspect_ratio
                                     : in->codecpar->sample_aspect_ratio;
                });
                m_video.enc = makeVideoEncoder(m_plan, globalHeader);
                if (m_plan.displayAspect.num <= 0)
                    m_video.enc->sample_aspect_ratio = ScaledAspect();
                if (!openEncoder(m_video.enc.get(), m_plan, &err))
                    throw JobError(err);
                Check(avcodec_parameters_from_context(m_video.st->codecpar, m_video.enc.get()),
                      "Video stream");
                m_video.st->time_base = m_video.enc->time_base;
                m_video.st->avg_frame_rate = m_plan.frameRate;
                m_video.st->sample_aspect_ratio = m_video.enc->sample_aspect_ratio;
                CopyStreamMetadata(m_video, true);
            }
        }
        if (m_plan.audio) {
            m_audio.st = avformat_new_stream(m_oc.get(), nullptr);
            if (!m_audio.st)
                throw std::bad_alloc();
            if (m_plan.audioCopy) {
                SetupCopyStream(m_audio, AVMEDIA_TYPE_AUDIO);
            } else {
                // The encoder the settings check made, when planning came right before.
                if (m_plan.audioEncoderContext && *m_plan.audioEncoderContext)
                    m_audio.enc = std::move(*m_plan.audioEncoderContext);
                else
                    m_audio.enc = makeAudioEncoder(m_plan, globalHeader);
                if (!m_audio.enc)
                    throw std::bad_alloc();
                if (!avcodec_is_open(m_audio.enc.get()) &&
                    !openEncoder(m_audio.enc.get(), m_plan, &err))
                    throw JobError(err);
                Check(avcodec_parameters_from_context(m_audio.st->codecpar, m_audio.enc.get()),
                      "Audio stream");
                if (m_hooks.audioSplitThreads > 1)
                    m_audio.split = SplitAudioEncoder::create(m_plan, m_audio.enc.get(),
                                                              m_hooks.audioSplitThreads);
                m_audio.st->time_base = m_audio.enc->time_base;
                CopyStreamMetadata(m_audio, false);
            }
        }
        if (m_plan.allAudioTracks)
            AddExtraAudioTracks(globalHeader);
        if (m_plan.subtitleCopy)
            AddSubtitleTracks();
        AVStream* coverIn = m_inputs[0].coverStream >= 0 &&
                                    unsigned(m_inputs[0].coverStream) < m_firstInput->nb_streams
                                ? m_firstInput->streams[m_inputs[0].coverStream]
                                : nullptr;
        if (coverIn && m_plan.cover != OutputPlan::Cover::None)
            AddCover(coverIn);
        if (!(m_plan.muxer->flags & AVFMT_NOFILE)) {
            if (!m_file.open(m_plan.fileName, &err))
                throw JobError(err);
            m_oc->pb = m_file.io();
            m_oc->flags |= AVFMT_FLAG_CUSTOM_IO;
            // The output is a seekable file: write it in whole buffers, not a call per packet.
            m_oc->flush_packets = 0;
        }
        Check(avformat_write_header(m_oc.get(), nullptr), "Cannot write the output header");
        m_headerWritten = true;
        if (m_cover) {
            // The picture goes first: some muxers hold the sound back until they have it.
            PacketPtr pic(av_packet_clone(&coverIn->attached_pic));
            if (!pic)
                throw std::bad_alloc();
            pic->stream_index = m_cover->index;
            pic->pts = pic->dts = 0;
            pic->flags |= AV_PKT_FLAG_KEY;
            Check(av_write_frame(m_oc.get(), pic.get()), "Cannot write the cover picture");
        }
    }

    // The other audio tracks of the first input, after the picked one, each encoded with the
    // output's settings and keeping its language and title.
    void AddExtraAudioTracks(bool globalHeader)
    {
        AVFormatContext* ic = m_firstInput.get();
        const int picked = pickAudioStream(ic, m_inputs[0].lines);
        for (unsigned i = 0; i < ic->nb_streams; ++i) {
            AVStream* in = ic->streams[i];
            if (int(i) == picked || !isConvertibleAudio(in) ||
                !avcodec_find_decoder(in->codecpar->codec_id))
                continue;
            auto o = std::make_unique<OutStream>();
            o->source = int(i);
            o->st = avformat_new_stream(m_oc.get(), nullptr);
            if (!o->st)
                throw std::bad_alloc();
            o->enc = makeAudioEncoder(m_plan, globalHeader);
            QString err;
            if (!o->enc || !openEncoder(o->enc.get(), m_plan, &err))
                throw JobError(err);
            Check(avcodec_parameters_from_context(o->st->codecpar, o->enc.get()), "Audio stream");
            o->st->time_base = o->enc->time_base;
            o->st->disposition = in->disposition & ~AV_DISPOSITION_DEFAULT;
            av_dict_copy(&o->st->metadata, in->metadata, 0);
            const QByteArray name = QByteArray("Lavc ") + o->enc->codec->name;
            av_dict_set(&o->st->metadata, "encoder", name.constData(), 0);
            m_extraAudio.push_back(std::move(o));
        }
    }

    // Every subtitle stream of the first input the container can hold: copied, or text
    // subtitles converted to mov_text for MP4/MOV.
    void AddSubtitleTracks()
    {
        AVFormatContext* ic = m_firstInput.get();
        for (unsigned i = 0; i < ic->nb_streams; ++i) {
            AVStream* in = ic->streams[i];
            if (in->codecpar->codec_type != AVMEDIA_TYPE_SUBTITLE)
                continue;
            const SubtitleHandling how = subtitleHandling(m_plan.muxer, in->codecpar->codec_id);
            if (how == SubtitleHandling::Drop)
                continue;
            auto o = std::make_unique<OutStream>();
            o->source = int(i);
            o->st = avformat_new_stream(m_oc.get(), nullptr);
            if (!o->st)
                throw std::bad_alloc();
            if (how == SubtitleHandling::Copy) {
                SetupCopyFrom(*o, in, false);
            } else {
                const AVCodec* decoder = avcodec_find_decoder(in->codecpar->codec_id);
                const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_MOV_TEXT);
                o->subtitleDecoder.reset(avcodec_alloc_context3(decoder));
                o->enc.reset(avcodec_alloc_context3(encoder));
                if (!o->subtitleDecoder || !o->enc)
                    throw std::bad_alloc();
                Check(avcodec_parameters_to_context(o->subtitleDecoder.get(), in->codecpar),
                      "Subtitle decoder");
                o->subtitleDecoder->pkt_timebase = in->time_base;
                Check(avcodec_open2(o->subtitleDecoder.get(), decoder, nullptr),
                      "Cannot open the subtitle decoder");
                AVCodecContext* dec = o->subtitleDecoder.get();
                if (dec->subtitle_header_size > 0) {
                    o->enc->subtitle_header =
                        static_cast<uint8_t*>(av_mallocz(size_t(dec->subtitle_header_size) + 1));
                    if (!o->enc->subtitle_header)
                        throw std::bad_alloc();
                    memcpy(o->enc->subtitle_header, dec->subtitle_header,
                           size_t(dec->subtitle_header_size));
                    o->enc->subtitle_header_size = dec->subtitle_header_size;
                }
                o->enc->time_base = AVRational{1, 1000};
                Check(avcodec_open2(o->enc.get(), encoder, nullptr),
                      "Cannot open the subtitle encoder");
                Check(avcodec_parameters_from_context(o->st->codecpar, o->enc.get()),
                      "Subtitle stream");
                o->st->time_base = o->enc->time_base;
                o->st->disposition = in->disposition;
                av_dict_copy(&o->st->metadata, in->metadata, 0);
            }
            m_subtitles.push_back(std::move(o));
        }
    }

    // The cover picture of an audio source, in the form the container keeps it.
    void AddCover(const AVStream* in)
    {
        const AVCodecParameters* par = in->codecpar;
        const AVPacket& pic = in->attached_pic;
        switch (m_plan.cover) {
        case OutputPlan::Cover::None:
            return;
        case OutputPlan::Cover::Stream:
            m_cover = avformat_new_stream(m_oc.get(), nullptr);
            if (!m_cover)
                throw std::bad_alloc();
            Check(avcodec_parameters_copy(m_cover->codecpar, par), "Cover picture");
            m_cover->codecpar->codec_tag = 0;
            m_cover->disposition = AV_DISPOSITION_ATTACHED_PIC;
            m_cover->time_base = AVRational{1, 90000};
            av_dict_copy(&m_cover->metadata, in->metadata, 0);
            return;
        case OutputPlan::Cover::VorbisComment: {
            if (!m_audio.st)
                return;
            const QByteArray text = PictureBlock(in).toBase64();
            av_dict_set(&m_audio.st->metadata, "METADATA_BLOCK_PICTURE", text.constData(), 0);
            return;
        }
        case OutputPlan::Cover::Attachment: {
            AVStream* st = avformat_new_stream(m_oc.get(), nullptr);
            if (!st)
                throw std::bad_alloc();
            st->codecpar->codec_type = AVMEDIA_TYPE_ATTACHMENT;
            st->codecpar->codec_id = par->codec_id;
            st->codecpar->extradata =
                static_cast<uint8_t*>(av_mallocz(size_t(pic.size) + AV_INPUT_BUFFER_PADDING_SIZE));
            if (!st->codecpar->extradata)
                throw std::bad_alloc();
            memcpy(st->codecpar->extradata, pic.data, size_t(pic.size));
            st->codecpar->extradata_size = pic.size;
            const bool png = par->codec_id == AV_CODEC_ID_PNG;
            av_dict_set(&st->metadata, "filename", png ? "cover.png" : "cover.jpg", 0);
            av_dict_set(&st->metadata, "mimetype", png ? "image/png" : "image/jpeg", 0);
            return;
        }
        }
    }

    // Sample aspect of the scaled picture: the scaler keeps the display shape of the input.
    AVRational ScaledAspect()
    {
        const InputFacts* in = FirstVideoInput();
        AVRational sar = m_inputSar.num > 0 ? m_inputSar : AVRational{1, 1};
        if (!in || !m_plan.scaledWidth)
            return sar;
        const int srcW = in->width - m_plan.crop.cropLeft - m_plan.crop.cropRight;
        const int srcH = in->height - m_plan.crop.cropTop - m_plan.crop.cropBottom;
        AVRational r =
            av_mul_q(sar, AVRational{m_plan.scaledHeight * srcW, m_plan.scaledWidth * srcH});
        av_reduce(&r.num, &r.den, r.num, r.den, INT_MAX);
        return r;
    }

    const InputFacts* FirstVideoInput() const
    {
        for (const InputFacts& in : m_inputs) {
            if (in.hasVideo && !in.lines.noVideo)
                return &in;
        }
        return nullptr;
    }

    // Opens the first input holding the wanted stream kind and calls fn(ctx, stream).
    InputContextPtr OpenFacts(const InputFacts& in)
    {
        InputContextPtr ic;
        QString err;
        if (!openInput(in.fileName, in.forcedFormat, m_hooks.stop, &ic, &err)) {
            ThrowIfStopped();
            throw JobError(err);
        }
        return ic;
    }

    // Calls fn(stream) with the wanted stream of the first input that has one.
    template <typename Fn> void WithFirstStream(AVMediaType type, Fn fn)
    {
        for (size_t k = 0; k < m_inputs.size(); ++k) {
            const InputFacts& in = m_inputs[k];
            InputContextPtr other;
            AVFormatContext* ic = k == 0 ? m_firstInput.get() : (other = OpenFacts(in)).get();
            const int idx = Pick(ic, in.lines, type);
            if (idx >= 0) {
                fn(ic->streams[idx]);
                return;
            }
        }
        throw JobError(QStringLiteral("The input has no stream to copy"));
    }

    static int Pick(AVFormatContext* ic, const OptionLines& lines, AVMediaType type)
    {
        return type == AVMEDIA_TYPE_VIDEO   ? pickVideoStream(ic, lines)
               : type == AVMEDIA_TYPE_AUDIO ? pickAudioStream(ic, lines)
                                            : pickSubtitleStream(ic, lines);
    }

    void SetupCopyStream(OutStream& out, AVMediaType type)
    {
        WithFirstStream(type,
                        [&](AVStream* in) { SetupCopyFrom(out, in, type == AVMEDIA_TYPE_VIDEO); });
    }

    void SetupCopyFrom(OutStream& out, AVStream* in, bool video)
    {
        Check(avcodec_parameters_copy(out.st->codecpar, in->codecpar), "Stream copy");
        AVCodecParameters* par = out.st->codecpar;
        const AVCodecTag* const* tags = m_plan.muxer->codec_tag;
        unsigned tag = 0;
        if (par->codec_tag && tags && av_codec_get_id(tags, par->codec_tag) != par->codec_id &&
            av_codec_get_tag2(tags, par->codec_id, &tag))
            par->codec_tag = 0;
        out.st->time_base = in->time_base;
        out.st->avg_frame_rate = in->avg_frame_rate;
        out.st->r_frame_rate = in->r_frame_rate;
        out.st->disposition = in->disposition;
        out.st->sample_aspect_ratio = in->sample_aspect_ratio;
        if (video && m_plan.displayAspect.num > 0 && par->width > 0 && par->height > 0) {
            AVRational sar = av_div_q(m_plan.displayAspect, AVRational{par->width, par->height});
            av_reduce(&sar.num, &sar.den, sar.num, sar.den, 255);
            par->sample_aspect_ratio = sar;
            out.st->sample_aspect_ratio = sar;
        }
        av_dict_copy(&out.st->metadata, in->metadata, 0);
    }

    void CopyStreamMetadata(OutStream& out, bool video)
    {
        WithFirstStream(video ? AVMEDIA_TYPE_VIDEO : AVMEDIA_TYPE_AUDIO, [&](AVStream* in) {
            av_dict_copy(&out.st->metadata, in->metadata, 0);
            av_dict_set(&out.st->metadata, "encoder", nullptr, 0);
            const QByteArray name = QByteArray("Lavc ") + out.enc->codec->name;
            av_dict_set(&out.st->metadata, "encoder", name.constData(), 0);
        });
    }

    // Chapters of the inputs, shifted onto the output timeline and clipped to what is converted.
    void CopyChapters()
    {
        int64_t offsetUs = 0;
        const size_t count = m_plan.join ? m_inputs.size() : 1;
        for (size_t k = 0; k < count; ++k) {
            const InputFacts& in = m_inputs[k];
            InputContextPtr other;
            AVFormatContext* ic = k == 0 ? m_firstInput.get() : (other = OpenFacts(in)).get();
            const int64_t startUs = (ic->start_time == AV_NOPTS_VALUE ? 0 : ic->start_time) +
                                    std::max<int64_t>(0, in.options.StartTimeUs) +
                                    (k == 0 ? m_plan.startUs : 0);
            for (unsigned i = 0; i < ic->nb_chapters; ++i) {
                const AVChapter* ch = ic->chapters[i];
                int64_t s = av_rescale_q(ch->start, ch->time_base, kMicros) - startUs + offsetUs;
                int64_t e = av_rescale_q(ch->end, ch->time_base, kMicros) - startUs + offsetUs;
                if (e <= 0)
                    continue;
                if (m_plan.durationUs > 0) {
                    if (s >= m_plan.durationUs)
                        continue;
                    e = std::min(e, m_plan.durationUs);
                }
                s = std::max<int64_t>(0, s);
                AVChapter** grown = static_cast<AVChapter**>(
                    av_realloc_array(m_oc->chapters, m_oc->nb_chapters + 1, sizeof(AVChapter*)));
                if (!grown)
                    throw std::bad_alloc();
                m_oc->chapters = grown;
                auto* out = static_cast<AVChapter*>(av_mallocz(sizeof(AVChapter)));
                if (!out)
                    throw std::bad_alloc();
                out->id = int64_t(m_oc->nb_chapters);
                out->time_base = kMicros;
                out->start = s;
                out->end = e;
                av_dict_copy(&out->metadata, ch->metadata, 0);
                m_oc->chapters[m_oc->nb_chapters++] = out;
            }
            if (in.durationUs < 0)
                break;
            offsetUs += std::max<int64_t>(
                0, in.durationUs -
                       (startUs - (ic->start_time == AV_NOPTS_VALUE ? 0 : ic->start_time)));
        }
    }

    // ---- one input

    // Returns false when the output is complete (the recording time is used up).
    bool ConvertInput(size_t k)
    {
        const InputFacts& facts = m_inputs[k];
        ThrowIfStopped();
        const int64_t offsetUs =
            std::max(m_video.st ? m_video.endUs : 0, m_audio.st ? m_audio.endUs : 0);
        int64_t limitUs = -1;
        if (m_plan.durationUs > 0) {
            limitUs = m_plan.durationUs - offsetUs;
            if (limitUs <= 0)
                return false;
        }
        InputContextPtr ic = k == 0 && m_firstInput ? std::move(m_firstInput) : OpenFacts(facts);
        const int64_t inputStartUs = ic->start_time == AV_NOPTS_VALUE ? 0 : ic->start_time;
        const int64_t seekUs = std::max<int64_t>(0, facts.options.StartTimeUs);
        m_trimStartUs = seekUs + (k == 0 ? m_plan.startUs : 0);
        m_trimEndUs = limitUs > 0 ? m_trimStartUs + limitUs : -1;
        if (m_plan.join && m_inputs.size() > 1 && facts.durationUs > 0) {
            // A joined part ends where its container says: the padding its encoder added after
            // the last real sample would be a gap at the seam.
            m_trimEndUs =
                m_trimEndUs > 0 ? std::min(m_trimEndUs, facts.durationUs) : facts.durationUs;
        }
        m_inputStartUs = inputStartUs;
        m_offsetUs = offsetUs;
        if (seekUs > 0) {
            const int64_t ts = inputStartUs + seekUs;
            // Land on the key frame before the position; the frames up to it are dropped.
            if (avformat_seek_file(ic.get(), -1, INT64_MIN, ts, ts, 0) < 0)
                avformat_seek_file(ic.get(), -1, INT64_MIN, ts, INT64_MAX, 0);
        }
        m_audioOffsetPending = true;
        if (m_plan.loudnessTarget < 0 && m_audio.enc)
            MeasureLoudness(facts);

        m_streams.clear();
        m_streams.reserve(3);
        if (m_video.st) {
            const int idx = pickVideoStream(ic.get(), facts.lines);
            if (idx >= 0)
                AddInStream(ic.get(), idx, &m_video, m_plan.videoCopy);
        }
        if (m_audio.st) {
            const int idx = pickAudioStream(ic.get(), facts.lines);
            if (idx >= 0)
                AddInStream(ic.get(), idx, &m_audio, m_plan.audioCopy);
        }
        if (k == 0) {
            for (const auto& o : m_extraAudio)
                AddInStream(ic.get(), o->source, o.get(), false);
            for (const auto& o : m_subtitles)
                AddInStream(ic.get(), o->source, o.get(), !o->subtitleDecoder);
        }
        for (unsigned i = 0; i < ic->nb_streams; ++i)
            ic->streams[i]->discard = AVDISCARD_ALL;
        for (InStream& s : m_streams)
            s.st->discard = AVDISCARD_DEFAULT;

        PacketPtr pkt = makePacket();
        if (!pkt)
            throw std::bad_alloc();
        while (!m_streams.empty()) {
            if (m_hooks.gate)
                m_hooks.gate();
            ThrowIfStopped();
            const int r = av_read_frame(ic.get(), pkt.get());
            if (r == AVERROR(EAGAIN)) {
                QThread::msleep(5);
                continue;
            }
            if (r < 0) {
                ThrowIfStopped();
                if (r != AVERROR_EOF)
                    BrokenOff(facts, avErrorText(r)); // throws when nothing was read before
                else
                    CheckEndedEarly(ic.get(), facts);
                break; // a read error ends the input, as the tool does
            }
            InStream* s = Find(pkt->stream_index);
            if (s && !s->done) {
                if (s->copy)
                    CopyPacket(*s, pkt.get());
                else if (s->out->subtitleDecoder)
                    ConvertSubtitle(*s, pkt.get());
                else
                    DecodePacket(*s, pkt.get());
            }
            av_packet_unref(pkt.get());
            if (AllDone())
                break;
        }
        // Drain what the decoders and filters still hold.
        for (InStream& s : m_streams) {
            if (s.copy || !s.dec)
                continue;
            if (!s.done)
                DecodePacket(s, nullptr);
            // Closing at the end of the last frame lets the rate filter emit that frame too.
            if (s.graph && !s.done &&
                av_buffersrc_close(s.src, s.endPts, AV_BUFFERSRC_FLAG_PUSH) >= 0)
                Drain(s);
        }
        m_streams.clear();
        return true;
    }

    // A read error: before any frame the task fails; after good data the decoded part is
    // kept and the task carries a warning saying where the input broke off.
    void BrokenOff(const InputFacts& facts, const QString& why)
    {
        if (m_decodedFrames == 0 && m_framesOut == 0)
            throw JobError(QStringLiteral("Cannot read \"%1\": %2").arg(facts.fileName, why));
        AddWarning(QStringLiteral("\"%1\" breaks off at %2: %3")
                       .arg(facts.fileName, ClockText(m_inputReachedUs), why));
    }

    // An input whose data ends well before the duration its header states was cut short.
    void CheckEndedEarly(const AVFormatContext* ic, const InputFacts& facts)
    {
        if (ic->duration_estimation_method == AVFMT_DURATION_FROM_BITRATE || m_decodedFrames == 0 ||
            (m_trimEndUs > 0 && m_inputReachedUs >= m_trimEndUs))
            return;
        // The end the converted streams' own headers promise (a shorter sound track beside a
        // longer picture is no damage); the container's duration when they say nothing.
        int64_t expectedUs = -1;
        for (const InStream& s : m_streams) {
            if (s.st->codecpar->codec_type == AVMEDIA_TYPE_SUBTITLE ||
                s.st->duration == AV_NOPTS_VALUE || s.st->duration <= 0)
                continue;
            const int64_t start = s.st->start_time == AV_NOPTS_VALUE ? 0 : s.st->start_time;
            expectedUs = std::max(expectedUs,
                                  av_rescale_q(start + s.st->duration, s.st->time_base, kMicros) -
                                      m_inputStartUs);
        }
        if (expectedUs < 0 && ic->duration != AV_NOPTS_VALUE)
            expectedUs = ic->duration;
        if (expectedUs <= 0)
            return;
        const int64_t slackUs = std::max<int64_t>(AV_TIME_BASE, expectedUs / 20);
        if (m_inputReachedUs + slackUs < expectedUs)
            AddWarning(
                QStringLiteral("\"%1\" breaks off at %2: its data ends before its stated "
                               "duration of %3")
                    .arg(facts.fileName, ClockText(m_inputReachedUs), ClockText(expectedUs)));
    }

    void AddWarning(const QString& text)
    {
        if (!m_warning.isEmpty())
            m_warning += QLatin1Char('\n');
        m_warning += text;
    }

    // Why an output got no frame at all.
    QString NothingConvertedText() const
    {
        const InputFacts& first = m_inputs[0];
        const QString name = first.fileName;
        const int64_t clipStartUs =
            std::max<int64_t>(0, first.options.StartTimeUs) + m_plan.startUs;
        const int64_t endUs = first.durationUs > 0 ? first.durationUs : m_inputReachedUs;
        if (clipStartUs > 0 && (m_decodedFrames > 0 || first.durationUs > 0) &&
            clipStartUs >= endUs)
            return QStringLiteral("The clip starts at %1, beyond the end of \"%2\" (%3)")
                .arg(ClockText(clipStartUs), name, ClockText(endUs));
        if (m_decodedFrames == 0)
            return m_decodeError.isEmpty()
                       ? QStringLiteral("No frame could be read from \"%1\"").arg(name)
                       : QStringLiteral("No frame could be decoded from \"%1\": %2")
                             .arg(name, m_decodeError);
        return QStringLiteral("No frame of \"%1\" lies in the part to convert").arg(name);
    }

    // The first pass of loudness normalisation: the input's sound, trimmed and mixed to the
    // output's channels as the conversion will have it, measured by the ebur128 filter (ITU-R
    // BS.1770). Sets the linear gain that brings its integrated loudness to the target, and
    // whether peaks then need limiting.
    void MeasureLoudness(const InputFacts& facts)
    {
        m_gainDb = 0;
        m_limitPeaks = false;
        InputContextPtr ic = OpenFacts(facts);
        const int idx = pickAudioStream(ic.get(), facts.lines);
        if (idx < 0)
            return;
        const int64_t inputStartUs = ic->start_time == AV_NOPTS_VALUE ? 0 : ic->start_time;
        if (facts.options.StartTimeUs > 0) {
            const int64_t ts = inputStartUs + facts.options.StartTimeUs;
            if (avformat_seek_file(ic.get(), -1, INT64_MIN, ts, ts, 0) < 0)
                avformat_seek_file(ic.get(), -1, INT64_MIN, ts, INT64_MAX, 0);
        }
        for (unsigned i = 0; i < ic->nb_streams; ++i)
            ic->streams[i]->discard = i == unsigned(idx) ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
        AVStream* st = ic->streams[idx];
        const AVCodec* codec = avcodec_find_decoder(st->codecpar->codec_id);
        if (!codec)
            return;
        CodecContextPtr dec(avcodec_alloc_context3(codec));
        if (!dec)
            throw std::bad_alloc();
        Check(avcodec_parameters_to_context(dec.get(), st->codecpar), "Decoder");
        dec->pkt_timebase = st->time_base;
        Check(avcodec_open2(dec.get(), codec, nullptr), "Cannot open the decoder");

        FilterGraphPtr graph;
        AVFilterContext* src = nullptr;
        AVFilterContext* sink = nullptr;
        double integrated = -70;
        double peak = 0; // linear true peak over every channel
        FramePtr frame = makeFrame(), out = makeFrame();
        PacketPtr pkt = makePacket();
        if (!frame || !out || !pkt)
            throw std::bad_alloc();
        const int64_t startPts = av_rescale_q(inputStartUs, kMicros, st->time_base);
        auto drain = [&] {
            for (;;) {
                const int r = av_buffersink_get_frame(sink, out.get());
                if (r < 0)
                    return;
                if (const AVDictionaryEntry* e =
                        av_dict_get(out->metadata, "lavfi.r128.I", nullptr, 0))
                    integrated = std::strtod(e->value, nullptr);
                const AVDictionaryEntry* e = nullptr;
                while ((e = av_dict_get(out->metadata, "lavfi.r128.true_peaks_ch", e,
                                        AV_DICT_IGNORE_SUFFIX)))
                    peak = std::max(peak, std::strtod(e->value, nullptr));
                av_frame_unref(out.get());
            }
        };
        auto take = [&](AVFrame* f) {
            if (!graph) {
                graph = MeasureGraph(st->time_base, f, &src, &sink);
            }
            if (f->pts != AV_NOPTS_VALUE)
                f->pts -= startPts;
            if (av_buffersrc_add_frame(src, f) < 0)
                return;
            drain();
        };
        bool ended = false;
        while (!ended) {
            if (m_hooks.gate)
                m_hooks.gate();
            ThrowIfStopped();
            int r = av_read_frame(ic.get(), pkt.get());
            if (r == AVERROR(EAGAIN))
                continue;
            ended = r < 0;
            if (!ended && pkt->stream_index != idx) {
                av_packet_unref(pkt.get());
                continue;
            }
            if (avcodec_send_packet(dec.get(), ended ? nullptr : pkt.get()) >= 0) {
                while (avcodec_receive_frame(dec.get(), frame.get()) >= 0) {
                    frame->pts = frame->best_effort_timestamp;
                    take(frame.get());
                    av_frame_unref(frame.get());
                }
            }
            av_packet_unref(pkt.get());
        }
        if (graph && av_buffersrc_add_frame(src, nullptr) >= 0)
            drain();
        if (integrated <= -69.9)
            return; // silence: nothing to bring up
        m_gainDb = m_plan.loudnessTarget - integrated;
        m_limitPeaks = peak > 0 && peak * std::pow(10.0, m_gainDb / 20) > kPeakCeiling;
    }

    // abuffer -> [atrim] -> aformat (the output's rate and channels) -> ebur128 -> abuffersink.
    FilterGraphPtr MeasureGraph(AVRational tb, const AVFrame* frame, AVFilterContext** src,
                                AVFilterContext** sink)
    {
        FilterGraphPtr graph(avfilter_graph_alloc());
        if (!graph)
            throw std::bad_alloc();
        char args[512];
        char layout[128] = {};
        if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
            AVChannelLayout def;
            av_channel_layout_default(&def, frame->ch_layout.nb_channels);
            av_channel_layout_describe(&def, layout, sizeof layout);
            av_channel_layout_uninit(&def);
        } else {
            av_channel_layout_describe(&frame->ch_layout, layout, sizeof layout);
        }
        snprintf(args, sizeof args,
                 "time_base=%d/%d:sample_rate=%d:sample_fmt=%s:channel_layout=%s", tb.num, tb.den,
                 frame->sample_rate, av_get_sample_fmt_name(AVSampleFormat(frame->format)), layout);
        Check(avfilter_graph_create_filter(src, avfilter_get_by_name("abuffer"), "in", args,
                                           nullptr, graph.get()),
              "Audio source");
        Check(avfilter_graph_create_filter(sink, avfilter_get_by_name("abuffersink"), "out",
                                           nullptr, nullptr, graph.get()),
              "Audio sink");
        QString chain;
        if (m_trimStartUs > 0 || m_trimEndUs > 0) {
            chain = QStringLiteral("atrim=start=%1").arg(Seconds(m_trimStartUs));
            if (m_trimEndUs > 0)
                chain += QStringLiteral(":end=%1").arg(Seconds(m_trimEndUs));
            chain += ',';
        }
        AVChannelLayout outLayout;
        av_channel_layout_default(&outLayout, m_plan.channels);
        char outName[128] = {};
        av_channel_layout_describe(&outLayout, outName, sizeof outName);
        av_channel_layout_uninit(&outLayout);
        chain += QStringLiteral("aformat=sample_rates=%1:channel_layouts=%2,"
                                "ebur128=metadata=1:peak=true")
                     .arg(m_plan.sampleRate)
                     .arg(QString::fromUtf8(outName));
        AVFilterInOut* outputs = avfilter_inout_alloc();
        AVFilterInOut* inputs = avfilter_inout_alloc();
        if (!outputs || !inputs) {
            avfilter_inout_free(&outputs);
            avfilter_inout_free(&inputs);
            throw std::bad_alloc();
        }
        outputs->name = av_strdup("in");
        outputs->filter_ctx = *src;
        inputs->name = av_strdup("out");
        inputs->filter_ctx = *sink;
        const QByteArray text = chain.toUtf8();
        const int r =
            avfilter_graph_parse_ptr(graph.get(), text.constData(), &inputs, &outputs, nullptr);
        avfilter_inout_free(&inputs);
        avfilter_inout_free(&outputs);
        Check(r, "Cannot build the loudness measurement");
        Check(avfilter_graph_config(graph.get(), nullptr),
              "Cannot set up the loudness measurement");
        return graph;
    }

    InStream* Find(int index)
    {
        for (InStream& s : m_streams) {
            if (s.index == index)
                return &s;
        }
        return nullptr;
    }

    // Sparse subtitle streams never hold the input open on their own.
    bool AllDone() const
    {
        for (const InStream& s : m_streams) {
            if (!s.done && s.out->st->codecpar->codec_type != AVMEDIA_TYPE_SUBTITLE)
                return false;
        }
        return true;
    }

    void AddInStream(AVFormatContext* ic, int idx, OutStream* out, bool copy)
    {
        InStream s;
        s.index = idx;
        s.st = ic->streams[idx];
        s.out = out;
        s.copy = copy;
        if (!copy && !out->subtitleDecoder) {
            const AVCodec* codec = avcodec_find_decoder(s.st->codecpar->codec_id);
            if (!codec)
                throw JobError(
                    QStringLiteral("No decoder for \"%1\"")
                        .arg(QString::fromUtf8(avcodec_get_name(s.st->codecpar->codec_id))));
            s.dec.reset(avcodec_alloc_context3(codec));
            if (!s.dec)
                throw std::bad_alloc();
            Check(avcodec_parameters_to_context(s.dec.get(), s.st->codecpar), "Decoder");
            s.dec->pkt_timebase = s.st->time_base;
            s.dec->thread_count = 0;
            s.dec->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
            Check(avcodec_open2(s.dec.get(), codec, nullptr), "Cannot open the decoder");
        }
        m_streams.push_back(std::move(s));
    }

    int64_t StartPts(const InStream& s) const
    {
        return av_rescale_q(m_inputStartUs, kMicros, s.st->time_base);
    }

    // ---- stream copy

    void CopyPacket(InStream& s, AVPacket* pkt)
    {
        const bool video = s.st->codecpar->codec_type == AVMEDIA_TYPE_VIDEO;
        const int64_t ts = pkt->pts != AV_NOPTS_VALUE ? pkt->pts : pkt->dts;
        if (ts == AV_NOPTS_VALUE && !s.started)
            return;
        const int64_t relUs =
            ts == AV_NOPTS_VALUE ? 0 : av_rescale_q(ts, s.st->time_base, kMicros) - m_inputStartUs;
        if (!s.started) {
            if (relUs < m_trimStartUs)
                return;
            if (video && !(pkt->flags & AV_PKT_FLAG_KEY))
                return;
            s.started = true;
        }
        if (m_trimEndUs > 0 && relUs >= m_trimEndUs) {
            s.done = true;
            return;
        }
        AVStream* ost = s.out->st;
        const int64_t base =
            av_rescale_q(m_inputStartUs + m_trimStartUs - m_offsetUs, kMicros, ost->time_base);
        av_packet_rescale_ts(pkt, s.st->time_base, ost->time_base);
        if (pkt->pts != AV_NOPTS_VALUE)
            pkt->pts -= base;
        if (pkt->dts != AV_NOPTS_VALUE)
            pkt->dts -= base;
        if (s.firstPacket) {
            s.firstPacket = false;
            const int64_t dts = pkt->dts != AV_NOPTS_VALUE ? pkt->dts : pkt->pts;
            if (s.out->lastDts != AV_NOPTS_VALUE && dts != AV_NOPTS_VALUE && dts <= s.out->lastDts)
                s.shift = s.out->lastDts + 1 - dts;
        }
        if (pkt->pts != AV_NOPTS_VALUE)
            pkt->pts += s.shift;
        if (pkt->dts != AV_NOPTS_VALUE)
            pkt->dts += s.shift;
        if (pkt->dts != AV_NOPTS_VALUE && s.out->lastDts != AV_NOPTS_VALUE &&
            pkt->dts <= s.out->lastDts) {
            pkt->dts = s.out->lastDts + 1;
            if (pkt->pts != AV_NOPTS_VALUE && pkt->pts < pkt->dts)
                pkt->pts = pkt->dts;
        }
        if (pkt->dts != AV_NOPTS_VALUE)
            s.out->lastDts = pkt->dts;
        const int64_t end = (pkt->pts != AV_NOPTS_VALUE ? pkt->pts : pkt->dts) + pkt->duration;
        if (pkt->pts != AV_NOPTS_VALUE || pkt->dts != AV_NOPTS_VALUE)
            s.out->endUs = std::max(s.out->endUs, av_rescale_q(end, ost->time_base, kMicros));
        pkt->stream_index = ost->index;
        pkt->pos = -1;
        if (s.st->codecpar->codec_type != AVMEDIA_TYPE_SUBTITLE)
            ++m_framesOut;
        if (s.st->codecpar->codec_type != AVMEDIA_TYPE_SUBTITLE && relUs >= 0) {
            ++m_decodedFrames; // a copied packet counts as read
            m_inputReachedUs = std::max(m_inputReachedUs, relUs);
        }
        report(s.out->endUs);
        Check(av_interleaved_write_frame(m_oc.get(), pkt), "Cannot write the output");
    }

    // Text subtitles for MP4/MOV: decoded, then coded again as mov_text on the output timeline.
    void ConvertSubtitle(InStream& s, AVPacket* pkt)
    {
        OutStream& o = *s.out;
        AVSubtitle sub{};
        int got = 0;
        if (avcodec_decode_subtitle2(o.subtitleDecoder.get(), &sub, &got, pkt) < 0 || !got)
            return;
        struct Release {
            AVSubtitle* sub;
            ~Release() { avsubtitle_free(sub); }
        } release{&sub};
        if (sub.pts == AV_NOPTS_VALUE)
            return;
        const int64_t relUs = sub.pts + int64_t(sub.start_display_time) * 1000 - m_inputStartUs;
        if (relUs < m_trimStartUs || (m_trimEndUs > 0 && relUs >= m_trimEndUs))
            return;
        sub.end_display_time -= sub.start_display_time;
        sub.start_display_time = 0;
        std::vector<uint8_t> buffer(1 << 16);
        const int size =
            avcodec_encode_subtitle(o.enc.get(), buffer.data(), int(buffer.size()), &sub);
        if (size <= 0)
            return;
        PacketPtr out = makePacket();
        if (!out || av_new_packet(out.get(), size) < 0)
            throw std::bad_alloc();
        memcpy(out->data, buffer.data(), size_t(size));
        const int64_t outUs = relUs - m_trimStartUs + m_offsetUs;
        out->pts = out->dts = av_rescale_q(outUs, kMicros, o.st->time_base);
        out->duration =
            av_rescale_q(int64_t(sub.end_display_time), AVRational{1, 1000}, o.st->time_base);
        out->stream_index = o.st->index;
        o.endUs = std::max(o.endUs, outUs);
        Check(av_interleaved_write_frame(m_oc.get(), out.get()), "Cannot write the output");
    }

    // ---- decode, filter, encode

    void DecodePacket(InStream& s, AVPacket* pkt)
    {
        // A decoder error costs the packet, never the task, as with the tool; an output that
        // ends up with no frame at all fails at the end, naming the last such error.
        int r = avcodec_send_packet(s.dec.get(), pkt);
        if (r < 0 && r != AVERROR(EAGAIN) && r != AVERROR_EOF) {
            if (r == AVERROR(ENOMEM))
                throw std::bad_alloc();
            m_decodeError = avErrorText(r);
            return;
        }
        FramePtr frame = makeFrame();
        if (!frame)
            throw std::bad_alloc();
        while (!s.done) {
            r = avcodec_receive_frame(s.dec.get(), frame.get());
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
                break;
            if (r < 0) {
                if (r == AVERROR(ENOMEM))
                    throw std::bad_alloc();
                m_decodeError = avErrorText(r);
                break;
            }
            ++m_decodedFrames;
            FilterFrame(s, frame.get());
            av_frame_unref(frame.get());
        }
    }

    void FilterFrame(InStream& s, AVFrame* frame)
    {
        const bool video = s.st->codecpar->codec_type == AVMEDIA_TYPE_VIDEO;
        int64_t pts = frame->best_effort_timestamp;
        if (pts == AV_NOPTS_VALUE) {
            if (s.lastPts == AV_NOPTS_VALUE)
                pts = 0;
            else if (video)
                pts = s.lastPts + std::max<int64_t>(1, av_rescale_q(1, av_inv_q(m_plan.frameRate),
                                                                    s.st->time_base));
            else
                pts = s.lastPts + av_rescale_q(frame->nb_samples, AVRational{1, frame->sample_rate},
                                               s.st->time_base);
        } else {
            pts -= StartPts(s);
        }
        s.lastPts = pts;
        frame->pts = pts;
        int64_t duration = video ? frame->pkt_duration
                                 : av_rescale_q(frame->nb_samples,
                                                AVRational{1, frame->sample_rate}, s.st->time_base);
        if (duration <= 0)
            duration =
                std::max<int64_t>(1, av_rescale_q(1, av_inv_q(m_plan.frameRate), s.st->time_base));
        if (!video && s.graph &&
            (frame->sample_rate != s.srcRate || frame->format != s.srcFormat ||
             frame->ch_layout.nb_channels != s.srcChannels)) {
            // Flush the old graph, then start anew; a graph already at its end has nothing left.
            if (av_buffersrc_close(s.src, s.endPts, AV_BUFFERSRC_FLAG_PUSH) >= 0)
                Drain(s);
            s.graph.reset();
        }
        s.endPts = pts + duration;
        m_inputReachedUs =
            std::max(m_inputReachedUs, av_rescale_q(s.endPts, s.st->time_base, kMicros));
        if (!s.graph)
            BuildGraph(s, frame);
        if (s.done)
            return;
        const int r = av_buffersrc_add_frame(s.src, frame);
        if (r == AVERROR_EOF) {
            s.done = true;
            return;
        }
        Check(r, "Filtering failed");
        Drain(s);
    }

    void BuildGraph(InStream& s, const AVFrame* frame)
    {
        const bool video = s.st->codecpar->codec_type == AVMEDIA_TYPE_VIDEO;
        FilterGraphPtr graph(avfilter_graph_alloc());
        if (!graph)
            throw std::bad_alloc();
        graph->scale_sws_opts = av_strdup("flags=bicubic");
        char args[512];
        const AVRational tb = s.st->time_base;
        QString chain;
        if (m_trimStartUs > 0 || m_trimEndUs > 0) {
            chain = video ? QStringLiteral("trim=") : QStringLiteral("atrim=");
            chain += QStringLiteral("start=%1").arg(Seconds(m_trimStartUs));
            if (m_trimEndUs > 0)
                chain += QStringLiteral(":end=%1").arg(Seconds(m_trimEndUs));
            chain += ',';
        }
        if (video) {
            AVRational sar = frame->sample_aspect_ratio;
            if (sar.num <= 0 || sar.den <= 0)
                sar = AVRational{1, 1};
            snprintf(args, sizeof args,
                     "video_size=%dx%d:pix_fmt=%d:time_base=%d/%d:pixel_aspect=%d/%d", frame->width,
                     frame->height, frame->format, tb.num, tb.den, sar.num, sar.den);
            Check(avfilter_graph_create_filter(&s.src, avfilter_get_by_name("buffer"), "in", args,
                                               nullptr, graph.get()),
                  "Video source");
            Check(avfilter_graph_create_filter(&s.sink, avfilter_get_by_name("buffersink"), "out",
                                               nullptr, nullptr, graph.get()),
                  "Video sink");
            chain +=
                QStringLiteral("fps=fps=%1/%2").arg(m_plan.frameRate.num).arg(m_plan.frameRate.den);
            const OptionLines& c = m_plan.crop;
            if (c.hasCrop())
                chain += QStringLiteral(",crop=w=iw-%1:h=ih-%2:x=%3:y=%4:exact=1")
                             .arg(c.cropLeft + c.cropRight)
                             .arg(c.cropTop + c.cropBottom)
                             .arg(c.cropLeft)
                             .arg(c.cropTop);
            const int w = m_plan.outWidth - m_plan.padLeft - m_plan.padRight;
            const int h = m_plan.outHeight - m_plan.padTop - m_plan.padBottom;
            chain += QStringLiteral(",scale=%1:%2").arg(w).arg(h);
            if (m_plan.padLeft || m_plan.padRight || m_plan.padTop || m_plan.padBottom)
                chain += QStringLiteral(",pad=%1:%2:%3:%4:color=0x%5")
                             .arg(m_plan.outWidth)
                             .arg(m_plan.outHeight)
                             .arg(m_plan.padLeft)
                             .arg(m_plan.padTop)
                             .arg(m_plan.padColor, 6, 16, QChar('0'));
            if (m_plan.pixFmt == AV_PIX_FMT_PAL8) // one palette made from the whole file
                chain += QStringLiteral(",split[all][each];[all]palettegen[palette];"
                                        "[each][palette]paletteuse");
            else
                chain += QStringLiteral(",format=pix_fmts=%1")
                             .arg(QString::fromUtf8(av_get_pix_fmt_name(m_plan.pixFmt)));
        } else {
            char layout[128] = {};
            if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
                AVChannelLayout def;
                av_channel_layout_default(&def, frame->ch_layout.nb_channels);
                av_channel_layout_describe(&def, layout, sizeof layout);
                av_channel_layout_uninit(&def);
            } else {
                av_channel_layout_describe(&frame->ch_layout, layout, sizeof layout);
            }
            snprintf(args, sizeof args,
                     "time_base=%d/%d:sample_rate=%d:sample_fmt=%s:channel_layout=%s", tb.num,
                     tb.den, frame->sample_rate,
                     av_get_sample_fmt_name(AVSampleFormat(frame->format)), layout);
            Check(avfilter_graph_create_filter(&s.src, avfilter_get_by_name("abuffer"), "in", args,
                                               nullptr, graph.get()),
                  "Audio source");
            Check(avfilter_graph_create_filter(&s.sink, avfilter_get_by_name("abuffersink"), "out",
                                               nullptr, nullptr, graph.get()),
                  "Audio sink");
            if (m_plan.loudnessTarget < 0) {
                chain +=
                    QStringLiteral("volume=volume=%1dB,").arg(QString::number(m_gainDb, 'f', 3));
                if (m_limitPeaks)
                    chain += QStringLiteral("alimiter=limit=%1:level=0:attack=5:release=50,")
                                 .arg(QString::number(kPeakCeiling, 'f', 4));
            } else if (m_plan.volume != 1.0) {
                chain += QStringLiteral("volume=%1,").arg(QString::number(m_plan.volume, 'f', 6));
            }
            AVChannelLayout outLayout;
            av_channel_layout_default(&outLayout, m_plan.channels);
            char outName[128] = {};
            av_channel_layout_describe(&outLayout, outName, sizeof outName);
            av_channel_layout_uninit(&outLayout);
            chain += QStringLiteral("aformat=sample_fmts=%1:sample_rates=%2:channel_layouts=%3")
                         .arg(QString::fromUtf8(av_get_sample_fmt_name(m_plan.sampleFmt)))
                         .arg(m_plan.sampleRate)
                         .arg(QString::fromUtf8(outName));
            s.srcRate = frame->sample_rate;
            s.srcFormat = frame->format;
            s.srcChannels = frame->ch_layout.nb_channels;
        }
        AVFilterInOut* outputs = avfilter_inout_alloc();
        AVFilterInOut* inputs = avfilter_inout_alloc();
        if (!outputs || !inputs) {
            avfilter_inout_free(&outputs);
            avfilter_inout_free(&inputs);
            throw std::bad_alloc();
        }
        outputs->name = av_strdup("in");
        outputs->filter_ctx = s.src;
        inputs->name = av_strdup("out");
        inputs->filter_ctx = s.sink;
        const QByteArray text = chain.toUtf8();
        int r = avfilter_graph_parse_ptr(graph.get(), text.constData(), &inputs, &outputs, nullptr);
        avfilter_inout_free(&inputs);
        avfilter_inout_free(&outputs);
        Check(r, "Cannot build the filters");
        Check(avfilter_graph_config(graph.get(), nullptr), "Cannot set up the filters");
        if (!video) {
            const AVCodecContext* enc = s.out->enc.get();
            if (enc->frame_size > 0 &&
                !(enc->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE))
                av_buffersink_set_frame_size(s.sink, unsigned(enc->frame_size));
        }
        s.graph = std::move(graph);
    }

    void Drain(InStream& s)
    {
        FramePtr out = makeFrame();
        if (!out)
            throw std::bad_alloc();
        for (;;) {
            const int r = av_buffersink_get_frame(s.sink, out.get());
            if (r == AVERROR(EAGAIN))
                return;
            if (r == AVERROR_EOF) {
                if (m_trimEndUs > 0)
                    s.done = true;
                return;
            }
            Check(r, "Filtering failed");
            if (s.st->codecpar->codec_type == AVMEDIA_TYPE_VIDEO)
                EncodeVideo(s, out.get());
            else
                EncodeAudio(s, out.get());
            av_frame_unref(out.get());
        }
    }

    void EncodeVideo(InStream& s, AVFrame* frame)
    {
        OutStream& o = *s.out;
        AVCodecContext* enc = o.enc.get();
        const AVRational sinkTb = av_buffersink_get_time_base(s.sink);
        int64_t pts = av_rescale_q(frame->pts, sinkTb, enc->time_base) -
                      av_rescale_q(m_trimStartUs, kMicros, enc->time_base) +
                      av_rescale_q_rnd(m_offsetUs, kMicros, enc->time_base,
                                       AVRounding(AV_ROUND_UP | AV_ROUND_PASS_MINMAX));
        if (pts < 0 || (o.lastVideoPts != AV_NOPTS_VALUE && pts <= o.lastVideoPts))
            return;
        o.lastVideoPts = pts;
        ++m_framesOut;
        frame->pts = pts;
        frame->pict_type = AV_PICTURE_TYPE_NONE;
        frame->sample_aspect_ratio = enc->sample_aspect_ratio;
        if (m_hooks.frameHook)
            RunFrameHook(frame);
        if (m_hooks.previewWanted && m_hooks.preview && m_hooks.previewWanted())
            m_hooks.preview(PreviewPicture(frame));
        o.endUs = std::max(o.endUs, av_rescale_q(pts + 1, enc->time_base, kMicros));
        report(o.endUs);
        SendToEncoder(o, frame);
    }

    void EncodeAudio(InStream& s, AVFrame* frame)
    {
        OutStream& o = *s.out;
        AVCodecContext* enc = o.enc.get();
        if (!o.fifo) {
            o.fifo.reset(av_audio_fifo_alloc(enc->sample_fmt, enc->ch_layout.nb_channels,
                                             std::max(enc->frame_size, 1024)));
            if (!o.fifo)
                throw std::bad_alloc();
        }
        if (m_audioOffsetPending) {
            // Each input starts where the output has got to, so joined parts stay in step; a
            // part whose sound ended early is followed by silence up to there.
            const int64_t start = av_rescale_q(m_offsetUs, kMicros, enc->time_base);
            if (start > o.nextSample)
                QueueSilence(o, start - o.nextSample);
            m_audioOffsetPending = false;
        }
        QueueSamples(o, frame->extended_data, frame->nb_samples);
        ++m_framesOut;
    }

    void QueueSamples(OutStream& o, uint8_t** data, int count)
    {
        if (av_audio_fifo_write(o.fifo.get(), reinterpret_cast<void**>(data), count) < count)
            throw std::bad_alloc();
        o.nextSample += count;
        o.endUs = std::max(o.endUs, av_rescale_q(o.nextSample, o.enc->time_base, kMicros));
        report(o.endUs);
        SendQueuedAudio(o, false);
    }

    void QueueSilence(OutStream& o, int64_t count)
    {
        constexpr int kChunk = 4096;
        FramePtr silence = AudioFrame(o, int(std::min<int64_t>(count, kChunk)));
        av_samples_set_silence(silence->extended_data, 0, silence->nb_samples,
                               o.enc->ch_layout.nb_channels, o.enc->sample_fmt);
        while (count > 0) {
            const int n = int(std::min<int64_t>(count, silence->nb_samples));
            QueueSamples(o, silence->extended_data, n);
            count -= n;
        }
    }

    FramePtr AudioFrame(const OutStream& o, int samples)
    {
        FramePtr f = makeFrame();
        if (!f)
            throw std::bad_alloc();
        f->format = o.enc->sample_fmt;
        f->sample_rate = o.enc->sample_rate;
        f->nb_samples = samples;
        Check(av_channel_layout_copy(&f->ch_layout, &o.enc->ch_layout), "Audio frame");
        Check(av_frame_get_buffer(f.get(), 0), "Audio frame");
        return f;
    }

    // Hands the queued sound to the encoder in its frame size; with `last`, the rest too.
    void SendQueuedAudio(OutStream& o, bool last)
    {
        if (!o.fifo)
            return;
        const AVCodecContext* enc = o.enc.get();
        const bool fixed =
            enc->frame_size > 0 && !(enc->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE);
        for (;;) {
            const int queued = av_audio_fifo_size(o.fifo.get());
            if (queued <= 0 || (fixed && queued < enc->frame_size && !last))
                return;
            const int n = fixed ? std::min(queued, enc->frame_size) : queued;
            FramePtr f = AudioFrame(o, n);
            if (av_audio_fifo_read(o.fifo.get(), reinterpret_cast<void**>(f->extended_data), n) < n)
                throw JobError(QStringLiteral("Audio queue"));
            f->pts = o.sentSample;
            o.sentSample += n;
            SendToEncoder(o, f.get());
        }
    }

    void SendToEncoder(OutStream& o, const AVFrame* frame)
    {
        if (o.split) {
            QString error;
            if (!o.split->send(
                    frame, [&](AVPacket* pkt) { WritePacket(o, pkt); }, &error))
                throw JobError(error);
            return;
        }
        int r = avcodec_send_frame(o.enc.get(), frame);
        if (r == AVERROR_EOF)
            return;
        Check(r, "Encoding failed");
        ReceivePackets(o);
    }

    void ReceivePackets(OutStream& o)
    {
        PacketPtr pkt = makePacket();
        if (!pkt)
            throw std::bad_alloc();
        for (;;) {
            const int r = avcodec_receive_packet(o.enc.get(), pkt.get());
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
                return;
            Check(r, "Encoding failed");
            WritePacket(o, pkt.get());
        }
    }

    void WritePacket(OutStream& o, AVPacket* pkt)
    {
        av_packet_rescale_ts(pkt, o.enc->time_base, o.st->time_base);
        pkt->stream_index = o.st->index;
        Check(av_interleaved_write_frame(m_oc.get(), pkt), "Cannot write the output");
    }

    // ---- pictures for the program

    QImage ToImage(const AVFrame* frame, int width, int height)
    {
        QImage image(width, height, QImage::Format_RGB32);
        m_toRgb.reset(sws_getCachedContext(
            m_toRgb.release(), frame->width, frame->height, AVPixelFormat(frame->format), width,
            height, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr));
        if (!m_toRgb || image.isNull())
            return {};
        uint8_t* dst[4] = {image.bits(), nullptr, nullptr, nullptr};
        const int dstStride[4] = {int(image.bytesPerLine()), 0, 0, 0};
        sws_scale(m_toRgb.get(), frame->data, frame->linesize, 0, frame->height, dst, dstStride);
        return image;
    }

    QImage PreviewPicture(const AVFrame* frame)
    {
        // At most 320 pixels wide, in the picture's display shape.
        AVRational sar =
            frame->sample_aspect_ratio.num > 0 ? frame->sample_aspect_ratio : AVRational{1, 1};
        const double displayW = frame->width * av_q2d(sar);
        int w = std::min(320, std::max(2, int(displayW + 0.5)));
        int h = std::max(2, int(w * frame->height / displayW + 0.5));
        return ToImage(frame, w, h);
    }

    void RunFrameHook(AVFrame* frame)
    {
        QImage image = ToImage(frame, frame->width, frame->height);
        if (image.isNull())
            return;
        m_hooks.frameHook(image);
        if (image.size() != QSize(frame->width, frame->height))
            image = image.scaled(frame->width, frame->height);
        image = image.convertToFormat(QImage::Format_RGB32);
        Check(av_frame_make_writable(frame), "Frame hook");
        m_fromRgb.reset(sws_getCachedContext(
            m_fromRgb.release(), frame->width, frame->height, AV_PIX_FMT_BGRA, frame->width,
            frame->height, AVPixelFormat(frame->format), SWS_BILINEAR, nullptr, nullptr, nullptr));
        if (!m_fromRgb)
            return;
        const uint8_t* src[4] = {image.constBits(), nullptr, nullptr, nullptr};
        const int srcStride[4] = {int(image.bytesPerLine()), 0, 0, 0};
        sws_scale(m_fromRgb.get(), src, srcStride, 0, frame->height, frame->data, frame->linesize);
    }

    void report(int64_t positionUs)
    {
        if (m_hooks.progress)
            m_hooks.progress(positionUs);
    }

    // ---- end

    void Finish()
    {
        if (!m_headerWritten)
            return;
        m_streams.clear();
        std::vector<OutStream*> encoded{&m_video, &m_audio};
        for (const auto& o : m_extraAudio)
            encoded.push_back(o.get());
        for (OutStream* o : encoded)
            if (o != &m_video && o->enc)
                SendQueuedAudio(*o, true);
        for (OutStream* o : encoded) {
            if (!o->enc)
                continue;
            if (o->split) {
                const bool complete = !(m_hooks.stop && m_hooks.stop->load());
                QString error;
                if (!o->split->finish(
                        complete, [&](AVPacket* pkt) { WritePacket(*o, pkt); }, &error))
                    throw JobError(error);
                o->split.reset();
                continue;
            }
            const int r = avcodec_send_frame(o->enc.get(), nullptr);
            if (r >= 0)
                ReceivePackets(*o);
        }
        m_headerWritten = false;
        Check(av_write_trailer(m_oc.get()), "Cannot finish the output");
    }

    const std::vector<InputFacts>& m_inputs;
    const OutputPlan& m_plan;
    const JobHooks& m_hooks;
    OutputFile m_file; // outlives m_oc, which writes through it
    OutputContextPtr m_oc;
    bool m_headerWritten = false;
    OutStream m_video;
    OutStream m_audio;
    std::vector<std::unique_ptr<OutStream>> m_extraAudio; // further tracks of the first input
    std::vector<std::unique_ptr<OutStream>> m_subtitles;
    AVStream* m_cover = nullptr; // attached picture stream of the output
    AVRational m_inputSar{0, 1};
    std::vector<InStream> m_streams;
    InputContextPtr m_firstInput;
    int64_t m_inputStartUs = 0;
    int64_t m_trimStartUs = 0;
    int64_t m_trimEndUs = -1;
    int64_t m_offsetUs = 0;
    bool m_audioOffsetPending = true;
    double m_gainDb = 0;          // loudness normalisation of the current input
    bool m_limitPeaks = false;    // the gain would push true peaks past the ceiling
    int64_t m_decodedFrames = 0;  // frames decoded (or packets copied) from every input
    int64_t m_framesOut = 0;      // frames given to the encoders or packets copied
    int64_t m_inputReachedUs = 0; // end of the last frame read, on the input's own timeline
    QString m_decodeError;        // the last decoder error, for a task that ends with nothing
    QString m_warning;            // kept part of a damaged input: where and why it broke off
    SwsPtr m_toRgb;
    SwsPtr m_fromRgb;
};

} // namespace

JobOutcome runJob(const std::vector<InputFacts>& inputs, const OutputPlan& plan,
                  const JobHooks& hooks, QString* error, QString* warning)
{
    Job job(inputs, plan, hooks);
    QString ignored;
    return job.Run(error, warning ? warning : &ignored);
}

} // namespace quillon::media
