#pragma once
// Values of a task's size, frame-rate and bit-rate fields that stand for a choice rather than a
// number. They are stored in the same fields, in format.dat, in User.ini and in tasks:
//
// - Width and Height -1 ("Original"): the source's own frame size, no scaling and no padding.
//   Width 0 stays the mark of audio-only output, so a kept size never looks like one.
// - Frame_Rate 0 on a video task ("Original"): the source's own frame rate.
// - Video_Bitrate -(1000 + N) ("Quality N (CRF)"): constant quality N instead of a bit rate.
// - Audio_Bitrate -(kbps x 1000 + scale x 100 + level) ("VBR ~190 kbps (V2)"): variable bit rate
//   around kbps; scale 1 names a LAME "V" level, scale 2 a Vorbis "q" level, scale 0 none (the
//   encoder aims at kbps).
// - Sample_Rate, Channels and BitDepth -2 ("Original"): the source's own rate, channel count and
//   sample depth. No stored file from before these choices holds -2.
// - BitDepth 16 or 24: samples of that many bits (the encoder's own choice for any other value).
// Small negative values (-1 is what a missing User.ini key gives) keep their old meaning: no
// rate given, the engine's default.
#include <cstdint>

namespace quillon {

constexpr int kKeepSourceSize = -1;
// "Original" of the sample rate, the channel count and the bit depth.
constexpr int kKeepSourceAudio = -2;

// A size with a side below 0 keeps the source's size.
inline bool keepsSourceSize(int width, int height)
{
    return width < 0 || height < 0;
}

inline bool isConstantQuality(int64_t videoBitrate)
{
    return videoBitrate <= -1000 && videoBitrate > -2000;
}
inline int constantQualityOf(int64_t videoBitrate)
{
    return static_cast<int>(-videoBitrate - 1000);
}
inline int64_t constantQualityValue(int quality)
{
    return -(1000 + int64_t(quality));
}

struct VbrChoice {
    int kbps = 0;
    int scale = 0; // 0 none, 1 LAME "V", 2 Vorbis "q"
    int level = 0;
};

inline bool isVariableBitrate(int64_t audioBitrate)
{
    return audioBitrate <= -1000;
}
inline VbrChoice vbrChoiceOf(int64_t audioBitrate)
{
    const int64_t v = -audioBitrate;
    return VbrChoice{static_cast<int>(v / 1000), static_cast<int>(v % 1000 / 100),
                     static_cast<int>(v % 100)};
}
inline int64_t vbrValue(const VbrChoice& c)
{
    return -(int64_t(c.kbps) * 1000 + c.scale * 100 + c.level);
}

// The audio bit rate a value stands for in size estimates: the rate itself, or the aim of a
// VBR choice.
inline int64_t nominalAudioBitrate(int64_t audioBitrate)
{
    return isVariableBitrate(audioBitrate) ? int64_t(vbrChoiceOf(audioBitrate).kbps) * 1000
                                           : audioBitrate;
}

} // namespace quillon
