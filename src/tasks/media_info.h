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

// The thirteen texts of the information dialog, in its three groups.
struct MediaInfoTexts {
    // file
    QString fileName; // Edit1
    QString duration; // Edit2
    QString bitRate;  // Edit3
    QString folder;   // edit4, with its closing separator
    QString fileSize; // edit5
    QString created;  // edit6
    // video
    QString videoCodec; // edit7
    QString resolution; // edit8
    QString frameRate;  // edit9
    // audio
    QString audioCodec;   // edit10
    QString audioBitRate; // edit11
    QString sampleRate;   // edit12
    QString channels;     // edit13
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
