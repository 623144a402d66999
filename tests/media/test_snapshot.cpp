// The snapshot writer: every picture format written, read back and checked for its settings.
#include "media/ffmpeg_probe.h"
#include "media/snapshot_writer_impl.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <unistd.h>

using namespace quillon::media;

namespace {

// A picture with flat colour areas, hard edges and odd dimensions.
QImage TestPicture()
{
    // Each colour area ends at an x of 30 or 50, or at a y of 20, none of them a multiple of 8 or
    // 16. The 67 by 45 size is odd in both directions. Together these make the writer handle
    // partial blocks and chroma edges inside blocks.
    QImage image(67, 45, QImage::Format_RGB32);
    image.fill(QColor(255, 255, 255));
    QPainter p(&image);
    p.fillRect(0, 0, 30, 20, QColor(200, 30, 40));
    p.fillRect(30, 0, 37, 20, QColor(20, 160, 60));
    p.fillRect(0, 20, 30, 25, QColor(0, 0, 0));
    p.fillRect(30, 20, 20, 25, QColor(40, 70, 220));
    p.fillRect(50, 20, 17, 25, QColor(250, 220, 10));
    return image;
}

// A picture of smooth colour ramps: thousands of colours, as in a video frame.
QImage GradientPicture()
{
    // Each channel spans the full 0 to 255 across the image. For example, x = 159 gives red 255
    // and y = 89 gives green 255. Blue's divisor 248 is the largest x + y, so blue also reaches
    // 255 at the far corner.
    QImage image(160, 90, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 255 / 159, y * 255 / 89, (x + y) * 255 / 248));
    return image;
}

// Decodes the first picture of an image file with FFmpeg, as RGB.
QImage DecodeWithFfmpeg(const QString& path)
{
    AVFormatContext* raw = nullptr;
    // On failure FFmpeg leaves raw null, so nothing needs closing before the early return.
    if (avformat_open_input(&raw, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return {};
    std::unique_ptr<AVFormatContext, void (*)(AVFormatContext*)> ic(
        raw, [](AVFormatContext* c) { avformat_close_input(&c); });
    // Picture files hold a single stream, so stream 0 is taken as the image.
    if (avformat_find_stream_info(ic.get(), nullptr) < 0 || ic->nb_streams < 1)
        return {};
    const AVCodecParameters* par = ic->streams[0]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(par->codec_id);
    std::unique_ptr<AVCodecContext, void (*)(AVCodecContext*)> ctx(
        avcodec_alloc_context3(codec), [](AVCodecContext* c) { avcodec_free_context(&c); });
    // The codec check comes after the context allocation, but before anything uses the context.
    if (!codec || avcodec_parameters_to_context(ctx.get(), par) < 0 ||
        avcodec_open2(ctx.get(), codec, nullptr) < 0)
        return {};
    std::unique_ptr<AVPacket, void (*)(AVPacket*)> pkt(av_packet_alloc(),
                                                       [](AVPacket* p) { av_packet_free(&p); });
    std::unique_ptr<AVFrame, void (*)(AVFrame*)> frame(av_frame_alloc(),
                                                       [](AVFrame* f) { av_frame_free(&f); });
    bool got = false;
    // Picture codecs give one frame per packet, so reading stops at the first frame received.
    while (!got && av_read_frame(ic.get(), pkt.get()) >= 0) {
        if (avcodec_send_packet(ctx.get(), pkt.get()) >= 0)
            got = avcodec_receive_frame(ctx.get(), frame.get()) >= 0;
        av_packet_unref(pkt.get());
    }
    // Sending a null packet drains the decoder, which releases a frame it may still hold after the
    // last packet.
    if (!got && avcodec_send_packet(ctx.get(), nullptr) >= 0)
        got = avcodec_receive_frame(ctx.get(), frame.get()) >= 0;
    if (!got)
        return {};
    QImage out(frame->width, frame->height, QImage::Format_RGB888);
    // Source and destination sizes match, so only the pixel format changes. Point sampling and
    // accurate rounding keep the conversion from adding colour differences of its own.
    SwsContext* sws = sws_getContext(frame->width, frame->height, AVPixelFormat(frame->format),
                                     frame->width, frame->height, AV_PIX_FMT_RGB24,
                                     SWS_POINT | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr,
                                     nullptr, nullptr);
    if (!sws)
        return {};
    // The stride comes from the QImage, which pads each row to 4 bytes. A 67-pixel row is 201
    // bytes of RGB but 204 in memory.
    uint8_t* dst[4] = {out.bits(), nullptr, nullptr, nullptr};
    const int dstStride[4] = {int(out.bytesPerLine()), 0, 0, 0};
    sws_scale(sws, frame->data, frame->linesize, 0, frame->height, dst, dstStride);
    sws_freeContext(sws);
    return out;
}

// Mean and largest difference of all colour channels.
void Difference(const QImage& a, const QImage& b, double* mean, int* largest)
{
    // Both images are brought to one format so pixel() compares like with like. The caller checks
    // that the sizes match before calling.
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    qint64 sum = 0;
    *largest = 0;
    for (int r = 0; r < x.height(); ++r)
        for (int c = 0; c < x.width(); ++c) {
            const QRgb p = x.pixel(c, r);
            const QRgb q = y.pixel(c, r);
            for (int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)}) {
                sum += qAbs(d);
                *largest = qMax(*largest, qAbs(d));
            }
        }
    *mean = double(sum) / (3.0 * x.width() * x.height());
}

// Value of a TIFF tag of the first directory, -1 when absent.
int TiffTag(const QByteArray& file, quint16 wanted)
{
    // A TIFF file begins "II" for little-endian or "MM" for big-endian. Every multi-byte field
    // that follows uses that order.
    const bool little = file.startsWith("II");
    auto u16 = [&](qsizetype at) {
        const auto* p = reinterpret_cast<const uchar*>(file.constData() + at);
        return little ? qFromLittleEndian<quint16>(p) : qFromBigEndian<quint16>(p);
    };
    auto u32 = [&](qsizetype at) {
        const auto* p = reinterpret_cast<const uchar*>(file.constData() + at);
        return little ? qFromLittleEndian<quint32>(p) : qFromBigEndian<quint32>(p);
    };
    // Bytes 4 to 7 of the header give the offset of the first directory. The directory begins with
    // a 2-byte entry count.
    const quint32 ifd = u32(4);
    const int count = u16(ifd);
    for (int i = 0; i < count; ++i) {
        // Each 12-byte entry holds a tag (2 bytes), a type (2), a count (4) and a value (4).
        const qsizetype entry = ifd + 2 + 12 * i;
        if (u16(entry) == wanted)
            return u16(entry + 2) == 3 ? u16(entry + 8) : int(u32(entry + 8));
    }
    return -1;
}

// Unpacked rows of an 8-bit RGB PNG: each begins with its filter type. Empty when unreadable.
QByteArray PngRows(const QByteArray& file, int width, int height, QByteArray* zlibHeader)
{
    QByteArray idat;
    // Reading starts after the 8-byte PNG signature. Each chunk is a length, a type, the data and
    // a 4-byte CRC, so the next chunk begins 12 + len bytes on.
    for (qsizetype at = 8; at + 8 <= file.size();) {
        const quint32 len = qFromBigEndian<quint32>(file.constData() + at);
        const QByteArray type = file.mid(at + 4, 4);
        if (type == "IDAT")
            idat += file.mid(at + 8, len);
        at += 12 + len;
    }
    *zlibHeader = idat.left(2);
    QByteArray sized(4, 0);
    // qUncompress expects the expected output size as a 4-byte big-endian prefix. Each row is one
    // filter byte plus 3 bytes per pixel, so 67 by 45 gives 45 × 202 = 9090. qUncompress returns
    // an empty array when the stream does not inflate.
    qToBigEndian<quint32>(quint32(height * (1 + 3 * width)), sized.data());
    return qUncompress(sized + idat);
}

// Every quantisation step of a JPEG file's tables (DQT segments), in table order.
QList<QList<int>> JpegQuantTables(const QByteArray& file)
{
    QList<QList<int>> tables;
    for (qsizetype at = file.indexOf("\xff\xdb"); at >= 0; at = file.indexOf("\xff\xdb", at + 2)) {
        // A DQT segment's length counts its own two bytes, so its tables span from at + 4 to at +
        // 2 + length. One segment may hold several tables.
        const int length = qFromBigEndian<quint16>(file.constData() + at + 2);
        for (qsizetype t = at + 4; t < at + 2 + length;) {
            // The upper nibble of a table's first byte gives the precision: 0 for 8-bit steps,
            // otherwise 16-bit.
            const bool wide = (uchar(file.at(t)) >> 4) != 0;
            QList<int> steps;
            for (int i = 0; i < 64; ++i)
                steps << (wide ? qFromBigEndian<quint16>(file.constData() + t + 1 + 2 * i)
                               : uchar(file.at(t + 1 + i)));
            // Step 0 is the DC step and steps 1 to 63 are the AC steps, in the order the file
            // stores them.
            tables << steps;
            t += 1 + 64 * (wide ? 2 : 1);
        }
    }
    return tables;
}

} // namespace

class TestSnapshot : public QObject {
    Q_OBJECT

private slots:
    // All rows share this folder, so each row writes under its own file name.
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void formats_data();
    void formats();
    void writerSettings();
    void overwrites();
    void refused_data();
    void refused();

private:
    QTemporaryDir m_dir;
};

void TestSnapshot::formats_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("codec");   // what the probe finds in the file
    QTest::addColumn<double>("meanDiff"); // allowed mean colour difference per channel
    // A false value skips the Qt read-back; the FFmpeg decode still runs.
    QTest::addColumn<bool>("qtReads");    // Qt's own readers take the file as well
    QTest::addColumn<bool>("gradient");   // the many-coloured picture instead of the flat one

    QTest::newRow("jpg") << "shot_1.jpg"
                         << "mjpeg" << 1.5 << true << false;
    QTest::newRow("JPG upper case") << "shot_2.JPG"
                                    << "mjpeg" << 1.5 << true << false;
    QTest::newRow("jpeg") << "shot_3.jpeg"
                          << "mjpeg" << 1.5 << true << false;
    // Upper-case extensions check that the format is chosen without regard to case.
    QTest::newRow("bmp") << "shot_4.BMP"
                         << "bmp" << 0.0 << true << false;
    QTest::newRow("tga") << "shot_5.TGA"
                         << "targa" << 0.0 << false << false;
    QTest::newRow("tif") << "shot_6.tif"
                         << "tiff" << 0.0 << false << false;
    QTest::newRow("tiff") << "shot_7.TIFF"
                          << "tiff" << 0.0 << false << false;
    QTest::newRow("gif") << "shot_8.GIF"
                         << "gif" << 0.0 << true << false;
    QTest::newRow("png") << "shot_9.PNG"
                         << "png" << 0.0 << true << false;
    QTest::newRow("jpg of ramps") << "ramps.jpg"
                                  << "mjpeg" << 1.0 << true << true;
    // A GIF holds at most 256 colours, so the ramps come back with the largest allowance of all
    // the rows.
    QTest::newRow("gif of ramps") << "ramps.gif"
                                  << "gif" << 5.0 << true << true;
    QTest::newRow("png of ramps") << "ramps.png"
                                  << "png" << 0.0 << true << true;
    QTest::newRow("tiff of ramps") << "ramps.tiff"
                                   << "tiff" << 0.0 << false << true;
}

void TestSnapshot::formats()
{
    QFETCH(QString, name);
    QFETCH(QString, codec);
    QFETCH(double, meanDiff);
    QFETCH(bool, qtReads);
    QFETCH(bool, gradient);

    const QImage picture = gradient ? GradientPicture() : TestPicture();
    const QString path = QDir(m_dir.path()).filePath(name);
    SnapshotWriterImpl writer;
    // The error text only shows when saving fails. After a success, lastError must be empty.
    QVERIFY2(writer.save(picture, path), qPrintable(writer.lastError()));
    QVERIFY(writer.lastError().isEmpty());

    FfmpegProbe probe;
    QVERIFY2(probe.open(path), qPrintable(probe.lastError()));
    // The probe reads the bytes, so this confirms that the file's content matches its extension.
    QCOMPARE(probe.videoCodecName(), codec);
    QCOMPARE(probe.videoWidth(), picture.width());
    QCOMPARE(probe.videoHeight(), picture.height());

    const QImage decoded = DecodeWithFfmpeg(path);
    // The size is compared first, because Difference() walks the pixels of the original picture.
    QCOMPARE(decoded.size(), picture.size());
    double mean = 0;
    int largest = 0;
    Difference(picture, decoded, &mean, &largest);
    QVERIFY2(mean <= meanDiff,
             qPrintable(QStringLiteral("mean %1 largest %2").arg(mean).arg(largest)));

    if (qtReads) {
        QImageReader reader(path);
        // The format is judged from the file's bytes, not its extension, so a wrongly named file
        // is not passed over.
        reader.setDecideFormatFromContent(true);
        const QImage byQt = reader.read();
        QVERIFY2(!byQt.isNull(), qPrintable(reader.errorString()));
        Difference(picture, byQt, &mean, &largest);
        // A second decoder may round colour conversion its own way, so half a level more is
        // allowed.
        QVERIFY2(mean <= meanDiff + 0.5, qPrintable(QString::number(mean)));
    }
}

void TestSnapshot::writerSettings()
{
    const QImage picture = TestPicture();
    SnapshotWriterImpl writer;
    const QDir dir(m_dir.path());

    // TIFF: LZW compression (tag 259 = 5).
    QVERIFY(writer.save(picture, dir.filePath("settings.tiff")));
    QFile tiff(dir.filePath("settings.tiff"));
    QVERIFY(tiff.open(QIODevice::ReadOnly));
    // Tag 259 is the compression tag.
    QCOMPARE(TiffTag(tiff.readAll(), 259), 5);

    // PNG: Paeth filter on every row that has one above it, zlib at its best compression.
    QVERIFY(writer.save(picture, dir.filePath("settings.png")));
    QFile png(dir.filePath("settings.png"));
    QVERIFY(png.open(QIODevice::ReadOnly));
    QByteArray zlibHeader;
    const QByteArray rows = PngRows(png.readAll(), picture.width(), picture.height(), &zlibHeader);
    // A wrong size means qUncompress failed or the stream is not 8-bit RGB. In either case the row
    // offsets below would be meaningless.
    QCOMPARE(rows.size(), qsizetype(picture.height() * (1 + 3 * picture.width())));
    for (int y = 1; y < picture.height(); ++y)
        QCOMPARE(int(rows.at(y * (1 + 3 * picture.width()))), 4);
    // The bytes 78 da are the zlib header for the highest compression level.
    QCOMPARE(zlibHeader.toHex(), QByteArray("78da"));

    // JPEG at quality 100: every AC step 1, full-range 4:4:4, so saturated colours and hard
    // colour edges survive.
    QVERIFY(writer.save(picture, dir.filePath("settings.jpg")));
    QFile jpeg(dir.filePath("settings.jpg"));
    QVERIFY(jpeg.open(QIODevice::ReadOnly));
    const QList<QList<int>> tables = JpegQuantTables(jpeg.readAll());
    QVERIFY(!tables.isEmpty());
    for (const QList<int>& steps : tables) {
        // The DC step is only required to be at most 8. Every AC step must be exactly 1.
        QVERIFY(steps.at(0) <= 8);
        QCOMPARE(steps.mid(1), QList<int>(63, 1));
    }
    FfmpegProbe probe;
    QVERIFY(probe.open(dir.filePath("settings.jpg")));
    // yuvj444p is full-range YUV with no chroma subsampling.
    QVERIFY2(probe.report().contains("yuvj444p"), qPrintable(probe.report()));
    const QImage decoded = DecodeWithFfmpeg(dir.filePath("settings.jpg"));
    // Inside each flat area the colour comes back within a level or two; levels squeezed into
    // the limited video range or mislabelled would be off by far more.
    const struct {
        QPoint at;
        QColor colour;
    } areas[] = {{{10, 30}, QColor(0, 0, 0)},
                 {{40, 10}, QColor(20, 160, 60)},
                 {{35, 25}, QColor(40, 70, 220)},
                 {{60, 35}, QColor(250, 220, 10)},
                 {{15, 10}, QColor(200, 30, 40)}};
    for (const auto& area : areas) {
        const QColor got = decoded.pixelColor(area.at);
        QVERIFY2(
            qAbs(got.red() - area.colour.red()) <= 2 &&
                qAbs(got.green() - area.colour.green()) <= 2 &&
                qAbs(got.blue() - area.colour.blue()) <= 2,
            qPrintable(
                QStringLiteral("(%1,%2): %3").arg(area.at.x()).arg(area.at.y()).arg(got.name())));
    }
}

void TestSnapshot::overwrites()
{
    const QString path = QDir(m_dir.path()).filePath("again.png");
    SnapshotWriterImpl writer;
    QVERIFY(writer.save(TestPicture(), path));
    QImage second(20, 10, QImage::Format_RGB32);
    second.fill(QColor(1, 2, 3));
    // The second picture has a different size and colour, so reading it back tells the two files
    // apart.
    QVERIFY(writer.save(second, path));
    const QImage back(path);
    QCOMPARE(back.size(), QSize(20, 10));
    QCOMPARE(back.pixelColor(5, 5), QColor(1, 2, 3));
}

void TestSnapshot::refused_data()
{
    QTest::addColumn<QString>("relative"); // below a fresh empty folder
    QTest::addColumn<bool>("readOnlyFolder");
    QTest::addColumn<bool>("nullPicture");

    // The folder must not be created; the check on the empty folder in refused() catches one that
    // was.
    QTest::newRow("missing folder") << "no/such/folder/a_1.JPG" << false << false;
    QTest::newRow("unknown extension") << "a_1.xyz" << false << false;
    QTest::newRow("no extension") << "a_1" << false << false;
    // "jp" is only part of a known extension and must not be matched as a prefix.
    QTest::newRow("extension only half known") << "a_1.jp" << false << false;
    QTest::newRow("read-only folder") << "a_1.PNG" << true << false;
    QTest::newRow("no picture") << "a_1.bmp" << false << true;
}

void TestSnapshot::refused()
{
    QFETCH(QString, relative);
    QFETCH(bool, readOnlyFolder);
    QFETCH(bool, nullPicture);

    // Each row gets a new folder, so the emptiness check sees only what this row left behind.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString folder = dir.path();
    if (readOnlyFolder) {
        // The super-user writes into any read-only folder, but not into /proc.
        if (geteuid() == 0)
            folder = QStringLiteral("/proc");
        else
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    }
    const QString target = QDir(folder).filePath(relative);
    SnapshotWriterImpl writer;
    const bool saved = writer.save(nullPicture ? QImage() : TestPicture(), target);
    // Permissions are restored before any QVERIFY, because a failed check returns at once.
    // QTemporaryDir could not clean a folder it cannot write into.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!saved);
    QVERIFY(!writer.lastError().isEmpty());
    // Nothing is left behind: no picture, no temporary file, no folder made.
    QVERIFY(!QFile::exists(target));
    // The listing includes hidden entries, so a leftover temporary file from an interrupted write
    // is found too.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
}

QTEST_MAIN(TestSnapshot)
#include "test_snapshot.moc"
