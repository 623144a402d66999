// The desktop entry and the AppStream entry: both pass their validators, and every MIME type the
// desktop entry claims is one the shared MIME database knows, a sample of it made here is taken
// for that type, and quillon-cli converts the sample.
#include "media_fixtures.h"

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// Both paths come from build-time definitions, so the test reads the desktop entry and the
// AppStream entry from the source tree.
const QString kSourceDir = QStringLiteral(QUILLON_SOURCE_DIR);
const QString kDesktopEntry = kSourceDir + "/resources/desktop/quillon.desktop";
const QString kMetainfoName = QStringLiteral(QUILLON_METAINFO_NAME);
const QString kMetainfo = kSourceDir + "/resources/metainfo/" + kMetainfoName;

// One claimed type and how ffmpeg makes a half-second sample of it.
struct Sample {
    // The MIME type exactly as the desktop entry's MimeType= line must list it; it also names the
    // data row and, through BaseName, the sample file.
    const char* type;
    // Becomes the sample's suffix, and QMimeDatabase's default detection in
    // eachTypeIsKnownAndItsSampleIsTakenForIt weighs the file name as well as the content.
    const char* extension;
    QStringList encoding; // arguments after the inputs
    // When true, a test-pattern video input is put in front of the sine input, so the sample
    // carries a video stream as well as sound.
    bool video;
    // Passed to the sine source; most rows use 44100, but the opus, ac3, dts and webm rows use
    // 48000, and the RealMedia, RealAudio and 3gp rows use 8000.
    int sampleRate; // of the sound, Hz
};

// The one table that drives sample making, the comparison with the desktop entry and both
// data-driven tests. Its order is the order of inputs given to quillon-cli. Two rows share "oga",
// but BaseName keeps their file names apart.
QList<Sample> Samples()
{
    // theClaimedTypesAreTheSampledOnes sorts both lists before comparing, so row order is free. A
    // type listed twice on only one side fails that comparison.
    return {
        {"audio/mpeg", "mp3", {"-c:a", "libmp3lame"}, false, 44100},
        {"audio/aac", "aac", {"-c:a", "aac"}, false, 44100},
        {"audio/mp4", "m4a", {"-c:a", "aac"}, false, 44100},
        {"audio/x-wav", "wav", {}, false, 44100},
        {"audio/x-aiff", "aiff", {}, false, 44100},
        {"audio/x-ms-wma", "wma", {"-c:a", "wmav2"}, false, 44100},
        {"audio/flac", "flac", {}, false, 44100},
        {"audio/x-matroska", "mka", {"-c:a", "flac"}, false, 44100},
        {"audio/ogg", "oga", {"-c:a", "flac"}, false, 44100},
        {"audio/x-vorbis+ogg", "ogg", {"-c:a", "libvorbis"}, false, 44100},
        {"audio/x-flac+ogg", "oga", {"-c:a", "flac"}, false, 44100},
        {"audio/x-opus+ogg", "opus", {"-c:a", "libopus"}, false, 48000},
        {"audio/vnd.rn-realaudio", "ra", {"-c:a", "real_144"}, false, 8000},
        {"audio/x-wavpack", "wv", {"-c:a", "wavpack"}, false, 44100},
        {"audio/x-tta", "tta", {"-c:a", "tta"}, false, 44100},
        {"audio/ac3", "ac3", {"-c:a", "ac3"}, false, 48000},
        {"audio/vnd.dts", "dts", {"-ac", "2", "-c:a", "dca", "-strict", "-2"}, false, 48000},
        {"video/x-msvideo", "avi", {"-c:v", "mpeg4", "-c:a", "libmp3lame"}, true, 44100},
        {"application/vnd.ms-asf", "asf", {"-c:v", "wmv2", "-c:a", "wmav2"}, true, 44100},
        {"video/x-ms-wmv", "wmv", {"-c:v", "wmv2", "-c:a", "wmav2"}, true, 44100},
        {"video/x-flv", "flv", {"-c:v", "flv1", "-c:a", "libmp3lame"}, true, 44100},
        {"video/x-matroska", "mkv", {"-c:v", "mpeg4", "-c:a", "flac"}, true, 44100},
        {"video/webm", "webm", {"-c:v", "libvpx", "-c:a", "libopus"}, true, 48000},
        {"video/quicktime", "mov", {"-c:v", "mpeg4", "-c:a", "aac"}, true, 44100},
        {"video/3gpp",
         "3gp",
         {"-c:v", "h263", "-s", "128x96", "-c:a", "aac", "-ac", "1"},
         true,
         8000},
        {"video/mp4", "mp4", {"-c:v", "mpeg4", "-c:a", "aac"}, true, 44100},
        {"video/mpeg", "mpg", {"-c:v", "mpeg1video", "-r", "25", "-c:a", "mp2"}, true, 44100},
        {"video/ogg", "ogv", {"-c:v", "libtheora", "-c:a", "libvorbis"}, true, 44100},
        {"application/vnd.rn-realmedia", "rm", {"-c:v", "rv10", "-c:a", "real_144"}, true, 8000},
        {"video/mp2t", "ts", {"-c:v", "mpeg2video", "-c:a", "mp2"}, true, 44100},
    };
}

// "audio/x-vorbis+ogg" -> "audio_x-vorbis_ogg": the sample's (and its output's) base name.
QString BaseName(const QString& type)
{
    // The copy is needed because type is const. For example, "audio/vnd.rn-realaudio" becomes
    // "audio_vnd_rn-realaudio" with its dash kept, and no '/' is left to turn the name into a
    // subfolder.
    QString name = type;
    name.replace('/', '_').replace('+', '_').replace('.', '_');
    return name;
}

// Returns an empty list when the file cannot be opened or has no MimeType= line; the caller treats
// that as a failure.
QStringList ClaimedTypes()
{
    QFile file(kDesktopEntry);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Only the first MimeType= line counts. SkipEmptyParts drops the empty item after the usual
    // trailing ';'.
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
        if (line.startsWith("MimeType="))
            return line.mid(int(qstrlen("MimeType="))).split(';', Qt::SkipEmptyParts);
    }
    return {};
}

// Canonical type names and aliases of the shared MIME database (shared-mime-info).
QSet<QString> KnownTypes()
{
    // Every matching file under every generic data location feeds one set, so a type listed in any
    // of them counts as known.
    QSet<QString> known;
    for (const char* name : {"mime/types", "mime/aliases"}) {
        for (const QString& path : QStandardPaths::locateAll(QStandardPaths::GenericDataLocation,
                                                             QString::fromLatin1(name))) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            // Only a line's first space-separated word is kept, so from the aliases file only the
            // alias on the left is taken.
            for (const QString& line : QString::fromUtf8(file.readAll()).split('\n'))
                if (!line.isEmpty())
                    known.insert(line.section(' ', 0, 0));
        }
    }
    return known;
}

// exitCode stays -1 on a timeout, a crash or a failed start, so callers test for 0 to mean
// success.
struct Result {
    int exitCode = -1;
    QByteArray output;
};

Result Run(const QString& program, const QStringList& arguments)
{
    // Standard output and standard error are merged, so a failure message shows both in the order
    // they were written.
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    Result result;
    // Waits at most 120 s, and only a normal exit sets exitCode.
    if (process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    // The output is read on failure as well, so it can go into the assertion message.
    result.output = process.readAll();
    return result;
}

} // namespace

class TestDesktopEntry : public QObject {
    Q_OBJECT
private:
    // Holds the samples and the out folder for the whole run; QTemporaryDir removes it when the
    // test object is destroyed.
    QTemporaryDir m_dir;
    QString m_outputDir;
    // The result of the single conversion made in initTestCase; every row of eachSampleConverts
    // reads it.
    Result m_conversion;

    // Both _data slots call this, so they get identical rows named by type. The sample column is
    // the file name initTestCase gives each sample.
    static void addSampleRows()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("sample");
        for (const Sample& sample : Samples())
            QTest::newRow(sample.type)
                << QString::fromLatin1(sample.type)
                << BaseName(sample.type) + "." + QString::fromLatin1(sample.extension);
    }

private slots:
    // Makes every sample, then converts them all to WAV in one quillon-cli run.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QStringList inputs;
        for (const Sample& sample : Samples()) {
            // The base input is a 440 Hz sine lasting 0.5 s at the row's sample rate.
            QStringList args = {
                "-f", "lavfi", "-i",
                QString("sine=frequency=440:duration=0.5:sample_rate=%1").arg(sample.sampleRate)};
            // The video source is prepended, so its stream comes first: 64x48 pixels at 10 frames
            // per second for 0.5 s.
            if (sample.video)
                args =
                    QStringList{"-f", "lavfi", "-i", "testsrc2=size=64x48:rate=10:duration=0.5"} +
                    args;
            QString log;
            // The file name matches addSampleRows' sample column, so the later tests find each
            // file through m_dir.filePath.
            const QString path = quillon::test::makeMedia(
                m_dir.path(), BaseName(sample.type) + "." + sample.extension,
                args + sample.encoding, &log);
            // An empty path counts as failure, and the message carries the type and ffmpeg's log.
            QVERIFY2(!path.isEmpty(), qPrintable(QString(sample.type) + ": " + log));
            inputs << path;
        }
        // The outputs get their own subfolder, apart from the samples.
        m_outputDir = m_dir.filePath("out");
        QVERIFY(QDir().mkpath(m_outputDir));
        // Its exit code and output are stored, not checked here, so each row of eachSampleConverts
        // reports a failed run under its own name.
        m_conversion =
            Run(QStringLiteral(QUILLON_CLI),
                QStringList{"--profile", "WAV - Waveform Audio", "--output", m_outputDir} + inputs);
    }

    // Every claimed type has a sample in the table, and the table claims nothing more.
    void theClaimedTypesAreTheSampledOnes()
    {
        // An empty list means the entry is unreadable or has no MimeType= line. It fails here, so
        // two empty lists cannot compare equal and pass.
        QStringList claimed = ClaimedTypes();
        QVERIFY(!claimed.isEmpty());
        QStringList sampled;
        for (const Sample& sample : Samples())
            sampled << QString::fromLatin1(sample.type);
        claimed.sort();
        sampled.sort();
        QCOMPARE(claimed, sampled);
    }

    void eachTypeIsKnownAndItsSampleIsTakenForIt_data() { addSampleRows(); }
    void eachTypeIsKnownAndItsSampleIsTakenForIt()
    {
        QFETCH(QString, type);
        QFETCH(QString, sample);
        // Static, so the database files are read once for all rows.
        static const QSet<QString> known = KnownTypes();
        // An empty set means no mime/types or mime/aliases file was found under any data location.
        QVERIFY2(!known.isEmpty(), "the shared MIME database is not installed");
        QVERIFY2(known.contains(type), qPrintable(type));
        const QMimeType detected = QMimeDatabase().mimeTypeForFile(m_dir.filePath(sample));
        // inherits is also true when the detected type equals the claimed one, or is a subclass of
        // it.
        QVERIFY2(detected.inherits(type), qPrintable(sample + " is taken for " + detected.name()));
    }

    void eachSampleConverts_data() { addSampleRows(); }
    void eachSampleConverts()
    {
        QFETCH(QString, sample);
        // The single run's failure is checked in every row, so each sample is reported on its own.
        QVERIFY2(m_conversion.exitCode == 0, m_conversion.output.constData());
        // Outputs are named "<source's base name>_(new).<extension>".
        const QFileInfo output(m_outputDir + "/" + QFileInfo(sample).completeBaseName() +
                               "_(new).wav");
        QVERIFY2(output.isFile(), qPrintable(output.filePath() + "\n" + m_conversion.output));
        // Half a second of sound at least a little above the header.
        QVERIFY2(output.size() > 4000, qPrintable(output.filePath()));
    }

    void theValidatorsAcceptBothEntries_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("desktop entry") << "desktop-file-validate" << QStringList{kDesktopEntry};
        QTest::newRow("metainfo") << "appstreamcli"
                                  << QStringList{"validate", "--no-net", kMetainfo};
    }
    void theValidatorsAcceptBothEntries()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        // A missing tool fails the row; it is not skipped.
        QVERIFY2(!QStandardPaths::findExecutable(program).isEmpty(),
                 qPrintable(program + " is missing; scripts/setup.sh installs it"));
        const Result result = Run(program, arguments);
        QVERIFY2(result.exitCode == 0, result.output.constData());
        // An exit code of 0 is not enough. Any of these substrings anywhere in the output fails
        // the row, including the informational "I:".
        for (const char* flaw : {"error", "warning", "W:", "E:", "I:"})
            QVERIFY2(!result.output.contains(flaw), result.output.constData());
    }

    // The AppStream entry is named by its id and launches the desktop entry installed beside it.
    void theMetainfoLaunchesTheDesktopEntry()
    {
        QFile file(kMetainfo);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        QString id;
        QString launchable;
        // Every start element anywhere in the file is checked by name. If a name appears more than
        // once, the last one found wins.
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("id"))
                id = xml.readElementText();
            else if (xml.name() == QLatin1String("launchable"))
                launchable = xml.readElementText();
        }
        QVERIFY(!xml.hasError());
        // For example, the packaged file name org.quillon.Quillon.metainfo.xml needs the id
        // org.quillon.Quillon.
        QCOMPARE(id + ".metainfo.xml", kMetainfoName);
        // Only the desktop entry's file name is compared, for example "quillon.desktop", not its
        // path.
        QCOMPARE(launchable, QFileInfo(kDesktopEntry).fileName());
    }
};

QTEST_GUILESS_MAIN(TestDesktopEntry)
#include "test_desktop_entry.moc"
