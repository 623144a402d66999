#pragma once
// A capability a probe may have besides the MediaProbe interface: the cover picture of the file
// it opened. The media module's probe has it; a probe without it (a test's fake) simply gives no
// cover. Asked through coverPictureOf(), on the probe's thread.
#include "media/media_api.h"

#include <QImage>

namespace quillon::media {

class CoverPictureSource {
public:
    // The first picture attached to the open file (an audio file's cover), decoded at its own
    // size; null when the file has none, it cannot be decoded or nothing is open.
    virtual QImage coverPicture() const = 0;

protected:
    ~CoverPictureSource() = default;
};

inline QImage coverPictureOf(const MediaProbe* probe)
{
    const auto* source = dynamic_cast<const CoverPictureSource*>(probe);
    return source ? source->coverPicture() : QImage();
}

} // namespace quillon::media
