#pragma once
// The MP3 profile the run tests convert with: small, quick outputs whose seams and lengths the
// tests can measure.
#include "core/task_record.h"

namespace quillon::test {

constexpr int kMp3TestRate = 22050;

// Gives `t` the test MP3 profile (as applying a profile would), at `sampleRate` and `channels`.
inline void ApplyMp3Profile(TaskRecord& t, int sampleRate = kMp3TestRate, int channels = 1)
{
    t.ProfileName = "MP3 - Test";
    t.ProfileIndex = 0;
    t.State = TaskState::Ready;
    t.FileExt = ".mp3";
    t.AudioEncoder = "mp3";
    t.VideoEncoder = "Default";
    t.Width = t.Height = 0;
    t.Sample_Rate = sampleRate;
    t.Channels = channels;
    t.Audio_Bitrate = 64000;
}

} // namespace quillon::test
