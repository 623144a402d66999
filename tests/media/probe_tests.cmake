# Tests of the probe, the snapshot writer, the completion-sound player and module loading.
quillon_add_test(test_probe SOURCES test_probe.cpp
    LIBS quillon_media_impl quillon_test_support)
quillon_add_test(test_snapshot SOURCES test_snapshot.cpp
    LIBS quillon_media_impl PkgConfig::FFMPEG Qt6::Gui)
quillon_add_test(test_sound_player SOURCES test_sound_player.cpp
    LIBS quillon_media_impl quillon_test_support)
