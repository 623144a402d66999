/*
 * Rewrites a finished output so that it carries loudness tags, writing into a held part file
 * beside it. writeAlbumGain creates the part and picks the path from the muxer guessed from the
 * file's name. Formats with MP4 freeform tags are copied byte for byte, then get the album's items
 * (CopyMp4). Every other format is remuxed packet by packet with track and album tags (Remux).
 * Only after a complete write are the original's permission bits copied and the part committed.
 * Until then the original is not touched, so any failure leaves it as it was.
 */
#include "media/ff_album_tags.h"
#include "media/ff_input_facts.h"
#include "media/ff_output_file.h"
#include "media/ff_picture_block.h"
#include "media/file_names.h"
#include "media/output_staging.h"

#include <QFile>
#include <QList>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillon::media {
namespace {

// Copies the streams, chapters and tags of `fileName` into `part` with the loudness tags given.
bool Remux(const QString& fileName, const HeldPartFile& part, const TrackLoudness& track,
           const AlbumLoudness& album, QString* error)
{
    InputContextPtr ic;
    if (!openInput(fileName, nullptr, nullptr, &ic, error))
        return false;
    const QByteArray name = encodeFileName(fileName);
    // The muxer is guessed from the output's own name, so the rewrite keeps the file's format.
    const AVOutputFormat* muxer = av_guess_format(nullptr, name.constData(), nullptr);
    AVFormatContext* raw = nullptr;
    if (!muxer ||
        avformat_alloc_output_context2(&raw, muxer, nullptr, encodeFileName(part.partName())) < 0) {
        *error = QStringLiteral("no muxer for the file's name");
        return false;
    }
    OutputContextPtr oc(raw);
    // Ogg keeps its cover as a comment, which its demuxer shows as a picture stream.
    const QByteArray muxerName(muxer->name);
    // For these muxers an attached picture is not copied as a stream. It becomes a FLAC picture
    // block, stored base64-encoded in the audio stream's METADATA_BLOCK_PICTURE tag.
    const bool pictureComments =
        muxerName == "ogg" || muxerName == "opus" || muxerName == "oga" || muxerName == "spx";
    QList<QByteArray> pictureBlocks;
    // Maps each input stream index to its output index. Streams of other types and pictures turned
    // into comments keep -1, and their packets are dropped below.
    std::vector<int> map(ic->nb_streams, -1);
    AVStream* audio = nullptr;
    for (unsigned i = 0; i < ic->nb_streams; ++i) {
        const AVStream* in = ic->streams[i];
        const AVMediaType type = in->codecpar->codec_type;
        if (type != AVMEDIA_TYPE_AUDIO && type != AVMEDIA_TYPE_VIDEO &&
            type != AVMEDIA_TYPE_SUBTITLE)
            continue;
        if (pictureComments && (in->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
            const AVPacket& picture = in->attached_pic;
            pictureBlocks << flacPictureBlock(
                in->codecpar->codec_id, in->codecpar->width, in->codecpar->height,
                QByteArray(reinterpret_cast<const char*>(picture.data), picture.size));
            continue;
        }
        AVStream* out = avformat_new_stream(oc.get(), nullptr);
        // Any failure here is thrown as bad_alloc and caught in writeAlbumGain, which reports "Out
        // of memory".
        if (!out || avcodec_parameters_copy(out->codecpar, in->codecpar) < 0)
            throw std::bad_alloc();
        // Clearing the tag leaves the codec tag to the output muxer rather than keeping the
        // input's.
        out->codecpar->codec_tag = 0;
        out->time_base = in->time_base;
        out->disposition = in->disposition;
        av_dict_copy(&out->metadata, in->metadata, 0);
        map[i] = out->index;
        // The first audio stream receives the picture blocks and the loudness tags. Without an
        // audio stream, the blocks are dropped.
        if (!audio && type == AVMEDIA_TYPE_AUDIO)
            audio = out;
    }
    for (const QByteArray& block : std::as_const(pictureBlocks)) {
        if (audio)
            av_dict_set(&audio->metadata, "METADATA_BLOCK_PICTURE", block.toBase64().constData(),
                        0);
    }
    av_dict_copy(&oc->metadata, ic->metadata, 0);
    if (ic->nb_chapters > 0) {
        oc->chapters = static_cast<AVChapter**>(av_calloc(ic->nb_chapters, sizeof(AVChapter*)));
        if (!oc->chapters)
            throw std::bad_alloc();
        for (unsigned i = 0; i < ic->nb_chapters; ++i) {
            const AVChapter* in = ic->chapters[i];
            auto* out = static_cast<AVChapter*>(av_mallocz(sizeof(AVChapter)));
            if (!out)
                throw std::bad_alloc();
            // nb_chapters grows only as each chapter is allocated, so a failure midway leaves the
            // context counting just the chapters that exist.
            oc->chapters[oc->nb_chapters++] = out;
            out->id = in->id;
            out->time_base = in->time_base;
            out->start = in->start;
            out->end = in->end;
            av_dict_copy(&out->metadata, in->metadata, 0);
        }
    }
    writeReplayGainTags(oc.get(), audio, track, &album);

    OutputFile file;
    if (!file.open(part.descriptor(), part.partName(), error))
        return false;
    oc->pb = file.io();
    // With this flag the context's deleter leaves pb alone; the OutputFile owns it.
    oc->flags |= AVFMT_FLAG_CUSTOM_IO;
    // A failed header leaves r negative, so the loop is skipped and the error is reported below.
    int r = avformat_write_header(oc.get(), nullptr);
    PacketPtr pkt = makePacket();
    if (!pkt)
        throw std::bad_alloc();
    while (r >= 0) {
        r = av_read_frame(ic.get(), pkt.get());
        if (r == AVERROR_EOF) {
            r = av_write_trailer(oc.get());
            break;
        }
        if (r < 0)
            break;
        const int index = map[size_t(pkt->stream_index)];
        if (index < 0) {
            av_packet_unref(pkt.get());
            continue;
        }
        // The muxer may change an output stream's time base while writing the header, so
        // timestamps are converted per packet.
        av_packet_rescale_ts(pkt.get(), ic->streams[pkt->stream_index]->time_base,
                             oc->streams[index]->time_base);
        pkt->stream_index = index;
        // The input byte position means nothing in the output.
        pkt->pos = -1;
        r = av_interleaved_write_frame(oc.get(), pkt.get());
    }
    // A negative r can come from the header, a read, a packet write or the trailer.
    if (r < 0) {
        *error = avErrorText(r);
        return false;
    }
    return true;
}

// Copies `fileName` byte for byte into `part` and adds the album's MP4 items to the copy.
bool CopyMp4(const QString& fileName, const HeldPartFile& part, const AlbumLoudness& album,
             QString* error)
{
    QFile from;
    QFile to;
    // O_CLOEXEC keeps the descriptor from being inherited by started processes. Once from.open
    // succeeds, AutoCloseHandle makes the QFile close it.
    const int fromFd = ::open(encodeFileName(fileName).constData(), O_RDONLY | O_CLOEXEC);
    if (fromFd < 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    if (!from.open(fromFd, QIODevice::ReadOnly, QFile::AutoCloseHandle)) {
        *error = from.errorString();
        ::close(fromFd);
        return false;
    }
    // The descriptor belongs to the part, which commits it later, so the QFile must not close it.
    if (!to.open(part.descriptor(), QIODevice::WriteOnly, QFile::DontCloseHandle)) {
        *error = to.errorString();
        return false;
    }
    constexpr qint64 kChunkBytes = 1 << 20;
    while (!from.atEnd()) {
        const QByteArray chunk = from.read(kChunkBytes);
        // An empty read before atEnd means a read error, and a short write means a write error.
        if (chunk.isEmpty() || to.write(chunk) != chunk.size()) {
            *error = chunk.isEmpty() ? from.errorString() : to.errorString();
            return false;
        }
    }
    if (!to.flush()) {
        *error = to.errorString();
        return false;
    }
    // The data is flushed and the handle closed before addMp4AlbumGain works on the part by its
    // name.
    to.close();
    return addMp4AlbumGain(part.partName(), album, error);
}

} // namespace

bool writeAlbumGain(const QString& fileName, const TrackLoudness& track, const AlbumLoudness& album,
                    QString* error)
{
    HeldPartFile part(fileName);
    if (!part.create(error))
        return false;
    bool written = false;
    try {
        const QByteArray name = encodeFileName(fileName);
        const AVOutputFormat* muxer = av_guess_format(nullptr, name.constData(), nullptr);
        // The MP4 path gets only the album values; everything else in the file is copied
        // unchanged.
        written = muxer && usesMp4FreeformTags(muxer) ? CopyMp4(fileName, part, album, error)
                                                      : Remux(fileName, part, track, album, error);
    } catch (const std::bad_alloc&) {
        *error = QStringLiteral("Out of memory");
    }
    if (!written)
        return false; // the part goes with `part`
    struct stat st {};
    // The part takes the original's permission bits, setuid, setgid and sticky included. If stat
    // fails, the part keeps the mode it was created with.
    if (::stat(encodeFileName(fileName).constData(), &st) == 0)
        ::fchmod(part.descriptor(), st.st_mode & 07777);
    return part.commit(true, error);
}

} // namespace quillon::media
