#pragma once
#include <QString>
#include <cstdint>

namespace quillon {

// The output values a profile holds and a task copies from it, then edits per task. Bit rates in
// bit/s, sample rate in Hz, frame rate in frames per second. Width = Height = 0 marks an
// audio-only output, -1 the source's size; a rate or count <= 0 keeps the source's value or
// leaves the choice to the encoder (see rate_modes.h). The values that only travel with a stored
// profile (Interpolation, ResizeStyle, Zoom, Formate) are kept as stored.
struct OutputParams {
    int Width = 0;
    int Height = 0;
    int64_t Video_Bitrate = 0;
    double Frame_Rate = 0;
    int64_t Sample_Rate = 0;
    int64_t Audio_Bitrate = 0;
    int Channels = 0;
    int Interpolation = 0;
    int ResizeStyle = 0;
    int Zoom = 0;
    QString AudioEncoder; // "Default" or empty = engine default
    QString VideoEncoder;
    int Norm = 0; // 0 auto, 1 PAL, 2 NTSC
    int Formate = 0;
    // Bits per sample of lossless and PCM outputs: 16, 24, kKeepSourceAudio ("Original"), or any
    // other value for the encoder's own choice (what profiles from before this field give).
    int BitDepth = 0;

    bool operator==(const OutputParams&) const = default;
};

} // namespace quillon
