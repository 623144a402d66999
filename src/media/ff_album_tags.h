#pragma once
// Album ReplayGain on finished outputs: once every track of an album is converted, each of its
// outputs is written again with the album's gain and peak beside its own. Worker thread; no
// engine state.
#include "media/ff_loudness_tags.h"

#include <QString>

namespace quillon::media {

// Rewrites the finished output `fileName` with `track`'s and `album`'s loudness tags: its
// streams copied packet by packet (MP4 files: copied whole, the album's items added) into a
// hidden file in its folder that is renamed over it once complete, keeping its permissions.
// On failure the output stays as it was and *error says why.
bool writeAlbumGain(const QString& fileName, const TrackLoudness& track, const AlbumLoudness& album,
                    QString* error);

} // namespace quillon::media
