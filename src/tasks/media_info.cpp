/*
 * Turns a probe report and the probe's stream numbers into the information dialog's texts.
 * Labelled fields are cut from the report, while resolution, frame rate and the audio numbers are
 * formatted from MediaFacts.
 */
#include "media_info.h"

#include "probe_report.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace quillon {

namespace {

// Spans count from the label's first character, so "Duration: " (10 characters) leaves at most 41
// for its value and "File Name: " at most 245 for the path.
constexpr int kFieldSpan = 51;
constexpr int kFileNameSpan = 256;

// Numeric fields of a missing stream carry -1, so their text holds a "-".
QString DropIfNegative(const QString& text)
{
    return text.contains(u'-') ? QString() : text;
}

} // namespace

QString shortDecimal(double value, int decimals)
{
    // 29.97003 with 2 decimals gives "29.97"; 25 gives "25.00", then "25"; -0.001 gives "-0.00",
    // then "-0", then "0".
    QString t = QString::number(value, 'f', decimals);
    if (t.contains(u'.')) {
        while (t.endsWith(u'0'))
            t.chop(1);
        if (t.endsWith(u'.'))
            t.chop(1);
    }
    if (t == QStringLiteral("-0"))
        t = QStringLiteral("0");
    return t;
}

QString formatCreationTime(const QDateTime& time)
{
    if (!time.isValid())
        return {};
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd,hh:mm:ss"));
}

QDateTime fileCreationTime(const QString& path)
{
    const QFileInfo info(path);
    const QDateTime birth = info.birthTime();
    return birth.isValid() ? birth : info.lastModified();
}

MediaInfoTexts readMediaInfo(const QString& report, const MediaFacts& facts,
                             const QDateTime& created)
{
    const QChar cr = u'\r';
    MediaInfoTexts t;

    const QString path = reportFieldValue(report, QStringLiteral("File Name: "), cr, kFileNameSpan);
    // Either separator counts. With neither, cut is -1, so the whole path becomes the name and the
    // folder is empty; "C:\v\a.mp4" splits into "a.mp4" and "C:\v\".
    const qsizetype cut = qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    t.fileName = path.mid(cut + 1);
    t.folder = path.left(cut + 1);
    t.duration = reportFieldValue(report, QStringLiteral("Duration: "), cr, kFieldSpan);
    t.bitRate = reportFieldValue(report, QStringLiteral("Bit Rate: "), cr, kFieldSpan);
    t.fileSize = reportFieldValue(report, QStringLiteral("File Size: "), cr, kFieldSpan);
    t.created = formatCreationTime(created);

    if (facts.hasVideo) {
        t.videoCodec = reportFieldValue(report, QStringLiteral("Video: "), u',', kFieldSpan);
        t.resolution = QCoreApplication::translate("MediaInfo", "%1 X %2 pixels")
                           .arg(facts.width)
                           .arg(facts.height);
        // A zero denominator leaves the frame rate empty instead of dividing by zero.
        if (facts.frameRateDen != 0)
            t.frameRate = shortDecimal(double(facts.frameRateNum) / facts.frameRateDen, 2) +
                          QStringLiteral(" fps");
    }

    t.audioCodec = reportFieldValue(report, QStringLiteral("Audio: "), u',', kFieldSpan);
    // With no audio stream, -1 bit/s formats as "-0.001 kbps", which the "-" then drops.
    t.audioBitRate = DropIfNegative(shortDecimal(double(facts.audioBitRate) / 1000.0, 3) +
                                    QStringLiteral(" kbps"));
    t.sampleRate = DropIfNegative(QString::number(facts.audioSampleRate) + QStringLiteral(" Hz"));
    t.channels = DropIfNegative(QString::number(facts.audioChannels));
    return t;
}

} // namespace quillon
