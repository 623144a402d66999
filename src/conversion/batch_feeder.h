#pragma once
// BatchFeeder: turns a batch's inputs (files and folders given by path) into the tasks of one
// ConversionRun and follows that run to its end, for a host without a task list (quillon-cli).
// It reads the sources first only when their tasks need facts of the source, else it queues the
// tasks from their paths alone and lets the engine's workers be the only readers; it joins the
// inputs into one merged task when asked; it tells which inputs stayed out and why, collects the
// outputs of the run and cleans up after an interrupted run. The host decides what a task is
// converted with (the preparer) and shows what the signals say.
//
// Threading: everything on the thread of the run; that thread runs an event loop between start()
// and finished().
#include "conversion/conversion_run.h"
#include "tasks/probed_task.h"
#include "tasks/source_reader.h"

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <vector>

namespace quillon {

class RunLog;
class Settings;

// What a batch is asked for besides its profile, quality and inputs: more inputs from a list,
// its share of them, a merge, how it runs, and the output settings that override the
// preferences.
struct BatchRequest {
    // More inputs, one path a line, from this file ("-": the standard input); with
    // nullSeparated the paths end with NUL characters instead.
    QString filesFrom;
    bool nullSeparated = false;
    // This batch converts share shardIndex (1..shardCount) of the sorted inputs; 0: all of them.
    int shardIndex = 0;
    int shardCount = 0;
    QString mergeName; // empty: no merge
    int jobs = 0;      // conversions at once; 0: one per processor core
    bool split = true; // long audio encoded in pieces on the idle cores
    QString logFile;   // a plain-text log of the run; empty: none
    QString outputDir; // empty: "OutputDir" of Setup.ini
    // Output names from a pattern (empty: "<name>_(new)"), outputs beside their sources, and
    // what happens to an output that exists.
    QString pattern;
    bool besideSource = false;
    ExistingOutput existing = ExistingOutput::Rename;
    // Cover pictures of audio outputs from their sources' folders (off: none), and their
    // largest side in pixels (-1: the preference, 0: as they are).
    bool folderCovers = true;
    int coverSize = -1;
    // Library care, each also on when its preference is on.
    bool replayGain = false;
    bool verify = false;
    bool trashSources = false; // verifies too
};

// The build context of a batch: the preferences of `settings` with what `request` overrides;
// merge temporaries in `mergeFolder`.
BuildContext batchContext(const BatchRequest& request, const Settings& settings,
                          const QString& mergeFolder);

// One input of a batch: the path as it was given (a folder's files under the folder as given),
// which orders the shares alike on every machine, and where the file is here.
struct BatchInput {
    QString given;
    QString path; // absolute; empty when nothing is there
    QString root; // the folder given that it was found in (native); empty for a file given
};

// The inputs as given, in their order, folders scanned (sub-folders too; what the scan passes
// over counted into `passedOver` when given).
std::vector<BatchInput> expandBatchInputs(const QStringList& inputs,
                                          FolderScan* passedOver = nullptr);

// The paths of a list of inputs: one a line, or each ended by a NUL character when
// `nullSeparated`, names as the file system's bytes; empty entries (and a line's carriage
// return) are dropped.
QStringList listedPaths(const QByteArray& bytes, bool nullSeparated);

// Reads a list of inputs from the file `listFile` ("-": the standard input). False with the
// reason in `error` when it cannot be read.
bool readPathList(const QString& listFile, bool nullSeparated, QStringList* paths, QString* error);

// Share `index` (1..count) of `inputs`: sorted by the paths as given (stable), then every
// count-th from the index-th, so that count runs over the same inputs take each one once.
// count 0: all of them, in their order.
std::vector<BatchInput> batchShare(std::vector<BatchInput> inputs, int index, int count);

// The inputs a batch converts: `inputs`, then those of the request's list, folders expanded,
// the request's share of them; what the folders' scans passed over counted into `passedOver`.
// False with the reason in `error` when the list cannot be read.
bool batchInputs(const QStringList& inputs, const BatchRequest& request,
                 std::vector<BatchInput>* share, FolderScan* passedOver, QString* error);

// Whether a batch's tasks need facts that only reading the source gives before they are queued:
// a merge (the members' lengths and streams), output names from a pattern (tags), a CUE sheet
// among the inputs (its tracks). Otherwise the engine's workers are the sources' only readers
// (see BuildContext::engineReadsSources).
bool batchReadsSourcesFirst(bool merging, const QString& namePattern, const QStringList& paths);

class BatchFeeder : public QObject {
    Q_OBJECT
public:
    // Makes a source's task ready to convert (profile values, overrides) and returns an empty
    // text; or returns why the task is refused. Called for each task of a source, and for the
    // merged task (IsMerge) instead of its members.
    using TaskPreparer = std::function<QString(TaskRecord& task)>;

    // How a batch ended (see conclude()).
    enum class End {
        Ran,             // the run ended (every task converted, failed or was refused)
        SettingsRefused, // the first task's settings are not what the encoder takes: nothing ran
        Interrupted      // interrupt(): unfinished outputs removed
    };

    // `run`, `engine` (the run's engine) and `log` (null: none) are not owned and outlive the
    // feeder. The run's task numbers and joining wait are set here.
    BatchFeeder(ConversionRun& run, media::ConversionEngine& engine,
                SourceReader::ProbeMaker makeProbe, RunLog* log, QObject* parent = nullptr);
    ~BatchFeeder() override;

    void setPreparer(TaskPreparer preparer) { m_prepare = std::move(preparer); }
    // Joins every input, in order, into one output named `name`; empty (the default): none.
    void setMergeName(const QString& name) { m_mergeName = name; }

    // Refuses the inputs that are missing, then turns the others into tasks in their order and
    // returns at once; the run starts with the first task queued. finished() follows, from the
    // event loop.
    void start(const std::vector<BatchInput>& inputs);
    // After start(): the sources are read before their tasks are made (the tasks carry their
    // facts), else the tasks are made from the paths alone.
    bool readsSources() const { return m_readsSources; }
    // Ends the batch early: no more tasks are queued, the run stops, finished() follows.
    void interrupt();
    bool interrupted() const { return m_interrupted; }

    // After finished(): ends the run as the batch ended. Ran: inputs the run never took are
    // refused, the run is closed and released. SettingsRefused: the queued tasks are taken
    // back (settingsProblem() says why). Interrupted: the workers are stopped and the
    // unfinished outputs and merge pieces removed.
    End conclude();
    QString settingsProblem() const { return m_settingsProblem; }

    // The tasks converted so far whose outputs the run keeps (never a merge's pieces), in the
    // order their passes ended.
    const std::vector<RunEntry>& results() const { return m_results; }
    // Inputs refused and tasks failed so far, a merge counting once.
    int failures() const { return m_failures; }

signals:
    // An input or task stayed out of the run before the engine converted it (told to the log).
    void refused(const QString& source, const QString& reason);
    // A task of the run, or the merge as a whole, failed: "<source>: <reason>".
    void failed(const QString& text);
    // A pass of the run ended; its failures (failed()) follow.
    void passEnding();
    // Feeding and converting are over, or the batch could not go on: call conclude().
    void finished();

private:
    void take(const SourceReading& reading);
    void takeTask(TaskRecord task);
    bool refusedSettings(TaskRecord task);
    bool accepting() const;
    void feedSlice();
    void endOfList();
    void refuse(const QString& source, const QString& reason, bool logged = false);
    void fail(const QString& text);
    void onPassEnded();
    void finish();

    ConversionRun& m_run;
    media::ConversionEngine& m_engine;
    RunLog* m_log;
    SourceReader m_reader;
    QTimer m_feedTimer; // tasks made from their paths alone, a slice at a time
    TaskPreparer m_prepare;
    QString m_mergeName;
    bool m_readsSources = false;
    TaskIdCounter m_ids;

    QStringList m_paths;   // the inputs found, in order
    QStringList m_roots;   // by input: the folder given that it was found in
    qsizetype m_next = 0;  // the next path fed from its path alone
    qsizetype m_taken = 0; // inputs handed to take()
    bool m_started = false;
    bool m_interrupted = false;
    bool m_finished = false;
    QString m_settingsProblem;
    QList<TaskRecord> m_members; // a merge's, until the list ends
    std::vector<RunEntry> m_results;
    int m_failures = 0;
};

} // namespace quillon
