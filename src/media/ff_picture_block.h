#pragma once
// The FLAC picture block, the form a cover takes in a METADATA_BLOCK_PICTURE comment of an Ogg
// stream (base64 of it) and in a FLAC file: a front cover, big-endian fields.
#include "media/ff_common.h"

#include <QByteArray>
#include <algorithm>
#include <cstdint>

namespace quillon::media {

inline QByteArray flacPictureBlock(AVCodecID codec, int width, int height, const QByteArray& data)
{
    const QByteArray mime = codec == AV_CODEC_ID_PNG ? "image/png" : "image/jpeg";
    QByteArray block;
    auto put32 = [&block](uint32_t v) {
        const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
        block.append(b, 4);
    };
    put32(3); // front cover
    put32(uint32_t(mime.size()));
    block += mime;
    put32(0); // no description
    put32(uint32_t(std::max(0, width)));
    put32(uint32_t(std::max(0, height)));
    put32(24); // colour depth
    put32(0);  // not indexed
    put32(uint32_t(data.size()));
    block += data;
    return block;
}

} // namespace quillon::media
