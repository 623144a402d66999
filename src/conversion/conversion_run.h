#pragma once
// ConversionRun: one conversion run over the media engine, shared by the main window and
// quillon-cli. It queues tasks (plain and merged), starts, pauses, resumes and stops the engine,
// follows every task's state, runs the joining pass of merged tasks and tells the end of the run
// with its counts. It has no window: a host (the window's controller, the command line) shows
// what its signals say.
//
// Threading: everything on the thread that created it (the engine posts its events there). The
// run installs itself as the engine's OnProgress / OnTerminate / OnPreviewBitmap handler for its
// lifetime; the engine outlives it.
#include "conversion/merge_pass.h"
#include "conversion/options_builder.h"
#include "core/task_record.h"
#include "media/media_api.h"

#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <cstdint>
#include <vector>

namespace quillon {

// Where a run stands. Idle until the first run starts; Finished once a run has ended (or its host
// closed it) until the next one starts.
enum class RunPhase {
    Idle,
    Converting, // the first pass converts the queued tasks (and merge pieces)
    Paused,
    Stopping, // the user stopped it: the engine's last reports end nothing
    Joining,  // the merge pass copies each merged task's pieces into its output
    Finished
};

// One engine task of the current pass and how far it is.
struct RunEntry {
    int taskId = -1;       // the list task behind it (the merged task for a piece or a join)
    QString name;          // the list task's file name
    QString source;        // the file name of the task converted (the member for a piece)
    QString sourceFile;    // its full path; empty for a join
    QString output;        // the output file
    QString profile;       // the list task's profile name
    int mergeGroup = -1;   // index into mergeGroups() for a piece or a join; -1 for a plain task
    int piece = -1;        // the piece's index in its group (first pass only)
    int64_t length = 0;    // the task's length from the list (microseconds), 0 = unknown
    int64_t position = -1; // last reported position, -1 before it started
    int64_t total = 0;
    bool ended = false;
    bool converted = false;
    bool replacing = false; // the output takes the place of an existing file when complete
    QString error;          // why it failed, once ended
    QString warning;        // what was lost when it converted from a damaged input
    QElapsedTimer clock;    // runs from the task's first report
    double seconds = 0;     // how long it converted, once ended
};

// A task the run left out because its output exists (see ExistingOutput).
struct SkippedTask {
    int taskId = -1;
    QString source; // the task's file name
    QString output; // the existing output it would have written
};

class ConversionRun : public QObject {
    Q_OBJECT
public:
    static constexpr int kJoinDelayMs = 500;

    // Not owned; the engine outlives the run.
    explicit ConversionRun(media::ConversionEngine& engine, QObject* parent = nullptr);
    ~ConversionRun() override;

    // Settings for the tasks queued next and the passes started next.
    void setContext(const BuildContext& context) { m_context = context; }
    const BuildContext& context() const { return m_context; }
    // Conversions at once (at least one).
    void setSimultaneous(int count) { m_simultaneous = count < 1 ? 1 : count; }
    int simultaneous() const { return m_simultaneous; }
    // Numbers the joining tasks (not owned); unset: a counter of the run's own.
    void setTaskIds(TaskIdCounter* ids) { m_taskIds = ids; }
    // The wait between the end of the first pass and the joining pass (kJoinDelayMs unless set).
    QTimer& joinTimer() { return m_joinTimer; }

    // Empties the engine's list and the run's bookkeeping for a new run. False while the engine
    // still converts.
    bool prepare();
    // Queues a task: its input, then its output built from the record. Empty on success; else
    // why the task stays out (nothing of it is left in the engine). A task whose output exists
    // and that the context's policy skips is not queued: it becomes Done with a note, is listed
    // in skipped() and told by taskSkipped(); that is a success too.
    QString queueTask(TaskRecord& task);
    // Queues a merged task: every member becomes an engine task converting into a temporary
    // piece with the merged task's values; an unreadable member is left out. False when the
    // engine refused an output: the caller refuses the whole run (see discardQueued()).
    bool queueMergeTask(TaskRecord& mergeTask, const QList<TaskRecord>& members);
    // Takes every queued task back, removing the empty outputs the engine already made.
    void discardQueued();
    int queuedCount() const { return int(m_entries.size()); }
    // Tasks left out since prepare() because their output exists, in queue order.
    const std::vector<SkippedTask>& skipped() const { return m_skipped; }

    // An open run takes tasks while it converts: set before start(); finishAdding() closes the
    // list. False when the engine cannot run open.
    bool setOpenRun(bool on);
    void finishAdding();

    // Starts converting the queued tasks. False when the engine would not start: every task
    // Failed with the engine's reason, then passEnded() and finished().
    bool start();
    void pause();
    void resume();
    // The user stops the run: the end of the list it causes finishes nothing. With wait,
    // returns when the workers have ended, delivering their last events meanwhile.
    void stop(bool wait);
    // The program ends on a signal: a run under way stops, the outputs it had not finished are
    // removed (a stop by the user would keep them) and the run is closed. Returns when the
    // workers have ended. Nothing happens when no run is under way.
    void abandon();
    // The host is done with the run: pending joins are dropped, the merge pieces removed, tasks
    // still Converting or Waiting go back to Ready. Nothing happens when no run started.
    void close();
    // The program ends: the engine's events are no longer taken, and the phase is Idle again.
    void release();

    RunPhase phase() const { return m_phase; }
    // Between start() and the end of the run (or its closing): engine events count.
    bool isLive() const;
    bool stopRequested() const { return m_stopRequested; }
    const std::vector<RunEntry>& entries() const { return m_entries; }
    const std::vector<MergeGroupRun>& mergeGroups() const { return m_groups; }
    // The state the run gave a task, TaskState::None when the run has not touched it.
    TaskState taskState(int taskId) const { return m_states.value(taskId, TaskState::None); }

    // Engine events (public so that a test can feed them).
    void onEngineProgress(int taskIndex, int64_t positionUs, int64_t totalUs);
    void onEngineTaskEnded(const media::TaskEndInfo& info);
    void onEnginePreview(int taskIndex, const QImage& picture);

signals:
    // prepare() emptied the run for a new one: what follows belongs to that run.
    void prepared();
    // The engine refused a task (or a merged task's member, `source`) as it was queued: it
    // stays out of the run.
    void taskRefused(int taskId, const QString& source, const QString& reason);
    void phaseChanged(quillon::RunPhase phase);
    // A task of the list changed state; `note` is why (a failure's reason, a warning), empty
    // when there is nothing to say.
    void taskStateChanged(int taskId, quillon::TaskState state, const QString& note);
    // skipped()[skippedIndex] was left out: its output exists.
    void taskSkipped(int skippedIndex);
    // Engine task `entryIndex` of the current pass (see entries()) reports for the first time.
    void taskStarted(int entryIndex);
    // Progress of engine task `entryIndex` of the current pass.
    void taskProgress(int entryIndex, qint64 positionUs, qint64 totalUs);
    // An engine task of the current pass ended (after its state changed).
    void taskEnded(int entryIndex, const quillon::media::TaskEndInfo& info);
    void previewPicture(const QImage& picture);
    // The engine's list ended without a stop (or the engine would not start it); the joining
    // pass or the run's end follows.
    void passEnded();
    // The joining pass could not be set up (an output refused): nothing of it is converted;
    // finished() follows.
    void joinRefused();
    // The run ended (not by a stop): how many of its tasks converted and how many failed; a
    // merged task counts once.
    void finished(int converted, int failed);

private:
    void setPhase(RunPhase phase);
    void setState(int taskId, TaskState state, const QString& note);
    bool memberStillConverting(size_t entryIndex) const;
    QString trashVerifiedSource(int engineIndex, const RunEntry& entry);
    void onJoinTimer();
    void finish();
    void removePieces();
    // Removes the part files that killed runs left in the folder of `outputFile`, once per
    // folder and run; true when any went.
    bool clearLeftovers(const QString& outputFile);

    media::ConversionEngine& m_engine;
    BuildContext m_context;
    int m_simultaneous = 1;
    TaskIdCounter* m_taskIds = nullptr;
    TaskIdCounter m_ownIds;
    QTimer m_joinTimer;

    bool m_released = false; // the engine's events are no longer taken
    RunPhase m_phase = RunPhase::Idle;
    RunPhase m_resumePhase = RunPhase::Converting; // the phase a pause interrupted
    bool m_stopRequested = false;
    bool m_joinPass = false; // the joining pass has been set up
    std::vector<RunEntry> m_entries;
    std::vector<MergeGroupRun> m_groups;
    QHash<int, TaskState> m_states;
    QList<int> m_runTaskIds;        // every list task of the run, in queue order, once
    QSet<QString> m_claimedOutputs; // outputs handed out since prepare() (claimedOutputKey)
    QHash<QString, QString> m_coverPictures; // folder covers looked up since prepare()
    std::vector<SkippedTask> m_skipped;
    QSet<QString> m_clearedFolders; // output folders cleared of leftovers in this run
};

} // namespace quillon
