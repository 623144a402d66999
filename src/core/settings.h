#pragma once
#include "ini_file.h"

#include <QString>
#include <optional>

namespace quillon {

// "Setup.ini" (beside the executable in a portable copy, in the user's configuration folder in
// an installed one; see Places): every key the program keeps, with its default. Each
// accessor reads or writes the file at once (reads come from IniFile's snapshot of the file,
// made again when the file changed); a setter writes only when the value differs from the one
// the file gives (a missing key gives its default).
class Settings {
public:
    // exeFolder ends with a separator; "Setup.ini" lives there and the folder defaults below it.
    // Whether the program's folder is writable is found out on the disk unless given here.
    explicit Settings(QString exeFolder, std::optional<bool> programFolderWritable = std::nullopt);

    // Where the settings live and what the folder keys default to, when they are not all beside
    // the executable (an installed copy).
    struct Places {
        QString settingsFolder; // holds "Setup.ini"; ends with a separator
        QString exeFolder;      // holds "Complete.wav"; ends with a separator
        QString outputFolder;   // default of "OutputDir"
        QString snapshotFolder; // default of "Snapshot"
        // Whether the program folder counts as writable; found out on the disk when not given.
        std::optional<bool> programFolderWritable = std::nullopt;
    };
    explicit Settings(const Places& places);

    static constexpr int kDefaultThreadMode = 3; // Normal
    static constexpr int kDefaultAutoupdate = 1; // every week
    static constexpr const char* kDefaultDate = "2010-02-02";
    static constexpr int kRecentCount = 10;

    const QString& exeFolder() const { return m_exeFolder; }
    // A program folder the user can write is a copy that updates itself; one installed by a
    // package cannot replace its own files.
    bool programFolderWritable() const;
    IniFile& Ini() { return m_ini; }

    // Section "Setup"
    QString outputDir() const;
    void setOutputDir(const QString& folder);
    QString snapshotDir() const;
    void setSnapshotDir(const QString& folder);
    // What "OutputDir" and "Snapshot" give when the file has no such key.
    const QString& defaultOutputDir() const { return m_outputDefault; }
    const QString& defaultSnapshotDir() const { return m_snapshotDefault; }
    QString soundFile() const;
    void setSoundFile(const QString& file);
    int snapshotCount() const;
    void setSnapshotCount(int count);
    int snapshotFormat() const;
    void setSnapshotFormat(int index);
    int threadMode() const;
    void setThreadMode(int mode);
    bool sound() const;
    void setSound(bool on);
    bool clipModeAccuracy() const;
    void setClipModeAccuracy(bool accuracy);
    int loudness() const; // "Normalize loudness" choice, 0 = off
    void setLoudness(int index);
    // "Include sub-folders": Add Folder and dropped folders read every level below. On by default.
    bool subFolders() const;
    void setSubFolders(bool on);
    // "Simultaneous conversions": 1 up to the processor cores (default: the cores, at most 4).
    int simultaneous() const;
    void setSimultaneous(int count);
    static int simultaneousLimit(); // the processor cores
    static int defaultSimultaneous();
    // A long audio file is encoded in pieces on the idle cores (default on).
    bool splitAudio() const;
    void setSplitAudio(bool on);
    // The list saved when the program last ran: 0 ask whether to restore it, 1 always restore
    // it, 2 never ask (start with an empty list). Key "RestoreList", default 0.
    static constexpr int kRestoreListChoices = 3;
    int restoreList() const;
    void setRestoreList(int choice);
    // Run logs kept in the log folder, kMinLogsKept..kMaxLogsKept; older ones are removed when a
    // new run starts. Key "LogsKept", default kDefaultLogsKept.
    static constexpr int kDefaultLogsKept = 20;
    static constexpr int kMinLogsKept = 1;
    static constexpr int kMaxLogsKept = 999;
    int logsKept() const;
    void setLogsKept(int count);
    // Output naming: "NamePattern" (empty: "<name>_(new)"), "BesideSource" (outputs in their
    // sources' folders, default off) and "ExistingOutput" (an ExistingOutput index, default 0
    // rename).
    QString namePattern() const;
    void setNamePattern(const QString& pattern);
    bool besideSource() const;
    void setBesideSource(bool on);
    int existingOutput() const;
    void setExistingOutput(int index);
    // Cover pictures of audio outputs from the source's folder: "FolderCovers" (default on) and
    // the largest side they are scaled down to, "CoverMaxSize" (pixels, default 0 = as they are).
    bool folderCovers() const;
    void setFolderCovers(bool on);
    int coverMaxSize() const;
    void setCoverMaxSize(int pixels);
    // Library care, each off by default: ReplayGain tags instead of changed loudness, each
    // output decoded again once written, and sources moved to the trash once verified.
    bool replayGain() const;
    void setReplayGain(bool on);
    bool verifyOutputs() const;
    void setVerifyOutputs(bool on);
    bool trashSources() const;
    void setTrashSources(bool on);
    // Default: on in a writable program folder, off in an installed one.
    bool update() const;
    void setUpdate(bool on);
    int autoupdate() const;
    void setAutoupdate(int interval);
    QString date() const;
    void setDate(const QString& date);
    int dateCount() const;
    void setDateCount(int count);
    // The update server's address: scheme and host (and port), no path. Defaults to the build's
    // setting (defaultUpdateHost()); empty means this copy has no update server.
    QString updateHost() const;
    static QString defaultUpdateHost();
    void setUpdateHost(const QString& host);

    // Section "ProFiles"
    int defaultProfile() const;
    void setDefaultProfile(int index);
    int recent(int slot) const; // slot 1..10, -1 = empty
    void setRecent(int slot, int index);

    // Section "LastClick"
    QString lastClickRoot() const;
    void setLastClickRoot(const QString& root);
    int lastClickSubitem() const;
    void setLastClickSubitem(int item);

private:
    QString m_exeFolder;
    QString m_outputDefault;
    QString m_snapshotDefault;
    std::optional<bool> m_programFolderWritable;
    mutable IniFile m_ini;
};

} // namespace quillon
