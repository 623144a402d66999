#pragma once
// The media module's interface: probe, conversion engine, player, snapshot writer and sound
// player. The program talks to the FFmpeg/SDL implementation only through these classes; the
// implementation lives in a shared module loaded from "LibAV" (see media_loader.h).
//
// Threading contract shared by every class here:
// - Objects are created, called and destroyed on the thread that created them (the UI thread).
// - Every event callback (On...) runs on that same thread; the implementation queues events
//   from its worker threads. The one exception is ConversionEngine::OnCustomHook, which runs on the
//   engine's worker thread.
// - No call throws; failures return false / -1 and leave a text in lastError().
#include <QImage>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

namespace quillon::media {

// ---------------------------------------------------------------------------------------------
// Probe

class MediaProbe {
public:
    virtual ~MediaProbe() = default;

    // Opens a media file by full path and reads its stream facts. Any file open before is
    // closed first. On failure the probe stays closed and lastError() tells why.
    virtual bool open(const QString& fileName) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual QString lastError() const = 0;

    // The report of the open file: lines ending in CR LF, in this order: "File Name: ",
    // "File Size: ", "Duration: ", "Bit Rate: ", "Format: ", "Start: ", metadata lines, then
    // one line per stream whose text after "Stream #n: " starts with "Video: " or "Audio: "
    // (or another media type) followed by the codec name, a comma and details.
    // Empty when nothing is open.
    virtual QString report() const = 0;

    // Container duration in microseconds, -1 when unknown.
    virtual int64_t durationUs() const = 0;
    virtual int audioStreamCount() const = 0;
    virtual int videoStreamCount() const = 0;
    // First video stream; -1 when there is none.
    virtual int videoWidth() const = 0;
    virtual int videoHeight() const = 0;
    // Frame rate of the first video stream as a fraction; 0/0 when unknown or no video.
    virtual int videoFrameRateNum() const = 0;
    virtual int videoFrameRateDen() const = 0;
    // First audio stream; -1 when there is none (bit rate -1 also when unknown).
    virtual int64_t audioBitRate() const = 0;
    virtual int audioSampleRate() const = 0;
    virtual int audioChannels() const = 0;
    // Codec names (short FFmpeg names) of the first video / audio stream, empty when absent.
    virtual QString videoCodecName() const = 0;
    virtual QString audioCodecName() const = 0;
};

// ---------------------------------------------------------------------------------------------
// Conversion engine. Option records carry the ffmpeg command-line vocabulary; "unset" is the
// default of every field and means "let the engine choose", as an omitted ffmpeg option does.

struct InputOptions {
    QString FileName;
    QString Format;           // "f": forced demuxer, empty = probe
    int64_t StartTimeUs = -1; // "ss" before the input (seek in the input), -1 = unset
    QString ExtraOptions;     // "name=value" lines (CR LF or LF), e.g. "vn=1"
};

struct OutputOptions {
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
    QString ExtraOptions;         // "name=value" lines, e.g. "croptop=8"
    // Loudness normalisation: the integrated loudness (LUFS, -70..-5) each output is brought to
    // by a measuring pass and a linear gain; 0 = off. Takes the place of "vol" when set.
    double LoudnessTarget = 0;
};

struct TaskEndInfo {
    int TaskIndex = -1; // -1 when the whole task list has ended
    bool Finished = false;
    bool Exception = false; // the task failed
    QString ErrorText;      // why it failed, when Exception
    // A finished task whose input was damaged: what was kept and where the input broke off.
    QString WarningText;
    // Failed before any conversion: its inputs could not be read or its settings were refused
    // when a worker set it up (with Exception).
    bool Refused = false;
};

enum class ThreadPriority { Idle = 0, Lowest, Lower, Normal, Higher, Highest };

class ConversionEngine {
public:
    virtual ~ConversionEngine() = default;

    // Removes every task. Refused (false, LastError) while converting.
    virtual bool clearTasks() = 0;
    virtual int tasksCount() const = 0;
    // Opens and reads the input; returns the new task index or -1 (LastError).
    virtual int addTask(const QString& fileName, const InputOptions& options) = 0;
    // Adds one more input to a task (joined when the output has JoinInputs).
    virtual bool addInputFile(int taskIndex, const QString& fileName,
                              const InputOptions& options) = 0;
    // Checks every setting against this machine's FFmpeg and creates the output file at once.
    // False with LastError when a codec, format, size, rate or aspect is refused or the file
    // cannot be created.
    virtual bool setOutputFile(int taskIndex, const QString& fileName,
                               const OutputOptions& options) = 0;
    virtual void removeTask(int taskIndex) = 0;
    // The output options of a task as set by setOutputFile (default record when none).
    virtual OutputOptions outputOptions(int taskIndex) const = 0;

    // Converts the tasks in index order, up to maxConcurrent at a time.
    virtual bool start(int maxConcurrent = 1) = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    // Stops converting. With wait, returns when the workers have ended, delivering pending
    // events meanwhile; without, returns at once.
    virtual void stop(bool wait) = 0;
    virtual bool isConverting() const = 0;
    virtual bool isPaused() const = 0;

    virtual void setPreviewBitmap(bool on) = 0;
    virtual void setThreadPriority(ThreadPriority priority) = 0;
    // Long audio-only tasks are encoded in pieces on the idle processor cores and joined into
    // one gapless stream (on unless turned off). Read when a task starts.
    virtual void setSplitEncoding(bool on) { (void)on; }
    // With this on, addTask, addInputFile and setOutputFile only check that the files exist and
    // create the output; each task's inputs are read and its output settings checked by the
    // worker that converts it, and a task refused then ends with Exception and the reason (its
    // empty output removed). Off: those calls check everything and refuse at once.
    virtual void setSetupOnWorkers(bool on) { (void)on; }
    // An open run takes more tasks while it converts. Set before start(): workers that run out
    // of tasks wait for more instead of ending the run, and addTask, addInputFile, setOutputFile
    // and removeTask are accepted for tasks added after start(). Such a task joins the run when
    // its output is set (tasks are still converted in index order). finishAdding() closes the
    // list: the run ends after its last task. False when the engine cannot run open.
    virtual bool setOpenRun(bool on) { return !on; }
    virtual void finishAdding() {}
    virtual QString lastError() const = 0;

    // Events (UI thread). Positions and totals in microseconds.
    std::function<void(int taskIndex, int64_t positionUs, int64_t totalUs)> OnProgress;
    std::function<void(const TaskEndInfo& info)> OnTerminate;
    std::function<void(int taskIndex, const QImage& picture)> OnPreviewBitmap;
    // Worker thread; called only for tasks whose output has FrameHook set.
    std::function<void(int taskIndex, QImage& frame)> OnCustomHook;
};

// ---------------------------------------------------------------------------------------------
// Player

enum class PlayState { psPlay, psPause, psResume, psStep, psStop, psEnd };

// Where the player draws. present() and clear() are called from the player's threads; an
// implementation stores the picture and schedules a repaint on its own thread.
class VideoTarget {
public:
    virtual ~VideoTarget() = default;
    virtual void present(const QImage& frame) = 0;
    virtual void clear() = 0;
    // Client size the picture is scaled into when ScreenWidth/ScreenHeight are 0.
    virtual QSize targetSize() const = 0;
};

class MediaPlayer {
public:
    virtual ~MediaPlayer() = default;

    // Opens and starts decoding; OnFileOpen runs before Open returns. With startPaused the
    // first frame is shown and playback waits for Resume.
    virtual bool open(const QString& fileName, VideoTarget* target, bool startPaused) = 0;
    virtual void stop(bool wait) = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    // Position in microseconds from the start, clamped to the duration. flags: always 0.
    virtual void seek(int flags, int64_t positionUs) = 0;
    // The frame last presented at the stream's own size; a null image when none.
    virtual QImage grabFrame() const = 0;
    virtual QString openedFileName() const = 0;
    virtual int64_t playPosition() const = 0;
    virtual int videoStreamIndex() const = 0;
    virtual int audioStreamIndex() const = 0;
    virtual bool isPaused() const = 0;
    virtual void setAudioVolume(int volume) = 0; // 0..128
    virtual int audioVolume() const = 0;
    virtual void setMute(bool mute) = 0;
    virtual bool mute() const = 0;
    virtual void setScreenWidth(int width) = 0;
    virtual void setScreenHeight(int height) = 0;
    virtual void setVideoFilter(const QString& filter) = 0;
    virtual QString lastError() const = 0;

    std::function<void(int64_t durationUs, int frameWidth, int frameHeight, int screenWidth,
                       int screenHeight)>
        OnFileOpen;
    std::function<void(int64_t ptsUs)> OnPosition;
    std::function<void(PlayState state)> OnState;
};

// ---------------------------------------------------------------------------------------------
// Pictures and sound

class SnapshotWriter {
public:
    virtual ~SnapshotWriter() = default;
    // Writes the picture in the format of the file's extension (any letter case): .jpg/.jpeg
    // (quality 100), .bmp, .tga, .tif/.tiff (LZW), .gif, .png (Paeth filter, level 9).
    // False with LastError when the extension is unknown or the file cannot be written.
    virtual bool save(const QImage& picture, const QString& fileName) = 0;
    virtual QString lastError() const = 0;
};

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Starts playing a wave file and returns at once; a sound already playing is cut off.
    virtual bool playAsync(const QString& fileName) = 0;
    virtual void stopSound() = 0;
};

// ---------------------------------------------------------------------------------------------
// The module's one entry point.

class MediaModule {
public:
    virtual ~MediaModule() = default;
    virtual std::unique_ptr<MediaProbe> createProbe() = 0;
    virtual std::unique_ptr<ConversionEngine> createEngine() = 0;
    virtual std::unique_ptr<MediaPlayer> createPlayer() = 0;
    virtual std::unique_ptr<SnapshotWriter> createSnapshotWriter() = 0;
    virtual std::unique_ptr<SoundPlayer> createSoundPlayer() = 0;
};

} // namespace quillon::media

// Exported by the shared module; the caller owns the returned object.
extern "C" quillon::media::MediaModule* quillon_create_media_module();
#define QUILLON_MEDIA_FACTORY_NAME "quillon_create_media_module"
