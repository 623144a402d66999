#pragma once
#include "core/settings.h"

#include <QObject>
#include <QString>

namespace quillon {

// The user's preferences: the one place every window and the conversion run read them from,
// and the one place that changes them. Created once by the composition root and kept for the
// whole run; lives on the UI thread.
//
// The values are read from "Setup.ini" when the model is created (an index outside its list,
// as a hand-edited file may hold, gives the key's default) and kept here; a setter writes its
// key at once, through Settings, only when the file holds a different value, and emits
// changed() only when the value kept here changes. A value that could not be stored (a
// read-only or damaged file) still holds until the program ends. Creating the model writes
// nothing.
class Preferences : public QObject {
    Q_OBJECT
public:
    enum class Key {
        AfterDone,         // not stored: "No Action" at every start
        ThreadPriority,    // "ThreadMode"
        SnapshotFolder,    // "Snapshot"
        SnapshotFormat,    // "Snapshot_format"
        SnapshotCount,     // "Snapshot_count"
        SoundFile,         // "SoundFile"
        SoundOn,           // "Sound"
        ClipAccuracy,      // "ClipMode"
        UpdateCheck,       // "Update"
        UpdateInterval,    // "Autoupdate"
        Loudness,          // "Loudness"
        IncludeSubFolders, // "SubFolders"
        Simultaneous,      // "Simultaneous"
        SplitAudio,        // "SplitAudio"
        RestoreList,       // "RestoreList"
        LogsKept,          // "LogsKept"
        NamePattern,       // "NamePattern"
        BesideSource,      // "BesideSource"
        ExistingOutput,    // "ExistingOutput"
        FolderCovers,      // "FolderCovers"
        CoverMaxSize,      // "CoverMaxSize"
        ReplayGain,        // "ReplayGain"
        VerifyOutputs,     // "Verify"
        TrashSources,      // "TrashSources"
    };
    Q_ENUM(Key)

    // How many choices each indexed preference has; indexes run from 0.
    static constexpr int kAfterDoneChoices = 6; // No Action, Exit, Open, Exit and Open, Restart,
                                                // Shut Down
    static constexpr int kPriorityChoices = 6;  // Idle .. Highest
    static constexpr int kSnapshotFormats = 6;  // JPEG, BMP, TGA, TIFF, GIF, PNG
    static constexpr int kUpdateIntervals = 3;  // every day, week, month
    static constexpr int kLoudnessChoices = 4;  // off, -23, -14, -16 LUFS
    static constexpr int kExistingChoices = 4;  // rename, skip, update, overwrite
    static constexpr int kMaxCoverSize = 10000; // pixels a side
    static constexpr int kDefaultAfterDone = 0; // No Action
    static constexpr int kDefaultSnapshotFormat = 0;
    static constexpr int kDefaultLoudness = 0;

    // Every preference at once, in the order setValues() applies them.
    struct Values {
        int afterDone = kDefaultAfterDone;
        int threadPriority = Settings::kDefaultThreadMode;
        QString snapshotFolder;
        int snapshotFormat = kDefaultSnapshotFormat;
        QString soundFile;
        bool soundOn = true;
        bool clipAccuracy = true;
        bool updateCheck = true;
        int updateInterval = Settings::kDefaultAutoupdate;
        int loudness = kDefaultLoudness;
        bool includeSubFolders = true;
        int simultaneous = 1;
        bool splitAudio = true;
        int snapshotCount = 0;
        int restoreList = 0;
        int logsKept = Settings::kDefaultLogsKept;
        QString namePattern; // empty: "<name>_(new)"
        bool besideSource = false;
        int existingOutput = 0; // see ExistingOutput
        bool folderCovers = true;
        int coverMaxSize = 0; // 0: as they are
        bool replayGain = false;
        bool verifyOutputs = false;
        bool trashSources = false;
        bool operator==(const Values&) const = default;
    };

    // `settings` names the "Setup.ini" to use (copied: Settings caches nothing).
    explicit Preferences(const Settings& settings, QObject* parent = nullptr);
    ~Preferences() override;

    // What to do when a run has ended, 0..kAfterDoneChoices-1 (see after_done.h).
    int afterDoneIndex() const { return m_values.afterDone; }
    // The conversion threads' priority, 0 Idle .. 5 Highest.
    int threadPriorityIndex() const { return m_values.threadPriority; }
    QString snapshotFolder() const { return m_values.snapshotFolder; }
    int snapshotFormatIndex() const { return m_values.snapshotFormat; }
    // Snapshots taken so far; the next one is numbered one more.
    int snapshotCount() const { return m_values.snapshotCount; }
    // The wave file played when a conversion finishes, and whether it is played.
    QString soundFile() const { return m_values.soundFile; }
    bool soundOn() const { return m_values.soundOn; }
    // Clip mode: true "Accuracy", false "Speed".
    bool clipAccuracy() const { return m_values.clipAccuracy; }
    // The automatic update check and its interval (0 every day, 1 every week, 2 every month).
    bool updateCheck() const { return m_values.updateCheck; }
    int updateIntervalIndex() const { return m_values.updateInterval; }
    // "Normalize loudness": 0 off, else the position of the target (see loudnessTargetAt).
    int loudnessIndex() const { return m_values.loudness; }
    // Add Folder and dropped folders read every level below them.
    bool includeSubFolders() const { return m_values.includeSubFolders; }
    // Conversions run at once, 1..Settings::simultaneousLimit().
    int simultaneous() const { return m_values.simultaneous; }
    // A long audio file is encoded in pieces on every idle core.
    bool splitAudio() const { return m_values.splitAudio; }
    // The list saved when the program last ran, at start: 0 ask, 1 always restore, 2 never ask.
    int restoreListIndex() const { return m_values.restoreList; }
    // Run logs kept, Settings::kMinLogsKept..kMaxLogsKept.
    int logsKept() const { return m_values.logsKept; }
    // Output naming: the name pattern (empty: "<name>_(new)", see name_pattern.h), outputs beside
    // their sources instead of in the output folder, and what a run does with an output that
    // exists (an ExistingOutput index).
    QString namePattern() const { return m_values.namePattern; }
    bool besideSource() const { return m_values.besideSource; }
    int existingOutputIndex() const { return m_values.existingOutput; }
    // An audio output whose source has no cover takes the picture of the source's folder
    // ("cover.jpg" ...), scaled down to at most coverMaxSize() pixels a side (0: as it is).
    bool folderCovers() const { return m_values.folderCovers; }
    int coverMaxSize() const { return m_values.coverMaxSize; }
    // Each output tagged with its ReplayGain (track gain and peak) instead of normalised.
    bool replayGain() const { return m_values.replayGain; }
    // Each output decoded again once written; a lossless one compared with its source.
    bool verifyOutputs() const { return m_values.verifyOutputs; }
    // Each source moved to the desktop's trash once its output passed the verify step (which
    // this turns on for the run).
    bool trashSources() const { return m_values.trashSources; }

    // An index outside its range is ignored; the simultaneous count is held within its range.
    void setAfterDoneIndex(int index);
    void setThreadPriorityIndex(int index);
    void setSnapshotFolder(const QString& folder);
    void setSnapshotFormatIndex(int index);
    void setSnapshotCount(int count);
    void setSoundFile(const QString& file);
    void setSoundOn(bool on);
    void setClipAccuracy(bool accuracy);
    void setUpdateCheck(bool on);
    void setUpdateIntervalIndex(int index);
    void setLoudnessIndex(int index);
    void setIncludeSubFolders(bool on);
    void setSimultaneous(int count);
    void setSplitAudio(bool on);
    void setRestoreListIndex(int index);
    // Held within its range.
    void setLogsKept(int count);
    void setNamePattern(const QString& pattern);
    void setBesideSource(bool on);
    void setExistingOutputIndex(int index);
    void setFolderCovers(bool on);
    // Held within 0..kMaxCoverSize.
    void setCoverMaxSize(int pixels);
    void setReplayGain(bool on);
    void setVerifyOutputs(bool on);
    void setTrashSources(bool on);

    Values values() const { return m_values; }
    // Sets every value, in the order of Values' members, each as its setter does.
    void setValues(const Values& values);
    // What "Default" puts back. The update check is on only where the program folder is
    // writable (a read-only copy cannot update itself), as "Update" defaults in the file; the
    // snapshot count is the current one (Default keeps it).
    Values defaults() const;

signals:
    // The value of `key` changed (it may not have been stored); read it through its getter.
    void changed(quillon::Preferences::Key key);

private:
    void notify(Key key, bool changed);

    Settings m_settings;
    Values m_values;
};

} // namespace quillon
