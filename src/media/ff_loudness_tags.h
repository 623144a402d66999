#pragma once
// Loudness tags of an output: ReplayGain 2.0 track gain and peak in the container's usual form
// (Vorbis comments in FLAC and Ogg, ID3v2 TXXX frames in MP3, R128_TRACK_GAIN in Opus), and the
// removal of a source's ReplayGain/R128 tags that no longer fit the converted sound. Worker
// thread, before the output's header is written.
#include "media/ff_common.h"

namespace quillon::media {

// ReplayGain 2.0 plays at -18 LUFS; Opus gains (RFC 7845) are relative to -23 LUFS.
constexpr double kReplayGainReferenceLufs = -18.0;
constexpr double kOpusReferenceLufs = -23.0;

// The measured sound of one track as the output will hold it.
struct TrackLoudness {
    double integratedLufs = -70; // -70 and below: silence
    double peak = 0;             // linear (true) peak, 1.0 = full scale
};

// Whether a metadata key is a loudness tag: REPLAYGAIN_* or R128_* in any letter case.
bool isLoudnessTag(const char* key);

// Removes every loudness tag from the output's and its streams' metadata.
void dropLoudnessTags(AVFormatContext* output);

// Writes the track's gain and peak on the output (and on `audio`, where the container keeps
// comments per stream), replacing loudness tags copied from the source.
void writeReplayGainTags(AVFormatContext* output, AVStream* audio, const TrackLoudness& track);

// Whether the container keeps ReplayGain as MP4 freeform items, which the muxer does not
// write: addMp4ReplayGain() adds them to the finished file.
bool usesMp4FreeformTags(const AVOutputFormat* muxer);

// Adds the track's "----" items (mean "com.apple.iTunes", names "replaygain_track_gain" and
// "replaygain_track_peak") to the iTunes item list of a finished MP4/M4A/MOV file whose movie
// box comes last, growing the boxes that hold them; the media data does not move. False with
// *error when the file has no such layout.
bool addMp4ReplayGain(const QString& fileName, const TrackLoudness& track, QString* error);

// "-3.21 dB" and "0.987654": the texts ReplayGain tags hold.
QByteArray replayGainText(double gainDb);
QByteArray replayPeakText(double peak);

} // namespace quillon::media
