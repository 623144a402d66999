/*
 * Writes loudness tags on an output: tags copied from the source are stripped first, then the
 * track's gain and peak (and the album's, when given) are set in the metadata dictionaries before
 * the header is written. Opus streams get R128 integers relative to -23 LUFS, and other containers
 * get ReplayGain text relative to -18 LUFS. MP4-family muxers do not write these keys, so their
 * finished file is patched in place instead: freeform "----" items are appended to the iTunes item
 * list inside the trailing movie box, and each enclosing box grows by the same byte count. Album
 * loudness pools every track's gating blocks and gates them again.
 */
#include "media/ff_loudness_tags.h"
#include "media/ff_loudness_blocks.h"
#include "media/file_names.h"

#include <QFile>
#include <QList>

#include <algorithm>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

namespace quillon::media {

namespace {

void DropFrom(AVDictionary** dict)
{
    // Keys are collected first and removed only after the walk, because deleting an entry with
    // av_dict_set during the iteration would invalidate `e`.
    QList<QByteArray> keys;
    const AVDictionaryEntry* e = nullptr;
    // An empty key with AV_DICT_IGNORE_SUFFIX matches every entry, so this visits the whole
    // dictionary.
    while ((e = av_dict_get(*dict, "", e, AV_DICT_IGNORE_SUFFIX)))
        if (isLoudnessTag(e->key))
            keys << QByteArray(e->key);
    for (const QByteArray& key : keys)
        av_dict_set(dict, key.constData(), nullptr, 0);
}

} // namespace

bool isLoudnessTag(const char* key)
{
    // Only the prefix is compared, ignoring case, so "replaygain_track_gain" and "R128_TRACK_GAIN"
    // both match.
    return strncasecmp(key, "REPLAYGAIN_", 11) == 0 || strncasecmp(key, "R128_", 5) == 0;
}

void dropLoudnessTags(AVFormatContext* output)
{
    // The file-level dictionary and each stream's are both cleaned, since some containers keep
    // comments per stream.
    DropFrom(&output->metadata);
    for (unsigned i = 0; i < output->nb_streams; ++i)
        DropFrom(&output->streams[i]->metadata);
}

QByteArray replayGainText(double gainDb)
{
    // Never "-0.00 dB".
    const double rounded = std::round(gainDb * 100) / 100;
    // Example: -0.004 rounds to -0.0, which compares equal to 0, so "0.00 dB" is printed; 3.217
    // gives "3.22 dB".
    return QByteArray::number(rounded == 0 ? 0.0 : rounded, 'f', 2) + " dB";
}

QByteArray replayPeakText(double peak)
{
    // A negative peak prints as "0.000000"; 0.9876543 gives "0.987654".
    return QByteArray::number(std::max(0.0, peak), 'f', 6);
}

AlbumLoudness albumLoudness(const std::vector<const TrackLoudness*>& tracks)
{
    std::vector<double> blocks;
    AlbumLoudness album;
    for (const TrackLoudness* track : tracks) {
        // The blocks are concatenated rather than the track loudness values averaged, so a longer
        // track weighs more in the album's gate; the album peak is the largest track peak.
        blocks.insert(blocks.end(), track->blocks.begin(), track->blocks.end());
        album.peak = std::max(album.peak, track->peak);
    }
    album.integratedLufs = gatedLoudness(blocks);
    return album;
}

void writeReplayGainTags(AVFormatContext* output, AVStream* audio, const TrackLoudness& track,
                         const AlbumLoudness* album)
{
    // This runs before every early return below, so stale source tags are gone even for silence
    // and MP4 outputs.
    dropLoudnessTags(output);
    // Silence is stored as -70, and the -69.9 threshold catches it despite floating-point
    // rounding.
    if (track.integratedLufs <= -69.9)
        return; // silence has no gain to tell
    // Ogg keeps its comments with the stream, the other containers with the file.
    const bool perStream = audio && std::strcmp(output->oformat->name, "ogg") == 0;
    if (usesMp4FreeformTags(output->oformat))
        return; // added to the finished file (addMp4ReplayGain)
    const auto set = [&](const char* key, const QByteArray& value) {
        // The file-level dictionary always gets the key; an Ogg output also gets it on the audio
        // stream.
        av_dict_set(&output->metadata, key, value.constData(), 0);
        if (perStream)
            av_dict_set(&audio->metadata, key, value.constData(), 0);
    };
    if (audio && audio->codecpar->codec_id == AV_CODEC_ID_OPUS) {
        // Q7.8 fixed point, relative to the -23 LUFS that Opus players aim at.
        const auto q78 = [](double lufs) {
            // Example: a track at -16 LUFS gives (-23 + 16) * 256 = -1792, which is -7 dB in Q7.8;
            // the result is clamped to the int16 range.
            const long q = std::lround((kOpusReferenceLufs - lufs) * 256);
            return QByteArray::number(qint64(std::clamp(q, -32768L, 32767L)));
        };
        set("R128_TRACK_GAIN", q78(track.integratedLufs));
        // Opus gets no peak keys, and the album gain is written only when the album is not silent.
        if (album && album->integratedLufs > -69.9)
            set("R128_ALBUM_GAIN", q78(album->integratedLufs));
        return;
    }
    set("REPLAYGAIN_TRACK_GAIN", replayGainText(kReplayGainReferenceLufs - track.integratedLufs));
    set("REPLAYGAIN_TRACK_PEAK", replayPeakText(track.peak));
    if (album && album->integratedLufs > -69.9) {
        set("REPLAYGAIN_ALBUM_GAIN",
            replayGainText(kReplayGainReferenceLufs - album->integratedLufs));
        set("REPLAYGAIN_ALBUM_PEAK", replayPeakText(album->peak));
    }
}

bool usesMp4FreeformTags(const AVOutputFormat* muxer)
{
    const QByteArray name(muxer->name);
    return name == "mp4" || name == "ipod" || name == "mov";
}

namespace {

struct Box {
    // An `at` of -1 means the box was not found; FindChild returns this default.
    qint64 at = -1; // offset of its size field
    quint32 size = 0;
};

quint32 ReadU32(const QByteArray& b, qint64 at)
{
    const auto* p = reinterpret_cast<const uchar*>(b.constData()) + at;
    // Reads a big-endian value; `at + 4` must lie within `b`.
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

void WriteU32(QByteArray& b, qint64 at, quint32 v)
{
    b[at] = char(v >> 24);
    b[at + 1] = char(v >> 16);
    b[at + 2] = char(v >> 8);
    b[at + 3] = char(v);
}

QByteArray U32(quint32 v)
{
    QByteArray b(4, '\0');
    WriteU32(b, 0, v);
    return b;
}

// The child box `type` of the box whose content runs over [from, to) of `b`.
Box FindChild(const QByteArray& b, qint64 from, qint64 to, const char* type)
{
    // Sibling boxes are walked by their 4-byte size followed by their 4-byte type.
    for (qint64 at = from; at + 8 <= to;) {
        const quint32 size = ReadU32(b, at);
        // A size below 8, which includes the value 1 that marks a 64-bit size, or a size running
        // past the parent's end, ends the search as "not found".
        if (size < 8 || at + size > to)
            return {};
        if (std::memcmp(b.constData() + at + 4, type, 4) == 0)
            return {at, size};
        at += size;
    }
    return {};
}

QByteArray Atom(const char* type, const QByteArray& content)
{
    // The size counts the 8-byte header, so empty content gives a size of 8.
    return U32(quint32(8 + content.size())) + QByteArray(type, 4) + content;
}

QByteArray Freeform(const QByteArray& name, const QByteArray& value)
{
    const QByteArray full(4, '\0'); // version and flags
    // The data box content is a 4-byte type, then four zero bytes, then the value.
    return Atom("----", Atom("mean", full + "com.apple.iTunes") + Atom("name", full + name) +
                            Atom("data", U32(1) + U32(0) + value)); // type 1: UTF-8 text
}

// Appends `items` to the iTunes item list of the MP4 file (see addMp4ReplayGain).
bool AddMp4Items(const QString& fileName, const QByteArray& items, QString* error)
{
    QFile file;
    // O_NOFOLLOW refuses a symbolic link in the final path component; the descriptor is then
    // handed to QFile.
    const int fd = ::open(encodeFileName(fileName).constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // With AutoCloseHandle, QFile closes `fd` from here on; on this failure it is still ours to
    // close.
    if (!file.open(fd, QIODevice::ReadWrite, QFile::AutoCloseHandle)) {
        *error = file.errorString();
        ::close(fd);
        return false;
    }
    // The top-level boxes; the movie box must be the last one.
    const qint64 fileSize = file.size();
    qint64 at = 0;
    qint64 moovAt = -1;
    // Only the 8-byte box headers are read while walking the top-level boxes.
    while (at + 8 <= fileSize) {
        file.seek(at);
        const QByteArray head = file.read(8);
        quint64 size = ReadU32(head, 0);
        // A size of 1 means a 64-bit size follows the header; a size of 0 means the box runs to
        // the end of the file.
        if (size == 1) {
            const QByteArray large = file.read(8);
            size = (quint64(ReadU32(large, 0)) << 32) | ReadU32(large, 4);
        } else if (size == 0) {
            size = quint64(fileSize - at);
        }
        if (size < 8)
            break;
        if (head.mid(4, 4) == "moov")
            moovAt = at + qint64(size) == fileSize ? at : -2;
        at += qint64(size);
    }
    if (moovAt < 0) {
        *error = QStringLiteral("the movie box is not the last box of the file");
        return false;
    }
    file.seek(moovAt);
    // The whole movie box is held in memory and rewritten below.
    QByteArray moov = file.read(fileSize - moovAt);
    // A movie box whose 32-bit size field is 1 (a 64-bit size), or any short read, fails this
    // equality check.
    if (ReadU32(moov, 0) != quint32(moov.size())) {
        *error = QStringLiteral("the movie box is too large");
        return false;
    }
    // The path is moov → udta → meta → ilst, and each search is bounded by its parent's content.
    const Box udta = FindChild(moov, 8, moov.size(), "udta");
    const Box meta =
        udta.at < 0 ? Box{} : FindChild(moov, udta.at + 8, udta.at + udta.size, "meta");
    // "meta" is a full box: version and flags come before its children.
    const Box ilst =
        meta.at < 0 ? Box{} : FindChild(moov, meta.at + 12, meta.at + meta.size, "ilst");
    if (ilst.at < 0) {
        *error = QStringLiteral("the file has no iTunes item list");
        return false;
    }
    const quint32 grow = quint32(items.size());
    // All four enclosing boxes grow by the item bytes. Because the movie box is last, the file
    // only gets longer, and nothing before it moves.
    for (const Box& box : {Box{0, quint32(moov.size())}, udta, meta, ilst})
        WriteU32(moov, box.at, box.size + grow);
    // The new items go after the last existing child of the item list.
    moov.insert(ilst.at + ilst.size, items);
    file.seek(moovAt);
    // The rewrite starts at the movie box; since the file only grows, no truncation is needed.
    if (file.write(moov) != moov.size() || !file.flush()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

// The "<kind>_gain" and "<kind>_peak" freeform items of a loudness ("track" or "album"); none
// for silence.
bool AddMp4GainItems(const QString& fileName, const char* kind, double integratedLufs, double peak,
                     QString* error)
{
    // A silent loudness adds nothing and still counts as success.
    if (integratedLufs <= -69.9)
        return true;
    const QByteArray prefix = QByteArray("replaygain_") + kind;
    return AddMp4Items(
        fileName,
        Freeform(prefix + "_gain", replayGainText(kReplayGainReferenceLufs - integratedLufs)) +
            Freeform(prefix + "_peak", replayPeakText(peak)),
        error);
}

} // namespace

bool addMp4ReplayGain(const QString& fileName, const TrackLoudness& track, QString* error)
{
    return AddMp4GainItems(fileName, "track", track.integratedLufs, track.peak, error);
}

bool addMp4AlbumGain(const QString& fileName, const AlbumLoudness& album, QString* error)
{
    return AddMp4GainItems(fileName, "album", album.integratedLufs, album.peak, error);
}

} // namespace quillon::media
