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
