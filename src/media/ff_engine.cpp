// The conversion engine: a task list filled on the UI thread, converted by worker threads.
//
// Threads: every public call comes from the thread that created the engine (the UI thread).
// start() launches up to maxConcurrent workers; each takes the next task index in order and runs
// it with runJob(). Workers read m_run, the list handed to them, under m_feedMutex. The tasks in
// it are frozen while converting (edits are refused); an open run appends tasks to it as the UI
// thread completes them, and its workers wait for more until finishAdding(). Events are posted to
// m_port, a QObject living on the UI thread, and run there; OnCustomHook alone runs on the
// worker.
#include "media/ff_album_tags.h"
#include "media/ff_engine_job.h"
#include "media/ff_engine_plan.h"
#include "media/ff_output_file.h"
#include "media/ff_split_encode.h"
#include "media/file_names.h"
#include "media/media_impl.h"
#include "media/output_staging.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace quillon::media {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kProgressInterval = std::chrono::milliseconds(100);
constexpr auto kPreviewInterval = std::chrono::milliseconds(250);
constexpr auto kReadRetry = std::chrono::milliseconds(5);
// Audio shorter than this is encoded in one piece: below it, starting the extra encoders and
// the overlaps at the seams cost more than the second core gains (see bench/).
constexpr int64_t kSplitMinDurationUs = 40 * int64_t(AV_TIME_BASE);

// Linux nice values for ThreadPriority Idle..Highest.
int NiceValue(ThreadPriority p)
{
    switch (p) {
    case ThreadPriority::Idle:
        return 19;
    case ThreadPriority::Lowest:
        return 10;
    case ThreadPriority::Lower:
        return 5;
    case ThreadPriority::Normal:
        return 0;
    case ThreadPriority::Higher:
        return -5;
    case ThreadPriority::Highest:
        return -10;
    }
    return 0;
}

pid_t CurrentTid()
{
    return pid_t(syscall(SYS_gettid));
}

// Sets a thread's nice value; a raise the system refuses falls back to normal.
void ApplyNice(pid_t tid, int nice)
{
    if (setpriority(PRIO_PROCESS, id_t(tid), nice) != 0 && nice < 0)
        setpriority(PRIO_PROCESS, id_t(tid), 0);
}

struct PendingInput {
    QString fileName;
    InputOptions options;
};

struct Task {
    std::vector<InputFacts> inputs;
    // Set up on the worker: the inputs are read and the plan made when the task starts.
    bool setupOnWorker = false;
    bool planned = false;
    std::vector<PendingInput> pending; // inputs not read yet
    bool hasOutput = false;
    OutputOptions output;
    OutputPlan plan;
    mutable std::atomic<bool> started{false}; // a worker has taken the task
    // The output's album ("replaygain_album=", with "replaygain=1"), empty for none; and
    // whether the task has ended in this run (guarded by the engine's m_feedMutex).
    QString albumKey;
    bool albumEnded = false;
    // The output takes the place of an existing file when complete ("replace=1").
    bool replaceExisting = false;
};

// An album of the run: the loudness of each of its outputs that converted.
struct AlbumRun {
    struct Member {
        QString fileName;
        TrackLoudness track;
    };
    std::vector<Member> members;
    bool tagged = false;
};

// The outputs of tasks that never ran are the empty part files setOutputFile created: they go
// whatever ended the run. A started task's output is dealt with when it ends (RunTask).
void RemoveUnstartedOutputs(const std::vector<std::shared_ptr<Task>>& tasks)
{
    for (const auto& task : tasks) {
        if (task->hasOutput && !task->started)
            removeEmptyOutput(partFileName(task->output.FileName));
    }
}

class FfmpegEngine final : public ConversionEngine {
public:
    FfmpegEngine() : m_port(std::make_unique<QObject>()) {}

    ~FfmpegEngine() override
    {
        m_stop = true;
        OpenGate();
        WakeWaitingWorkers();
        JoinWorkers();
        RemoveUnstartedOutputs(m_tasks);
    }

    bool clearTasks() override
    {
        if (RefuseWhileConverting())
            return false;
        JoinWorkers();
        RemoveUnstartedOutputs(m_tasks);
        m_tasks.clear();
        return true;
    }

    int tasksCount() const override { return int(m_tasks.size()); }

    int addTask(const QString& fileName, const InputOptions& options) override
    {
        if (RefuseEdit(int(m_tasks.size())))
            return -1;
        auto task = std::make_shared<Task>();
        if (m_setupOnWorkers) {
            if (!isFilePath(fileName)) {
                m_lastError = QStringLiteral("File not found: \"%1\"").arg(fileName);
                return -1;
            }
            task->setupOnWorker = true;
            task->pending.push_back({fileName, options});
            m_tasks.push_back(std::move(task));
            return int(m_tasks.size()) - 1;
        }
        InputFacts facts;
        QString error;
        if (!readInputFacts(fileName, options, &facts, &error)) {
            m_lastError = error;
            return -1;
        }
        task->inputs.push_back(std::move(facts));
        m_tasks.push_back(std::move(task));
        return int(m_tasks.size()) - 1;
    }

    bool addInputFile(int taskIndex, const QString& fileName, const InputOptions& options) override
    {
        if (!CheckIndex(taskIndex) || RefuseEdit(taskIndex))
            return false;
        Task& task = *m_tasks[size_t(taskIndex)];
        if (task.setupOnWorker) {
            if (!isFilePath(fileName)) {
                m_lastError = QStringLiteral("File not found: \"%1\"").arg(fileName);
                return false;
            }
            task.pending.push_back({fileName, options});
            return true;
        }
        InputFacts facts;
        QString error;
        if (!readInputFacts(fileName, options, &facts, &error)) {
            m_lastError = error;
            return false;
        }
        task.inputs.push_back(std::move(facts));
        if (task.hasOutput) {
            OutputPlan plan;
            if (!planOutput(task.inputs, task.output.FileName, task.output, &plan, &error)) {
                task.inputs.pop_back();
                m_lastError = error;
                return false;
            }
            plan.dropEncoders(); // a long list must not hold an encoder per task
            task.plan = std::move(plan);
        }
        return true;
    }

    bool setOutputFile(int taskIndex, const QString& fileName,
                       const OutputOptions& options) override
    {
        if (!CheckIndex(taskIndex) || RefuseEdit(taskIndex))
            return false;
        Task& task = *m_tasks[size_t(taskIndex)];
        const QFileInfo info(fileName);
        if (fileName.trimmed().isEmpty()) {
            m_lastError = QStringLiteral("No output file name");
            return false;
        }
        if (!isFolderPath(info.absolutePath())) {
            m_lastError = QStringLiteral("The output folder \"%1\" does not exist")
                              .arg(QDir::toNativeSeparators(info.absolutePath()));
            return false;
        }
        OptionLines lines;
        QString ignored; // a bad line is refused where the output is planned
        const bool parsed = parseOptionLines(options.ExtraOptions, true, &lines, &ignored);
        // The output is written under its part name and renamed when complete (see
        // output_staging.h). The part is created now, exclusively: the program names later
        // outputs by the files and parts that exist. A file the output replaces stays as it is
        // until then; a folder or a link is never replaced.
        const bool replacing = parsed && lines.replaceExisting && isPlainFilePath(fileName);
        if (fileSystemEntryExists(fileName) && !replacing) {
            m_lastError = QStringLiteral("Cannot create \"%1\": the name is taken")
                              .arg(QDir::toNativeSeparators(displayFileName(fileName)));
            return false;
        }
        if (!createOutputExclusively(partFileName(fileName), &m_lastError))
            return false;
        task.albumKey = parsed && lines.replayGain ? lines.replayGainAlbum : QString();
        task.replaceExisting = replacing;
        if (task.setupOnWorker) {
            task.output = options;
            task.output.FileName = fileName;
            task.hasOutput = true;
            task.planned = false;
            HandOverCompleteTasks();
            return true;
        }
        OutputPlan plan;
        QString error;
        if (!planOutput(task.inputs, fileName, options, &plan, &error)) {
            removeEmptyOutput(partFileName(fileName));
            m_lastError = error;
            return false;
        }
        task.output = options;
        task.output.FileName = fileName;
        plan.dropEncoders(); // a long list must not hold an encoder per task
        task.plan = std::move(plan);
        task.hasOutput = true;
        HandOverCompleteTasks();
        return true;
    }

    void removeTask(int taskIndex) override
    {
        if (!CheckIndex(taskIndex) || RefuseEdit(taskIndex))
            return;
        RemoveUnstartedOutputs({m_tasks[size_t(taskIndex)]});
        m_tasks.erase(m_tasks.begin() + taskIndex);
        HandOverCompleteTasks(); // the tasks after it may be complete
    }

    OutputOptions outputOptions(int taskIndex) const override
    {
        if (taskIndex < 0 || size_t(taskIndex) >= m_tasks.size() ||
            !m_tasks[size_t(taskIndex)]->hasOutput)
            return {};
        return m_tasks[size_t(taskIndex)]->output;
    }

    bool start(int maxConcurrent) override
    {
        if (RefuseWhileConverting())
            return false;
        JoinWorkers();
        if (m_tasks.empty()) {
            m_lastError = QStringLiteral("There is no task to convert");
            return false;
        }
        m_stop = false;
        {
            std::lock_guard lock(m_gateMutex);
            m_paused = false;
        }
        m_next = 0;
        {
            std::lock_guard lock(m_feedMutex);
            m_run = m_tasks; // the list the workers read
            m_runSize = m_run.size();
            m_accepting = m_openRun;
            for (const auto& task : m_run)
                task->albumEnded = false;
            m_albums.clear();
        }
        // An open run gets all its workers: more tasks are coming.
        const int workers = std::clamp(maxConcurrent, 1,
                                       m_openRun ? std::max(1, maxConcurrent) : int(m_run.size()));
        m_alive = workers;
        m_workerCount = workers;
        m_running = 0;
        m_converting = true;
        m_runEndPending = true;
        for (int w = 0; w < workers; ++w)
            m_workers.emplace_back([this] { WorkerMain(); });
        return true;
    }

    void pause() override
    {
        if (!m_converting)
            return;
        std::lock_guard lock(m_gateMutex);
        m_paused = true;
    }

    void resume() override { OpenGate(); }

    void stop(bool wait) override
    {
        if (!m_converting && m_workers.empty())
            return;
        m_stop = true;
        OpenGate();
        WakeWaitingWorkers();
        if (!wait)
            return;
        WaitForRunEnd();
        JoinWorkers();
    }

    bool isConverting() const override { return m_converting.load(); }

    bool isPaused() const override
    {
        std::lock_guard lock(m_gateMutex);
        return m_paused && m_converting.load();
    }

    void setPreviewBitmap(bool on) override { m_preview = on; }

    void setSplitEncoding(bool on) override { m_split = on; }

    void setSetupOnWorkers(bool on) override { m_setupOnWorkers = on; }

    bool setOpenRun(bool on) override
    {
        if (RefuseWhileConverting())
            return false;
        m_openRun = on;
        return true;
    }

    void finishAdding() override
    {
        {
            std::lock_guard lock(m_feedMutex);
            m_accepting = false;
        }
        m_feedCv.notify_all();
    }

    void setThreadPriority(ThreadPriority priority) override
    {
        m_nice = NiceValue(priority);
        std::lock_guard lock(m_tidMutex);
        for (pid_t tid : m_tids)
            ApplyNice(tid, m_nice);
    }

    QString lastError() const override { return m_lastError; }

private:
    bool RefuseWhileConverting()
    {
        if (!m_converting)
            return false;
        m_lastError = QStringLiteral("The engine is converting; the task list cannot change now");
        return true;
    }

    // Edits while converting are refused, except in an open run for the tasks not handed to the
    // workers yet (and new ones).
    bool RefuseEdit(int taskIndex)
    {
        if (m_converting && m_accepting && size_t(taskIndex) >= m_runSize.load())
            return false;
        return RefuseWhileConverting();
    }

    // An open run: the tasks after the handed-over ones whose output is set go to the workers,
    // in index order (a task still without output holds back the ones after it).
    void HandOverCompleteTasks()
    {
        if (!m_converting || !m_accepting)
            return;
        {
            std::lock_guard lock(m_feedMutex);
            while (m_run.size() < m_tasks.size() && m_tasks[m_run.size()]->hasOutput)
                m_run.push_back(m_tasks[m_run.size()]);
            m_runSize = m_run.size();
        }
        m_feedCv.notify_all();
    }

    // Wakes the workers waiting for tasks so they see m_stop.
    void WakeWaitingWorkers()
    {
        {
            std::lock_guard lock(m_feedMutex); // no worker is between its check and its wait
        }
        m_feedCv.notify_all();
    }

    bool CheckIndex(int taskIndex)
    {
        if (taskIndex >= 0 && size_t(taskIndex) < m_tasks.size())
            return true;
        m_lastError = QStringLiteral("No task %1").arg(taskIndex);
        return false;
    }

    void OpenGate()
    {
        {
            std::lock_guard lock(m_gateMutex);
            m_paused = false;
        }
        m_gateCv.notify_all();
    }

    void WaitAtGate()
    {
        std::unique_lock lock(m_gateMutex);
        m_gateCv.wait(lock, [this] { return !m_paused || m_stop.load(); });
    }

    // An input with no data ready is read again after a moment, or at once on a stop (which
    // opens the gate, waking this wait).
    void WaitBeforeRetry()
    {
        std::unique_lock lock(m_gateMutex);
        m_gateCv.wait_for(lock, kReadRetry, [this] { return m_stop.load(); });
    }

    // Returns when every worker has ended. On the engine's own thread with an application, a
    // local event loop runs meanwhile, so the workers' queued events (the run's end last of
    // all) are delivered before it returns. Elsewhere, and when called by a handler that such
    // a loop is delivering (that loop delivers the rest), it blocks on the workers' count.
    void WaitForRunEnd()
    {
        const bool delivering = QCoreApplication::instance() &&
                                QThread::currentThread() == m_port->thread() && !m_runEndLoop;
        if (!delivering) {
            std::unique_lock lock(m_aliveMutex);
            m_aliveCv.wait(lock, [this] { return m_alive.load() == 0; });
            return;
        }
        // A run started by a handler of the ending one is waited for as well.
        while (m_runEndPending) {
            QEventLoop loop;
            m_runEndLoop = &loop;
            loop.exec();
            m_runEndLoop = nullptr;
        }
    }

    void JoinWorkers()
    {
        for (std::thread& t : m_workers) {
            if (t.joinable())
                t.join();
        }
        m_workers.clear();
    }

    // Runs fn on the UI thread, unless the engine is gone by then.
    template <typename Fn> void Post(Fn fn)
    {
        QMetaObject::invokeMethod(m_port.get(), std::move(fn), Qt::QueuedConnection);
    }

    void WorkerMain()
    {
        const pid_t tid = CurrentTid();
        {
            std::lock_guard lock(m_tidMutex);
            m_tids.push_back(tid);
        }
        ApplyNice(tid, m_nice);
        for (;;) {
            size_t index = 0;
            std::shared_ptr<Task> task;
            {
                std::unique_lock lock(m_feedMutex);
                m_feedCv.wait(lock, [this] {
                    return m_stop || m_next.load() < m_run.size() || !m_accepting;
                });
                if (m_stop || m_next.load() >= m_run.size())
                    break;
                index = m_next.fetch_add(1);
                task = m_run[index];
            }
            RunTask(int(index), *task);
        }
        {
            std::lock_guard lock(m_tidMutex);
            m_tids.erase(std::remove(m_tids.begin(), m_tids.end(), tid), m_tids.end());
        }
        std::lock_guard lock(m_aliveMutex);
        if (--m_alive == 0) {
            // An open run's albums whose last task ended while more tasks could still come.
            QString albumWarning;
            if (!m_stop)
                TagCompleteAlbums(&albumWarning);
            {
                std::lock_guard feedLock(m_feedMutex);
                if (m_stop)
                    RemoveUnstartedOutputs(m_run);
                m_accepting = false;
            }
            m_converting = false;
            // The last event of the run: every worker's events were posted before it.
            Post([this, albumWarning] {
                m_runEndPending = false;
                if (m_runEndLoop)
                    m_runEndLoop->quit();
                if (OnTerminate)
                    OnTerminate(TaskEndInfo{-1, false, false, {}, albumWarning});
            });
        }
        m_aliveCv.notify_all();
    }

    // Reads the inputs of a task set up on the worker and checks its output settings; the
    // first input stays open for the conversion.
    bool SetUp(Task& task, QString* error)
    {
        if (!task.setupOnWorker || task.planned)
            return true;
        for (const PendingInput& p : task.pending) {
            InputFacts facts;
            if (!readInputFacts(p.fileName, p.options, &facts, error, task.inputs.empty(), &m_stop))
                return false;
            task.inputs.push_back(std::move(facts));
        }
        task.pending.clear();
        OutputPlan plan;
        if (!planOutput(task.inputs, task.output.FileName, task.output, &plan, error))
            return false;
        task.plan = std::move(plan);
        task.planned = true;
        return true;
    }

    // A task that ends before converting: it has no output, its inputs or settings were
    // refused when set up on the worker, or a stop came while reading them. Its empty output
    // goes.
    void EndUnconverted(int index, Task& task, const QString& setupError)
    {
        TaskEndInfo info;
        info.TaskIndex = index;
        info.Exception = true;
        info.ErrorText =
            task.hasOutput ? setupError : QStringLiteral("The task has no output file");
        if (task.hasOutput && m_stop)
            info.Exception = false; // stopped while reading: not a failure
        info.Refused = info.Exception;
        if (task.hasOutput)
            removeEmptyOutput(partFileName(task.output.FileName));
        if (!m_stop)
            EndAlbumTrack(task, std::nullopt, &info.WarningText);
        Post([this, info] {
            if (OnTerminate)
                OnTerminate(info);
        });
    }

    // What a running task's hooks keep between calls (worker thread).
    struct TaskProgress {
        Clock::time_point lastProgress{};
        Clock::time_point lastPreview{};
        int64_t position = 0; // furthest position reported by the job
    };

    // The hooks of task `index`: the stop flag and pause gate, progress and preview reports
    // posted to the UI thread at most every kProgressInterval / kPreviewInterval, the frame
    // hook and the split threads. `progress` outlives the job.
    JobHooks MakeHooks(int index, const Task& task, TaskProgress* progress)
    {
        const int64_t total = task.plan.totalUs;
        JobHooks hooks;
        hooks.stop = &m_stop;
        hooks.gate = [this] { WaitAtGate(); };
        hooks.retryWait = [this] { WaitBeforeRetry(); };
        hooks.progress = [this, index, total, progress](int64_t pos) {
            progress->position = std::max(progress->position, pos);
            const auto now = Clock::now();
            if (now - progress->lastProgress < kProgressInterval)
                return;
            progress->lastProgress = now;
            const int64_t p = total > 0 ? std::min(progress->position, total) : progress->position;
            Post([this, index, p, total] {
                if (OnProgress)
                    OnProgress(index, p, total);
            });
        };
        hooks.previewWanted = [this, progress] {
            if (!m_preview)
                return false;
            const auto now = Clock::now();
            if (now - progress->lastPreview < kPreviewInterval)
                return false;
            progress->lastPreview = now;
            return true;
        };
        hooks.preview = [this, index](const QImage& picture) {
            Post([this, index, picture] {
                if (OnPreviewBitmap && m_preview)
                    OnPreviewBitmap(index, picture);
            });
        };
        hooks.audioSplitThreads = SplitThreads(task);
        if (task.plan.frameHook) {
            hooks.frameHook = [this, index](QImage& frame) {
                if (OnCustomHook)
                    OnCustomHook(index, frame);
            };
        }
        return hooks;
    }

    void RunTask(int index, Task& task)
    {
        task.started = true;
        QString setupError;
        if (!task.hasOutput || !SetUp(task, &setupError)) {
            EndUnconverted(index, task, setupError);
            return;
        }
        const int64_t total = task.plan.totalUs;
        TaskProgress progress;
        const JobHooks hooks = MakeHooks(index, task, &progress);
        TaskEndInfo info;
        info.TaskIndex = index;
        QString error;
        std::optional<TrackLoudness> loudness;
        ++m_running;
        const JobOutcome outcome =
            runJob(task.inputs, task.plan, hooks, &error, &info.WarningText, &loudness);
        task.plan.dropEncoders(); // a job that ended before taking it must not keep it
        --m_running;
        int64_t finalPosition = progress.position;
        if (total > 0) // the last audio frame may run past the end; never report beyond it
            finalPosition =
                outcome == JobOutcome::Finished ? total : std::min(finalPosition, total);
        Post([this, index, finalPosition, total] {
            if (OnProgress)
                OnProgress(index, finalPosition, total);
        });
        switch (outcome) {
        case JobOutcome::Finished:
            // Done only once the output stands complete under its final name.
            info.Finished = CommitOutput(task, &error);
            if (!info.Finished) {
                info.Exception = true;
                info.ErrorText = error;
            }
            break;
        case JobOutcome::Stopped:
            // The partial output is kept under its final name, as the stop's warning says;
            // nothing written, nothing kept. A partial output never takes the place of a
            // complete file.
            if (task.replaceExisting || PartIsEmpty(task) || !CommitOutput(task, &error))
                DiscardOutput(task);
            break;
        case JobOutcome::Failed:
            info.Exception = true;
            info.ErrorText = error;
            DiscardOutput(task);
            break;
        }
        if (outcome != JobOutcome::Stopped && !m_stop)
            EndAlbumTrack(task, info.Finished ? loudness : std::nullopt, &info.WarningText);
        Post([this, info] {
            if (OnTerminate)
                OnTerminate(info);
        });
    }

    // A task of an album ended, converted with its loudness measured or not: once it is the
    // last of its album's tasks and the run takes no more, the album's outputs that converted
    // get its gain. Worker thread; *warning gets what could not be tagged.
    void EndAlbumTrack(Task& task, const std::optional<TrackLoudness>& loudness, QString* warning)
    {
        if (task.albumKey.isEmpty())
            return;
        {
            std::lock_guard lock(m_feedMutex);
            task.albumEnded = true;
            if (loudness)
                m_albums[task.albumKey].members.push_back({task.output.FileName, *loudness});
        }
        TagCompleteAlbums(warning);
    }

    // Tags every album of the run whose tasks have all ended, once the run takes no more tasks.
    void TagCompleteAlbums(QString* warning)
    {
        std::vector<AlbumRun> complete;
        {
            std::lock_guard lock(m_feedMutex);
            if (m_accepting)
                return;
            for (auto& [key, album] : m_albums) {
                if (album.tagged)
                    continue;
                const bool ended = std::all_of(m_run.begin(), m_run.end(), [&](const auto& t) {
                    return t->albumKey != key || t->albumEnded;
                });
                if (!ended)
                    continue;
                album.tagged = true;
                complete.push_back(album);
            }
        }
        for (const AlbumRun& album : complete) {
            std::vector<const TrackLoudness*> tracks;
            for (const AlbumRun::Member& m : album.members)
                tracks.push_back(&m.track);
            const AlbumLoudness loudness = albumLoudness(tracks);
            for (const AlbumRun::Member& m : album.members) {
                if (m_stop)
                    return;
                QString why;
                if (writeAlbumGain(m.fileName, m.track, loudness, &why))
                    continue;
                if (!warning->isEmpty())
                    *warning += QLatin1Char('\n');
                *warning += QStringLiteral("Cannot add the album's ReplayGain tags to \"%1\": %2")
                                .arg(QDir::toNativeSeparators(m.fileName), why);
            }
        }
    }

    // Gives a written output its final name (worker thread). A muxer that writes its own files
    // has no part file: its output is there already.
    static bool CommitOutput(const Task& task, QString* error)
    {
        const QString& fileName = task.output.FileName;
        if (task.plan.muxer && (task.plan.muxer->flags & AVFMT_NOFILE)) {
            removeEmptyOutput(partFileName(fileName));
            return true;
        }
        return commitPartFile(fileName, task.replaceExisting, error);
    }

    static bool PartIsEmpty(const Task& task)
    {
        struct stat st {};
        const QByteArray part = encodeFileName(partFileName(task.output.FileName));
        return ::lstat(part.constData(), &st) == 0 && st.st_size == 0;
    }

    static void DiscardOutput(const Task& task)
    {
        const QByteArray part = encodeFileName(partFileName(task.output.FileName));
        ::unlink(part.constData());
    }

    // Threads for encoding this task's audio in pieces: the cores the other running tasks leave
    // idle, or a fair share of them while more tasks wait. 0 or 1: one piece.
    int SplitThreads(const Task& task) const
    {
        if (!m_split || !splitSuitsPlan(task.plan) || task.plan.totalUs < kSplitMinDurationUs)
            return 0;
        const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
        const int threads = m_next.load() < m_runSize.load()
                                ? cores / std::max(1, m_workerCount.load())
                                : cores - m_running.load();
        // FLAC encodes faster than its stream is read and signed around it (the stream's MD5
        // runs in order on one thread, and each piece's encoder signs its own piece as well):
        // two pieces measured slower than one. Only more cores than that outrun the signing.
        if (task.plan.audioEncoder->id == AV_CODEC_ID_FLAC && threads < 3)
            return 0;
        return threads;
    }

    std::unique_ptr<QObject> m_port; // lives on the creating thread; receives posted events
    // UI thread only: the run's end event is not delivered yet, and the loop waiting for it.
    bool m_runEndPending = false;
    QEventLoop* m_runEndLoop = nullptr;
    std::vector<std::shared_ptr<Task>> m_tasks;
    QString m_lastError;

    std::vector<std::shared_ptr<Task>> m_run; // handed to the workers; guarded by m_feedMutex
    std::map<QString, AlbumRun> m_albums;     // the run's albums by key; guarded by m_feedMutex
    std::atomic<size_t> m_runSize{0};         // m_run.size(), read without the lock
    std::mutex m_feedMutex;
    std::condition_variable m_feedCv; // a task handed over, the list closed or a stop
    bool m_openRun = false;           // UI thread only: the next start() opens the run
    std::atomic<bool> m_accepting{
        false}; // an open run still takes tasks; written under m_feedMutex
    std::vector<std::thread> m_workers;
    std::atomic<size_t> m_next{0};
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_converting{false};
    std::atomic<bool> m_preview{false};
    std::atomic<bool> m_split{true};
    bool m_setupOnWorkers = false; // UI thread only
    std::atomic<int> m_workerCount{1};
    std::atomic<int> m_running{0}; // tasks being converted now
    std::atomic<int> m_nice{0};
    mutable std::mutex m_gateMutex;
    std::condition_variable m_gateCv;
    bool m_paused = false;
    std::mutex m_aliveMutex;
    std::condition_variable m_aliveCv;
    std::atomic<int> m_alive{0};
    std::mutex m_tidMutex;
    std::vector<pid_t> m_tids;
};

} // namespace

std::unique_ptr<ConversionEngine> createFfmpegEngine()
{
    return std::make_unique<FfmpegEngine>();
}

} // namespace quillon::media
