# The player: a PlaybackSession per opened file (read, decoder and presenter threads, SDL audio)
# behind the MediaPlayer facade.
set(QUILLON_MEDIA_PLAYER_SOURCES
    ff_player.cpp
    ff_player_queues.h
    ff_player_queues.cpp
    ff_player_decoder.h
    ff_player_decoder.cpp
    ff_player_picture_filter.h
    ff_player_picture_filter.cpp
    ff_player_session.h
    ff_player_session.cpp
    ff_player_read.cpp
    ff_player_decode.cpp
    ff_player_output.cpp)
