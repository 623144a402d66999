#pragma once
// The media probe over libavformat: opens one file at a time, reads its stream facts and writes
// the text report that the task list and the information dialog read.
#include "media_api.h"

#include <QString>
#include <cstdint>

struct AVFormatContext;

namespace quillon::media {

// Report number forms. Always "." as the decimal separator, whatever the locale.
// bytes <= 1024: "%d Byte"; <= 1 MiB: "%.2f KB"; <= 1 GiB: "%.2f MB"; above: "%.2f GB".
QString FormatFileSize(int64_t bytes);
// "hh:mm:ss.mmm" with hours not wrapped at 24; "N/A" for a negative (unknown) duration.
QString FormatReportDuration(int64_t durationUs);
// "<n> kb/s" (bit/s divided by 1000, truncated); "N/A" below 1 bit/s.
QString FormatReportBitRate(int64_t bitsPerSecond);

class AvProbe final : public TAVProbe {
public:
    AvProbe() = default;
    ~AvProbe() override;
    AvProbe(const AvProbe&) = delete;
    AvProbe& operator=(const AvProbe&) = delete;

    bool Open(const QString& fileName) override;
    void Close() override;
    bool IsOpen() const override { return m_open; }
    QString LastError() const override { return m_lastError; }
    QString Report() const override { return m_report; }

    int64_t DurationUs() const override { return m_durationUs; }
    int AudioStreamCount() const override { return m_audioCount; }
    int VideoStreamCount() const override { return m_videoCount; }
    int VideoWidth() const override { return m_videoWidth; }
    int VideoHeight() const override { return m_videoHeight; }
    int VideoFrameRateNum() const override { return m_frameRateNum; }
    int VideoFrameRateDen() const override { return m_frameRateDen; }
    int64_t AudioBitRate() const override { return m_audioBitRate; }
    int AudioSampleRate() const override { return m_audioSampleRate; }
    int AudioChannels() const override { return m_audioChannels; }
    QString VideoCodecName() const override { return m_videoCodec; }
    QString AudioCodecName() const override { return m_audioCodec; }

private:
    void ResetFacts();
    void ReadFacts(const AVFormatContext& ic);
    QString BuildReport(const AVFormatContext& ic, const QString& fileName, int64_t fileSize) const;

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
};

} // namespace quillon::media
