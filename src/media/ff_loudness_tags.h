#pragma once
// Loudness tags of an output: ReplayGain 2.0 track gain and peak in the container's usual form
// (Vorbis comments in FLAC and Ogg, ID3v2 TXXX frames in MP3, R128_TRACK_GAIN in Opus), and the
// removal of a source's ReplayGain/R128 tags that no longer fit the converted sound. Worker
// thread, before the output's header is written.
#include "media/ff_common.h"

#include <vector>

namespace quillon::media {

// ReplayGain 2.0 plays at -18 LUFS; Opus gains (RFC 7845) are relative to -23 LUFS.
constexpr double kReplayGainReferenceLufs = -18.0;
constexpr double kOpusReferenceLufs = -23.0;

// The measured sound of one track as the output will hold it.
struct TrackLoudness {
    double integratedLufs = -70; // -70 and below: silence
    double peak = 0;             // linear (true) peak, 1.0 = full scale
    // The energies of its gating blocks (see ff_loudness_blocks.h), kept so that an album's
    // loudness is measured over all its tracks' blocks together without decoding them again.
    std::vector<double> blocks;
};

// The loudness of an album: its tracks' blocks gated together, and its largest track peak.
struct AlbumLoudness {
    double integratedLufs = -70;
    double peak = 0;
};

// The album of `tracks` (each measured with its blocks).
AlbumLoudness albumLoudness(const std::vector<const TrackLoudness*>& tracks);

// Whether a metadata key is a loudness tag: REPLAYGAIN_* or R128_* in any letter case.
bool isLoudnessTag(const char* key);

// Removes every loudness tag from the output's and its streams' metadata.
void dropLoudnessTags(AVFormatContext* output);

// Writes the track's gain and peak on the output (and on `audio`, where the container keeps
// comments per stream), and the album's when given, replacing loudness tags copied from the
// source (or written before).
void writeReplayGainTags(AVFormatContext* output, AVStream* audio, const TrackLoudness& track,
                         const AlbumLoudness* album = nullptr);

// Whether the container keeps ReplayGain as MP4 freeform items, which the muxer does not
// write: addMp4ReplayGain() adds them to the finished file.
bool usesMp4FreeformTags(const AVOutputFormat* muxer);

// Adds the track's "----" items (mean "com.apple.iTunes", names "replaygain_track_gain" and
// "replaygain_track_peak") to the iTunes item list of a finished MP4/M4A/MOV file whose movie
// box comes last, growing the boxes that hold them; the media data does not move. False with
// *error when the file has no such layout.
bool addMp4ReplayGain(const QString& fileName, const TrackLoudness& track, QString* error);
// The same with the album's "replaygain_album_gain" and "replaygain_album_peak" items, for a
// file that has no ReplayGain items yet.
bool addMp4AlbumGain(const QString& fileName, const AlbumLoudness& album, QString* error);

// "-3.21 dB" and "0.987654": the texts ReplayGain tags hold.
QByteArray replayGainText(double gainDb);
QByteArray replayPeakText(double peak);

} // namespace quillon::media
