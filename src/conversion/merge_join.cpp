#include "merge_join.h"

#include "conversion/options_builder.h"
#include "core/rate_modes.h"

#include <QFileInfo>

namespace quillon {

TaskRecord makeJoinTask(const TaskRecord& mergeTask, int taskId)
{
    TaskRecord join;
    join.TaskID = taskId;
    join.SourceFile = mergeTask.SourceFile;
    join.OutputName = mergeTask.OutputName;
    join.FileExt = mergeTask.FileExt;
    join.Width = mergeTask.Width;
    join.Height = mergeTask.Height;
    join.Video_Bitrate = mergeTask.Video_Bitrate;
    join.Frame_Rate = mergeTask.Frame_Rate;
    join.Sample_Rate = mergeTask.Sample_Rate;
    join.Audio_Bitrate = mergeTask.Audio_Bitrate;
    join.Channels = mergeTask.Channels;
    join.Interpolation = mergeTask.Interpolation;
    join.ResizeStyle = mergeTask.ResizeStyle;
    join.Zoom = mergeTask.Zoom;
    join.Norm = mergeTask.Norm;
    join.Volume = mergeTask.Volume;
    join.FormatTag = mergeTask.FormatTag;
    join.Formate = mergeTask.Formate;

    join.State = TaskState::Ready;
    // A device profile's size is the largest its pieces got: the join keeps theirs.
    if (join.FormatTag == kFitDownTag && join.Width > 0 && join.Height > 0)
        join.Width = join.Height = kKeepSourceSize;
    // A fixed size is filled exactly; an "Original" size keeps the pieces' own display shape.
    if (!keepsSourceSize(join.Width, join.Height))
        join.AspectRatio = QStringLiteral("1");
    join.IsMerge = false;
    join.ClipOn = false;
    join.AudioEncoder = QStringLiteral("copy");
    join.VideoEncoder = QStringLiteral("copy");
    if (join.FileExt.compare(QLatin1String(".flac"), Qt::CaseInsensitive) == 0) {
        // FLAC pieces copied one after another keep the first piece's header (its length and
        // signature) and restart their frame numbers: the joined stream is encoded again, which
        // keeps every sample (the pieces are lossless already) and gives it a header of its own.
        join.AudioEncoder = QStringLiteral("flac");
        join.BitDepth = kKeepSourceAudio;
        join.Volume = -1; // the pieces have their volume already
    }
    return join;
}

QString mergeOutputBaseName(const QString& groupName)
{
    QString name = groupName;
    for (QChar& c : name) {
        // The separators and what no file system's name takes; everything else is kept, dots
        // included ("Mix v1.5").
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 ||
            QStringLiteral(":*?\"<>|").contains(c))
            c = QLatin1Char('_');
    }
    return name;
}

TaskRecord makeMergeTask(const QString& name, const QList<TaskRecord>& members, int taskId)
{
    TaskRecord merge = newTaskRecord(name, QFileInfo(name).fileName(), taskId);
    merge.IsMerge = true;
    merge.Duration = 0;
    for (const TaskRecord& m : members) {
        merge.Duration += qMax<int64_t>(m.Duration, 0);
        merge.HasAudio |= m.HasAudio;
        merge.HasVideo |= m.HasVideo;
        if (merge.SourceWidth + merge.SourceHeight == 0 && m.SourceWidth + m.SourceHeight > 0 &&
            m.HasVideo) {
            merge.SourceWidth = m.SourceWidth;
            merge.SourceHeight = m.SourceHeight;
        }
    }
    return merge;
}

} // namespace quillon
