#pragma once
// The media probe over libavformat: opens one file at a time, reads its stream facts and writes
// the text report that the task list and the information dialog read.
#include "media/cover_picture.h"
#include "media_api.h"

#include <QByteArray>
#include <QImage>

#include <QString>
#include <cstdint>

struct AVFormatContext;

namespace quillon::media {

// Report number forms. Always "." as the decimal separator, whatever the locale.
// bytes <= 1024: "%d Byte"; <= 1 MiB: "%.2f KB"; <= 1 GiB: "%.2f MB"; above: "%.2f GB".
QString formatFileSize(int64_t bytes);
// "hh:mm:ss.mmm" with hours not wrapped at 24; "N/A" for a negative (unknown) duration.
QString formatReportDuration(int64_t durationUs);
// "<n> kb/s" (bit/s divided by 1000, truncated); "N/A" below 1 bit/s.
QString formatReportBitRate(int64_t bitsPerSecond);

class FfmpegProbe final : public MediaProbe, public CoverPictureSource {
public:
    FfmpegProbe() = default;
    ~FfmpegProbe() override;
    FfmpegProbe(const FfmpegProbe&) = delete;
    FfmpegProbe& operator=(const FfmpegProbe&) = delete;

    bool open(const QString& fileName) override;
    void close() override;
    bool isOpen() const override { return m_open; }
    QString lastError() const override { return m_lastError; }
    QString report() const override { return m_report; }

    int64_t durationUs() const override { return m_durationUs; }
    int audioStreamCount() const override { return m_audioCount; }
    int videoStreamCount() const override { return m_videoCount; }
    int videoWidth() const override { return m_videoWidth; }
    int videoHeight() const override { return m_videoHeight; }
    int videoFrameRateNum() const override { return m_frameRateNum; }
    int videoFrameRateDen() const override { return m_frameRateDen; }
    int64_t audioBitRate() const override { return m_audioBitRate; }
    int audioSampleRate() const override { return m_audioSampleRate; }
    int audioChannels() const override { return m_audioChannels; }
    QString videoCodecName() const override { return m_videoCodec; }
    QString audioCodecName() const override { return m_audioCodec; }
    // Decoded at the first call after open(); the probe keeps only the coded picture till then.
    QImage coverPicture() const override;

private:
    void resetFacts();
    void readFacts(const AVFormatContext& ic);
    QString buildReport(const AVFormatContext& ic, const QString& fileName, int64_t fileSize) const;

    bool m_open = false;
    QString m_lastError;
    QString m_report;
    int64_t m_durationUs = -1;
    int m_audioCount = 0;
    int m_videoCount = 0;
    int m_videoWidth = -1;
    int m_videoHeight = -1;
    int m_frameRateNum = 0;
    int m_frameRateDen = 0;
    int64_t m_audioBitRate = -1;
    int m_audioSampleRate = -1;
    int m_audioChannels = -1;
    QString m_videoCodec;
    QString m_audioCodec;
    // The first attached picture of the open file, as coded in it (codec: an AVCodecID, 0 when
    // there is none), and once asked for, decoded.
    int m_coverCodec = 0;
    QByteArray m_coverPacket;
    mutable QImage m_cover;
    mutable bool m_coverDecoded = false;
};

} // namespace quillon::media
