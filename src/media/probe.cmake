# Probe, snapshot writer and completion-sound player of the media module.
set(QUILLON_MEDIA_PROBE_SOURCES
    ffmpeg_probe.h ffmpeg_probe.cpp
    ff_still_picture.h ff_still_picture.cpp
    snapshot_writer_impl.h snapshot_writer_impl.cpp
    sound_player_sdl.h sound_player_sdl.cpp)
