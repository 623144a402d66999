#pragma once
// Reads the first audio stream of a file back with libavformat/libavcodec: its rate, channels
// and every decoded sample, left-aligned in 32 bits (a 16-bit sample 0x1234 reads 0x12340000),
// so files of different depths compare sample by sample. For tests only.
#include <QString>
#include <cstdint>
#include <vector>

namespace quillon::test {

struct DecodedAudio {
    bool ok = false;
    QString error;
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;        // significant bits the stream declares (0 for float)
    std::vector<int32_t> samples; // interleaved
    int64_t frames() const { return channels > 0 ? int64_t(samples.size()) / channels : 0; }
};

DecodedAudio decodeAudio(const QString& path);

// The FLAC STREAMINFO of a file: total samples per channel and the MD5 of the samples.
struct FlacStreamInfo {
    bool ok = false;
    int64_t totalSamples = 0;
    QByteArray md5; // 16 bytes
    int bitsPerSample = 0;
};
FlacStreamInfo readFlacStreamInfo(const QString& path);

// The MD5 FLAC computes over samples: little-endian, interleaved, `bits` / 8 bytes each,
// from the left-aligned values decodeAudio gives.
QByteArray flacSignature(const DecodedAudio& audio, int bits);

} // namespace quillon::test
