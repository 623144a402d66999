#pragma once
#include <QDateTime>
#include <QString>
#include <cstdint>

namespace quillon {

// Stream facts of the open file as the probe gives them; -1 where the file has no such stream.
struct MediaFacts {
    bool hasVideo = false;
    int width = -1;
    int height = -1;
    int frameRateNum = 0;
    int frameRateDen = 0;
    int64_t audioBitRate = -1; // bit/s
    int audioSampleRate = -1;  // Hz
    int audioChannels = -1;
};

// The thirteen texts of the information dialog, in its three groups and their order there.
struct MediaInfoTexts {
    // "File"
    QString fileName; // name and extension, without the folder
    QString duration; // as the probe report gives it
    QString bitRate;  // overall, in the report's unit ("128 kb/s", "N/A")
    QString folder;   // with its closing separator
    QString fileSize;
    QString created; // formatCreationTime()
    // "Video"; empty without a video stream
    QString videoCodec;
    QString resolution; // "640 X 480 pixels"
    QString frameRate;  // "29.97 fps"
    // "Audio"; empty without an audio stream
    QString audioCodec;
    QString audioBitRate; // "128 kbps"
    QString sampleRate;   // "44100 Hz"
    QString channels;     // the count

    bool operator==(const MediaInfoTexts&) const = default;
};

// Fills the texts from a probe report and the stream facts. The overall bit rate keeps the
// report's own unit ("128 kb/s", or "N/A").
MediaInfoTexts readMediaInfo(const QString& report, const MediaFacts& facts,
                             const QDateTime& created);

// "YYYY-MM-DD,hh:mm:ss" in local time; empty for an invalid time.
QString formatCreationTime(const QDateTime& time);

// The file's birth time where the file system keeps one, else its last modification.
QDateTime fileCreationTime(const QString& path);

// A real number in its shortest decimal form with at most `decimals` decimals ("25", "29.97",
// "22.5"), "." as separator.
QString shortDecimal(double value, int decimals);

} // namespace quillon
