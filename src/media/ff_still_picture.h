#pragma once
#include <QByteArray>
#include <QImage>

namespace quillon::media {

// Decodes one coded picture (the packet of an attached picture: PNG, JPEG, BMP ...) of the codec
// `codecId` (an AVCodecID) into an RGB32 image at its own size; null when it cannot be decoded.
QImage decodeStillPicture(int codecId, const QByteArray& packet);

} // namespace quillon::media
