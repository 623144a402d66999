#include "options_builder.h"

#include "core/rate_modes.h"
#include "media/file_names.h"
#include "media/letterbox.h"
#include "media/output_staging.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace quillon {

namespace {

const QString kAudioExtensions = QStringLiteral("aac ac3 mp2 mp3 wav wma mka au aiff flac");
const QString kCrLf = QStringLiteral("\r\n");

QString sizeText(int width, int height)
{
    return QString::number(width) + QLatin1Char('x') + QString::number(height);
}

QString MapVideoCodec(const QString& encoder, media::OutputOptions& o)
{
    if (encoder == QLatin1String("divx")) {
        o.VideoTag = QStringLiteral("DIVX");
        return QStringLiteral("mpeg4");
    }
    if (encoder == QLatin1String("xvid"))
        return QStringLiteral("libxvid");
    if (encoder == QLatin1String("wmv3"))
        return QStringLiteral("wmv2");
    if (encoder == QLatin1String("x264") || encoder == QLatin1String("h264")) {
        o.VideoPreset = QStringLiteral("libx264-default");
        return QStringLiteral("libx264");
    }
    return encoder;
}

QString MapAudioCodec(const QString& encoder)
{
    if (encoder == QLatin1String("aac"))
        return QStringLiteral("libfaac");
    if (encoder == QLatin1String("mp3"))
        return QStringLiteral("libmp3lame");
    if (encoder == QLatin1String("mp2a"))
        return QStringLiteral("mp2");
    if (encoder == QLatin1String("wma7"))
        return QStringLiteral("wmav2");
    return encoder; // "ac3", "flac" and every other name pass unchanged
}

bool IsHevcEncoder(const QString& codec)
{
    return codec == QLatin1String("libx265");
}

bool IsModernVideoEncoder(const QString& codec)
{
    return IsHevcEncoder(codec) || codec == QLatin1String("libvpx-vp9") ||
           codec == QLatin1String("libsvtav1") || codec == QLatin1String("libaom-av1");
}

// Encoders that take a constant-quality factor ("crf").
bool TakesCrf(const QString& codec)
{
    return codec == QLatin1String("libx264") || codec == QLatin1String("libx265") ||
           codec == QLatin1String("libvpx-vp9") || codec == QLatin1String("libvpx") ||
           codec == QLatin1String("libsvtav1") || codec == QLatin1String("libaom-av1");
}

bool TakesQscale(const QString& codec)
{
    static const QStringList kNames{"mpeg4", "libxvid", "mpeg1video", "mpeg2video", "msmpeg4",
                                    "h263",  "flv",     "wmv1",       "wmv2"};
    return kNames.contains(codec);
}

// LAME's V levels 0..9 and the Vorbis q levels 0..10 with the bit rates they give on average
// for stereo music; a VBR choice without a level takes the level nearest its aim.
int NearestLevel(const QList<int>& kbpsByLevel, int kbps)
{
    int best = 0;
    for (int i = 1; i < kbpsByLevel.size(); ++i)
        if (std::abs(kbpsByLevel[i] - kbps) < std::abs(kbpsByLevel[best] - kbps))
            best = i;
    return best;
}

// Rate modes and encoder settings for the codecs chosen: constant quality, VBR, and a speed
// setting for the encoders whose own defaults are far too slow for a desktop converter.
void ApplyEncoderSettings(const TaskRecord& task, media::OutputOptions& o, QStringList& extra)
{
    const QString& v = o.VideoCodec;
    if (isConstantQuality(task.Video_Bitrate) && TakesCrf(v)) {
        // Quality alone decides: no target bit rate.
        extra << QStringLiteral("crf:v=%1").arg(constantQualityOf(task.Video_Bitrate))
              << QStringLiteral("b:v=0");
    } else if (isConstantQuality(task.Video_Bitrate) && TakesQscale(v)) {
        // The MPEG-style encoders have a fixed quantiser instead: CRF 18, 23, 28 give 3, 5, 8.
        const int q = std::clamp((constantQualityOf(task.Video_Bitrate) - 12) / 2, 2, 31);
        extra << QStringLiteral("q:v=%1").arg(q);
    }
    if (task.Width + task.Height != 0) {
        if (v == QLatin1String("libvpx-vp9"))
            extra << QStringLiteral("deadline:v=good") << QStringLiteral("cpu-used:v=4")
                  << QStringLiteral("row-mt:v=1");
        else if (v == QLatin1String("libsvtav1"))
            extra << QStringLiteral("preset:v=8");
        else if (v == QLatin1String("libaom-av1"))
            extra << QStringLiteral("cpu-used:v=6") << QStringLiteral("row-mt:v=1");
    }

    const QString& a = o.AudioCodec;
    if (isVariableBitrate(task.Audio_Bitrate)) {
        const VbrChoice c = vbrChoiceOf(task.Audio_Bitrate);
        static const QList<int> kLame{245, 225, 190, 175, 165, 130, 115, 100, 85, 65};
        static const QList<int> kVorbis{64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 500};
        if (a == QLatin1String("libmp3lame"))
            extra << QStringLiteral("q:a=%1").arg(c.scale == 1 ? c.level
                                                               : NearestLevel(kLame, c.kbps));
        else if (a == QLatin1String("libvorbis"))
            extra << QStringLiteral("q:a=%1").arg(c.scale == 2 ? c.level
                                                               : NearestLevel(kVorbis, c.kbps));
        else
            o.AudioBitrate = int64_t(c.kbps) * 1000; // the aim as the rate
        if (a == QLatin1String("libopus"))
            extra << QStringLiteral("vbr:a=on");
    } else if (a == QLatin1String("libopus") && o.AudioBitrate > 0) {
        // A plain rate is held to (Opus would otherwise vary it freely, as a VBR choice does).
        extra << QStringLiteral("vbr:a=constrained");
    }
}

// Container rules: the first that matches the extension or the task applies. `ext` may be
// replaced by the RealVideo file-name suffixes.
void ApplyContainerRules(const TaskRecord& task, QString& ext, media::OutputOptions& o,
                         QStringList& extra)
{
    static const QStringList kH263Sizes{"128x96", "176x144", "352x288", "704x576", "1408x1152"};
    if (ext == QLatin1String(".flv") || ext == QLatin1String(".swf")) {
        if (o.SampleRate != 11025 && o.SampleRate != 22050 && o.SampleRate != 44100)
            o.SampleRate = 22050;
    } else if (ext == QLatin1String(".ogg")) {
    } else if (task.ProfileName.contains(QLatin1String("PSP")) ||
               task.ProfileName.contains(QLatin1String("PS3"))) {
        o.Format = QStringLiteral("psp");
    } else if (ext == QLatin1String(".mp4") && task.VideoEncoder.isEmpty()) {
        if (task.FormatTag == QLatin1String("PS3 "))
            o.Format = QStringLiteral("psp");
    } else if ((ext == QLatin1String(".mp4") || ext == QLatin1String(".mov")) &&
               IsHevcEncoder(o.VideoCodec)) {
        // HEVC tagged "hvc1" (parameter sets in the sample description), the form Apple's
        // players and most browsers accept.
        o.VideoTag = QStringLiteral("hvc1");
        if (ext == QLatin1String(".mp4") && task.AudioEncoder.isEmpty())
            o.AudioCodec = QStringLiteral("libfaac");
    } else if (ext == QLatin1String(".rm10")) {
        o.VideoCodec = QStringLiteral("rv10");
        ext = QStringLiteral("_rv10.rm");
    } else if (ext == QLatin1String(".rm20")) {
        o.VideoCodec = QStringLiteral("rv20");
        ext = QStringLiteral("_rv20.rm");
    } else if (ext == QLatin1String(".mp4") && task.AudioEncoder.isEmpty()) {
        o.AudioCodec = QStringLiteral("libfaac");
    } else if (ext == QLatin1String(".wmv")) {
        o.VideoCodec = task.VideoEncoder.isEmpty() ? QStringLiteral("wmv2") : task.VideoEncoder;
        o.AudioCodec = task.AudioEncoder.isEmpty() ? QStringLiteral("wmav2") : task.AudioEncoder;
    } else if (ext == QLatin1String(".mkv") && IsModernVideoEncoder(o.VideoCodec)) {
        // HEVC, VP9 and AV1 stay as chosen; Matroska holds them all.
    } else if (ext == QLatin1String(".mkv")) {
        o.VideoCodec = QStringLiteral("libx264");
        o.VideoPreset = QStringLiteral("libx264-default");
    } else if (ext == QLatin1String(".wma")) {
        o.DisableVideo = true;
        o.AudioCodec = QStringLiteral("wmav2");
    } else if (ext == QLatin1String(".asf")) {
    } else if (ext == QLatin1String(".3gp") || ext == QLatin1String(".3g2")) {
        if (o.VideoCodec != QLatin1String("mpeg4") && !kH263Sizes.contains(o.FrameSize)) {
            o.VideoCodec = QStringLiteral("mpeg4");
            o.AudioCodec = QStringLiteral("libfaac");
            o.AudioBitrate = 128000;
            o.SampleRate = 44100;
        }
        if (o.VideoCodec != QLatin1String("mpeg4")) {
            o.AudioChannels = 1;
            o.SampleRate = 8000;
            if (o.AudioBitrate > 12200)
                o.AudioBitrate = 12200;
        }
    } else if (ext == QLatin1String(".mpg")) {
        if (task.FormatTag == QLatin1String("mpg1") || task.FormatTag == QLatin1String("MPG1"))
            o.VideoCodec = QStringLiteral("mpeg1video");
        else if (task.FormatTag == QLatin1String("mpg2") || task.FormatTag == QLatin1String("MPG2"))
            o.VideoCodec = QStringLiteral("mpeg2video");
    } else if (ext == QLatin1String(".webm")) {
        // WebM holds VP8, VP9 or AV1 pictures and Opus or Vorbis sound only.
        static const QStringList kWebmVideo{"libvpx-vp9", "libvpx", "libsvtav1", "libaom-av1"};
        static const QStringList kWebmAudio{"libopus", "libvorbis"};
        if (!kWebmVideo.contains(o.VideoCodec) && task.Width + task.Height != 0)
            o.VideoCodec = QStringLiteral("libvpx-vp9");
        if (!kWebmAudio.contains(o.AudioCodec))
            o.AudioCodec = QStringLiteral("libopus");
    } else if (ext == QLatin1String(".mov") && o.VideoCodec.startsWith(QLatin1String("prores"))) {
        extra << QStringLiteral("pix_fmt:v=yuv422p10le");
        if (o.VideoCodec == QLatin1String("prores_ks"))
            extra << QStringLiteral("profile:v=standard"); // ProRes 422
    } else if (ext == QLatin1String(".mov") && o.VideoCodec == QLatin1String("dnxhd")) {
        // DNxHR takes any frame size, unlike the fixed DNxHD formats.
        extra << QStringLiteral("profile:v=dnxhr_hq") << QStringLiteral("pix_fmt:v=yuv422p");
    } else if (ext == QLatin1String(".gif")) {
        // No sound; 256 colours from one palette made over the whole clip.
        o.VideoCodec = QStringLiteral("gif");
        extra << QStringLiteral("an=1") << QStringLiteral("pix_fmt:v=pal8");
    } else if (ext == QLatin1String(".flac") && task.FormatTag == QLatin1String("24") &&
               task.BitDepth != 16 && task.BitDepth != 24 && task.BitDepth != kKeepSourceAudio) {
        // A profile from before the bit depth choice: its tag alone asks for 24 bits.
        extra << QStringLiteral("sample_fmt:a=s32"); // FLAC stores 32-bit samples as 24 bits
    }
}

// Keeps the source's shape inside the W x H box: the picture is scaled to fill one side and the
// other side is padded with even black bars (see media/letterbox.h). A source of unknown size
// (0 or less on either side) cannot be measured here, so it is scaled to the box without
// padding, unless `engineFits`: then the engine fits the picture of the input it opens.
void ApplyLetterbox(int width, int height, int sourceWidth, int sourceHeight, bool engineFits,
                    media::OutputOptions& o, QStringList& extra)
{
    int w = width;
    int h = height;
    o.Aspect = shortestDecimalText(static_cast<double>(w) / h);
    if (sourceWidth > 0 && sourceHeight > 0) {
        const media::Letterbox box = media::letterboxInto(w, h, sourceWidth, sourceHeight);
        w = box.width;
        h = box.height;
        o.PadTop = box.padTop;
        o.PadBottom = box.padBottom;
        o.PadLeft = box.padLeft;
        o.PadRight = box.padRight;
    } else if (engineFits) {
        extra << QStringLiteral("letterbox=1");
    }
    o.PadColor = 0;
    if (w > 0 && h > 0)
        o.FrameSize = sizeText(w, h);
}

// `text` as the value of one option line: line breaks and other control characters become
// spaces, and the ends are trimmed as the engine reads them.
QString OptionValue(const QString& text)
{
    QString value = text;
    for (QChar& c : value)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char(' ');
    return value.trimmed();
}

QString FolderWithSeparator(const QString& folder)
{
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QDir::separator()))
        return folder;
    return folder + QDir::separator();
}

} // namespace

int64_t roundHalfEven(double value)
{
    return static_cast<int64_t>(std::nearbyint(value)); // default mode: to nearest, ties even
}

QString shortestDecimalText(double value)
{
    return QLocale::c().toString(value, 'g', QLocale::FloatingPointShortest);
}

bool keepsSourceSizeOf(const TaskRecord& task)
{
    if (keepsSourceSize(task.Width, task.Height))
        return true;
    return task.FormatTag == kFitDownTag && task.SourceWidth > 0 && task.SourceHeight > 0 &&
           task.SourceWidth <= task.Width && task.SourceHeight <= task.Height;
}

media::InputOptions buildInputOptions(const TaskRecord& task, ClipMode clipMode)
{
    media::InputOptions in;
    in.FileName = task.SourceFile;
    const QString ext = QFileInfo(task.SourceFile).suffix().toLower();
    if (!ext.isEmpty() && kAudioExtensions.contains(ext))
        in.ExtraOptions = QStringLiteral("vn=1");
    // A CUE track is cut where its sheet says, to the sample: never by a seek.
    if (task.ClipOn && clipMode == ClipMode::Speed && task.CueSheet.isEmpty())
        in.StartTimeUs = task.ClipStart;
    return in;
}

std::optional<media::OutputOptions>
buildOutputOptions(TaskRecord& task, const BuildContext& context, OutputTarget* target)
{
    if (task.ProfileName == QLatin1String("---") || task.State == TaskState::Done)
        return std::nullopt;

    media::OutputOptions o;
    o.JoinInputs = context.joinInputs;
    QString ext = task.FileExt.toLower();

    if (task.Norm >= 0 && task.Norm <= 2)
        o.TVNorm = task.Norm;
    if (task.Channels > 0)
        o.AudioChannels = task.Channels;
    if (task.Volume != -1)
        o.Volume = task.Volume;
    // Loudness is measured per file in the first pass; the joining pass only puts pieces together.
    if (!context.finalPhase)
        o.LoudnessTarget = context.loudnessTarget;
    if (task.Sample_Rate > 0)
        o.SampleRate = static_cast<int>(task.Sample_Rate);
    if (task.Width > 0 && task.Height > 0)
        o.FrameSize = sizeText(task.Width, task.Height);
    if (task.Frame_Rate > 0)
        o.FrameRate = shortestDecimalText(task.Frame_Rate);
    if (!task.AspectRatio.isEmpty() && task.AspectRatio != QLatin1String("Auto"))
        o.Aspect = task.AspectRatio;
    if (task.Video_Bitrate > 0)
        o.VideoBitrate = task.Video_Bitrate;
    if (task.Audio_Bitrate > 0)
        o.AudioBitrate = task.Audio_Bitrate;

    // "Default" in any letter case means: let the engine pick from the container.
    if (task.VideoEncoder.compare(QLatin1String("Default"), Qt::CaseInsensitive) == 0)
        task.VideoEncoder.clear();
    if (task.AudioEncoder.compare(QLatin1String("Default"), Qt::CaseInsensitive) == 0)
        task.AudioEncoder.clear();
    task.VideoEncoder = task.VideoEncoder.toLower();
    task.AudioEncoder = task.AudioEncoder.toLower();

    if (!task.VideoEncoder.isEmpty())
        o.VideoCodec = MapVideoCodec(task.VideoEncoder, o);
    if (!task.AudioEncoder.isEmpty())
        o.AudioCodec = MapAudioCodec(task.AudioEncoder);

    QStringList extra; // encoder settings by stream, added to the extra options below
    ApplyContainerRules(task, ext, o, extra);
    if (context.joinInputs) {
        if (task.VideoEncoder == QLatin1String("copy")) {
            o.VideoCodec = task.VideoEncoder;
            o.VideoPreset.clear();
        }
        if (task.AudioEncoder == QLatin1String("copy"))
            o.AudioCodec = task.AudioEncoder;
    }
    ApplyEncoderSettings(task, o, extra);

    const bool unread = context.engineReadsSources;
    if (task.Width + task.Height == 0)
        o.DisableVideo = true;
    else if (keepsSourceSizeOf(task))
        o.FrameSize.clear(); // the source's size and shape, nothing scaled or padded
    else if (task.AspectRatio.isEmpty() || task.AspectRatio == QLatin1String("Auto"))
        ApplyLetterbox(task.Width, task.Height, task.SourceWidth, task.SourceHeight, unread, o,
                       extra);
    if (unread && !o.DisableVideo)
        extra << QStringLiteral("needvideo=1");
    // The engine applies the depth to lossless and PCM encoders only (others take no depth).
    if (task.BitDepth == 16 || task.BitDepth == 24)
        extra << QStringLiteral("bits_per_sample:a=%1").arg(task.BitDepth);
    else if (task.BitDepth == kKeepSourceAudio)
        extra << QStringLiteral("bits_per_sample:a=source");
    // A merge's pieces are measured and checked once joined.
    const bool wholeOutput = !task.IsMerge || context.finalPhase;
    if (context.replayGain && wholeOutput && !(o.LoudnessTarget < 0)) {
        extra << QStringLiteral("replaygain=1");
        if (!task.IsMerge)
            extra << QStringLiteral("replaygain_album=") + replayGainAlbumKey(task);
    }
    if ((context.verifyOutputs || context.trashSources) && wholeOutput)
        extra << QStringLiteral("verify=1");
    for (const QString& line : extra)
        o.ExtraOptions += line + kCrLf;

    o.FileExt = ext;
    const OutputTarget where = outputTarget(task, ext, context);
    o.FileName = where.path;
    if (where.replace)
        o.ExtraOptions += QStringLiteral("replace=1") + kCrLf;
    if (target)
        *target = where;

    if (task.ClipOn) {
        const bool cueTrack = !task.CueSheet.isEmpty();
        if (context.clipMode == ClipMode::Accuracy || cueTrack)
            o.StartTimeUs = task.ClipStart;
        // The last track of a sheet runs to the image's end, whatever its rounded length says.
        if (!cueTrack || task.Duration <= 0 || task.ClipEnd < task.Duration)
            o.RecordingTimeUs = task.ClipEnd - task.ClipStart;
        if (cueTrack) {
            for (auto it = task.Tags.cbegin(); it != task.Tags.cend(); ++it)
                o.ExtraOptions += QStringLiteral("metadata:%1=%2")
                                      .arg(OptionValue(it.key()), OptionValue(it.value())) +
                                  kCrLf;
            o.ExtraOptions += QStringLiteral("metadata:cuesheet=") + kCrLf; // the image's sheet
        }
    }
    // Subtitles go with the picture: a video output keeps them where its container can.
    o.DisableSubtitle = o.DisableVideo;
    if (o.DisableVideo && context.folderCovers && !context.finalPhase && !task.IsMerge) {
        const QString folder =
            QFileInfo(QDir::fromNativeSeparators(task.SourceFile)).absolutePath();
        QString cover;
        if (QHash<QString, QString>* known = context.coverPictures) {
            auto it = known->constFind(folder);
            if (it == known->constEnd())
                it = known->insert(folder, folderCoverPicture(folder));
            cover = *it;
        } else {
            cover = folderCoverPicture(folder);
        }
        // A name that would break the option lines is left out rather than cut.
        if (!cover.isEmpty() && OptionValue(cover) == cover)
            o.ExtraOptions += QStringLiteral("cover=") + cover + kCrLf;
    }
    // The largest size holds for the source's own picture as for the folder's.
    if (o.DisableVideo && context.coverMaxSide > 0 && !context.finalPhase && !task.IsMerge)
        o.ExtraOptions += QStringLiteral("cover_max=%1").arg(context.coverMaxSide) + kCrLf;

    if (context.finalPhase && task.Width > 0 && task.Height > 0)
        o.Aspect = shortestDecimalText(static_cast<double>(task.Width) / task.Height);
    return o;
}

QString replayGainAlbumKey(const TaskRecord& task)
{
    const QString folder = QFileInfo(QDir::fromNativeSeparators(task.SourceFile)).absolutePath();
    const QString album = task.Tags.value(QStringLiteral("album"));
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(folder.toUtf8());
    hash.addData(QByteArrayView("\0", 1));
    hash.addData(album.toUtf8());
    return QString::fromLatin1(hash.result().toHex());
}

double loudnessTargetAt(int index)
{
    static const double kTargets[] = {0, -23, -14, -16};
    return index >= 0 && index < int(std::size(kTargets)) ? kTargets[index] : 0;
}

bool directoryEntryExists(const QString& path)
{
    // A dangling link exists as an entry too; an output being written holds its name through
    // its part file (media/output_staging.h).
    return media::fileSystemEntryExists(path) ||
           media::fileSystemEntryExists(media::partFileName(path));
}

QString folderCoverPicture(const QString& folder)
{
    if (folder.isEmpty())
        return {};
    static const char* const kBases[] = {"cover", "folder", "front"};
    static const char* const kExtensions[] = {".jpg", ".jpeg", ".png"};
    // Only entries of those names are looked at further (name filters ignore letter case): a
    // folder of many music files is read, not examined file by file.
    static const QStringList kNames = [] {
        QStringList names;
        for (const char* base : kBases)
            for (const char* ext : kExtensions)
                names << QLatin1String(base) + QLatin1String(ext);
        return names;
    }();
    const QDir dir(folder);
    const QStringList entries = dir.entryList(kNames, QDir::Files | QDir::Readable, QDir::Name);
    for (const char* base : kBases)
        for (const char* ext : kExtensions)
            for (const QString& entry : entries)
                if (entry.compare(QLatin1String(base) + QLatin1String(ext), Qt::CaseInsensitive) ==
                    0)
                    return dir.filePath(entry);
    return {};
}

QString sourceFolderBelowRoot(const TaskRecord& task)
{
    if (task.AddedRoot.isEmpty())
        return {};
    const QString folder = QFileInfo(QDir::fromNativeSeparators(task.SourceFile)).absolutePath();
    const QString relative =
        QDir(QDir::fromNativeSeparators(task.AddedRoot)).relativeFilePath(folder);
    if (relative == QLatin1String(".") || relative.startsWith(QLatin1String("..")) ||
        QDir::isAbsolutePath(relative))
        return {};
    return relative;
}

namespace {

// The folder and the name (without "_(new)" and extension) an output starts from.
void OutputStem(const TaskRecord& task, const BuildContext& context, QString* folder, QString* stem,
                bool* patterned)
{
    *patterned = false;
    if (task.IsMerge) {
        *stem = QStringLiteral("Merge_Temp");
        *folder = context.mergeFolder.isEmpty() ? FolderWithSeparator(context.exeFolder) +
                                                      QStringLiteral("Merge") + QDir::separator()
                                                : FolderWithSeparator(context.mergeFolder);
        return;
    }
    *stem = context.outputBaseName.isEmpty() ? QFileInfo(task.OutputName).completeBaseName()
                                             : context.outputBaseName;
    const bool ownPlace = !context.joinInputs; // a joined merge goes where merges always went
    *folder = FolderWithSeparator(
        ownPlace && context.besideSource
            ? QDir::toNativeSeparators(QFileInfo(task.SourceFile).absolutePath())
            : context.outputFolder);
    if (ownPlace && !context.namePattern.trimmed().isEmpty()) {
        NameFields fields;
        fields.name = *stem;
        fields.folder = sourceFolderBelowRoot(task);
        fields.profile = task.ProfileName;
        fields.tags = task.Tags;
        const QString relative = expandNamePattern(context.namePattern.trimmed(), fields);
        const qsizetype slash = relative.lastIndexOf(QLatin1Char('/'));
        *folder += QDir::toNativeSeparators(relative.left(slash + 1));
        *stem = relative.mid(slash + 1);
        *patterned = true;
    }
}

// The n-th name tried for an output: "_(new)" (or the pattern's name), then "_(new_" n ")".
QString Candidate(const QString& folder, const QString& stem, const QString& ext, bool patterned,
                  int n)
{
    if (n == 0)
        return folder + stem + (patterned ? QString() : QStringLiteral("_(new)")) + ext;
    return folder + stem + QStringLiteral("_(new_") + QString::number(n) + QStringLiteral(")") +
           ext;
}

QString PathKey(const QString& path)
{
    return QDir::cleanPath(QFileInfo(QDir::fromNativeSeparators(path)).absoluteFilePath());
}

bool SameFile(const QString& a, const QString& b)
{
    if (PathKey(a) == PathKey(b))
        return true;
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// The output is at least as new as everything it was made from.
bool OutputIsCurrent(const TaskRecord& task, const QString& output)
{
    const QDateTime written = QFileInfo(output).lastModified();
    for (const QString& source : {task.SourceFile, task.CueSheet})
        if (!source.isEmpty() && QFileInfo(source).lastModified() > written)
            return false;
    return true;
}

} // namespace

OutputTarget outputTarget(const TaskRecord& task, const QString& ext, const BuildContext& context)
{
    QString folder;
    QString stem;
    bool patterned = false;
    OutputStem(task, context, &folder, &stem, &patterned);
    const bool policyApplies = !task.IsMerge && !context.joinInputs;
    const ExistingOutput policy = policyApplies ? context.existing : ExistingOutput::Rename;
    for (int n = 0;; ++n) {
        OutputTarget target;
        target.path = Candidate(folder, stem, ext, patterned, n);
        if (context.claimedOutputs && context.claimedOutputs->contains(PathKey(target.path)))
            continue;
        if (!task.SourceFile.isEmpty() && SameFile(target.path, task.SourceFile))
            continue; // the source is never a target
        if (!directoryEntryExists(target.path))
            return target;
        const QFileInfo entry(target.path);
        const bool plainFile = entry.isFile() && !entry.isSymLink();
        switch (policy) {
        case ExistingOutput::Rename:
            continue;
        case ExistingOutput::Skip:
            target.skip = true;
            return target;
        case ExistingOutput::Update:
            if (OutputIsCurrent(task, target.path)) {
                target.skip = true;
                return target;
            }
            [[fallthrough]];
        case ExistingOutput::Overwrite:
            if (!plainFile)
                continue; // a folder or a link is never replaced
            target.replace = true;
            return target;
        }
    }
}

QString outputFileName(const TaskRecord& task, const QString& ext, const BuildContext& context)
{
    return outputTarget(task, ext, context).path;
}

QString claimedOutputKey(const QString& path)
{
    return PathKey(path);
}

namespace {

// The encoder the muxer of an extension picks when no video codec is named.
QString DefaultVideoCodec(const QString& fileExt)
{
    static const QHash<QString, QString> kDefaults = {
        {QStringLiteral(".avi"), QStringLiteral("mpeg4")},
        {QStringLiteral(".mp4"), QStringLiteral("libx264")},
        {QStringLiteral(".m4v"), QStringLiteral("libx264")},
        {QStringLiteral(".mov"), QStringLiteral("libx264")},
        {QStringLiteral(".mkv"), QStringLiteral("libx264")},
        {QStringLiteral(".flv"), QStringLiteral("flv")},
        {QStringLiteral(".swf"), QStringLiteral("flv")},
        {QStringLiteral(".mpg"), QStringLiteral("mpeg1video")},
        {QStringLiteral(".mpeg"), QStringLiteral("mpeg1video")},
        {QStringLiteral(".vob"), QStringLiteral("mpeg2video")},
        {QStringLiteral(".ts"), QStringLiteral("mpeg2video")},
        {QStringLiteral(".3gp"), QStringLiteral("h263")},
        {QStringLiteral(".3g2"), QStringLiteral("h263")},
        {QStringLiteral(".webm"), QStringLiteral("libvpx")},
    };
    return kDefaults.value(fileExt.toLower());
}

} // namespace

VideoEncoderLimits videoEncoderLimits(const QString& videoCodec, const QString& fileExt)
{
    const QString codec = videoCodec.isEmpty() ? DefaultVideoCodec(fileExt) : videoCodec.toLower();
    // Every encoder: FFmpeg's own picture limit and a rate a conversion can still reach.
    VideoEncoderLimits l{16384, 16384, 16384LL * 8640, 1, 1000};
    if (codec == QLatin1String("libx264") || codec == QLatin1String("h264")) {
        // The largest picture of H.264's highest level (139264 macroblocks), at most 8192 a side.
        l.maxWidth = l.maxHeight = 8192;
        l.maxPixels = 139264LL * 256;
    } else if (codec == QLatin1String("mpeg4") || codec == QLatin1String("libxvid")) {
        l.maxWidth = l.maxHeight = 8191; // 13-bit size fields
    } else if (codec == QLatin1String("mpeg1video")) {
        l.maxWidth = l.maxHeight = 4095; // 12-bit size fields
        l.maxFrameRate = 60;
    } else if (codec == QLatin1String("mpeg2video")) {
        l.maxWidth = l.maxHeight = 16383;
        l.maxFrameRate = 60;
    } else if (codec == QLatin1String("h263") || codec == QLatin1String("h263p")) {
        l.maxWidth = 2048;
        l.maxHeight = 1152;
        l.maxFrameRate = 30;
    }
    l.maxPixels = std::min<int64_t>(l.maxPixels, int64_t(l.maxWidth) * l.maxHeight);
    return l;
}

QString videoSettingsProblem(const QString& videoCodec, const QString& fileExt, int width,
                             int height, double frameRate)
{
    const VideoEncoderLimits l = videoEncoderLimits(videoCodec, fileExt);
    const QString codec = videoCodec.isEmpty() ? DefaultVideoCodec(fileExt) : videoCodec;
    const QString encoder = codec.isEmpty() ? QStringLiteral("the encoder of \"%1\"").arg(fileExt)
                                            : QStringLiteral("the encoder \"%1\"").arg(codec);
    if (width > 0 || height > 0) {
        const QString size = sizeText(width, height);
        if (width <= 0 || height <= 0)
            return QStringLiteral("The frame size %1 is not a picture size").arg(size);
        if (width > l.maxWidth || height > l.maxHeight || int64_t(width) * height > l.maxPixels)
            return QStringLiteral("The frame size %1 is more than %2 takes (at most %3, "
                                  "%4 pixels)")
                .arg(size, encoder, sizeText(l.maxWidth, l.maxHeight))
                .arg(l.maxPixels);
    }
    if (frameRate != 0) {
        const QString rate = QString::number(frameRate, 'g', 15); // 100000, not 1e+05
        if (!(frameRate >= l.minFrameRate && frameRate <= l.maxFrameRate))
            return QStringLiteral("The frame rate %1 fps is outside what %2 takes (%3 to %4 fps)")
                .arg(rate, encoder, shortestDecimalText(l.minFrameRate),
                     shortestDecimalText(l.maxFrameRate));
    }
    return {};
}

QString videoSettingsProblem(const media::OutputOptions& options)
{
    if (options.DisableVideo)
        return {};
    int width = 0;
    int height = 0;
    const QStringList parts = options.FrameSize.split(QLatin1Char('x'));
    if (parts.size() == 2) {
        width = parts[0].toInt() + options.PadLeft + options.PadRight;
        height = parts[1].toInt() + options.PadTop + options.PadBottom;
    }
    QString rateText = options.FrameRate;
    rateText.replace(QLatin1Char(','), QLatin1Char('.'));
    const double rate = rateText.isEmpty() ? 0 : rateText.toDouble();
    return videoSettingsProblem(options.VideoCodec, options.FileExt, width, height, rate);
}

} // namespace quillon
