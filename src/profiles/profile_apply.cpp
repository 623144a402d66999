/*
 * Record-level rules for a task: whether a profile fits it, copying a profile's values into it,
 * its size estimate and writing the settings dialog's texts back. copyProfileIntoTask and
 * markEdited both leave the task "Ready" with a fresh estimate.
 */
#include "profile_apply.h"

#include "profile_text.h"

#include <algorithm>

namespace quillon {

bool profileFitsTask(const Profile& profile, const TaskRecord& task)
{
    return task.HasVideo || profile.Width == 0;
}

void updateEstimate(TaskRecord& task)
{
    // Duration is divided by 1,000,000 before the estimate. For example, 90000000 gives 90.
    task.EstimatedSize = estimateSizeText(static_cast<double>(task.Duration) / 1000000.0,
                                          task.Audio_Bitrate, task.Video_Bitrate);
}

void markEdited(TaskRecord& task)
{
    task.State = TaskState::Ready;
    updateEstimate(task);
}

void copyProfileIntoTask(const Profile& p, int profileIndex, TaskRecord& t)
{
    t.ProfileIndex = profileIndex;
    t.ProfileName = p.Name;
    t.FormatTag = p.FormatTag;
    t.FileExt = p.FileExt;
    // This copies every OutputParams field at once through the base-class part.
    static_cast<OutputParams&>(t) = p;
    t.EstimatedSize = estimateSizeText(static_cast<double>(t.Duration) / 1000000.0, p.Audio_Bitrate,
                                       p.Video_Bitrate);
    t.State = TaskState::Ready;
}

void applyDialogTexts(const DialogTexts& d, TaskRecord& t)
{
    t.VideoEncoder = d.VideoEncoder;
    // Each reader gets the task's current value, which it can fall back on when the text does not
    // read. Volume gets no such value.
    t.Frame_Rate = readFrameRate(d.FrameRate, t.Frame_Rate);
    t.AspectRatio = d.AspectRatio;
    parseWholeNumber(d.Norm, &t.Norm);
    t.AudioEncoder = d.AudioEncoder;
    t.Sample_Rate = readSampleRate(d.SampleRate, t.Sample_Rate);
    t.Channels = readChannels(d.Channels, t.Channels);
    t.Volume = readVolume(d.Volume);
    t.BitDepth = readBitDepth(d.BitDepth, t.BitDepth);
}

} // namespace quillon
