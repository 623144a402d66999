// The media probe on files made at run time: report lines, stream facts and bad input.
#include "media/ffmpeg_probe.h"
#include "media_fixtures.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <sys/stat.h>

using namespace quillon::media;
using quillon::test::makeMedia;
using quillon::test::writeFile;

namespace {

// A mono 8-bit PCM wave file of exactly `totalBytes` bytes (44-byte header, then samples).
QByteArray WaveOfSize(int totalBytes, int sampleRate)
{
    const quint32 dataBytes = quint32(totalBytes - 44);
    QByteArray b;
    auto u32 = [&b](quint32 v) {
        char le[4];
        qToLittleEndian(v, le);
        b.append(le, 4);
    };
    auto u16 = [&b](quint16 v) {
        char le[2];
        qToLittleEndian(v, le);
        b.append(le, 2);
    };
    b.append("RIFF");
    u32(36 + dataBytes);
    b.append("WAVEfmt ");
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(quint32(sampleRate));
    u32(quint32(sampleRate)); // bytes per second
    u16(1);                   // block align
    u16(8);                   // bits per sample
    b.append("data");
    u32(dataBytes);
    for (quint32 i = 0; i < dataBytes; ++i)
        b.append(char(128 + ((i / 8) % 2 ? 40 : -40))); // a square wave
    return b;
}

// The text after `label` up to the end of its line, as the program's readers take it.
QString ReportValue(const QString& report, const QString& label)
{
    const int at = report.indexOf(label);
    if (at < 0)
        return {};
    const int start = at + label.size();
    const int end = report.indexOf(QStringLiteral("\r\n"), start);
    return report.mid(start, end < 0 ? -1 : end - start);
}

// The codec name after "Video: " / "Audio: ", up to the first ",".
QString CodecValue(const QString& report, const QString& label)
{
    const int at = report.indexOf(label);
    if (at < 0)
        return {};
    const int start = at + label.size();
    const int comma = report.indexOf(u',', start);
    return comma < 0 ? QString() : report.mid(start, comma - start);
}

} // namespace

class TestProbe : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void sizeText_data();
    void sizeText();
    void durationAndBitRateText_data();
    void durationAndBitRateText();
    void sizeLineOfRealFiles_data();
    void sizeLineOfRealFiles();
    void streams_data();
    void streams();
    void unknownDuration();
    void compressedSoundInWave_data();
    void compressedSoundInWave();
    void tagsCannotImitateFields();
    void badInput_data();
    void badInput();
    void secondOpenReplacesFirst();
    void unusualNames_data();
    void unusualNames();
    void readsNothingButTheFile();
    void coverPicture_data();
    void coverPicture();

private:
    QTemporaryDir m_dir;
    QString m_audio, m_video, m_av, m_cover;
};

void TestProbe::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString dir = m_dir.path();
    m_audio = makeMedia(dir, "tone.mp3",
                        {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=2",
                         "-ac", "2", "-c:a", "libmp3lame", "-b:a", "128k"});
    m_video = makeMedia(dir, "picture.mp4",
                        {"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25:duration=2", "-c:v",
                         "libx264", "-pix_fmt", "yuv420p"});
    m_av = makeMedia(dir, "both.avi",
                     {"-f", "lavfi", "-i", "testsrc2=size=176x144:rate=30000/1001:duration=3", "-f",
                      "lavfi", "-i", "sine=frequency=660:sample_rate=22050:duration=3", "-c:v",
                      "mpeg4", "-c:a", "pcm_s16le", "-ac", "1"});
    m_cover = makeMedia(dir, "cover.mp3",
                        {"-f",
                         "lavfi",
                         "-i",
                         "sine=sample_rate=48000:duration=2",
                         "-f",
                         "lavfi",
                         "-i",
                         "color=red:size=64x64:duration=0.04",
                         "-map",
                         "0",
                         "-map",
                         "1",
                         "-c:a",
                         "libmp3lame",
                         "-b:a",
                         "96k",
                         "-c:v",
                         "mjpeg",
                         "-disposition:v",
                         "attached_pic"});
    QVERIFY(!m_audio.isEmpty() && !m_video.isEmpty() && !m_av.isEmpty() && !m_cover.isEmpty());
}

void TestProbe::sizeText_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << "0 Byte";
    QTest::newRow("1024") << qint64(1024) << "1024 Byte";
    QTest::newRow("1025") << qint64(1025) << "1.00 KB";
    QTest::newRow("1.5 KiB") << qint64(1536) << "1.50 KB";
    QTest::newRow("1048576") << qint64(1048576) << "1024.00 KB";
    QTest::newRow("1048577") << qint64(1048577) << "1.00 MB";
    QTest::newRow("12.34 MiB") << qint64(12939428) << "12.34 MB";
    QTest::newRow("1 GiB") << qint64(1073741824) << "1024.00 MB";
    QTest::newRow("above 1 GiB") << qint64(1073741825) << "1.00 GB";
    QTest::newRow("5 GiB") << qint64(5) * 1073741824 << "5.00 GB";
}

void TestProbe::sizeText()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    // The report keeps "." as decimal separator under a locale that writes ",".
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString got = formatFileSize(bytes);
    QLocale::setDefault(before);
    QCOMPARE(got, text);
}

void TestProbe::durationAndBitRateText_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("duration");
    QTest::addColumn<QString>("bitRate");
    QTest::newRow("zero") << qint64(0) << "00:00:00.000"
                          << "N/A";
    QTest::newRow("negative") << qint64(-1) << "N/A"
                              << "N/A";
    QTest::newRow("sub-unit") << qint64(999) << "00:00:00.000"
                              << "0 kb/s";
    QTest::newRow("1h02m03.004s") << qint64(3723004999) << "01:02:03.004"
                                  << "3723004 kb/s";
    QTest::newRow("hours not wrapped") << qint64(100) * 3600000000 + 59999000 << "100:00:59.999"
                                       << "360059999 kb/s";
    QTest::newRow("128000") << qint64(128000) << "00:00:00.128"
                            << "128 kb/s";
}

void TestProbe::durationAndBitRateText()
{
    QFETCH(qint64, value);
    QFETCH(QString, duration);
    QFETCH(QString, bitRate);
    QCOMPARE(formatReportDuration(value), duration);
    QCOMPARE(formatReportBitRate(value), bitRate);
}

void TestProbe::sizeLineOfRealFiles_data()
{
    QTest::addColumn<int>("bytes");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("duration");
    QTest::addColumn<QString>("bitRate"); // the whole file's bytes over its duration
    // 8000 samples of one byte each per second after a 44-byte header.
    QTest::newRow("1024") << 1024 << "1024 Byte"
                          << "00:00:00.122"
                          << "66 kb/s";
    QTest::newRow("1025") << 1025 << "1.00 KB"
                          << "00:00:00.122"
                          << "66 kb/s";
    QTest::newRow("1048576") << 1048576 << "1024.00 KB"
                             << "00:02:11.066"
                             << "64 kb/s";
    QTest::newRow("1048577") << 1048577 << "1.00 MB"
                             << "00:02:11.066"
                             << "64 kb/s";
}

void TestProbe::sizeLineOfRealFiles()
{
    QFETCH(int, bytes);
    QFETCH(QString, size);
    QFETCH(QString, duration);
    QFETCH(QString, bitRate);
    const QString path =
        writeFile(m_dir.path(), QStringLiteral("size_%1.wav").arg(bytes), WaveOfSize(bytes, 8000));
    QCOMPARE(QFileInfo(path).size(), qint64(bytes));
    FfmpegProbe probe;
    QVERIFY2(probe.open(path), qPrintable(probe.lastError()));
    const QString report = probe.report();
    QVERIFY2(report.startsWith(QStringLiteral("File Name: ") + path + "\r\nFile Size: " + size +
                               "\r\nDuration: " + duration + "\r\nBit Rate: " + bitRate + "\r\n"),
             qPrintable(report));
    QCOMPARE(probe.audioBitRate(), qint64(64000));
    QCOMPARE(probe.audioSampleRate(), 8000);
    QCOMPARE(probe.audioChannels(), 1);
}

void TestProbe::streams_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<int>("audioCount");
    QTest::addColumn<int>("videoCount");
    QTest::addColumn<QString>("videoCodec");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<double>("fps");
    QTest::addColumn<QString>("audioCodec");
    QTest::addColumn<int>("sampleRate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<qint64>("audioBitRate");
    QTest::addColumn<QString>("duration");  // hh:mm:ss of the report
    QTest::addColumn<QString>("videoLine"); // codec after the report's first "Video: "

    // clang-format off
    QTest::newRow("audio only") << "audio" << 1 << 0 << "" << -1 << -1 << 0.0
                                << "mp3" << 44100 << 2 << qint64(128000) << "00:00:02" << "";
    QTest::newRow("video only") << "video" << 0 << 1 << "h264" << 320 << 240 << 25.0
                                << "" << -1 << -1 << qint64(-1) << "00:00:02" << "h264";
    QTest::newRow("audio and video") << "av" << 1 << 1 << "mpeg4" << 176 << 144 << 29.97
                                     << "pcm_s16le" << 22050 << 1 << qint64(352800) << "00:00:03"
                                     << "mpeg4";
    // Cover art is listed in the report but is no video of the file.
    QTest::newRow("audio with cover art") << "cover" << 1 << 0 << "" << -1 << -1 << 0.0
                                          << "mp3" << 48000 << 1 << qint64(96000) << "00:00:02"
                                          << "mjpeg";
    // clang-format on
}

void TestProbe::streams()
{
    QFETCH(QString, which);
    QFETCH(int, audioCount);
    QFETCH(int, videoCount);
    QFETCH(QString, videoCodec);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(double, fps);
    QFETCH(QString, audioCodec);
    QFETCH(int, sampleRate);
    QFETCH(int, channels);
    QFETCH(qint64, audioBitRate);
    QFETCH(QString, duration);
    QFETCH(QString, videoLine);
    const QString path = which == "audio"   ? m_audio
                         : which == "video" ? m_video
                         : which == "cover" ? m_cover
                                            : m_av;

    FfmpegProbe probe;
    QVERIFY2(probe.open(path), qPrintable(probe.lastError()));
    QVERIFY(probe.isOpen());
    QVERIFY(probe.lastError().isEmpty());
    QCOMPARE(probe.audioStreamCount(), audioCount);
    QCOMPARE(probe.videoStreamCount(), videoCount);
    QCOMPARE(probe.videoWidth(), width);
    QCOMPARE(probe.videoHeight(), height);
    QCOMPARE(probe.videoCodecName(), videoCodec);
    QCOMPARE(probe.audioCodecName(), audioCodec);
    QCOMPARE(probe.audioSampleRate(), sampleRate);
    QCOMPARE(probe.audioChannels(), channels);
    QCOMPARE(probe.audioBitRate(), audioBitRate);
    if (fps > 0) {
        QVERIFY(probe.videoFrameRateDen() > 0);
        QVERIFY(qAbs(double(probe.videoFrameRateNum()) / probe.videoFrameRateDen() - fps) < 0.01);
    } else {
        QCOMPARE(probe.videoFrameRateDen(), 0);
    }
    const qint64 seconds = duration.right(2).toInt();
    QVERIFY2(qAbs(probe.durationUs() - seconds * 1000000) < 150000,
             qPrintable(QString::number(probe.durationUs())));

    const QString report = probe.report();
    // Every line ends in CR LF; no bare LF or CR.
    QVERIFY(report.endsWith("\r\n"));
    QCOMPARE(report.count(u'\n'), report.count(QStringLiteral("\r\n")));
    QCOMPARE(report.count(u'\r'), report.count(QStringLiteral("\r\n")));
    QCOMPARE(ReportValue(report, "File Name: "), path);
    QCOMPARE(ReportValue(report, "Duration: ").left(8), duration);
    QCOMPARE(ReportValue(report, "Duration: "), formatReportDuration(probe.durationUs()));
    QVERIFY(QRegularExpression("^\\d+ kb/s$").match(ReportValue(report, "Bit Rate: ")).hasMatch());
    QCOMPARE(CodecValue(report, "Video: "), videoLine);
    QCOMPARE(CodecValue(report, "Audio: "), audioCodec);
    QCOMPARE(report.count(QRegularExpression("^Stream #0:\\d+(\\(\\w+\\))?: ",
                                             QRegularExpression::MultilineOption)),
             audioCount + (videoLine.isEmpty() ? 0 : 1));
    if (videoCount)
        QVERIFY(report.contains(QStringLiteral("%1x%2").arg(width).arg(height)));
    if (audioCount)
        QVERIFY(report.contains(QStringLiteral("%1 Hz").arg(sampleRate)));

    probe.close();
    QVERIFY(!probe.isOpen());
    QVERIFY(probe.report().isEmpty());
    QCOMPARE(probe.durationUs(), qint64(-1));
    QCOMPARE(probe.videoWidth(), -1);
}

void TestProbe::unknownDuration()
{
    // A raw H.264 stream carries neither a duration nor a bit rate.
    const QString path = makeMedia(m_dir.path(), "raw.h264",
                                   {"-f", "lavfi", "-i", "testsrc2=size=160x120:rate=25:duration=1",
                                    "-c:v", "libx264", "-f", "h264"});
    QVERIFY(!path.isEmpty());
    FfmpegProbe probe;
    QVERIFY2(probe.open(path), qPrintable(probe.lastError()));
    QCOMPARE(probe.durationUs(), qint64(-1));
    QCOMPARE(ReportValue(probe.report(), "Duration: "), QStringLiteral("N/A"));
    QCOMPARE(ReportValue(probe.report(), "Bit Rate: "), QStringLiteral("N/A"));
    QCOMPARE(probe.videoWidth(), 160);
    QCOMPARE(probe.audioStreamCount(), 0);
}

void TestProbe::compressedSoundInWave_data()
{
    QTest::addColumn<QString>("codec");   // what the data really is
    QTest::addColumn<QString>("encoder"); // how it is made
    QTest::addColumn<int>("seconds");
    QTest::newRow("plain PCM, 10 minutes") << "pcm_s16le"
                                           << "pcm_s16le" << 600;
    QTest::newRow("AC-3 stored as PCM") << "ac3"
                                        << "ac3" << 5;
    QTest::newRow("DTS stored as PCM") << "dts"
                                       << "dca" << 5;
}

// A WAV file whose PCM data is really a compressed stream (as on DTS music CDs) is read as that
// stream, though the probe looks at only the start of a PCM stream's data for it.
void TestProbe::compressedSoundInWave()
{
    QFETCH(QString, codec);
    QFETCH(QString, encoder);
    QFETCH(int, seconds);
    const QString tone = QStringLiteral("sine=frequency=440:sample_rate=48000:duration=%1");
    const QString raw = makeMedia(m_dir.path(), QStringLiteral("%1.raw").arg(codec),
                                  {"-f", "lavfi", "-i", tone.arg(seconds), "-ac", "2", "-c:a",
                                   encoder, "-strict", "-2", "-f",
                                   encoder == "dca"   ? "dts"
                                   : encoder == "ac3" ? "ac3"
                                                      : "s16le"});
    QVERIFY(!raw.isEmpty());
    const QString wave =
        makeMedia(m_dir.path(), QStringLiteral("%1-in.wav").arg(codec),
                  {"-f", "s16le", "-ar", "48000", "-ac", "2", "-i", raw, "-c:a", "copy"});
    QVERIFY(!wave.isEmpty());

    FfmpegProbe probe;
    QVERIFY2(probe.open(wave), qPrintable(probe.lastError()));
    QCOMPARE(probe.audioCodecName(), codec);
    QCOMPARE(probe.audioSampleRate(), 48000);
    if (codec == QLatin1String("pcm_s16le"))
        QCOMPARE(probe.durationUs(), qint64(seconds) * 1000000);
}

void TestProbe::tagsCannotImitateFields()
{
    // A video-only file whose tags look like report fields: readers must still find the
    // real values, and no "Audio: " at all.
    const QString path =
        makeMedia(m_dir.path(), "tagged.mkv",
                  {"-f", "lavfi", "-i", "testsrc2=size=160x120:rate=25:duration=1", "-c:v", "mpeg4",
                   "-metadata", "title=Audio: mp3, 44100 Hz\nDuration: 99:00:00.000", "-metadata",
                   "Audio=fake, tag"});
    QVERIFY(!path.isEmpty());
    FfmpegProbe probe;
    QVERIFY2(probe.open(path), qPrintable(probe.lastError()));
    const QString report = probe.report();
    QVERIFY(report.contains("Metadata"));
    QVERIFY2(!report.contains("Audio: "), qPrintable(report));
    QCOMPARE(report.count("Duration: "), 1);
    QCOMPARE(CodecValue(report, "Video: "), QStringLiteral("mpeg4"));
}

void TestProbe::badInput_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes"); // written as the file unless "source" is set
    QTest::addColumn<QString>("source");   // "video": a prefix or damaged copy of the mp4
    QTest::addColumn<int>("keep");         // bytes of the source kept, -1 = all
    QTest::addColumn<bool>("mustFail");

    QByteArray noise(64 * 1024, Qt::Uninitialized);
    QRandomGenerator rng(20261216);
    for (char& c : noise)
        c = char(rng.generate() & 0xFF);
    const QByteArray text = QByteArray("<html><body>not a song</body></html>\n").repeated(200);

    QTest::newRow("zero bytes") << "empty.mp3" << QByteArray() << "" << -1 << true;
    QTest::newRow("text as mp3") << "page.mp3" << text << "" << -1 << true;
    QTest::newRow("text as wav") << "page.wav" << text << "" << -1 << true;
    QTest::newRow("text as avi") << "page.avi" << text << "" << -1 << true;
    QTest::newRow("noise as mp3") << "noise.mp3" << noise << "" << -1 << false;
    QTest::newRow("noise as mkv") << "noise.mkv" << noise << "" << -1 << false;
    QTest::newRow("noise as ts") << "noise.ts" << noise << "" << -1 << false;
    QTest::newRow("riff header only")
        << "header.wav" << WaveOfSize(1024, 8000).left(44) << "" << -1 << false;
    QTest::newRow("mp4 cut before its index")
        << "cut.mp4" << QByteArray() << "video" << 4096 << true;
    QTest::newRow("mp4 cut in half") << "half.mp4" << QByteArray() << "video" << -2 << true;
    QTest::newRow("mp4 with noise inside") << "noisy.mp4" << noise << "video" << -3 << false;
    QTest::newRow("avi cut short") << "cut.avi" << QByteArray() << "av" << 3000 << false;
}

void TestProbe::badInput()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, source);
    QFETCH(int, keep);
    QFETCH(bool, mustFail);

    QByteArray content = bytes;
    if (!source.isEmpty()) {
        QFile f(source == "video" ? m_video : m_av);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray whole = f.readAll();
        if (keep == -2)
            content = whole.left(whole.size() / 2);
        else if (keep == -3) // noise over the middle of the file
            content =
                whole.left(whole.size() / 3) + bytes + whole.mid(whole.size() / 3 + bytes.size());
        else
            content = whole.left(keep);
    }
    const QString path = writeFile(m_dir.path(), name, content);
    QVERIFY(!path.isEmpty());

    FfmpegProbe probe;
    const bool opened = probe.open(path);
    if (mustFail)
        QVERIFY2(!opened, qPrintable(probe.report()));
    if (opened) {
        QVERIFY(probe.isOpen());
        QVERIFY(probe.report().startsWith("File Name: " + path + "\r\n"));
        QVERIFY(probe.audioStreamCount() + probe.videoStreamCount() > 0);
    } else {
        QVERIFY(!probe.isOpen());
        QVERIFY(probe.report().isEmpty());
        QVERIFY(probe.lastError().contains(path));
        QCOMPARE(probe.durationUs(), qint64(-1));
        QCOMPARE(probe.audioStreamCount() + probe.videoStreamCount(), 0);
    }
}

void TestProbe::secondOpenReplacesFirst()
{
    FfmpegProbe probe;
    QVERIFY(probe.open(m_video));
    QCOMPARE(probe.videoWidth(), 320);

    // A failed open leaves nothing of the file before.
    QVERIFY(!probe.open(QDir(m_dir.path()).filePath("missing.mp3")));
    QVERIFY(!probe.isOpen());
    QVERIFY(probe.report().isEmpty());
    QCOMPARE(probe.videoWidth(), -1);
    QCOMPARE(probe.videoStreamCount(), 0);
    // Not regular files: a folder, a device and a named pipe nobody writes to (reading it
    // would wait for ever).
    const QString pipe = QDir(m_dir.path()).filePath("pipe.mp3");
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    for (const QString& special : {m_dir.path(), QStringLiteral("/dev/zero"), pipe}) {
        QVERIFY(!probe.open(special));
        QVERIFY(probe.lastError().contains(special));
    }

    // A successful open after another shows only the new file's facts.
    QVERIFY(probe.open(m_video));
    QVERIFY(probe.open(m_audio));
    QVERIFY(probe.lastError().isEmpty());
    QCOMPARE(probe.videoStreamCount(), 0);
    QCOMPARE(probe.videoWidth(), -1);
    QCOMPARE(probe.videoFrameRateDen(), 0);
    QCOMPARE(probe.videoCodecName(), QString());
    QCOMPARE(ReportValue(probe.report(), "File Name: "), m_audio);
}

void TestProbe::unusualNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("protocol-like") << "http:tone.mp3";
    QTest::newRow("concat-like") << "concat:tone.mp3|tone.mp3";
    QTest::newRow("non-ASCII") << QStringLiteral("T\u00f6ne \u58f0\u97f3.mp3");
    QTest::newRow("percent and spaces") << "a%20b #1 ?.mp3";
}

void TestProbe::unusualNames()
{
    QFETCH(QString, name);
    const QString path = QDir(m_dir.path()).filePath(name);
    QFile::remove(path);
    QVERIFY(QFile::copy(m_audio, path));
    FfmpegProbe probe;
    QVERIFY2(probe.open(path), qPrintable(probe.lastError()));
    QCOMPARE(ReportValue(probe.report(), "File Name: "), path);
    QCOMPARE(probe.audioSampleRate(), 44100);
}

void TestProbe::readsNothingButTheFile()
{
    // A playlist that points at the network: the probe must not go there.
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    const QString path =
        writeFile(m_dir.path(), "list.m3u8",
                  QStringLiteral("#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\n"
                                 "http://127.0.0.1:%1/segment.ts\n#EXT-X-ENDLIST\n")
                      .arg(server.serverPort())
                      .toUtf8());
    FfmpegProbe probe;
    QVERIFY(!probe.open(path));
    QVERIFY(!probe.lastError().isEmpty());
    QVERIFY(!server.waitForNewConnection(100));
}

QTEST_GUILESS_MAIN(TestProbe)
// The first attached picture of a file, decoded; none for files without one, and a second open
// replaces the first file's.
void TestProbe::coverPicture_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QColor>("colour");
    const QString dir = m_dir.path();
    auto withCover = [&](const char* name, const char* audioCodec, const char* pictureCodec,
                         const char* colour, QSize size) {
        return makeMedia(dir, QString::fromLatin1(name),
                         {"-f", "lavfi", "-i", "sine=duration=1", "-f", "lavfi", "-i",
                          QStringLiteral("color=%1:size=%2x%3:duration=0.04")
                              .arg(QLatin1String(colour))
                              .arg(size.width())
                              .arg(size.height()),
                          "-map", "0", "-map", "1", "-c:a", QString::fromLatin1(audioCodec), "-c:v",
                          QString::fromLatin1(pictureCodec), "-disposition:v", "attached_pic"});
    };
    QTest::newRow("mp3, jpeg cover") << m_cover << QSize(64, 64) << QColor(Qt::red);
    QTest::newRow("mp3, png cover")
        << withCover("png-cover.mp3", "libmp3lame", "png", "blue", QSize(48, 32)) << QSize(48, 32)
        << QColor(Qt::blue);
    QTest::newRow("m4a, png cover")
        << withCover("png-cover.m4a", "aac", "png", "lime", QSize(30, 40)) << QSize(30, 40)
        << QColor(Qt::green);
    QTest::newRow("no cover") << m_audio << QSize() << QColor();
    QTest::newRow("video") << m_video << QSize() << QColor();
}

void TestProbe::coverPicture()
{
    QFETCH(QString, file);
    QFETCH(QSize, size);
    QFETCH(QColor, colour);
    QVERIFY(!file.isEmpty());
    auto probe = std::make_unique<FfmpegProbe>();
    auto* source = dynamic_cast<CoverPictureSource*>(probe.get());
    QVERIFY(source);
    QVERIFY(source->coverPicture().isNull());
    // An earlier file's cover never stays behind.
    QVERIFY(probe->open(m_cover));
    QVERIFY(!source->coverPicture().isNull());
    QVERIFY2(probe->open(file), qPrintable(probe->lastError()));
    const QImage cover = source->coverPicture();
    QCOMPARE(cover.isNull(), !size.isValid());
    if (size.isValid()) {
        QCOMPARE(cover.size(), size);
        const QColor middle = cover.pixelColor(size.width() / 2, size.height() / 2);
        QVERIFY2(std::abs(middle.red() - colour.red()) < 24 &&
                     std::abs(middle.green() - colour.green()) < 24 &&
                     std::abs(middle.blue() - colour.blue()) < 24,
                 qPrintable(middle.name()));
    }
    probe->close();
    QVERIFY(source->coverPicture().isNull());
}

#include "test_probe.moc"
