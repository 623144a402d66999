#pragma once
// What the engine learns of an input file before converting it: its option lines, its picked
// streams and their formats. Runs on the caller's thread (addTask/addInputFile on the UI
// thread, or the worker that sets a task up) and touches no engine state.
#include "media/ff_common.h"
#include "media/media_api.h"

#include <atomic>
#include <memory>

namespace quillon::media {

// Options given as "name=value" lines (input and output ExtraOptions).
struct OptionLines {
    bool noVideo = false;
    bool noAudio = false;
    bool noSubtitle = false;
    // Output only: "replaygain=1" tags the output with its ReplayGain track gain and peak;
    // "verify=1" decodes the finished output again (see ff_verify.h).
    bool replayGain = false;
    bool verify = false;
    // Output only: "replace=1" lets the output take the place of an existing regular file once
    // it is complete; without it an existing name is refused.
    bool replaceExisting = false;
    // With replayGain: "replaygain_album=KEY" names the output's album, any text the outputs of
    // one album share. Once every task of the run with that key has ended, the outputs that
    // converted get the album's gain and peak as well (see ff_album_tags.h).
    QString replayGainAlbum;
    // Output only, for a task whose source was not read beforehand: "letterbox=1" fits the
    // picture into the size asked for keeping its shape (see letterbox.h); "needvideo=1" refuses
    // an input without pictures unless the output has no video.
    bool letterbox = false;
    bool needVideo = false;
    // Pixels removed from each edge of the decoded picture ("croptop=8" ...).
    int cropTop = 0;
    int cropBottom = 0;
    int cropLeft = 0;
    int cropRight = 0;
    bool hasCrop() const { return cropTop || cropBottom || cropLeft || cropRight; }
    // Encoder settings for one stream, "name:v=value" or "name:a=value" ("crf:v=23",
    // "vbr:a=on"): the encoder's own options, given to it when it opens. "q" is the fixed
    // quality scale ("q:a=2" is LAME's V2), "pix_fmt:v" and "sample_fmt:a" choose the format
    // the pictures and samples are converted to, "bits_per_sample:a" the depth of lossless and
    // PCM samples ("16", "24" or "source").
    QList<QPair<QByteArray, QByteArray>> videoEncoderOptions;
    QList<QPair<QByteArray, QByteArray>> audioEncoderOptions;
    // Tags the output carries over those copied from the input ("metadata:title=..."); an
    // empty value removes the tag.
    QList<QPair<QByteArray, QByteArray>> metadata;
    // A picture file (JPEG or PNG) an audio output carries as its cover when the input has
    // none ("cover=/path/cover.jpg"). The cover, the input's own or that file, is scaled down
    // to at most coverMaxSide pixels a side when larger ("cover_max=500"; 0 keeps its size).
    QString coverFile;
    int coverMaxSide = 0;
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
    int sampleBits = 0; // significant bits of integer samples, 0 for float (sourceSampleBits)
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

// After avformat_find_stream_info() failed on damaged data: whether a stream still has what a
// decoder needs (a codec, and a sample rate and channels or a picture size), so that the input
// is opened anyway and what can be decoded is kept, as the ffmpeg tool does.
bool hasUsableStream(const AVFormatContext& ic);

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

} // namespace quillon::media
