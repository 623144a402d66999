/*
 * Turns a command line's inputs into a queue of conversion tasks. expandBatchInputs() turns files
 * and folders into BatchInputs, readPathList() adds a listed set, batchShare() picks one share and
 * batchContext() builds the run's settings. BatchFeeder then feeds the paths into a ConversionRun,
 * either by probing each with SourceReader or from paths alone in timed slices. Each reading
 * passes through take() and takeTask(), which prepare, check and queue the task, and start the
 * engine on the first one queued; a merge instead collects its members and queues one joining task
 * at the end of the list. finish() tells the host once, and the host must then call conclude() to
 * settle the run and learn how it ended.
 */
#include "batch_feeder.h"

#include "conversion/merge_join.h"
#include "conversion/run_log.h"
#include "core/settings.h"
#include "media/file_names.h"
#include "tasks/probed_task.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>

namespace quillon {

namespace {

// Tasks made from paths alone are queued in slices of this long, so that the host's events
// (an interruption) are answered meanwhile.
constexpr qint64 kFeedSliceMs = 10;

} // namespace

// An input that is not a folder is kept with an empty absolute path when nothing exists there, so
// start() refuses it by its given name. A folder gives one entry per media file the scan finds,
// named as the given folder plus the file's relative path, with the folder's native absolute path
// as its root.
std::vector<BatchInput> expandBatchInputs(const QStringList& inputs, FolderScan* passedOver)
{
    std::vector<BatchInput> expanded;
    for (const QString& input : inputs) {
        // Names as the file system's bytes (media/file_names.h): QFileInfo's tests would miss a
        // name that is no UTF-8.
        const QFileInfo info(input);
        if (!media::isFolderPath(info.absoluteFilePath())) {
            expanded.push_back({input,
                                media::fileSystemEntryExists(info.absoluteFilePath())
                                    ? info.absoluteFilePath()
                                    : QString(),
                                {}});
            continue;
        }
        QString folder = input;
        // Trailing slashes are dropped so that "music/" gives "music/a.mp3" rather than
        // "music//a.mp3"; a lone "/" is kept.
        while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
            folder.chop(1);
        const QDir dir(info.absoluteFilePath());
        for (const QString& file : scanFolderForMedia(info.absoluteFilePath(), true, passedOver))
            expanded.push_back(
                {folder + QLatin1Char('/') + dir.relativeFilePath(QDir::fromNativeSeparators(file)),
                 QFileInfo(file).absoluteFilePath(),
                 QDir::toNativeSeparators(info.absoluteFilePath())});
    }
    return expanded;
}

// Splits on NUL or on newline. In newline mode a trailing CR is dropped, so CRLF lists read alike,
// and empty entries (blank lines, a final separator) are skipped: "a\r\n\nb\n" gives a and b.
QStringList listedPaths(const QByteArray& bytes, bool nullSeparated)
{
    QStringList paths;
    for (QByteArray entry : bytes.split(nullSeparated ? '\0' : '\n')) {
        if (!nullSeparated && entry.endsWith('\r'))
            entry.chop(1);
        if (!entry.isEmpty())
            paths << media::decodeFileName(entry);
    }
    return paths;
}

// "-" reads the list from standard input. A failure to open or a read error leaves paths untouched
// and returns false with the device's error text.
bool readPathList(const QString& listFile, bool nullSeparated, QStringList* paths, QString* error)
{
    QFile list;
    const bool opened = listFile == QLatin1String("-")
                            ? list.open(stdin, QIODevice::ReadOnly)
                            : (list.setFileName(listFile), list.open(QIODevice::ReadOnly));
    const QByteArray bytes = opened ? list.readAll() : QByteArray();
    if (!opened || list.error() != QFileDevice::NoError) {
        *error = list.errorString();
        return false;
    }
    *paths = listedPaths(bytes, nullSeparated);
    return true;
}

// Shares are 1-based: index 2 of count 3 takes sorted positions 1, 4, 7 and so on (counted from
// 0). Sorting by the given name first makes every process handed the same inputs split them alike,
// whatever order they came in. A count of 0 or less returns every input unsorted, and an index
// below 1 acts as 1.
std::vector<BatchInput> batchShare(std::vector<BatchInput> inputs, int index, int count)
{
    if (count <= 0)
        return inputs;
    std::stable_sort(inputs.begin(), inputs.end(),
                     [](const BatchInput& a, const BatchInput& b) { return a.given < b.given; });
    std::vector<BatchInput> share;
    for (size_t i = size_t(std::max(index, 1) - 1); i < inputs.size(); i += size_t(count))
        share.push_back(inputs[i]);
    return share;
}

// Command-line values replace the settings, except where the two combine: folder covers need both,
// while ReplayGain, verification and trashing sources take either. A negative cover size falls
// back to the setting, clamped to at least 0.
BuildContext batchContext(const BatchRequest& request, const Settings& settings,
                          const QString& mergeFolder)
{
    BuildContext context;
    context.clipMode = settings.clipModeAccuracy() ? ClipMode::Accuracy : ClipMode::Speed;
    context.outputFolder =
        request.outputDir.isEmpty()
            ? settings.outputDir()
            : QDir::toNativeSeparators(QFileInfo(request.outputDir).absoluteFilePath());
    // The merge folder's parent with a trailing slash: "/a/b/merge" gives "/a/b/".
    context.exeFolder = QDir::cleanPath(mergeFolder + QStringLiteral("/..")) + '/';
    context.loudnessTarget = loudnessTargetAt(settings.loudness());
    context.namePattern = request.pattern;
    context.besideSource = request.besideSource;
    context.existing = request.existing;
    context.folderCovers = request.folderCovers && settings.folderCovers();
    context.coverMaxSide =
        request.coverSize >= 0 ? request.coverSize : std::max(0, settings.coverMaxSize());
    context.replayGain = request.replayGain || settings.replayGain();
    context.verifyOutputs = request.verify || settings.verifyOutputs();
    context.trashSources = request.trashSources || settings.trashSources();
    return context;
}

// Command-line inputs come before listed ones. A list that cannot be read fails the whole call
// before anything is expanded, leaving share untouched.
bool batchInputs(const QStringList& inputs, const BatchRequest& request,
                 std::vector<BatchInput>* share, FolderScan* passedOver, QString* error)
{
    QStringList listed;
    if (!request.filesFrom.isEmpty() &&
        !readPathList(request.filesFrom, request.nullSeparated, &listed, error))
        return false;
    *share = batchShare(expandBatchInputs(inputs + listed, passedOver), request.shardIndex,
                        request.shardCount);
    return true;
}

// Probing first is chosen for a merge, a non-empty name pattern or any cue sheet among the paths;
// otherwise tasks are built from the paths alone and start() lets the engine read the sources.
bool batchReadsSourcesFirst(bool merging, const QString& namePattern, const QStringList& paths)
{
    return merging || !namePattern.isEmpty() ||
           std::any_of(paths.cbegin(), paths.cend(), isCueSheetPath);
}

// The run uses the feeder's id counter until the destructor clears it. The reader's signals, the
// feed timer and the run's signals are the only ways tasks and endings reach the feeder.
BatchFeeder::BatchFeeder(ConversionRun& run, media::ConversionEngine& engine,
                         SourceReader::ProbeMaker makeProbe, RunLog* log, QObject* parent)
    : QObject(parent), m_run(run), m_engine(engine), m_log(log), m_reader(std::move(makeProbe))
{
    m_run.setTaskIds(&m_ids);
    m_run.joinTimer().setInterval(0);
    connect(&m_reader, &SourceReader::sourceRead, this, &BatchFeeder::take);
    connect(&m_reader, &SourceReader::finished, this, &BatchFeeder::endOfList);
    connect(&m_feedTimer, &QTimer::timeout, this, &BatchFeeder::feedSlice);
    connect(&m_run, &ConversionRun::passEnded, this, &BatchFeeder::onPassEnded);
    connect(&m_run, &ConversionRun::joinRefused, this,
            [this] { fail(QStringLiteral("%1: %2").arg(m_mergeName, m_engine.lastError())); });
    connect(&m_run, &ConversionRun::finished, this, &BatchFeeder::finish);
}

BatchFeeder::~BatchFeeder()
{
    m_run.setTaskIds(nullptr);
}

void BatchFeeder::start(const std::vector<BatchInput>& inputs)
{
    // Inputs with no path are refused at once by their given name; the rest keep their root at the
    // same index, which take() looks up through reading.index.
    for (const BatchInput& input : inputs) {
        if (input.path.isEmpty()) {
            refuse(input.given, QStringLiteral("no such file or folder"));
        } else {
            m_paths << input.path;
            m_roots << input.root;
        }
    }
    const bool merging = !m_mergeName.isEmpty();
    // Only a run that is not a merge stays open for more tasks; endOfList() then closes it with
    // finishAdding().
    m_run.setOpenRun(!merging);
    m_readsSources = batchReadsSourcesFirst(merging, m_run.context().namePattern, m_paths);
    BuildContext context = m_run.context();
    context.engineReadsSources = !m_readsSources;
    m_run.setContext(context);
    if (m_readsSources)
        m_reader.read(m_paths);
    else
        m_feedTimer.start(0);
}

// A second call does nothing. The run is stopped and finished() emitted at once; the unfinished
// outputs are handled later by conclude().
void BatchFeeder::interrupt()
{
    if (m_interrupted)
        return;
    m_interrupted = true;
    m_run.stop(false);
    finish();
}

bool BatchFeeder::accepting() const
{
    // Not after an interruption or a refusal of the settings, nor once the engine would not
    // start with the first task queued.
    return !m_interrupted && m_settingsProblem.isEmpty() && (m_started || m_run.queuedCount() == 0);
}

// Each slice queues tasks until about 10 ms have passed, checked before each task, then returns to
// the event loop. The zero-interval timer calls it again until every path is taken, then the list
// is ended. A slow single task can overrun the slice.
void BatchFeeder::feedSlice()
{
    QElapsedTimer slice;
    slice.start();
    for (; m_next < m_paths.size() && slice.elapsed() < kFeedSliceMs; ++m_next) {
        const QString native = QDir::toNativeSeparators(m_paths[m_next]);
        SourceReading reading;
        reading.index = m_next;
        reading.path = m_paths[m_next];
        reading.ok = true;
        // Built from the name alone, with TaskID -1 until takeTask() assigns one.
        reading.task = newTaskRecord(native, QFileInfo(native).fileName(), -1);
        take(reading);
    }
    if (m_next >= m_paths.size()) {
        m_feedTimer.stop();
        endOfList();
    }
}

void BatchFeeder::take(const SourceReading& reading)
{
    if (!accepting())
        return;
    // Every reading counts as taken, failed ones too, so conclude() refuses only the paths never
    // reached.
    ++m_taken;
    if (!reading.ok)
        return refuse(reading.path, reading.error);
    // Each file keeps the folder it was found in (its <folder> in a name pattern).
    const QString root = m_roots.value(reading.index);
    TaskRecord first = reading.task;
    first.AddedRoot = root;
    takeTask(first);
    for (TaskRecord task : reading.moreTasks) {
        task.AddedRoot = root;
        takeTask(task);
    }
}

// Checks the task under the run's context. When no output options can be built, there is no
// problem. A non-empty m_settingsProblem stops accepting() for good.
bool BatchFeeder::refusedSettings(TaskRecord task)
{
    const std::optional<media::OutputOptions> output = buildOutputOptions(task, m_run.context());
    m_settingsProblem = output ? videoSettingsProblem(*output) : QString();
    return !m_settingsProblem.isEmpty();
}

void BatchFeeder::takeTask(TaskRecord task)
{
    if (!accepting())
        return;
    // Ids are drawn before the merge check, so members and the later merge task all get distinct
    // ids.
    task.TaskID = m_ids.next();
    // Merge members are only collected here; endOfList() prepares and queues the merge task built
    // from them.
    if (!m_mergeName.isEmpty())
        return m_members.push_back(task);
    if (const QString why = m_prepare(task); !why.isEmpty())
        return refuse(task.SourceFile, why);
    // Sizes and rates the encoder cannot take come from the settings: the first task shows them
    // and nothing is converted.
    if (!m_started && m_run.queuedCount() == 0 && refusedSettings(task))
        return finish();
    if (const QString why = m_run.queueTask(task); !why.isEmpty())
        return refuse(task.SourceFile, why, true); // the run told the log
    // The engine starts with the first task it converts (a skipped one gives it none).
    if (!m_started && m_run.queuedCount() > 0 && !(m_started = m_run.start()))
        finish();
}

void BatchFeeder::endOfList()
{
    // Called by the reader's finished() or by the last feed slice; does nothing once the feed has
    // finished.
    if (m_finished)
        return;
    const bool merging = !m_mergeName.isEmpty();
    // A merge task is built only when members were gathered and no interruption came.
    if (merging && !m_members.isEmpty() && !m_interrupted) {
        TaskRecord merge = makeMergeTask(m_mergeName, m_members, m_ids.next());
        merge.FileName = m_mergeName; // names the joining task's lines
        if (const QString why = m_prepare(merge); !why.isEmpty()) {
            fail(QStringLiteral("%1: %2").arg(m_mergeName, why));
        } else if (!refusedSettings(merge) && !m_run.queueMergeTask(merge, m_members)) {
            // First pass: every member on its own, in the merge's settings.
            m_run.discardQueued();
            fail(QStringLiteral("%1: %2").arg(m_mergeName, m_engine.lastError()));
        } else if (m_settingsProblem.isEmpty()) {
            m_started = m_run.start();
        }
    }
    // The run ends after its last task, or at once without any.
    if (!m_started)
        finish();
    else if (!merging)
        m_run.finishAdding();
}

// Counts a failure. logged marks a reason the run already wrote to the log, so it is not noted
// twice.
void BatchFeeder::refuse(const QString& source, const QString& reason, bool logged)
{
    ++m_failures;
    if (!logged && m_log)
        m_log->noteRefused(source, reason);
    emit refused(source, reason);
}

void BatchFeeder::fail(const QString& text)
{
    ++m_failures;
    emit failed(text);
}

// Entries that were not converted become failures with their error, or "not converted"; converted
// ones become results, but in a merge only while the run is joining.
void BatchFeeder::onPassEnded()
{
    emit passEnding();
    // A pass's end tells its failures and keeps its outputs (not a merge's pieces).
    for (const RunEntry& entry : m_run.entries()) {
        if (!entry.converted)
            fail(QStringLiteral("%1: %2").arg(entry.source, entry.error.isEmpty()
                                                                ? QStringLiteral("not converted")
                                                                : entry.error));
        else if (m_mergeName.isEmpty() || m_run.phase() == RunPhase::Joining)
            m_results.push_back(entry);
    }
}

// Emits finished() only once; m_finished also stops later endOfList() calls.
void BatchFeeder::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    m_feedTimer.stop();
    emit finished();
}

// Also marks the feed finished, stops the timer and cancels the reader, so no late slice or
// reading arrives. A settings problem stops the run and empties its queue; an interruption
// abandons the run; otherwise the run is closed and released.
BatchFeeder::End BatchFeeder::conclude()
{
    m_finished = true;
    m_feedTimer.stop();
    m_reader.cancel();
    m_run.setOpenRun(false);
    if (!m_settingsProblem.isEmpty()) {
        m_run.stop(true);
        m_run.discardQueued();
        return End::SettingsRefused;
    }
    if (m_interrupted) {
        m_run.abandon(); // stops, removes the unfinished outputs and a merge's pieces
        return End::Interrupted;
    }
    // Inputs the run never took (the engine would not start) are failures too.
    for (; m_mergeName.isEmpty() && m_taken < m_paths.size(); ++m_taken)
        refuse(m_paths[m_taken], QStringLiteral("not converted"));
    m_run.close();
    m_run.release();
    return End::Ran;
}

} // namespace quillon
