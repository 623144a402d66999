#include "profile_apply.h"

#include "profile_text.h"

#include <algorithm>

namespace quillon {

bool profileFitsTask(const Profile& profile, const TaskRecord& task)
{
    return task.HasVideo || profile.Width == 0;
}

ProfileParams ProfileParams::of(const TaskRecord& t)
{
    return {t.Width,         t.Height,       t.Video_Bitrate, t.Frame_Rate,  t.Sample_Rate,
            t.Audio_Bitrate, t.Channels,     t.Interpolation, t.ResizeStyle, t.Zoom,
            t.AudioEncoder,  t.VideoEncoder, t.Norm,          t.Formate};
}

ProfileParams ProfileParams::of(const Profile& p)
{
    return {p.Width,         p.Height,       p.Video_Bitrate, p.Frame_Rate,  p.Sample_Rate,
            p.Audio_Bitrate, p.Channels,     p.Interpolation, p.ResizeStyle, p.Zoom,
            p.AudioEncoder,  p.VideoEncoder, p.Norm,          p.Formate};
}

void ProfileParams::into(TaskRecord& t) const
{
    t.Width = Width;
    t.Height = Height;
    t.Video_Bitrate = Video_Bitrate;
    t.Frame_Rate = Frame_Rate;
    t.Sample_Rate = Sample_Rate;
    t.Audio_Bitrate = Audio_Bitrate;
    t.Channels = Channels;
    t.Interpolation = Interpolation;
    t.ResizeStyle = ResizeStyle;
    t.Zoom = Zoom;
    t.AudioEncoder = AudioEncoder;
    t.VideoEncoder = VideoEncoder;
    t.Norm = Norm;
    t.Formate = Formate;
}

void updateEstimate(TaskRecord& task)
{
    task.EstimatedSize = estimateSizeText(static_cast<double>(task.Duration) / 1000000.0,
                                          task.Audio_Bitrate, task.Video_Bitrate);
}

void markEdited(TaskRecord& task)
{
    task.State = QStringLiteral("Ready");
    updateEstimate(task);
}

void copyProfileIntoTask(const Profile& p, int profileIndex, TaskRecord& t)
{
    t.ProfileIndex = profileIndex;
    t.ProfileName = p.Name;
    t.FormatTag = p.FormatTag;
    t.FileExt = p.FileExt;
    ProfileParams::of(p).into(t);
    t.EstimatedSize = estimateSizeText(static_cast<double>(t.Duration) / 1000000.0, p.Audio_Bitrate,
                                       p.Video_Bitrate);
    t.State = QStringLiteral("Ready");
}

namespace {

void Flatten(const TaskModel& model, const QModelIndex& parent, QModelIndexList& out)
{
    const int rows = model.rowCount(parent);
    for (int r = 0; r < rows; ++r) {
        const QModelIndex child = model.index(r, 0, parent);
        out << child;
        Flatten(model, child, out);
    }
}

} // namespace

QModelIndexList sortedInListOrder(const TaskModel& model, const QModelIndexList& rows)
{
    QModelIndexList all;
    Flatten(model, QModelIndex(), all);
    QModelIndexList wanted;
    for (const QModelIndex& i : rows)
        wanted << i.siblingAtColumn(0);
    QModelIndexList sorted;
    for (const QModelIndex& i : all)
        if (wanted.contains(i))
            sorted << i;
    return sorted;
}

std::vector<QModelIndex> applyVisitOrder(const TaskModel& model, const QModelIndexList& selected)
{
    std::vector<QModelIndex> visit;
    const QModelIndexList rows = sortedInListOrder(model, selected);
    if (rows.isEmpty())
        return visit;
    QModelIndexList all;
    Flatten(model, QModelIndex(), all);
    QModelIndex hand = model.topLevel(rows.first()).siblingAtColumn(0);
    qsizetype pos = all.indexOf(hand);
    visit.push_back(hand);
    while (static_cast<qsizetype>(visit.size()) < rows.size()) {
        // The next selected row after the one in hand, in list order.
        qsizetype next = -1;
        for (qsizetype i = pos + 1; i < all.size(); ++i) {
            if (rows.contains(all[i])) {
                next = i;
                break;
            }
        }
        if (next < 0)
            break;
        pos = next;
        visit.push_back(all[next]);
    }
    return visit;
}

void applyDialogTexts(const DialogTexts& d, TaskRecord& t)
{
    t.VideoEncoder = d.VideoEncoder;
    t.Frame_Rate = readFrameRate(d.FrameRate, t.Frame_Rate);
    t.AspectRatio = d.AspectRatio;
    parseWholeNumber(d.Norm, &t.Norm);
    t.AudioEncoder = d.AudioEncoder;
    t.Sample_Rate = readSampleRate(d.SampleRate, t.Sample_Rate);
    t.Channels = readChannels(d.Channels, t.Channels);
    t.Volume = readVolume(d.Volume);
}

} // namespace quillon
