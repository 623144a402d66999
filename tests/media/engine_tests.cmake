# The conversion engine on media made at run time; outputs are read back with libavformat.
quillon_add_test(test_engine_convert SOURCES test_engine_convert.cpp test_engine_util.h
    LIBS quillon_media_impl quillon_test_support PkgConfig::FFMPEG Qt6::Gui)
quillon_add_test(test_engine_run SOURCES test_engine_run.cpp test_engine_util.h
    LIBS quillon_media_impl quillon_test_support PkgConfig::FFMPEG Qt6::Gui)
quillon_add_test(test_engine_files SOURCES test_engine_files.cpp test_engine_util.h
    LIBS quillon_media_impl quillon_test_support PkgConfig::FFMPEG Qt6::Gui)
quillon_add_test(test_engine_streams SOURCES test_engine_streams.cpp test_engine_util.h
    LIBS quillon_media_impl quillon_test_support PkgConfig::FFMPEG Qt6::Gui)
quillon_add_test(test_engine_join SOURCES test_engine_join.cpp test_engine_util.h
    LIBS quillon_media_impl quillon_test_support PkgConfig::FFMPEG Qt6::Gui)
quillon_add_test(test_split_encode SOURCES test_split_encode.cpp test_engine_util.h
    LIBS quillon_media_impl quillon_test_support PkgConfig::FFMPEG Qt6::Gui)
quillon_add_test(test_engine_setup SOURCES test_engine_setup.cpp test_engine_util.h
    LIBS quillon_media_impl quillon_test_support PkgConfig::FFMPEG Qt6::Gui)
quillon_add_test(test_loudness_tags SOURCES test_loudness_tags.cpp test_engine_util.h
    LIBS quillon_media_impl quillon_test_support PkgConfig::FFMPEG Qt6::Gui)
quillon_add_test(test_output_verify SOURCES test_output_verify.cpp test_engine_util.h
    LIBS quillon_media_impl quillon_test_support PkgConfig::FFMPEG Qt6::Gui)
quillon_add_test(test_ffmpeg_log SOURCES test_ffmpeg_log.cpp
    LIBS quillon_media_impl PkgConfig::FFMPEG)
quillon_add_test(test_album_gain SOURCES test_album_gain.cpp test_engine_util.h
    LIBS quillon_media_impl quillon_test_support PkgConfig::FFMPEG Qt6::Gui)
