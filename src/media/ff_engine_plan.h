#pragma once
// Turning the engine's output options into a checked conversion plan, and the encoders it
// plans. Everything here runs on the caller's thread (setOutputFile on the UI thread, or the
// worker that sets a task up) and touches no engine state.
#include "media/ff_input_facts.h"

#include <vector>

namespace quillon::media {

// A checked output: every choice the pipeline makes, resolved against this machine's FFmpeg.
struct OutputPlan {
    const AVOutputFormat* muxer = nullptr;
    QString fileName;

    bool video = false;
    bool videoCopy = false;
    const AVCodec* videoEncoder = nullptr;
    int scaledWidth = 0; // "s"; 0 = keep the (cropped) input size
    int scaledHeight = 0;
    int padTop = 0, padBottom = 0, padLeft = 0, padRight = 0;
    uint32_t padColor = 0; // 0xRRGGBB
    OptionLines crop;
    int outWidth = 0; // encoded picture, pads included
    int outHeight = 0;
    AVRational frameRate{0, 1};
    AVRational displayAspect{0, 1}; // "aspect"; 0 = keep what the scaler gives
    AVPixelFormat pixFmt = AV_PIX_FMT_NONE;
    int64_t videoBitrate = -1;
    uint32_t codecTag = 0;
    QString x264Preset; // from "vpre"

    bool audio = false;
    bool audioCopy = false;
    const AVCodec* audioEncoder = nullptr;
    int sampleRate = 0;
    int channels = 0;
    AVSampleFormat sampleFmt = AV_SAMPLE_FMT_NONE;
    // Triangular dither where the samples get shallower than the input's (see ff_sample_depth.h).
    bool dither = false;
    int64_t audioBitrate = -1;
    double volume = 1.0; // "vol" / 256
    // Integrated loudness to normalise to, LUFS (< 0); 0 = off. Replaces "vol" when set.
    double loudnessTarget = 0;

    // Tag the output with its ReplayGain ("replaygain=1"); decode it again when written
    // ("verify=1").
    bool replayGain = false;
    bool verify = false;

    // "sn" off: the input's subtitle streams are kept where the muxer takes them: copied, or
    // converted to mov_text for MP4/MOV (see subtitleHandling).
    bool subtitleCopy = false;

    // A video output keeps every audio track of its input (containers holding several), each
    // encoded with the same settings and keeping its language.
    bool allAudioTracks = false;

    // How an audio output keeps the input's cover picture.
    enum class Cover {
        None,
        Stream,        // an attached picture stream (ID3v2 APIC, MP4 covr, FLAC PICTURE)
        VorbisComment, // METADATA_BLOCK_PICTURE comment (Ogg Vorbis/Opus/FLAC)
        Attachment     // a Matroska attachment
    };
    Cover cover = Cover::None;

    int64_t startUs = 0;     // "ss" after the input
    int64_t durationUs = -1; // "t"
    bool frameHook = false;
    bool join = false;

    // The (clipped) duration being converted, summed over joined inputs; <= 0 when unknown.
    int64_t totalUs = 0;

    // The audio encoder made (and opened, unless the check was remembered) while the settings
    // were checked, for a conversion that starts right after planning to take instead of making
    // its own: some encoders cost as much to set up as a short file takes to convert. Null when
    // nobody takes it; engines that plan long before converting drop it (dropEncoders()).
    std::shared_ptr<CodecContextPtr> audioEncoderContext;
    // The same for the video encoder; the conversion takes it when its pixel shape is the one
    // the conversion sets (an opened encoder's shape cannot change).
    std::shared_ptr<CodecContextPtr> videoEncoderContext;
    void dropEncoders()
    {
        audioEncoderContext.reset();
        videoEncoderContext.reset();
    }
};

// Checks every output setting against the inputs and this machine's FFmpeg, trial-opening the
// encoders with the planned parameters. False with *error naming the refused setting.
bool planOutput(const std::vector<InputFacts>& inputs, const QString& fileName,
                const OutputOptions& options, OutputPlan* plan, QString* error);

} // namespace quillon::media
