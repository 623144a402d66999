#pragma once
// Values that take the place of a profile's, given as texts in the forms the quality boxes take
// ("160" kbit/s, "44100", "2", "320x240", "Original" ...; "Original" also for the sample rate,
// channels and bit depth): quillon-cli's options over the
// profile it converts with. Plain logic.
#include "core/task_record.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <utility>

namespace quillon {

struct QualityOverrides {
    // The texts as given; an empty text leaves the profile's value.
    struct Texts {
        QString audioBitrate;
        QString sampleRate;
        QString channels;
        QString volume;
        QString size;
        QString videoBitrate;
        QString frameRate;
        QString loudness; // LUFS ("-16") or "off"
        bool clip = false;
        QString clipStart; // "hh:mm:ss.mmm"
        QString clipEnd;
        QString bitDepth; // "Original", "16" or "24"
    };
    enum class Field {
        AudioBitrate,
        SampleRate,
        Channels,
        Volume,
        Size,
        VideoBitrate,
        FrameRate,
        Loudness,
        ClipStart,
        ClipEnd,
        BitDepth
    };

    std::optional<int64_t> audioBitrate;
    std::optional<int64_t> sampleRate;
    std::optional<int> channels;
    std::optional<int> volume;
    std::optional<std::pair<int, int>> size;
    std::optional<int64_t> videoBitrate;
    std::optional<double> frameRate;
    std::optional<double> loudness; // LUFS, 0 = off
    std::optional<int> bitDepth;    // 16, 24 or kKeepSourceAudio
    bool clip = false;
    int64_t clipStart = 0;
    int64_t clipEnd = 0;

    // Reads the texts as the boxes read them; false with the first field whose text the boxes
    // would not take in *bad, and that text in *badText.
    bool read(const Texts& texts, Field* bad, QString* badText);
    // Puts the values into a task that has its profile: the picture's values only into a task
    // that makes pictures. The task is Ready with a new size estimate afterwards.
    void applyTo(TaskRecord& task) const;
};

} // namespace quillon
