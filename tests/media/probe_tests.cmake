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

# A module with an unresolved function, placed in a LibAV folder of its own.
add_library(test_broken_media_module MODULE broken_media_module.cpp)
set_target_properties(test_broken_media_module PROPERTIES OUTPUT_NAME quillon_media
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/broken/LibAV)
target_compile_definitions(test_media_loader PRIVATE
    QUILLON_BROKEN_MODULE_DIR="${CMAKE_CURRENT_BINARY_DIR}/broken/LibAV")
add_dependencies(test_media_loader test_broken_media_module)
