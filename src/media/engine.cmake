# The conversion engine: option checking, the conversion pipeline and the threaded task list.
set(QUILLON_MEDIA_ENGINE_SOURCES
    ff_input_facts.h ff_input_facts.cpp
    ff_engine_plan.h ff_engine_plan.cpp
    ff_encoder_setup.h ff_encoder_setup.cpp
    ff_sample_depth.h ff_sample_depth.cpp
    # shared with the player's picture filter and the snapshot writer's palette
    ff_filter_chain.h ff_filter_chain.cpp
    ff_job_support.h ff_job_support.cpp
    ff_job_streams.h
    ff_job_output.h ff_job_output.cpp
    ff_job_copy.h ff_job_copy.cpp
    ff_job_pictures.h ff_job_pictures.cpp
    ff_job_transcode.h ff_job_transcode.cpp
    ff_loudness_pass.h ff_loudness_pass.cpp
    ff_loudness_blocks.h ff_loudness_blocks.cpp
    ff_loudness_tags.h ff_loudness_tags.cpp
    ff_picture_block.h
    ff_album_tags.h ff_album_tags.cpp
    ff_engine_job.h ff_engine_job.cpp
    ff_verify.h ff_verify.cpp
    ff_output_file.h ff_output_file.cpp
    ff_split_encode.h ff_split_encode.cpp
    ff_settings_check.h ff_settings_check.cpp
    ff_log.h ff_log.cpp
    ff_engine.cpp)
