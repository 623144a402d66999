/*
 * Opens a local media file with FFmpeg under a time limit and gathers facts from the first usable
 * video and audio streams and the first cover picture. It also writes a text report of the
 * container and of every stream. open() checks the file with stat and access, then opens it
 * through a file-only protocol whitelist with an interrupt callback tied to a deadline. It
 * analyses the streams, calls readFacts and then buildReport, and lets the context go. Every
 * failure passes through resetFacts, so no facts from a half-read file remain; the cover stays raw
 * bytes until coverPicture first asks for it.
 */
#include "ffmpeg_probe.h"

#include "ff_common.h"
#include "ff_input_facts.h"
#include "ff_still_picture.h"
#include "media/file_names.h"
#include "media_impl.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/pixdesc.h>
}

#include <QFileInfo>
#include <chrono>
#include <cmath>
#include <sys/stat.h>
#include <unistd.h>

namespace quillon::media {
namespace {

// Upper bound for opening and analysing one file. Local files take milliseconds; the bound only
// matters for stalled network folders, where a blocked read must not freeze the window.
constexpr auto kProbeTimeout = std::chrono::seconds(20);
// Bytes read and media time analysed to find the streams' parameters.
constexpr int64_t kProbeSizeBytes = 10 * 1024 * 1024;
// Ten seconds in AV_TIME_BASE units, that is microseconds.
constexpr int64_t kAnalyzeDurationUs = 10 * int64_t(AV_TIME_BASE);

// Every report line, the last one included, ends in CR LF.
const QString kLineEnd = QStringLiteral("\r\n");

// Lives on open()'s stack; its address is the interrupt callback's opaque pointer, valid only
// while open() runs.
struct ProbeDeadline {
    std::chrono::steady_clock::time_point end;
};

// FFmpeg polls this during blocking I/O and analysis; returning 1 after the deadline makes the
// pending call fail instead of waiting on.
int ProbeInterrupt(void* opaque)
{
    const auto* deadline = static_cast<const ProbeDeadline*>(opaque);
    return std::chrono::steady_clock::now() > deadline->end ? 1 : 0;
}

// A stream the program can work with: a known codec with the basic picture or sound facts.
bool IsUsableVideo(const AVStream& s)
{
    const AVCodecParameters& p = *s.codecpar;
    return p.codec_type == AVMEDIA_TYPE_VIDEO && p.codec_id != AV_CODEC_ID_NONE &&
           !(s.disposition & AV_DISPOSITION_ATTACHED_PIC) && p.width > 0 && p.height > 0;
}

bool IsUsableAudio(const AVStream& s)
{
    const AVCodecParameters& p = *s.codecpar;
    return p.codec_type == AVMEDIA_TYPE_AUDIO && p.codec_id != AV_CODEC_ID_NONE &&
           p.sample_rate > 0 && p.ch_layout.nb_channels > 0;
}

// Prefers the average rate, then r_frame_rate; {0, 0} when neither has a positive numerator and
// denominator, which callers detect by den > 0.
AVRational StreamFrameRate(const AVStream& s)
{
    if (s.avg_frame_rate.num > 0 && s.avg_frame_rate.den > 0)
        return s.avg_frame_rate;
    if (s.r_frame_rate.num > 0 && s.r_frame_rate.den > 0)
        return s.r_frame_rate;
    return AVRational{0, 0};
}

QString MediaTypeName(AVMediaType type)
{
    switch (type) {
    case AVMEDIA_TYPE_VIDEO:
        return QStringLiteral("Video");
    case AVMEDIA_TYPE_AUDIO:
        return QStringLiteral("Audio");
    case AVMEDIA_TYPE_SUBTITLE:
        return QStringLiteral("Subtitle");
    case AVMEDIA_TYPE_DATA:
        return QStringLiteral("Data");
    case AVMEDIA_TYPE_ATTACHMENT:
        return QStringLiteral("Attachment");
    default:
        return QStringLiteral("Unknown");
    }
}

// Decimal text without trailing zeros: 25 -> "25", 29.97002997 -> "29.97".
QString shortDecimal(double v)
{
    // Rounded to two places first: 29.97002997 gives "29.97"; 25 gives "25.00", trimmed to "25".
    // The contains('.') test keeps "100" from losing its zeros.
    QString t = QString::number(v, 'f', 2);
    while (t.contains(u'.') && (t.endsWith(u'0') || t.endsWith(u'.')))
        t.chop(1);
    return t;
}

// Tag text made safe for the report: one line, and no "Label: " pattern that a reader looking
// for "Duration: ", "Audio: " and the like could mistake for a field of the report.
QString ReportSafe(const char* text)
{
    QString t = QString::fromUtf8(text);
    t.replace(u'\r', u' ').replace(u'\n', u' ');
    // A no-break space after the colon keeps the text readable but breaks the exact ": " pattern.
    t.replace(QStringLiteral(": "), QStringLiteral(":\u00A0"));
    return t;
}

QString StreamLine(const AVFormatContext& ic, unsigned index)
{
    const AVStream& s = *ic.streams[index];
    const AVCodecParameters& p = *s.codecpar;
    // Always input 0, since the probe opens a single file.
    QString line = QStringLiteral("Stream #0:%1").arg(index);
    if (const AVDictionaryEntry* lang = av_dict_get(s.metadata, "language", nullptr, 0))
        line += QStringLiteral("(%1)").arg(ReportSafe(lang->value));
    line += QStringLiteral(": %1: %2")
                .arg(MediaTypeName(p.codec_type), QString::fromUtf8(avcodec_get_name(p.codec_id)));

    QStringList details;
    if (p.codec_type == AVMEDIA_TYPE_VIDEO) {
        if (const char* pix = av_get_pix_fmt_name(static_cast<AVPixelFormat>(p.format)))
            details << QString::fromUtf8(pix);
        QString size = QStringLiteral("%1x%2").arg(p.width).arg(p.height);
        const AVRational sar = p.sample_aspect_ratio;
        if (sar.num > 0 && sar.den > 0 && sar.num != sar.den && p.width > 0 && p.height > 0) {
            AVRational dar;
            // The display ratio is width·SAR : height·SAR den, reduced: 720×576 with SAR 16:15
            // gives 11520:8640, which reduces to 4:3.
            av_reduce(&dar.num, &dar.den, int64_t(p.width) * sar.num, int64_t(p.height) * sar.den,
                      1024 * 1024);
            size += QStringLiteral(" [SAR %1:%2 DAR %3:%4]")
                        .arg(sar.num)
                        .arg(sar.den)
                        .arg(dar.num)
                        .arg(dar.den);
        }
        details << size;
        if (p.bit_rate > 0)
            details << QStringLiteral("%1 kb/s").arg(p.bit_rate / 1000);
        if (s.disposition & AV_DISPOSITION_ATTACHED_PIC) {
            details << QStringLiteral("(attached pic)"); // cover art: one picture, no rate
        } else {
            const AVRational fps = StreamFrameRate(s);
            if (fps.den > 0)
                details << QStringLiteral("%1 fps").arg(shortDecimal(av_q2d(fps)));
        }
    } else if (p.codec_type == AVMEDIA_TYPE_AUDIO) {
        details << QStringLiteral("%1 Hz").arg(p.sample_rate);
        if (p.ch_layout.nb_channels > 0) {
            // A file that only gives the channel count is described by the usual layout for
            // that count ("mono", "stereo", "5.1").
            AVChannelLayout described{};
            // An unspecified order with only a count gets the default layout for that count before
            // it is described.
            if (p.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
                av_channel_layout_default(&described, p.ch_layout.nb_channels);
            else
                av_channel_layout_copy(&described, &p.ch_layout);
            char layout[128] = {};
            const int written = av_channel_layout_describe(&described, layout, sizeof layout);
            av_channel_layout_uninit(&described);
            // When describing fails, the bare channel count is shown instead.
            if (written > 0)
                details << QString::fromUtf8(layout);
            else
                details << QStringLiteral("%1 channels").arg(p.ch_layout.nb_channels);
        }
        if (const char* fmt = av_get_sample_fmt_name(static_cast<AVSampleFormat>(p.format)))
            details << QString::fromUtf8(fmt);
        if (p.bit_rate > 0)
            details << QStringLiteral("%1 kb/s").arg(p.bit_rate / 1000);
    }
    if (!details.isEmpty())
        line += QStringLiteral(", ") + details.join(QStringLiteral(", "));
    return line;
}

} // namespace

QString formatFileSize(int64_t bytes)
{
    constexpr int64_t kKiB = 1024;
    constexpr int64_t kMiB = kKiB * 1024;
    constexpr int64_t kGiB = kMiB * 1024;
    // Thresholds are inclusive: 1024 bytes prints "1024 Byte", 1536 prints "1.50 KB".
    if (bytes <= kKiB)
        return QStringLiteral("%1 Byte").arg(bytes);
    if (bytes <= kMiB)
        return QString::number(double(bytes) / kKiB, 'f', 2) + QStringLiteral(" KB");
    if (bytes <= kGiB)
        return QString::number(double(bytes) / kMiB, 'f', 2) + QStringLiteral(" MB");
    return QString::number(double(bytes) / kGiB, 'f', 2) + QStringLiteral(" GB");
}

QString formatReportDuration(int64_t durationUs)
{
    // Negative stands for an unknown duration.
    if (durationUs < 0)
        return QStringLiteral("N/A");
    // 3723456789 µs gives hours 1, minutes 62 % 60 = 2, seconds 3723 % 60 = 3, millis 456, printed
    // as "01:02:03.456"; hours do not wrap.
    const long long hours = durationUs / 3600000000LL;
    const int minutes = int(durationUs / 60000000LL % 60);
    const int seconds = int(durationUs / 1000000LL % 60);
    const int millis = int(durationUs / 1000LL % 1000);
    return QString::asprintf("%.2lld:%.2d:%.2d.%.3d", hours, minutes, seconds, millis);
}

QString formatReportBitRate(int64_t bitsPerSecond)
{
    // Zero or negative is unknown; otherwise whole kb/s, 128000 giving "128 kb/s".
    if (bitsPerSecond < 1)
        return QStringLiteral("N/A");
    return QStringLiteral("%1 kb/s").arg(bitsPerSecond / 1000);
}

FfmpegProbe::~FfmpegProbe() = default;

void FfmpegProbe::resetFacts()
{
    // -1 marks a size, rate, channel count or duration as unknown, and a cover codec of 0 means no
    // cover.
    m_open = false;
    m_report.clear();
    m_durationUs = -1;
    m_audioCount = 0;
    m_videoCount = 0;
    m_videoWidth = -1;
    m_videoHeight = -1;
    m_frameRateNum = 0;
    m_frameRateDen = 0;
    m_audioBitRate = -1;
    m_audioSampleRate = -1;
    m_audioChannels = -1;
    m_videoCodec.clear();
    m_audioCodec.clear();
    m_coverCodec = 0;
    m_coverPacket.clear();
    m_cover = QImage();
    m_coverDecoded = false;
}

QImage FfmpegProbe::coverPicture() const
{
    // Decodes at most once per open file; a failed decode caches the null image and is not
    // retried. After close the cover is null.
    if (!m_coverDecoded && m_open && m_coverCodec != 0) {
        m_coverDecoded = true;
        m_cover = decodeStillPicture(m_coverCodec, m_coverPacket);
    }
    return m_cover;
}

void FfmpegProbe::close()
{
    resetFacts();
}

bool FfmpegProbe::open(const QString& fileName)
{
    // Clearing first means a failed open never leaves the previous file's facts behind.
    close();
    m_lastError.clear();
    // Each failure sets the message and clears all facts, so callers see either a full result or
    // none.
    auto fail = [&](const QString& why) {
        m_lastError = QStringLiteral("Can not open \"%1\": %2").arg(fileName, why);
        resetFacts();
        return false;
    };

    // The name's bytes as the file system holds them (see file_names.h).
    const QByteArray path = encodeFileName(QFileInfo(fileName).absoluteFilePath());
    struct stat st {};
    // The checks run in order, so a missing file, a directory, an unreadable file and an empty
    // file each get their own message before FFmpeg is involved.
    if (fileName.isEmpty() || ::stat(path.constData(), &st) != 0)
        return fail(QStringLiteral("the file does not exist"));
    if (!S_ISREG(st.st_mode))
        return fail(QStringLiteral("not a regular file"));
    if (::access(path.constData(), R_OK) != 0)
        return fail(QStringLiteral("the file can not be read"));
    if (st.st_size == 0)
        return fail(QStringLiteral("the file is empty"));

    // The deadline covers both opening and stream analysis, which share one callback.
    ProbeDeadline deadline{std::chrono::steady_clock::now() + kProbeTimeout};
    AVFormatContext* raw = avformat_alloc_context();
    if (!raw)
        return fail(QStringLiteral("out of memory"));
    raw->interrupt_callback.callback = &ProbeInterrupt;
    raw->interrupt_callback.opaque = &deadline;
    raw->probesize = kProbeSizeBytes;
    raw->max_analyze_duration = kAnalyzeDurationUs;

    auto failAv = [&](int err) {
        // After the deadline the FFmpeg error is just the interruption, so the message says it was
        // too slow instead.
        const bool late = std::chrono::steady_clock::now() > deadline.end;
        return fail(late ? QStringLiteral("reading the file took too long") : avErrorText(err));
    };

    // Only the local file itself may be read: playlists and reference files inside a media file
    // must not make the probe reach out to network addresses.
    OptionDictionary options;
    av_dict_set(&options.d, "protocol_whitelist", "file", 0);

    // "file:" keeps a path with a colon from being taken for another protocol.
    const QByteArray url = QByteArrayLiteral("file:") + path;
    int err = avformat_open_input(&raw, url.constData(), nullptr, &options.d);
    if (err < 0) // avformat_open_input frees the context on failure
        return failAv(err);
    // From here the context belongs to the smart pointer and is freed when open() returns.
    InputContextPtr ic(raw);
    LimitPcmCodecProbe(*ic);

    err = avformat_find_stream_info(ic.get(), nullptr);
    // Damaged data past the first packets still lets the file be added: its conversion keeps
    // what can be decoded.
    if ((err < 0 && !hasUsableStream(*ic)) || std::chrono::steady_clock::now() > deadline.end)
        return failAv(err);

    readFacts(*ic);
    // Only streams that pass IsUsableVideo or IsUsableAudio count; a file with only a cover
    // picture or subtitles is refused.
    if (m_audioCount == 0 && m_videoCount == 0)
        return fail(QStringLiteral("no audio or video stream found"));

    m_report = buildReport(*ic, fileName, qint64(st.st_size));
    m_open = true;
    // Everything the probe reports is read now; the file itself is released at once.
    return true;
}

void FfmpegProbe::readFacts(const AVFormatContext& ic)
{
    // ic.duration is in AV_TIME_BASE units, that is microseconds, and unknown or negative becomes
    // -1.
    m_durationUs = (ic.duration != AV_NOPTS_VALUE && ic.duration >= 0) ? int64_t(ic.duration) : -1;
    for (unsigned i = 0; i < ic.nb_streams; ++i) {
        const AVStream& s = *ic.streams[i];
        const AVCodecParameters& p = *s.codecpar;
        // The first attached picture with data and a known codec is kept as raw bytes, copied so
        // it outlives the closed file.
        if (m_coverCodec == 0 && (s.disposition & AV_DISPOSITION_ATTACHED_PIC) &&
            s.attached_pic.size > 0 && p.codec_id != AV_CODEC_ID_NONE) {
            m_coverCodec = int(p.codec_id);
            m_coverPacket =
                QByteArray(reinterpret_cast<const char*>(s.attached_pic.data), s.attached_pic.size);
        }
        if (IsUsableVideo(s)) {
            // Every usable stream is counted, but the facts come from the first of each kind.
            if (m_videoCount++ == 0) {
                m_videoWidth = p.width;
                m_videoHeight = p.height;
                const AVRational fps = StreamFrameRate(s);
                m_frameRateNum = fps.num;
                m_frameRateDen = fps.den;
                m_videoCodec = QString::fromUtf8(avcodec_get_name(p.codec_id));
            }
        } else if (IsUsableAudio(s)) {
            if (m_audioCount++ == 0) {
                m_audioBitRate = p.bit_rate > 0 ? int64_t(p.bit_rate) : -1;
                m_audioSampleRate = p.sample_rate;
                m_audioChannels = p.ch_layout.nb_channels;
                m_audioCodec = QString::fromUtf8(avcodec_get_name(p.codec_id));
            }
        }
    }
}

QString FfmpegProbe::buildReport(const AVFormatContext& ic, const QString& fileName,
                                 int64_t fileSize) const
{
    QString r;
    // The name is the whole first line: a line break in it would start a field of its own.
    QString name = fileName;
    // Line breaks in the name become U+FFFD so the name stays on one line.
    name.replace(u'\r', QChar::ReplacementCharacter).replace(u'\n', QChar::ReplacementCharacter);
    r += QStringLiteral("File Name: ") + name + kLineEnd;
    r += QStringLiteral("File Size: ") + formatFileSize(fileSize) + kLineEnd;
    r += QStringLiteral("Duration: ") + formatReportDuration(m_durationUs) + kLineEnd;
    r += QStringLiteral("Bit Rate: ") + formatReportBitRate(ic.bit_rate) + kLineEnd;
    r += QStringLiteral("Format: %1 (%2)")
             .arg(QString::fromUtf8(ic.iformat->name),
                  QString::fromUtf8(ic.iformat->long_name ? ic.iformat->long_name : "")) +
         kLineEnd;
    if (ic.start_time != AV_NOPTS_VALUE)
        r += QStringLiteral("Start: ") +
             QString::number(double(ic.start_time) / AV_TIME_BASE, 'f', 6) + kLineEnd;
    else
        r += QStringLiteral("Start: N/A") + kLineEnd;

    if (av_dict_count(ic.metadata) > 0) {
        r += QStringLiteral("Metadata:") + kLineEnd;
        const AVDictionaryEntry* tag = nullptr;
        // An empty key with AV_DICT_IGNORE_SUFFIX matches every entry, so this walks all container
        // tags in order.
        while ((tag = av_dict_get(ic.metadata, "", tag, AV_DICT_IGNORE_SUFFIX)))
            r += QStringLiteral("  %1 = %2").arg(ReportSafe(tag->key), ReportSafe(tag->value)) +
                 kLineEnd;
    }
    // Lists every stream, including the ones readFacts skipped as unusable.
    for (unsigned i = 0; i < ic.nb_streams; ++i)
        r += StreamLine(ic, i) + kLineEnd;
    return r;
}

std::unique_ptr<MediaProbe> createAvProbe()
{
    return std::make_unique<FfmpegProbe>();
}

} // namespace quillon::media
