/*
 * Builds and writes a job's output file. open() creates the muxer context and takes or opens the
 * first input for its metadata, chapters, subtitle streams and cover. It adds the planned video,
 * audio, extra audio and subtitle streams, copied or with encoders, attaches the cover in the form
 * the plan asks, opens the part file and writes the header. The pipelines then call writePacket
 * for copied packets, and queueSamples, queueSilence or encode for encoded ones; sound goes
 * through a FIFO per stream so fixed-size encoders get whole frames. finish() drains the FIFOs and
 * encoders and writes the trailer, only after a header was written.
 */
#include "media/ff_job_output.h"
#include "media/ff_encoder_setup.h"
#include "media/ff_picture_block.h"
#include "media/output_staging.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <climits>
#include <cstring>

namespace quillon::media {
namespace {

// Scales a JPEG or PNG picture down to at most `maxSide` pixels a side, in its own format.
// False when it cannot be read or written again (the picture is left as it was).
bool ShrinkPicture(QByteArray* data, QSize* size, int maxSide)
{
    // The reader detects the format from the bytes themselves, not from a file name.
    QBuffer buffer(data);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    const QImage picture = reader.read();
    if (picture.isNull())
        return false;
    // The picture is fitted inside a maxSide square keeping its shape, so 1200x800 with maxSide
    // 500 becomes about 500x333.
    const QImage smaller =
        picture.scaled(maxSide, maxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QByteArray scaled;
    QBuffer out(&scaled);
    out.open(QIODevice::WriteOnly);
    // JPEG is saved again at quality 90 and PNG with its default setting. On failure *data and
    // *size stay as they were.
    if (!smaller.save(&out, format.constData(), format == "jpeg" ? 90 : -1))
        return false;
    *data = scaled;
    *size = smaller.size();
    return true;
}

// Throws instead of returning null, so callers never check the result.
AVStream* NewStream(AVFormatContext* oc)
{
    AVStream* st = avformat_new_stream(oc, nullptr);
    if (!st)
        throw std::bad_alloc();
    return st;
}

} // namespace

JobOutput::JobOutput(const std::vector<InputFacts>& inputs, const OutputPlan& plan,
                     const JobHooks& hooks)
    : m_inputs(inputs), m_plan(plan), m_hooks(hooks)
{
}

int64_t JobOutput::endUs() const
{
    // Only the main video and audio streams count, and only when they exist.
    return std::max(m_video.st ? m_video.endUs : 0, m_audio.st ? m_audio.endUs : 0);
}

// ---- opening

void JobOutput::open()
{
    // The muxer comes from the plan, so the file name only names the context.
    AVFormatContext* raw = nullptr;
    const QByteArray path = m_plan.fileName.toUtf8();
    checkAv(avformat_alloc_output_context2(&raw, m_plan.muxer, nullptr, path.constData()),
            "Cannot prepare the output");
    m_oc.reset(raw);
    m_oc->max_delay = 700000; // the tool's muxing delay; MPEG streams underflow without it
    const bool globalHeader = m_plan.muxer->flags & AVFMT_GLOBALHEADER;

    // Metadata and chapters from the first input, as the ffmpeg tool copies them.
    if (m_inputs[0].opened && *m_inputs[0].opened)
        m_firstInput = std::move(*m_inputs[0].opened);
    else
        m_firstInput = openJobInput(m_inputs[0], m_hooks);
    // Input tags are copied first, then the encoder tag, then the option lines' tags override
    // them. av_dict_set with a null value deletes a tag, so an empty value removes it.
    av_dict_copy(&m_oc->metadata, m_firstInput->metadata, 0);
    av_dict_set(&m_oc->metadata, "encoder", LIBAVFORMAT_IDENT, 0);
    for (const auto& [key, value] : m_plan.crop.metadata)
        av_dict_set(&m_oc->metadata, key.constData(), value.isEmpty() ? nullptr : value.constData(),
                    0);
    copyChapters();

    if (m_plan.video)
        addVideoStream(globalHeader);
    if (m_plan.audio)
        addAudioStream(globalHeader);
    if (m_plan.allAudioTracks)
        addExtraAudioTracks(globalHeader);
    if (m_plan.subtitleCopy)
        addSubtitleTracks();
    // The cover index is checked against the context actually opened before indexing its streams.
    const AVStream* coverIn =
        m_inputs[0].coverStream >= 0 && unsigned(m_inputs[0].coverStream) < m_firstInput->nb_streams
            ? m_firstInput->streams[m_inputs[0].coverStream]
            : nullptr;
    if (coverIn) {
        const AVPacket& pic = coverIn->attached_pic;
        m_coverPicture.codec = coverIn->codecpar->codec_id;
        m_coverPicture.data = QByteArray(reinterpret_cast<const char*>(pic.data), pic.size);
        m_coverPicture.width = coverIn->codecpar->width;
        m_coverPicture.height = coverIn->codecpar->height;
        // Keeping the source stream lets addCover copy its codec parameters. It is cleared after
        // shrinking because those parameters no longer match the new bytes.
        m_coverPicture.from = coverIn;
        // The source's own picture is held to the largest size as a folder's is.
        const int maxSide = m_plan.crop.coverMaxSide;
        QSize size;
        if (maxSide > 0 && (m_coverPicture.width > maxSide || m_coverPicture.height > maxSide) &&
            ShrinkPicture(&m_coverPicture.data, &size, maxSide)) {
            m_coverPicture.width = size.width();
            m_coverPicture.height = size.height();
            m_coverPicture.from = nullptr;
        }
    }
    // The input's own cover takes precedence: the cover file is only read when the input has none.
    if (m_plan.cover != OutputPlan::Cover::None &&
        (coverIn || (!m_plan.crop.coverFile.isEmpty() && loadCoverFile(&m_coverPicture))))
        addCover(m_coverPicture);
    // Without new ReplayGain values, loudness tags are dropped whenever a loudness target, a
    // volume change or joining alters the level.
    if (m_replayGain)
        writeReplayGainTags(m_oc.get(), m_audio.st, *m_replayGain);
    else if (m_plan.audio && (m_plan.loudnessTarget < 0 || m_plan.volume != 1.0 || m_plan.join))
        dropLoudnessTags(m_oc.get()); // they speak of the source's loudness
    // Muxers flagged AVFMT_NOFILE do their own I/O and get no file here.
    if (!(m_plan.muxer->flags & AVFMT_NOFILE)) {
        QString err;
        // Written under its part name; the engine names it when it is complete.
        if (!m_file.open(partFileName(m_plan.fileName), &err))
            throw JobError(err);
        m_oc->pb = m_file.io();
        m_oc->flags |= AVFMT_FLAG_CUSTOM_IO;
        // The output is a seekable file: write it in whole buffers, not a call per packet.
        m_oc->flush_packets = 0;
    }
    // The header must be written before the cover packet can be.
    checkAv(avformat_write_header(m_oc.get(), nullptr), "Cannot write the output header");
    // Only with this flag set does finish() drain the encoders and write the trailer.
    m_headerWritten = true;
    // m_cover is only set for the Stream form of cover.
    if (m_cover)
        writeCoverPicture(m_coverPicture);
}

// The picture stream: copied from the first input holding one, or encoded as planned.
void JobOutput::addVideoStream(bool globalHeader)
{
    m_video.st = NewStream(m_oc.get());
    if (m_plan.videoCopy) {
        setupCopyStream(m_video, AVMEDIA_TYPE_VIDEO);
        return;
    }
    // The input aspect comes from the stream, else from its codec parameters. withFirstStream
    // throws when no input has a video stream.
    withFirstStream(AVMEDIA_TYPE_VIDEO, [&](AVStream* in) {
        m_inputSar = in->sample_aspect_ratio.num > 0 ? in->sample_aspect_ratio
                                                     : in->codecpar->sample_aspect_ratio;
    });
    // The encoder the settings check opened serves when its pixel shape is the one wanted.
    const bool givenShape = m_plan.displayAspect.num > 0;
    const AVRational sar = givenShape ? AVRational{0, 1} : scaledAspect();
    // An encoder opened earlier is reused unless its pixel aspect differs from the one computed
    // here. An unopened one is kept and gets the aspect before opening.
    if (m_plan.videoEncoderContext && *m_plan.videoEncoderContext) {
        m_video.enc = std::move(*m_plan.videoEncoderContext);
        if (!givenShape && avcodec_is_open(m_video.enc.get()) &&
            av_cmp_q(m_video.enc->sample_aspect_ratio, sar) != 0)
            m_video.enc.reset();
    }
    if (!m_video.enc)
        m_video.enc = makeVideoEncoder(m_plan, globalHeader);
    if (!m_video.enc)
        throw std::bad_alloc();
    QString err;
    if (!avcodec_is_open(m_video.enc.get())) {
        if (!givenShape)
            m_video.enc->sample_aspect_ratio = sar;
        if (!openEncoder(m_video.enc.get(), m_plan, &err))
            throw JobError(err);
    }
    // Parameters are taken after opening so that they include the encoder's header data.
    checkAv(avcodec_parameters_from_context(m_video.st->codecpar, m_video.enc.get()),
            "Video stream");
    m_video.st->time_base = m_video.enc->time_base;
    m_video.st->avg_frame_rate = m_plan.frameRate;
    m_video.st->sample_aspect_ratio = m_video.enc->sample_aspect_ratio;
    copyStreamMetadata(m_video, true);
}

// The sound stream: copied from the first input holding one, or encoded as planned (by the
// encoder the settings check opened, when planning came right before).
void JobOutput::addAudioStream(bool globalHeader)
{
    m_audio.st = NewStream(m_oc.get());
    if (m_plan.audioCopy) {
        setupCopyStream(m_audio, AVMEDIA_TYPE_AUDIO);
        return;
    }
    if (m_plan.audioEncoderContext && *m_plan.audioEncoderContext)
        m_audio.enc = std::move(*m_plan.audioEncoderContext);
    else
        m_audio.enc = makeAudioEncoder(m_plan, globalHeader);
    if (!m_audio.enc)
        throw std::bad_alloc();
    QString err;
    if (!avcodec_is_open(m_audio.enc.get()) && !openEncoder(m_audio.enc.get(), m_plan, &err))
        throw JobError(err);
    checkAv(avcodec_parameters_from_context(m_audio.st->codecpar, m_audio.enc.get()),
            "Audio stream");
    // A split encoder is built only for more than one thread, after the stream parameters come
    // from the main encoder.
    if (m_hooks.audioSplitThreads > 1)
        m_audio.split =
            SplitAudioEncoder::create(m_plan, m_audio.enc.get(), m_hooks.audioSplitThreads);
    m_audio.st->time_base = m_audio.enc->time_base;
    copyStreamMetadata(m_audio, false);
}

// The other audio tracks of the first input, after the picked one, each encoded with the
// output's settings and keeping its language and title.
void JobOutput::addExtraAudioTracks(bool globalHeader)
{
    AVFormatContext* ic = m_firstInput.get();
    // The stream is picked again the same way, so the track already output as main audio is
    // skipped.
    const int picked = pickAudioStream(ic, m_inputs[0].lines);
    for (unsigned i = 0; i < ic->nb_streams; ++i) {
        AVStream* in = ic->streams[i];
        // Unlike pickAudioStream, a decoder is required here.
        if (int(i) == picked || !isConvertibleAudio(in) ||
            !avcodec_find_decoder(in->codecpar->codec_id))
            continue;
        auto o = std::make_unique<OutStream>();
        o->source = int(i);
        o->st = NewStream(m_oc.get());
        o->enc = makeAudioEncoder(m_plan, globalHeader);
        QString err;
        if (!o->enc || !openEncoder(o->enc.get(), m_plan, &err))
            throw JobError(err);
        checkAv(avcodec_parameters_from_context(o->st->codecpar, o->enc.get()), "Audio stream");
        o->st->time_base = o->enc->time_base;
        // The extra tracks never carry the default flag.
        o->st->disposition = in->disposition & ~AV_DISPOSITION_DEFAULT;
        av_dict_copy(&o->st->metadata, in->metadata, 0);
        // The encoder tag names the codec actually used, in the "Lavc <name>" form.
        const QByteArray name = QByteArray("Lavc ") + o->enc->codec->name;
        av_dict_set(&o->st->metadata, "encoder", name.constData(), 0);
        m_extraAudio.push_back(std::move(o));
    }
}

// Every subtitle stream of the first input the container can hold: copied, or text
// subtitles converted to mov_text for MP4/MOV.
void JobOutput::addSubtitleTracks()
{
    AVFormatContext* ic = m_firstInput.get();
    for (unsigned i = 0; i < ic->nb_streams; ++i) {
        const AVStream* in = ic->streams[i];
        if (in->codecpar->codec_type != AVMEDIA_TYPE_SUBTITLE)
            continue;
        // Streams the container cannot hold, in either form, get no output stream.
        const SubtitleHandling how = subtitleHandling(m_plan.muxer, in->codecpar->codec_id);
        if (how == SubtitleHandling::Drop)
            continue;
        auto o = std::make_unique<OutStream>();
        o->source = int(i);
        o->st = NewStream(m_oc.get());
        if (how == SubtitleHandling::Copy)
            setupCopyFrom(*o, in, false);
        else
            addMovTextTrack(*o, in);
        m_subtitles.push_back(std::move(o));
    }
}

// A text subtitle stream decoded and coded again as mov_text.
void JobOutput::addMovTextTrack(OutStream& o, const AVStream* in)
{
    const AVCodec* decoder = avcodec_find_decoder(in->codecpar->codec_id);
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_MOV_TEXT);
    o.subtitleDecoder.reset(avcodec_alloc_context3(decoder));
    o.enc.reset(avcodec_alloc_context3(encoder));
    if (!o.subtitleDecoder || !o.enc)
        throw std::bad_alloc();
    checkAv(avcodec_parameters_to_context(o.subtitleDecoder.get(), in->codecpar),
            "Subtitle decoder");
    // The decoder needs the packet time base to give subtitles correct times.
    o.subtitleDecoder->pkt_timebase = in->time_base;
    checkAv(avcodec_open2(o.subtitleDecoder.get(), decoder, nullptr),
            "Cannot open the subtitle decoder");
    const AVCodecContext* dec = o.subtitleDecoder.get();
    // The source's header, such as ASS styles, is given to the encoder with a zero byte after it.
    // Allocating it with av_mallocz lets the codec context own and free it.
    if (dec->subtitle_header_size > 0) {
        o.enc->subtitle_header =
            static_cast<uint8_t*>(av_mallocz(size_t(dec->subtitle_header_size) + 1));
        if (!o.enc->subtitle_header)
            throw std::bad_alloc();
        memcpy(o.enc->subtitle_header, dec->subtitle_header, size_t(dec->subtitle_header_size));
        o.enc->subtitle_header_size = dec->subtitle_header_size;
    }
    // A millisecond time base, matching the display times of decoded subtitles.
    o.enc->time_base = AVRational{1, 1000};
    checkAv(avcodec_open2(o.enc.get(), encoder, nullptr), "Cannot open the subtitle encoder");
    checkAv(avcodec_parameters_from_context(o.st->codecpar, o.enc.get()), "Subtitle stream");
    o.st->time_base = o.enc->time_base;
    o.st->disposition = in->disposition;
    av_dict_copy(&o.st->metadata, in->metadata, 0);
}

bool JobOutput::loadCoverFile(CoverPicture* cover) const
{
    // Unreadable files, formats other than JPEG and PNG, and a failed shrink all return false,
    // leaving *cover untouched.
    QFile file(m_plan.crop.coverFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray data = file.readAll();
    QByteArray format;
    QSize size;
    {
        QBuffer buffer(&data);
        QImageReader reader(&buffer);
        format = reader.format();
        // The size is read from the header without decoding the picture, so an unreadable picture
        // gives an invalid size.
        size = reader.size();
    }
    if (format != "jpeg" && format != "png")
        return false;
    const int maxSide = m_plan.crop.coverMaxSide;
    if (maxSide > 0 && (size.width() > maxSide || size.height() > maxSide) &&
        !ShrinkPicture(&data, &size, maxSide))
        return false;
    if (!size.isValid() || data.isEmpty())
        return false;
    cover->codec = format == "png" ? AV_CODEC_ID_PNG : AV_CODEC_ID_MJPEG;
    cover->data = data;
    cover->width = size.width();
    cover->height = size.height();
    cover->from = nullptr;
    return true;
}

// The cover picture of an audio source, in the form the container keeps it.
void JobOutput::addCover(const CoverPicture& cover)
{
    // The form depends on the container. Stream adds an attached picture stream. VorbisComment
    // stores a base64 FLAC picture block in the audio stream's tags, and needs an audio stream.
    // Attachment stores the bytes as an attachment stream's extradata.
    switch (m_plan.cover) {
    case OutputPlan::Cover::None:
        return;
    case OutputPlan::Cover::Stream:
        m_cover = NewStream(m_oc.get());
        if (cover.from) {
            checkAv(avcodec_parameters_copy(m_cover->codecpar, cover.from->codecpar),
                    "Cover picture");
            av_dict_copy(&m_cover->metadata, cover.from->metadata, 0);
        } else {
            m_cover->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
            m_cover->codecpar->codec_id = cover.codec;
            m_cover->codecpar->width = cover.width;
            m_cover->codecpar->height = cover.height;
            av_dict_set(&m_cover->metadata, "comment", "Cover (front)", 0);
        }
        // A zero tag lets the muxer choose its own for the codec.
        m_cover->codecpar->codec_tag = 0;
        m_cover->disposition = AV_DISPOSITION_ATTACHED_PIC;
        m_cover->time_base = AVRational{1, 90000};
        return;
    case OutputPlan::Cover::VorbisComment: {
        if (!m_audio.st)
            return;
        const QByteArray text =
            flacPictureBlock(cover.codec, cover.width, cover.height, cover.data).toBase64();
        av_dict_set(&m_audio.st->metadata, "METADATA_BLOCK_PICTURE", text.constData(), 0);
        return;
    }
    case OutputPlan::Cover::Attachment: {
        AVStream* st = NewStream(m_oc.get());
        st->codecpar->codec_type = AVMEDIA_TYPE_ATTACHMENT;
        st->codecpar->codec_id = cover.codec;
        // The buffer is zeroed and padded as libavcodec expects of extradata.
        const size_t size = size_t(cover.data.size());
        st->codecpar->extradata =
            static_cast<uint8_t*>(av_mallocz(size + AV_INPUT_BUFFER_PADDING_SIZE));
        if (!st->codecpar->extradata)
            throw std::bad_alloc();
        memcpy(st->codecpar->extradata, cover.data.constData(), size);
        st->codecpar->extradata_size = int(size);
        const bool png = cover.codec == AV_CODEC_ID_PNG;
        av_dict_set(&st->metadata, "filename", png ? "cover.png" : "cover.jpg", 0);
        av_dict_set(&st->metadata, "mimetype", png ? "image/png" : "image/jpeg", 0);
        return;
    }
    }
}

// The picture goes first: some muxers hold the sound back until they have it.
void JobOutput::writeCoverPicture(const CoverPicture& cover)
{
    // A single key packet at time 0. av_write_frame writes it at once rather than through the
    // interleaving queue.
    PacketPtr pic(av_packet_alloc());
    if (!pic || av_new_packet(pic.get(), int(cover.data.size())) < 0)
        throw std::bad_alloc();
    memcpy(pic->data, cover.data.constData(), size_t(cover.data.size()));
    pic->stream_index = m_cover->index;
    pic->pts = pic->dts = 0;
    pic->flags |= AV_PKT_FLAG_KEY;
    checkAv(av_write_frame(m_oc.get(), pic.get()), "Cannot write the cover picture");
}

// Sample aspect of the scaled picture: the scaler keeps the display shape of the input.
AVRational JobOutput::scaledAspect() const
{
    // The display shape is kept across cropping and scaling. A 1920x1080 square-pixel input scaled
    // to 720x576 gives 1*(576*1920)/(720*1080) = 64/45.
    const InputFacts* in = firstVideoInput();
    AVRational sar = m_inputSar.num > 0 ? m_inputSar : AVRational{1, 1};
    if (!in || !m_plan.scaledWidth)
        return sar;
    const int srcW = in->width - m_plan.crop.cropLeft - m_plan.crop.cropRight;
    const int srcH = in->height - m_plan.crop.cropTop - m_plan.crop.cropBottom;
    AVRational r = av_mul_q(sar, AVRational{m_plan.scaledHeight * srcW, m_plan.scaledWidth * srcH});
    av_reduce(&r.num, &r.den, r.num, r.den, INT_MAX);
    return r;
}

const InputFacts* JobOutput::firstVideoInput() const
{
    for (const InputFacts& in : m_inputs) {
        // An input that excludes video with "vn" is passed over even when it has pictures.
        if (in.hasVideo && !in.lines.noVideo)
            return &in;
    }
    return nullptr;
}

// Calls fn(stream) with the wanted stream of the first input that has one.
template <typename Fn> void JobOutput::withFirstStream(AVMediaType type, Fn fn)
{
    // Inputs after the first are opened only for the search and closed at the end of each pass.
    // The search throws when no input has the stream type.
    for (size_t k = 0; k < m_inputs.size(); ++k) {
        const InputFacts& in = m_inputs[k];
        InputContextPtr other;
        AVFormatContext* ic =
            k == 0 ? m_firstInput.get() : (other = openJobInput(in, m_hooks)).get();
        const int idx = pickStream(ic, in.lines, type);
        if (idx >= 0) {
            fn(ic->streams[idx]);
            return;
        }
    }
    throw JobError(QStringLiteral("The input has no stream to copy"));
}

void JobOutput::setupCopyStream(OutStream& out, AVMediaType type)
{
    withFirstStream(type,
                    [&](AVStream* in) { setupCopyFrom(out, in, type == AVMEDIA_TYPE_VIDEO); });
}

void JobOutput::setupCopyFrom(OutStream& out, const AVStream* in, bool video)
{
    // The copied tag is cleared when the muxer's table maps it to another codec but knows a tag of
    // its own for this one, so that the muxer picks the right tag.
    checkAv(avcodec_parameters_copy(out.st->codecpar, in->codecpar), "Stream copy");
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
    // A given display aspect sets the pixel aspect: 16/9 on 720x576 gives (16*576)/(9*720) =
    // 64/45, with terms reduced to at most 255.
    if (video && m_plan.displayAspect.num > 0 && par->width > 0 && par->height > 0) {
        AVRational sar = av_div_q(m_plan.displayAspect, AVRational{par->width, par->height});
        av_reduce(&sar.num, &sar.den, sar.num, sar.den, 255);
        par->sample_aspect_ratio = sar;
        out.st->sample_aspect_ratio = sar;
    }
    av_dict_copy(&out.st->metadata, in->metadata, 0);
}

void JobOutput::copyStreamMetadata(OutStream& out, bool video)
{
    withFirstStream(video ? AVMEDIA_TYPE_VIDEO : AVMEDIA_TYPE_AUDIO, [&](AVStream* in) {
        av_dict_copy(&out.st->metadata, in->metadata, 0);
        // The input's encoder tag is replaced by the name of the encoder used now.
        av_dict_set(&out.st->metadata, "encoder", nullptr, 0);
        const QByteArray name = QByteArray("Lavc ") + out.enc->codec->name;
        av_dict_set(&out.st->metadata, "encoder", name.constData(), 0);
    });
}

// Chapters of the inputs, shifted onto the output timeline and clipped to what is converted.
void JobOutput::copyChapters()
{
    int64_t offsetUs = 0;
    // Only the first input's chapters are copied unless inputs are joined.
    const size_t count = m_plan.join ? m_inputs.size() : 1;
    for (size_t k = 0; k < count; ++k) {
        const InputFacts& in = m_inputs[k];
        InputContextPtr other;
        AVFormatContext* ic =
            k == 0 ? m_firstInput.get() : (other = openJobInput(in, m_hooks)).get();
        const int64_t inputStartUs = ic->start_time == AV_NOPTS_VALUE ? 0 : ic->start_time;
        // The cut point is the container start, plus the input's own start option, plus the plan's
        // start for the first input only.
        const int64_t startUs = inputStartUs + std::max<int64_t>(0, in.options.StartTimeUs) +
                                (k == 0 ? m_plan.startUs : 0);
        for (unsigned i = 0; i < ic->nb_chapters; ++i) {
            const AVChapter* ch = ic->chapters[i];
            // A chapter from 60 to 120 s with a cut at 30 s becomes 30 to 90 s. With a planned
            // duration of 60 s it ends at 60 s. Chapters ending at or before 0 are dropped.
            int64_t s = av_rescale_q(ch->start, ch->time_base, kMicros) - startUs + offsetUs;
            int64_t e = av_rescale_q(ch->end, ch->time_base, kMicros) - startUs + offsetUs;
            if (e <= 0)
                continue;
            if (m_plan.durationUs > 0) {
                if (s >= m_plan.durationUs)
                    continue;
                e = std::min(e, m_plan.durationUs);
            }
            appendChapter(ch, std::max<int64_t>(0, s), e);
        }
        // Without a known duration, later inputs cannot be placed, so their chapters are skipped.
        if (in.durationUs < 0)
            break;
        // Each joined input moves the next one's chapters by the length it contributes after its
        // cut.
        offsetUs += std::max<int64_t>(0, in.durationUs - (startUs - inputStartUs));
    }
}

// A chapter of the output, microseconds, with the metadata of `from`.
void JobOutput::appendChapter(const AVChapter* from, int64_t startUs, int64_t endUs)
{
    // The array grows by one. Chapter ids are the chapters' positions in the output.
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
    out->start = startUs;
    out->end = endUs;
    av_dict_copy(&out->metadata, from->metadata, 0);
    m_oc->chapters[m_oc->nb_chapters++] = out;
}

// ---- writing

void JobOutput::writePacket(AVPacket* pkt)
{
    checkAv(av_interleaved_write_frame(m_oc.get(), pkt), "Cannot write the output");
}

void JobOutput::queueSamples(OutStream& o, uint8_t** data, int count)
{
    // The FIFO is created on first use with the encoder's sample format and channels. Its size is
    // only a starting size, since writing grows it.
    if (!o.fifo) {
        const AVCodecContext* enc = o.enc.get();
        o.fifo.reset(av_audio_fifo_alloc(enc->sample_fmt, enc->ch_layout.nb_channels,
                                         std::max(enc->frame_size, 1024)));
        if (!o.fifo)
            throw std::bad_alloc();
    }
    if (av_audio_fifo_write(o.fifo.get(), reinterpret_cast<void**>(data), count) < count)
        throw std::bad_alloc();
    o.nextSample += count;
    // The end is taken from samples queued, not encoded, in the encoder's time base.
    o.endUs = std::max(o.endUs, av_rescale_q(o.nextSample, o.enc->time_base, kMicros));
    reportProgress(m_hooks, o.endUs);
    sendQueuedAudio(o, false);
}

void JobOutput::queueSilence(OutStream& o, int64_t count)
{
    constexpr int kChunk = 4096;
    // One silent frame of up to 4096 samples is reused, so 10000 samples go in as 4096, 4096 and
    // 1808.
    FramePtr silence = audioFrame(o, int(std::min<int64_t>(count, kChunk)));
    av_samples_set_silence(silence->extended_data, 0, silence->nb_samples,
                           o.enc->ch_layout.nb_channels, o.enc->sample_fmt);
    while (count > 0) {
        const int n = int(std::min<int64_t>(count, silence->nb_samples));
        queueSamples(o, silence->extended_data, n);
        count -= n;
    }
}

FramePtr JobOutput::audioFrame(const OutStream& o, int samples)
{
    FramePtr f = makeFrame();
    if (!f)
        throw std::bad_alloc();
    f->format = o.enc->sample_fmt;
    f->sample_rate = o.enc->sample_rate;
    f->nb_samples = samples;
    checkAv(av_channel_layout_copy(&f->ch_layout, &o.enc->ch_layout), "Audio frame");
    checkAv(av_frame_get_buffer(f.get(), 0), "Audio frame");
    return f;
}

// Hands the queued sound to the encoder in its frame size; with `last`, the rest too.
void JobOutput::sendQueuedAudio(OutStream& o, bool last)
{
    if (!o.fifo)
        return;
    const AVCodecContext* enc = o.enc.get();
    // Encoders with a fixed frame size get exactly that many samples, except the final frame when
    // `last` is set. With frames of 1024 and 2500 queued, two frames go out and 452 samples wait.
    const bool fixed =
        enc->frame_size > 0 && !(enc->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE);
    for (;;) {
        const int queued = av_audio_fifo_size(o.fifo.get());
        if (queued <= 0 || (fixed && queued < enc->frame_size && !last))
            return;
        const int n = fixed ? std::min(queued, enc->frame_size) : queued;
        FramePtr f = audioFrame(o, n);
        if (av_audio_fifo_read(o.fifo.get(), reinterpret_cast<void**>(f->extended_data), n) < n)
            throw JobError(QStringLiteral("Audio queue"));
        // Frame times count samples sent, so they are continuous however the sound was queued.
        f->pts = o.sentSample;
        o.sentSample += n;
        encode(o, f.get());
    }
}

void JobOutput::encode(OutStream& o, const AVFrame* frame)
{
    if (o.split) {
        QString error;
        if (!o.split->send(
                frame, [&](AVPacket* pkt) { writeEncoded(o, pkt); }, &error))
            throw JobError(error);
        return;
    }
    const int r = avcodec_send_frame(o.enc.get(), frame);
    // An encoder that has already been flushed refuses frames with EOF, and this is not treated as
    // a failure.
    if (r == AVERROR_EOF)
        return;
    checkAv(r, "Encoding failed");
    receivePackets(o);
}

void JobOutput::receivePackets(OutStream& o)
{
    PacketPtr pkt = makePacket();
    if (!pkt)
        throw std::bad_alloc();
    for (;;) {
        const int r = avcodec_receive_packet(o.enc.get(), pkt.get());
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
            return;
        checkAv(r, "Encoding failed");
        // The encoder's packets go to the muxer in the order received.
        writeEncoded(o, pkt.get());
    }
}

void JobOutput::writeEncoded(OutStream& o, AVPacket* pkt)
{
    av_packet_rescale_ts(pkt, o.enc->time_base, o.st->time_base);
    pkt->stream_index = o.st->index;
    writePacket(pkt);
}

// ---- end

void JobOutput::finish()
{
    // Returns at once when no header was written; after a complete run it also makes a second call
    // do nothing.
    if (!m_headerWritten)
        return;
    std::vector<OutStream*> encoded{&m_video, &m_audio};
    for (const auto& o : m_extraAudio)
        encoded.push_back(o.get());
    // Video has no FIFO, so only audio streams are flushed here, with `last` to send the partial
    // final frame.
    for (OutStream* o : encoded)
        if (o != &m_video && o->enc)
            sendQueuedAudio(*o, true);
    for (OutStream* o : encoded) {
        if (!o->enc)
            continue;
        if (o->split) {
            // The split encoder is told whether the run is complete, which is not the case once
            // the stop flag is set.
            const bool complete = !(m_hooks.stop && m_hooks.stop->load());
            QString error;
            if (!o->split->finish(
                    complete, [&](AVPacket* pkt) { writeEncoded(*o, pkt); }, &error))
                throw JobError(error);
            o->split.reset();
            continue;
        }
        // A null frame puts the encoder in draining mode so its delayed packets come out.
        const int r = avcodec_send_frame(o->enc.get(), nullptr);
        if (r >= 0)
            receivePackets(*o);
    }
    // The flag is cleared before the trailer, so if writing the trailer throws, finish() never
    // tries a second time.
    m_headerWritten = false;
    checkAv(av_write_trailer(m_oc.get()), "Cannot finish the output");
}

} // namespace quillon::media
