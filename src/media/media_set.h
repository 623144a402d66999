#pragma once
#include "media/media_api.h"

#include <functional>
#include <memory>

namespace quillon::media {

// The media module's objects that the main window's panels share: one probe, one engine, one
// player, one snapshot writer and one sound player. The main window owns the set; panels keep a
// reference and look an object up each time they need it, as closing the window after a run
// releases the probe. A member is null when the module could not make it.
struct MediaSet {
    std::unique_ptr<MediaProbe> probe;
    std::unique_ptr<ConversionEngine> engine;
    std::unique_ptr<MediaPlayer> player;
    std::unique_ptr<SnapshotWriter> snapshotWriter;
    std::unique_ptr<SoundPlayer> soundPlayer;
    // Makes further probes, one for each thread that reads files at once (adding many files).
    // Called on the UI thread; empty: added files cannot be read (addFile() uses `probe`).
    std::function<std::unique_ptr<MediaProbe>()> makeProbe;
};

} // namespace quillon::media
