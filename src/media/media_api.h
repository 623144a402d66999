#pragma once
// The media module's interface: probe, conversion engine, player, snapshot writer and sound
// player. The program talks to the FFmpeg/SDL implementation only through these classes; the
// implementation lives in a shared module loaded from "LibAV" (see media_loader.h).
//
// Threading contract shared by every class here:
// - Objects are created, called and destroyed on the thread that created them (the UI thread).
// - Every event callback (On...) runs on that same thread; the implementation queues events
//   from its worker threads. The one exception is TFFmpegVCL::OnCustomHook, which runs on the
//   engine's worker thread.
// - No call throws; failures return false / -1 and leave a text in LastError().
#include <QImage>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

namespace quillon::media {

// ---------------------------------------------------------------------------------------------
// Probe

class TAVProbe {
public:
    virtual ~TAVProbe() = default;

    // Opens a media file by full path and reads its stream facts. Any file open before is
    // closed first. On failure the probe stays closed and LastError() tells why.
    virtual bool Open(const QString& fileName) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    virtual QString LastError() const = 0;

    // The report of the open file: lines ending in CR LF, in this order: "File Name: ",
    // "File Size: ", "Duration: ", "Bit Rate: ", "Format: ", "Start: ", metadata lines, then
    // one line per stream whose text after "Stream #n: " starts with "Video: " or "Audio: "
    // (or another media type) followed by the codec name, a comma and details.
    // Empty when nothing is open.
    virtual QString Report() const = 0;

    // Container duration in microseconds, -1 when unknown.
    virtual int64_t DurationUs() const = 0;
    virtual int AudioStreamCount() const = 0;
    virtual int VideoStreamCount() const = 0;
    // First video stream; -1 when there is none.
    virtual int VideoWidth() const = 0;
    virtual int VideoHeight() const = 0;
    // Frame rate of the first video stream as a fraction; 0/0 when unknown or no video.
    virtual int VideoFrameRateNum() const = 0;
    virtual int VideoFrameRateDen() const = 0;
    // First audio stream; -1 when there is none (bit rate -1 also when unknown).
    virtual int64_t AudioBitRate() const = 0;
    virtual int AudioSampleRate() const = 0;
    virtual int AudioChannels() const = 0;
    // Codec names (short FFmpeg names) of the first video / audio stream, empty when absent.
    virtual QString VideoCodecName() const = 0;
    virtual QString AudioCodecName() const = 0;
};

// ---------------------------------------------------------------------------------------------
// Conversion engine. Option records carry the ffmpeg command-line vocabulary; "unset" is the
// default of every field and means "let the engine choose", as an omitted ffmpeg option does.

struct TInputOptions {
    QString FileName;
    QString Format;           // "f": forced demuxer, empty = probe
    int64_t StartTimeUs = -1; // "ss" before the input (seek in the input), -1 = unset
    QString ExtraOptions;     // "name=value" lines (CR LF or LF), e.g. "vn=1"
};

struct TOutputOptions {
    QString FileName;
    QString FileExt;           // kept with the task; the container comes from FileName/Format
    QString Format;            // "f": forced muxer, empty = from the file name
    QString AudioCodec;        // "acodec", empty = container default, "copy" = stream copy
    int Volume = -1;           // "vol": 256 = unchanged, -1 = unset
    int AudioChannels = -1;    // "ac"
    int SampleRate = -1;       // "ar"
    int64_t AudioBitrate = -1; // "ab", bit/s
    QString VideoCodec;        // "vcodec", empty = container default, "copy" = stream copy
    QString VideoPreset;       // "vpre", e.g. "libx264-default"
    bool DisableVideo = false; // "vn"
    QString FrameRate;         // "r", decimal text
    QString FrameSize;         // "s", "WxH": size of the scaled picture (pads come on top)
    QString Aspect;            // "aspect": "4:3", "16:9" or a decimal ratio
    int PadTop = 0;            // "padtop" ... in output pixels, 0 = none
    int PadBottom = 0;
    int PadLeft = 0;
    int PadRight = 0;
    int PadColor = 0;             // "padcolor", 0xRRGGBB
    int64_t VideoBitrate = -1;    // "vb", bit/s
    QString VideoTag;             // "vtag", four characters
    bool DisableSubtitle = false; // "sn"
    int64_t StartTimeUs = -1;     // "ss" after the input (decode, then drop), -1 = unset
    int64_t RecordingTimeUs = -1; // "t", -1 = unset
    int TVNorm = -1;              // 0 auto, 1 PAL, 2 NTSC; no effect without a target preset
    bool FrameHook = false;       // call OnCustomHook for every decoded video frame
    bool JoinInputs = false;      // concatenate all inputs of the task into this output
    int Tag = 0;                  // handed back in callbacks
    QString ExtraOptions;         // "name=value" lines, e.g. "croptop=8"
};

struct TTerminateInfo {
    int TaskIndex = -1; // -1 when the whole task list has ended
    bool Finished = false;
    bool Exception = false; // the task failed
    QString ErrorText;      // why it failed, when Exception
};

enum class TThreadPriority { Idle = 0, Lowest, Lower, Normal, Higher, Highest };

class TFFmpegVCL {
public:
    virtual ~TFFmpegVCL() = default;

    // Removes every task. Refused (false, LastError) while converting.
    virtual bool ClearTasks() = 0;
    virtual int TasksCount() const = 0;
    // Opens and reads the input; returns the new task index or -1 (LastError).
    virtual int AddTask(const QString& fileName, const TInputOptions& options) = 0;
    // Adds one more input to a task (joined when the output has JoinInputs).
    virtual bool AddInputFile(int taskIndex, const QString& fileName,
                              const TInputOptions& options) = 0;
    // Checks every setting against this machine's FFmpeg and creates the output file at once.
    // False with LastError when a codec, format, size, rate or aspect is refused or the file
    // cannot be created.
    virtual bool SetOutputFile(int taskIndex, const QString& fileName,
                               const TOutputOptions& options) = 0;
    virtual void RemoveTask(int taskIndex) = 0;
    // The output options of a task as set by SetOutputFile (default record when none).
    virtual TOutputOptions OutputOptions(int taskIndex) const = 0;

    // Converts the tasks in index order, up to maxConcurrent at a time.
    virtual bool Start(int maxConcurrent = 1) = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    // Stops converting. With wait, returns when the workers have ended, delivering pending
    // events meanwhile; without, returns at once.
    virtual void Stop(bool wait) = 0;
    virtual bool IsConverting() const = 0;
    virtual bool IsPaused() const = 0;

    virtual void SetPreviewBitmap(bool on) = 0;
    virtual void SetThreadPriority(TThreadPriority priority) = 0;
    virtual QString LastError() const = 0;

    // Run marker owned by the program: -1 no run since start, 1 running, 0 ended.
    int Tag = -1;

    // Events (UI thread). Positions and totals in microseconds.
    std::function<void(int taskIndex, int64_t positionUs, int64_t totalUs)> OnProgress;
    std::function<void(const TTerminateInfo& info)> OnTerminate;
    std::function<void(int taskIndex, const QImage& picture)> OnPreviewBitmap;
    // Worker thread; called only for tasks whose output has FrameHook set.
    std::function<void(int taskIndex, int tag, QImage& frame)> OnCustomHook;
};

// ---------------------------------------------------------------------------------------------
// Player

enum class TPlayState { psPlay, psPause, psResume, psStep, psStop, psEnd };

// Where the player draws. Present() and Clear() are called from the player's threads; an
// implementation stores the picture and schedules a repaint on its own thread.
class TVideoTarget {
public:
    virtual ~TVideoTarget() = default;
    virtual void Present(const QImage& frame) = 0;
    virtual void Clear() = 0;
    // Client size the picture is scaled into when ScreenWidth/ScreenHeight are 0.
    virtual QSize TargetSize() const = 0;
};

class TFFPlayer {
public:
    virtual ~TFFPlayer() = default;

    // Opens and starts decoding; OnFileOpen runs before Open returns. With startPaused the
    // first frame is shown and playback waits for Resume.
    virtual bool Open(const QString& fileName, TVideoTarget* target, bool startPaused) = 0;
    virtual void Stop(bool wait) = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    // Position in microseconds from the start, clamped to the duration. flags: always 0.
    virtual void Seek(int flags, int64_t positionUs) = 0;
    // The frame last presented at the stream's own size; a null image when none.
    virtual QImage GrabFrame() const = 0;
    virtual QString OpenedFileName() const = 0;
    virtual int64_t PlayPosition() const = 0;
    virtual int VideoStreamIndex() const = 0;
    virtual int AudioStreamIndex() const = 0;
    virtual bool IsPaused() const = 0;
    virtual void SetAudioVolume(int volume) = 0; // 0..128
    virtual int AudioVolume() const = 0;
    virtual void SetMute(bool mute) = 0;
    virtual bool Mute() const = 0;
    virtual void SetScreenWidth(int width) = 0;
    virtual void SetScreenHeight(int height) = 0;
    virtual void SetVideoFilter(const QString& filter) = 0;
    virtual QString LastError() const = 0;

    std::function<void(int64_t durationUs, int frameWidth, int frameHeight, int screenWidth,
                       int screenHeight)>
        OnFileOpen;
    std::function<void(int64_t ptsUs)> OnPosition;
    std::function<void(TPlayState state)> OnState;
};

// ---------------------------------------------------------------------------------------------
// Pictures and sound

class TSnapshotWriter {
public:
    virtual ~TSnapshotWriter() = default;
    // Writes the picture in the format of the file's extension (any letter case): .jpg/.jpeg
    // (quality 100), .bmp, .tga, .tif/.tiff (LZW), .gif, .png (Paeth filter, level 9).
    // False with LastError when the extension is unknown or the file cannot be written.
    virtual bool Save(const QImage& picture, const QString& fileName) = 0;
    virtual QString LastError() const = 0;
};

class TSoundPlayer {
public:
    virtual ~TSoundPlayer() = default;
    // Starts playing a wave file and returns at once; a sound already playing is cut off.
    virtual bool PlayAsync(const QString& fileName) = 0;
    virtual void StopSound() = 0;
};

// ---------------------------------------------------------------------------------------------
// The module's one entry point.

class TMediaModule {
public:
    virtual ~TMediaModule() = default;
    virtual std::unique_ptr<TAVProbe> CreateProbe() = 0;
    virtual std::unique_ptr<TFFmpegVCL> CreateEngine() = 0;
    virtual std::unique_ptr<TFFPlayer> CreatePlayer() = 0;
    virtual std::unique_ptr<TSnapshotWriter> CreateSnapshotWriter() = 0;
    virtual std::unique_ptr<TSoundPlayer> CreateSoundPlayer() = 0;
};

} // namespace quillon::media

// Exported by the shared module; the caller owns the returned object.
extern "C" quillon::media::TMediaModule* quillon_create_media_module();
#define QUILLON_MEDIA_FACTORY_NAME "quillon_create_media_module"
