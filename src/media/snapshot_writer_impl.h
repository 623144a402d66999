#pragma once
// Writes still pictures with FFmpeg's image encoders; the format follows the file extension.
#include "media_api.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace quillon::media {

// Encodes `picture` as a complete image file of the format named by `extension` (without the
// dot, any letter case: jpg, jpeg, bmp, tga, tif, tiff, gif, png). Empty with a reason in *error
// when the extension is unknown or the encoder fails.
QByteArray encodeImage(const QImage& picture, const QString& extension, QString* error);

class SnapshotWriterImpl final : public SnapshotWriter {
public:
    // The file appears complete or not at all: the picture is encoded in memory, written to a
    // temporary file beside the target and renamed over it. The folder is never created.
    bool save(const QImage& picture, const QString& fileName) override;
    QString lastError() const override { return m_lastError; }

private:
    QString m_lastError;
};

} // namespace quillon::media
