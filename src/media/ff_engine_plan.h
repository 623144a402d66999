#pragma once
// Turning the engine's option records into a checked conversion plan. Everything here runs on
// the caller's thread (AddTask/SetOutputFile on the UI thread) and touches no engine state.
#include "media/ff_common.h"
#include "media/media_api.h"

#include <atomic>
#include <vector>

namespace quillon::media {

// Options given as "name=value" lines (input and output ExtraOptions).
struct OptionLines {
    bool noVideo = false;
    bool noAudio = false;
    bool noSubtitle = false;
    // Pixels removed from each edge of the decoded picture ("croptop=8" ...).
    int cropTop = 0;
    int cropBottom = 0;
    int cropLeft = 0;
    int cropRight = 0;
    bool hasCrop() const { return cropTop || cropBottom || cropLeft || cropRight; }
    // Encoder settings for one stream, "name:v=value" or "name:a=value" ("crf:v=23",
    // "vbr:a=on"): the encoder's own options, given to it when it opens. "q" is the fixed
    // quality scale ("q:a=2" is LAME's V2), "pix_fmt:v" and "sample_fmt:a" choose the format
    // the pictures and samples are converted to.
    QList<QPair<QByteArray, QByteArray>> videoEncoderOptions;
    QList<QPair<QByteArray, QByteArray>> audioEncoderOptions;
};

// Parses the lines; false with *error for an unknown name or a bad value.
bool parseOptionLines(const QString& text, bool forOutput, OptionLines* out, QString* error);

// What AddTask/AddInputFile learnt of one input file, kept with the task.
struct InputFacts {
    QString fileName;
    InputOptions options;
    OptionLines lines;
    const AVInputFormat* forcedFormat = nullptr;
    int64_t durationUs = -1; // container duration, -1 unknown
    bool hasVideo = false;   // a real picture stream (cover pictures do not count)
    bool hasAudio = false;
    bool hasSubtitle = false;
    // First picked video stream.
    AVCodecID videoCodec = AV_CODEC_ID_NONE;
    int width = 0;
    int height = 0;
    AVPixelFormat pixFmt = AV_PIX_FMT_NONE;
    AVRational frameRate{0, 1};
    // First picked audio stream.
    AVCodecID audioCodec = AV_CODEC_ID_NONE;
    int sampleRate = 0;
    int channels = 0;
    AVSampleFormat sampleFmt = AV_SAMPLE_FMT_NONE;
    AVCodecID subtitleCodec = AV_CODEC_ID_NONE;
    // Audio streams with a known rate and channel count (a video may carry several).
    int audioTracks = 0;
    // The cover picture: an attached picture stream (PNG or JPEG), copied, never decoded.
    int coverStream = -1;
    AVCodecID coverCodec = AV_CODEC_ID_NONE;
    // The input as readInputFacts left it open when asked to keep it: the conversion reads on
    // from it instead of opening the file again. Taken (emptied) by the conversion.
    std::shared_ptr<InputContextPtr> opened;
};

// How an output keeps a subtitle stream of its input.
enum class SubtitleHandling { Drop, Copy, ToMovText };
SubtitleHandling subtitleHandling(const AVOutputFormat* muxer, AVCodecID codec);

// An input audio stream the engine can convert (known rate and channels).
bool isConvertibleAudio(const AVStream* st);

// Interrupt callback whose opaque is a std::atomic<bool> stop flag (may be null).
int interruptOnFlag(void* opaque);

// Opens an input for reading with the engine's conventions: forced demuxer from the options,
// interrupt callback on `stop`, stream info read. False with *error otherwise.
bool openInput(const QString& fileName, const AVInputFormat* format, std::atomic<bool>* stop,
               InputContextPtr* out, QString* error);

// Picks the input's streams the engine converts; -1 when none (or excluded by the lines).
int pickVideoStream(AVFormatContext* ctx, const OptionLines& lines);
int pickAudioStream(AVFormatContext* ctx, const OptionLines& lines);
int pickSubtitleStream(AVFormatContext* ctx, const OptionLines& lines);

// Opens and reads an input; false with *error when it cannot be opened or holds nothing to
// convert.
// With `keepOpen`, the opened input stays in out->opened; `stop` interrupts the reading.
bool readInputFacts(const QString& fileName, const InputOptions& options, InputFacts* out,
                    QString* error, bool keepOpen = false, std::atomic<bool>* stop = nullptr);

// A checked output: every choice the pipeline makes, resolved against this machine's FFmpeg.
struct OutputPlan {
    const AVOutputFormat* muxer = nullptr;
    QString fileName;

    bool video = false;
    bool videoCopy = false;
    const AVCodec* videoEncoder = nullptr;
    int scaledWidth = 0; // "s"; 0 = keep the (cropped) input size
    int scaledHeight = 0;
    int padTop = 0, padBottom = 0, padLeft = 0, padRight = 0;
    uint32_t padColor = 0; // 0xRRGGBB
    OptionLines crop;
    int outWidth = 0; // encoded picture, pads included
    int outHeight = 0;
    AVRational frameRate{0, 1};
    AVRational displayAspect{0, 1}; // "aspect"; 0 = keep what the scaler gives
    AVPixelFormat pixFmt = AV_PIX_FMT_NONE;
    int64_t videoBitrate = -1;
    uint32_t codecTag = 0;
    QString x264Preset; // from "vpre"

    bool audio = false;
    bool audioCopy = false;
    const AVCodec* audioEncoder = nullptr;
    int sampleRate = 0;
    int channels = 0;
    AVSampleFormat sampleFmt = AV_SAMPLE_FMT_NONE;
    int64_t audioBitrate = -1;
    double volume = 1.0; // "vol" / 256
    // Integrated loudness to normalise to, LUFS (< 0); 0 = off. Replaces "vol" when set.
    double loudnessTarget = 0;

    // "sn" off: the input's subtitle streams are kept where the muxer takes them: copied, or
    // converted to mov_text for MP4/MOV (see subtitleHandling).
    bool subtitleCopy = false;

    // A video output keeps every audio track of its input (containers holding several), each
    // encoded with the same settings and keeping its language.
    bool allAudioTracks = false;

    // How an audio output keeps the input's cover picture.
    enum class Cover {
        None,
        Stream,        // an attached picture stream (ID3v2 APIC, MP4 covr, FLAC PICTURE)
        VorbisComment, // METADATA_BLOCK_PICTURE comment (Ogg Vorbis/Opus/FLAC)
        Attachment     // a Matroska attachment
    };
    Cover cover = Cover::None;

    int64_t startUs = 0;     // "ss" after the input
    int64_t durationUs = -1; // "t"
    bool frameHook = false;
    bool join = false;

    // The (clipped) duration being converted, summed over joined inputs; <= 0 when unknown.
    int64_t totalUs = 0;

    // The audio encoder made (and opened, unless the check was remembered) while the settings
    // were checked, for a conversion that starts right after planning to take instead of making
    // its own: some encoders cost as much to set up as a short file takes to convert. Null when
    // nobody takes it; engines that plan long before converting drop it (dropEncoders()).
    std::shared_ptr<CodecContextPtr> audioEncoderContext;
    void dropEncoders() { audioEncoderContext.reset(); }
};

// Checks every output setting against the inputs and this machine's FFmpeg, trial-opening the
// encoders with the planned parameters. False with *error naming the refused setting.
bool planOutput(const std::vector<InputFacts>& inputs, const QString& fileName,
                const OutputOptions& options, OutputPlan* plan, QString* error);

// Encoder contexts configured as the pipeline opens them (not yet opened). `globalHeader` when
// the muxer wants extradata.
CodecContextPtr makeVideoEncoder(const OutputPlan& plan, bool globalHeader);
CodecContextPtr makeAudioEncoder(const OutputPlan& plan, bool globalHeader);
// Opens an encoder made above, applying the plan's private options; false with *error.
bool openEncoder(AVCodecContext* ctx, const OutputPlan& plan, QString* error);

} // namespace quillon::media
