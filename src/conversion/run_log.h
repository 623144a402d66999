#pragma once
// RunLog: a plain-text record of what a conversion run did, for the user to read afterwards.
// Per engine task: the source, the output, the profile and the settings the engine was given,
// start and end times, the result and its reason, and the engine's warnings. It listens to a
// ConversionRun's signals and writes each task's block when the task ends, so a run that is
// killed leaves a log of every task that ended before.
//
// Two ways to use it: with a log folder (the window), each run the ConversionRun prepares gets a
// new file there ("quillon-YYYYMMDD-HHMMSS-PID.log") and the folder is pruned to the newest
// files; or with one file opened by the host (quillon-cli's --log).
//
// Lives on the run's thread; the run and the engine outlive it.
#include "conversion/conversion_run.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QObject>

namespace quillon {

// The settings of an engine task in the vocabulary of the ffmpeg command line ("acodec=libmp3lame
// ab=128000 ar=44100 ac=2"), only those that are set.
QString effectiveSettingsText(const media::OutputOptions& options);

// The log files of a folder (names "quillon-*.log"), newest first.
QStringList logFiles(const QString& folder);
// The newest log of the folder, empty when there is none.
QString latestLog(const QString& folder);
// Removes the oldest logs of the folder so that at most `keep` remain.
void pruneLogs(const QString& folder, int keep);

class RunLog : public QObject {
    Q_OBJECT
public:
    RunLog(ConversionRun& run, const media::ConversionEngine& engine, QObject* parent = nullptr);
    ~RunLog() override;

    // Each run the ConversionRun prepares is logged into a new file in `folder` (made when
    // missing), keeping the newest `keep` logs. An empty folder: no automatic logs.
    void setFolder(const QString& folder, int keep);
    void setKeep(int keep) { m_keep = keep; }

    // Logs into `path` (overwritten) from now on.
    // False (with error()) when it cannot be written.
    bool open(const QString& path);
    // Writes the run's summary and closes the file. Nothing happens when no file is open.
    void close();
    bool isOpen() const { return m_file.isOpen(); }
    QString path() const { return m_file.fileName(); }
    const QString& error() const { return m_error; }

    // A line of the header: "Output folder: ...", the program's name.
    void setHeaderLines(const QStringList& lines) { m_header = lines; }
    // A source the host kept out of the run before the engine saw it (missing, unreadable, a
    // profile that does not fit).
    void noteRefused(const QString& source, const QString& reason);

private:
    void onPrepared();
    void onTaskStarted(int entryIndex);
    void onTaskEnded(int entryIndex, const media::TaskEndInfo& info);
    void onPhaseChanged(RunPhase phase);
    void write(const QString& text);
    void writeHeader();

    ConversionRun& m_run;
    const media::ConversionEngine& m_engine;
    QString m_folder;
    int m_keep = 20;
    QStringList m_header;
    QFile m_file;
    QString m_error;
    QHash<int, QDateTime> m_started; // by entry index of the current pass
    bool m_joining = false;          // the merge pass's joining tasks are the entries now
    bool m_stopped = false;          // the user stopped the run
    int m_converted = 0;
    int m_failed = 0;
    int m_refused = 0;
};

} // namespace quillon
