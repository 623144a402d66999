# Tests of the probe, the snapshot writer, the completion-sound player and module loading.
quillon_add_test(test_probe SOURCES test_probe.cpp
    LIBS quillon_media_impl quillon_test_support Qt6::Network)
quillon_add_test(test_snapshot SOURCES test_snapshot.cpp
    LIBS quillon_media_impl PkgConfig::FFMPEG Qt6::Gui)
quillon_add_test(test_sound_player SOURCES test_sound_player.cpp
    LIBS quillon_media_impl quillon_test_support)

# Loads the module the way the program does, from LibAV/ of the layout folder.
quillon_add_test(test_media_loader SOURCES test_media_loader.cpp
    LIBS quillon_media_api quillon_test_support Qt6::Gui)
add_dependencies(test_media_loader quillon_media)
