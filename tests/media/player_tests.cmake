# The player over FFmpeg and SDL's dummy audio driver.
quillon_add_test(test_player SOURCES test_player.cpp
    LIBS quillon_media_impl quillon_test_support Qt6::Gui)
