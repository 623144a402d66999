#include "conversion_run.h"

#include "core/rate_modes.h"
#include "media/file_names.h"
#include "media/output_staging.h"
#include "platform/trash.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <unistd.h>

namespace quillon {

namespace {

// A joining task that did not finish (stopped, or the run closed before it ended) holds only
// part of the merged pieces: unlike a stopped plain conversion it is never kept, since the
// pieces it came from are removed with the run and the file would pass for the whole merge.
void RemoveUnfinishedJoin(const RunEntry& entry)
{
    const bool join = entry.mergeGroup >= 0 && entry.piece < 0;
    if (join && !entry.converted && !entry.output.isEmpty())
        ::unlink(media::encodeFileName(entry.output).constData());
}

} // namespace

ConversionRun::ConversionRun(media::ConversionEngine& engine, QObject* parent)
    : QObject(parent), m_engine(engine)
{
    m_joinTimer.setObjectName(QStringLiteral("joinTimer"));
    m_joinTimer.setInterval(kJoinDelayMs);
    connect(&m_joinTimer, &QTimer::timeout, this, &ConversionRun::onJoinTimer);
    m_engine.OnProgress = [this](int i, int64_t position, int64_t total) {
        onEngineProgress(i, position, total);
    };
    m_engine.OnTerminate = [this](const media::TaskEndInfo& info) { onEngineTaskEnded(info); };
    m_engine.OnPreviewBitmap = [this](int i, const QImage& picture) {
        onEnginePreview(i, picture);
    };
}

ConversionRun::~ConversionRun()
{
    if (!m_released)
        release();
}

bool ConversionRun::isLive() const
{
    return m_phase != RunPhase::Idle && m_phase != RunPhase::Finished;
}

void ConversionRun::setPhase(RunPhase phase)
{
    if (m_phase == phase)
        return;
    m_phase = phase;
    emit phaseChanged(phase);
}

void ConversionRun::setState(int taskId, TaskState state, const QString& note)
{
    const auto it = m_states.constFind(taskId);
    // Progress reports come many times a second: an unchanged state is not told again.
    if (it != m_states.constEnd() && *it == state && note.isEmpty() &&
        state == TaskState::Converting)
        return;
    m_states[taskId] = state;
    emit taskStateChanged(taskId, state, note);
}

bool ConversionRun::prepare()
{
    if (isLive() || !m_engine.clearTasks() || m_engine.tasksCount() > 0)
        return false;
    m_joinTimer.stop();
    m_entries.clear();
    m_groups.clear();
    m_states.clear();
    m_runTaskIds.clear();
    m_claimedOutputs.clear();
    m_coverPictures.clear();
    m_skipped.clear();
    m_clearedFolders.clear();
    m_stopRequested = false;
    m_joinPass = false;
    emit prepared();
    return true;
}

bool ConversionRun::clearLeftovers(const QString& outputFile)
{
    const QString folder = QFileInfo(outputFile).absolutePath();
    if (m_clearedFolders.contains(folder))
        return false;
    m_clearedFolders.insert(folder);
    return media::removeLeftoverParts(folder) > 0;
}

QString ConversionRun::queueTask(TaskRecord& task)
{
    // The output is named first: names claimed by earlier tasks of the run are passed over, so
    // two tasks never meet at one file, whenever the engine creates them.
    BuildContext context = m_context;
    context.claimedOutputs = &m_claimedOutputs;
    context.coverPictures = &m_coverPictures;
    OutputTarget target;
    std::optional<media::OutputOptions> output = buildOutputOptions(task, context, &target);
    if (output && clearLeftovers(output->FileName))
        output = buildOutputOptions(task, context, &target); // a leftover may have held the name
    if (output && target.skip) {
        m_claimedOutputs.insert(claimedOutputKey(target.path));
        m_skipped.push_back({task.TaskID, task.FileName, target.path});
        const QString note = QCoreApplication::translate("ConversionRun", "Skipped: %1 exists")
                                 .arg(QDir::toNativeSeparators(target.path));
        m_states[task.TaskID] = TaskState::Done;
        emit taskStateChanged(task.TaskID, TaskState::Done, note);
        emit taskSkipped(int(m_skipped.size()) - 1);
        return {};
    }
    const media::InputOptions input = buildInputOptions(task, m_context.clipMode);
    const int index = m_engine.addTask(input.FileName, input);
    if (index < 0) {
        const QString reason = m_engine.lastError();
        emit taskRefused(task.TaskID, task.SourceFile, reason);
        return reason;
    }
    QString refusal;
    if (!output)
        refusal =
            QCoreApplication::translate("ConversionController", "the task has no output format");
    else
        refusal = videoSettingsProblem(*output);
    // A pattern's folders are made as their first output needs them.
    const QString folder = QFileInfo(output ? output->FileName : QString()).absolutePath();
    if (refusal.isEmpty() && !QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        refusal = QCoreApplication::translate("ConversionRun", "the folder %1 cannot be made")
                      .arg(QDir::toNativeSeparators(folder));
    if (refusal.isEmpty() && !m_engine.setOutputFile(index, output->FileName, *output))
        refusal = m_engine.lastError();
    if (!refusal.isEmpty()) {
        m_engine.removeTask(index);
        emit taskRefused(task.TaskID, task.SourceFile, refusal);
        return refusal;
    }
    m_claimedOutputs.insert(claimedOutputKey(target.path));
    RunEntry entry;
    entry.taskId = task.TaskID;
    entry.name = entry.source = task.FileName;
    entry.sourceFile = task.SourceFile;
    entry.output = output->FileName;
    entry.replacing = target.replace;
    entry.profile = task.ProfileName;
    entry.length = task.Duration > 0 ? task.Duration : 0;
    m_entries.push_back(entry);
    m_runTaskIds << task.TaskID;
    return {};
}

bool ConversionRun::queueMergeTask(TaskRecord& mergeTask, const QList<TaskRecord>& members)
{
    MergeGroupRun group;
    const int groupIndex = int(m_groups.size());
    // An "Original" size keeps the first picture's size for the whole merge: a member of
    // another size is scaled into it, letterboxed or pillarboxed to keep its own shape, so the
    // joining pass finds pieces of one size and copies them.
    int firstWidth = 0;
    int firstHeight = 0;
    for (const TaskRecord& member : members) {
        if (member.HasVideo && member.SourceWidth > 0 && member.SourceHeight > 0) {
            firstWidth = member.SourceWidth;
            firstHeight = member.SourceHeight;
            break;
        }
    }
    // A device profile's size is the largest: a first picture that fits keeps its size too.
    TaskRecord first = mergeTask;
    first.SourceWidth = firstWidth;
    first.SourceHeight = firstHeight;
    const bool keepsSize = keepsSourceSizeOf(first);
    TaskRecord pieceTask = mergeTask;
    for (const TaskRecord& member : members) {
        if (member.FileName == QLatin1String("Effect"))
            continue;
        const media::InputOptions input = buildInputOptions(member, m_context.clipMode);
        const int index = m_engine.addTask(input.FileName, input);
        if (index < 0) {
            // An unreadable member is left out.
            emit taskRefused(mergeTask.TaskID, member.SourceFile, m_engine.lastError());
            continue;
        }
        pieceTask = mergeTask;
        pieceTask.SourceWidth = member.SourceWidth;
        pieceTask.SourceHeight = member.SourceHeight;
        if (!keepsSize && pieceTask.FormatTag == kFitDownTag)
            pieceTask.FormatTag.clear(); // every piece at the device's size, as the first
        if (keepsSize && firstWidth > 0 && member.HasVideo && member.SourceWidth > 0 &&
            member.SourceHeight > 0 &&
            (member.SourceWidth != firstWidth || member.SourceHeight != firstHeight)) {
            pieceTask.Width = firstWidth;
            pieceTask.Height = firstHeight;
            pieceTask.AspectRatio.clear(); // letterboxed into the first picture's size
            if (pieceTask.FormatTag == kFitDownTag)
                pieceTask.FormatTag.clear(); // filled, though it would fit
        }
        std::optional<media::OutputOptions> output = buildOutputOptions(pieceTask, m_context);
        if (output && clearLeftovers(output->FileName))
            output = buildOutputOptions(pieceTask, m_context);
        if (!output || !m_engine.setOutputFile(index, output->FileName, *output)) {
            m_engine.removeTask(index);
            emit taskRefused(mergeTask.TaskID, member.SourceFile, m_engine.lastError());
            group.mergeTask = mergeTask;
            m_groups.push_back(std::move(group)); // its pieces go with the refused run
            return false;
        }
        RunEntry entry;
        entry.taskId = mergeTask.TaskID;
        entry.name = mergeTask.FileName;
        entry.source = member.FileName;
        entry.sourceFile = member.SourceFile;
        entry.output = output->FileName;
        entry.profile = mergeTask.ProfileName;
        entry.mergeGroup = groupIndex;
        entry.piece = int(group.pieces.size());
        m_entries.push_back(entry);
        group.pieces << output->FileName;
        group.pieceConverted.push_back(false);
    }
    // The builder's normalised encoder names, as a plain task gets them.
    mergeTask.VideoEncoder = pieceTask.VideoEncoder;
    mergeTask.AudioEncoder = pieceTask.AudioEncoder;
    group.mergeTask = mergeTask;
    m_groups.push_back(std::move(group));
    m_runTaskIds << mergeTask.TaskID;
    return true;
}

void ConversionRun::discardQueued()
{
    for (int i = 0; i < m_engine.tasksCount(); ++i) {
        const QString output = m_engine.outputOptions(i).FileName;
        if (!output.isEmpty() && QFileInfo(output).size() == 0)
            QFile::remove(output);
    }
    m_engine.clearTasks();
    m_entries.clear();
    m_groups.clear();
    m_runTaskIds.clear();
}

bool ConversionRun::setOpenRun(bool on)
{
    return m_engine.setOpenRun(on);
}

void ConversionRun::finishAdding()
{
    m_engine.finishAdding();
}

bool ConversionRun::start()
{
    m_stopRequested = false;
    setPhase(m_phase == RunPhase::Joining ? RunPhase::Joining : RunPhase::Converting);
    if (m_engine.start(m_simultaneous))
        return true;
    const QString reason = m_engine.lastError();
    for (RunEntry& entry : m_entries) {
        entry.ended = true;
        entry.error = reason;
        setState(entry.taskId, TaskState::Failed, reason);
    }
    emit passEnded();
    finish();
    return false;
}

void ConversionRun::pause()
{
    if (m_phase != RunPhase::Converting && m_phase != RunPhase::Joining)
        return;
    m_resumePhase = m_phase;
    m_engine.pause();
    setPhase(RunPhase::Paused);
}

void ConversionRun::resume()
{
    if (m_phase != RunPhase::Paused)
        return;
    m_engine.resume();
    setPhase(m_resumePhase);
}

void ConversionRun::stop(bool wait)
{
    if (!isLive()) {
        if (wait && m_engine.isConverting())
            m_engine.stop(true);
        return;
    }
    m_stopRequested = true;
    m_joinTimer.stop();
    setPhase(RunPhase::Stopping);
    m_engine.stop(wait);
}

void ConversionRun::abandon()
{
    if (!isLive())
        return; // nothing under way: what earlier runs kept stays
    stop(true); // the workers have closed (and named) their files when this returns
    // A stopped task kept its partial output under the final name: not here. A failed task
    // has none, a task that never started has not made one, and a task replacing a file kept
    // the old file (the user's, not this run's).
    for (const RunEntry& entry : m_entries)
        if (!entry.converted && entry.error.isEmpty() && !entry.replacing)
            ::unlink(media::encodeFileName(entry.output).constData());
    close(); // a merge's pieces go
}

void ConversionRun::close()
{
    m_joinTimer.stop();
    removePieces();
    if (m_joinPass) {
        for (const RunEntry& entry : m_entries)
            RemoveUnfinishedJoin(entry);
    }
    for (const int id : std::as_const(m_runTaskIds)) {
        const TaskState state = m_states.value(id, TaskState::None);
        if (state == TaskState::Converting || state == TaskState::Waiting)
            setState(id, TaskState::Ready, {});
    }
    m_stopRequested = false;
    if (m_phase != RunPhase::Idle)
        setPhase(RunPhase::Finished);
}

void ConversionRun::release()
{
    m_released = true;
    m_joinTimer.stop();
    m_engine.OnProgress = nullptr;
    m_engine.OnTerminate = nullptr;
    m_engine.OnPreviewBitmap = nullptr;
    m_phase = RunPhase::Idle;
}

void ConversionRun::removePieces()
{
    for (MergeGroupRun& group : m_groups) {
        for (const QString& piece : std::as_const(group.pieces))
            QFile::remove(piece); // a piece already gone is fine
        group.pieces.clear();
        group.pieceConverted.clear();
    }
}

bool ConversionRun::memberStillConverting(size_t entryIndex) const
{
    const RunEntry& entry = m_entries[entryIndex];
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const RunEntry& other = m_entries[i];
        if (i != entryIndex && other.mergeGroup == entry.mergeGroup && other.position >= 0 &&
            !other.ended)
            return true;
    }
    return false;
}

void ConversionRun::onEngineProgress(int taskIndex, int64_t positionUs, int64_t totalUs)
{
    if (!isLive() || taskIndex < 0 || size_t(taskIndex) >= m_entries.size())
        return;
    RunEntry& entry = m_entries[size_t(taskIndex)];
    const bool first = !entry.clock.isValid();
    if (first)
        entry.clock.start();
    if (!entry.ended) {
        entry.position = std::max<int64_t>(0, positionUs);
        entry.total = totalUs;
    }
    setState(entry.taskId, TaskState::Converting, {});
    if (first)
        emit taskStarted(taskIndex);
    emit taskProgress(taskIndex, positionUs, totalUs);
}

void ConversionRun::onEngineTaskEnded(const media::TaskEndInfo& info)
{
    if (!isLive())
        return;
    if (info.TaskIndex < 0) {
        // The stop that the user confirmed ends the run itself: no finish, no merge pass.
        if (m_stopRequested)
            return;
        emit passEnded();
        if (m_phase != RunPhase::Joining && !m_groups.empty())
            m_joinTimer.start();
        else
            finish();
        return;
    }
    if (size_t(info.TaskIndex) >= m_entries.size())
        return;
    const size_t index = size_t(info.TaskIndex);
    RunEntry& entry = m_entries[index];
    entry.ended = true;
    entry.seconds = entry.clock.isValid() ? entry.clock.elapsed() / 1000.0 : 0;
    entry.error = info.ErrorText;
    entry.warning = info.WarningText;
    const bool joining = m_joinPass;
    // Done only when the output stands under its final name (an engine that lost it, or a
    // folder removed meanwhile, fails the task).
    media::TaskEndInfo checked = info;
    if (checked.Finished && !checked.Exception && !media::fileSystemEntryExists(entry.output)) {
        checked.Finished = false;
        checked.Exception = true;
        checked.ErrorText =
            QCoreApplication::translate("ConversionController", "The output \"%1\" is missing")
                .arg(QDir::toNativeSeparators(media::displayFileName(entry.output)));
        entry.error = checked.ErrorText;
    }
    const media::TaskEndInfo& ended = checked;
    if (ended.Finished && !ended.Exception) {
        entry.converted = true;
        if (entry.total > 0)
            entry.position = entry.total;
        if (entry.mergeGroup >= 0 && entry.piece >= 0 && !joining) {
            MergeGroupRun& group = m_groups[size_t(entry.mergeGroup)];
            if (size_t(entry.piece) < group.pieceConverted.size())
                group.pieceConverted[size_t(entry.piece)] = true;
        }
        // A merged task waits for its joining pass, unless another of its pieces is still
        // converting beside this one. A task that converted with a loss says so.
        const TaskState state = entry.mergeGroup < 0 || joining ? TaskState::Done
                                : memberStillConverting(index)  ? TaskState::Converting
                                                                : TaskState::Waiting;
        QString note = ended.WarningText;
        if (state == TaskState::Done && entry.mergeGroup < 0 && m_context.trashSources) {
            const QString trashNote = trashVerifiedSource(ended.TaskIndex, entry);
            note += (note.isEmpty() || trashNote.isEmpty() ? QString() : QStringLiteral("\n")) +
                    trashNote;
        }
        m_states[entry.taskId] = state;
        emit taskStateChanged(entry.taskId, state, note);
    } else if (ended.Exception) {
        m_states[entry.taskId] = TaskState::Failed;
        emit taskStateChanged(entry.taskId, TaskState::Failed, ended.ErrorText);
    }
    if (joining)
        RemoveUnfinishedJoin(entry);
    emit taskEnded(ended.TaskIndex, ended);
}

// A source goes to the trash only when the engine was asked to verify its output and the
// task finished: a failed verify ends the task with an exception instead. Empty when it went;
// else why it stays (the task stays Done: its output is good).
QString ConversionRun::trashVerifiedSource(int engineIndex, const RunEntry& entry)
{
    const QStringList lines =
        m_engine.outputOptions(engineIndex)
            .ExtraOptions.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
    if (!lines.contains(QStringLiteral("verify=1")) || entry.sourceFile.isEmpty())
        return {};
    QString error;
    if (platform::moveToTrash(entry.sourceFile, &error))
        return {};
    return QCoreApplication::translate("ConversionRun", "The source was not moved to the trash: %1")
        .arg(error);
}

void ConversionRun::onEnginePreview(int, const QImage& picture)
{
    if (isLive())
        emit previewPicture(picture);
}

void ConversionRun::onJoinTimer()
{
    // The run was stopped or closed while the timer waited: its pieces are gone already.
    if (!isLive() || m_stopRequested || m_groups.empty() || m_joinPass) {
        m_joinTimer.stop();
        return;
    }
    // The joining pass has a task per merge group, checked at once: a refusal fails the pass.
    m_engine.setSetupOnWorkers(false);
    std::vector<JoinTask> joins;
    const JoinSetup setup =
        setUpJoiningPass(m_engine, m_groups, joins, m_taskIds ? *m_taskIds : m_ownIds, m_context);
    if (setup == JoinSetup::Busy)
        return; // still converting: the next tick tries again
    m_joinTimer.stop();
    m_joinPass = true;
    if (setup == JoinSetup::Failed) {
        // Nothing of the pass is converted: the outputs it already made go, empty as they are.
        for (int i = 0; i < m_engine.tasksCount(); ++i) {
            const QString output = m_engine.outputOptions(i).FileName;
            if (!output.isEmpty() && QFileInfo(output).size() == 0)
                QFile::remove(output);
        }
        m_engine.clearTasks();
        emit joinRefused();
        finish();
        return;
    }
    std::vector<RunEntry> entries;
    for (const JoinTask& join : joins) {
        const MergeGroupRun& group = m_groups[size_t(join.group)];
        RunEntry entry;
        entry.taskId = group.mergeTask.TaskID;
        entry.name = entry.source = group.mergeTask.FileName;
        entry.output = join.output;
        entry.profile = group.mergeTask.ProfileName;
        entry.mergeGroup = join.group;
        entries.push_back(entry);
    }
    m_entries = std::move(entries);
    // The joining pass copies what the first pass made: no pictures to show.
    m_engine.setPreviewBitmap(false);
    setPhase(RunPhase::Joining);
    start();
}

void ConversionRun::finish()
{
    m_joinTimer.stop();
    int converted = 0;
    int failed = 0;
    for (const int id : std::as_const(m_runTaskIds)) {
        const TaskState state = m_states.value(id, TaskState::None);
        if (state == TaskState::Done)
            ++converted;
        else if (state == TaskState::Failed)
            ++failed;
    }
    setPhase(RunPhase::Finished);
    emit finished(converted, failed);
}

} // namespace quillon
