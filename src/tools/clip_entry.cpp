/*
 * Records an accepted clip in the task model. storeClipEntry marks the task clipped and
 * re-estimates its size from the clip length, then signals the change. It then swaps out any
 * earlier "Clip" child for a fresh one, which carries start, end and total lines as millisecond
 * clocks.
 */
#include "clip_entry.h"

#include "core/clock_text.h"

namespace quillon {

namespace {

QString clipClock(int64_t micros)
{
    return clockText(micros, ClockFraction::Milliseconds);
}

} // namespace

QModelIndex storeClipEntry(TaskModel& model, const QModelIndex& task)
{
    // Column 0 holds the row's record and children, so an index from any column of the task row
    // works.
    const QModelIndex taskIndex = task.siblingAtColumn(0);
    TaskRecord* record = model.record(taskIndex);
    // Start and end both 0 means no range was chosen: nothing changes and an invalid index is
    // returned.
    if (!record || (record->ClipStart == 0 && record->ClipEnd == 0))
        return {};

    record->ClipOn = true;
    const int64_t length = record->ClipEnd - record->ClipStart;
    // Length in seconds: ClipStart 1 500 000 and ClipEnd 4 000 000 give 2.5.
    record->EstimatedSize = estimateSizeText(static_cast<double>(length) / 1000000.0,
                                             record->Audio_Bitrate, record->Video_Bitrate);
    model.recordChanged(taskIndex);

    const QString caption = QString::fromLatin1(kClipEntryCaption);
    // Walks backwards so a removal does not shift rows still to be visited; every child captioned
    // "Clip" goes.
    for (int row = model.rowCount(taskIndex) - 1; row >= 0; --row) {
        const QModelIndex child = model.index(row, 0, taskIndex);
        if (model.record(child)->FileName == caption)
            model.removeNode(child);
    }

    auto detail = [](const QString& text) {
        TaskRecord line;
        line.FileName = text;
        // A TaskID of -1 keeps the line from being taken for a task by its number.
        line.TaskID = -1; // a caption, never taken for a task by its number
        return line;
    };
    const QModelIndex clip = model.appendNode(taskIndex, detail(caption), true, Qt::Checked);
    const TaskRecord& t = *model.record(taskIndex);
    model.appendNode(clip, detail(QStringLiteral("StartTime = ") + clipClock(t.ClipStart)), false);
    model.appendNode(clip, detail(QStringLiteral("EndTime   = ") + clipClock(t.ClipEnd)), false);
    model.appendNode(clip, detail(QStringLiteral("TotalTime = ") + clipClock(length)), false);
    return clip;
}

} // namespace quillon
