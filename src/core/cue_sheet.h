#pragma once
// CUE sheets: the track list of a disc image (one audio file holding a whole album). Plain
// logic: reading the sheet, finding its image, and the track times in microseconds.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <cstdint>

namespace quillon {

struct CueTrack {
    int number = 0;
    QString file;            // the FILE the track lies in, as the sheet names it
    int64_t startFrames = 0; // INDEX 01 in CD frames (75 per second) from the file's start
    // The track's own tags: "title", "artist" (PERFORMER), "composer" (SONGWRITER), "isrc".
    QMap<QString, QString> tags;
};

struct CueSheet {
    // The whole disc's tags: "album" (TITLE), "artist" and "album_artist" (PERFORMER), "date"
    // and "genre" (REM DATE, REM GENRE), "comment".
    QMap<QString, QString> tags;
    QList<CueTrack> tracks; // audio tracks in the sheet's order
    QString error;          // why the sheet is unusable; empty when it has tracks

    bool ok() const { return error.isEmpty(); }
};

// Reads the text of a sheet: UTF-8 (with or without a byte-order mark) when it is valid UTF-8,
// else Latin-1. Commands in any letter case; quoted or bare values; unknown commands ignored.
CueSheet parseCueSheet(const QByteArray& text);
// parseCueSheet over a file; a file that cannot be read gives its error.
CueSheet readCueSheet(const QString& path);

// The image a track's FILE names, looked up in the sheet's folder: the name as written, then in
// any letter case, then (sheets often name the ".wav" a disc was ripped to and the image was
// compressed since) any audio file of the same base name. Empty when none exists.
QString findCueImage(const QString& cuePath, const QString& fileName);

// A CD frame count in microseconds, rounded to the nearest. Every track boundary is converted
// with this one function, so a track's end and the next track's start fall on the same sample.
int64_t cueFramesToUs(int64_t frames);

// The tags a track's output carries: the disc's tags, then the track's own over them, and
// "track" as "N/total".
QMap<QString, QString> cueTrackTags(const CueSheet& sheet, int trackIndex);

} // namespace quillon
