# The conversion engine: option checking, the conversion pipeline and the threaded task list.
set(QUILLON_MEDIA_ENGINE_SOURCES
    ff_engine_plan.h ff_engine_plan.cpp
    ff_engine_job.h ff_engine_job.cpp
    ff_output_file.h ff_output_file.cpp
    ff_split_encode.h ff_split_encode.cpp
    ff_settings_check.h ff_settings_check.cpp
    ff_engine.cpp)
