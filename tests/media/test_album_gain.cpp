// Album ReplayGain: the tracks of one album carry the gain of all their sound together (the
// loudness of their concatenation), the same value on each, once the album's last task ended;
// a task of the album that fails leaves the others their track gain and an album gain of their
// own sound. Outputs rewritten for it keep their sound, tags and cover; an output that cannot
// be rewritten stays as it was.
#include "media/ff_album_tags.h"
#include "media/ff_loudness_blocks.h"
#include "media/ff_loudness_tags.h"
#include "media/output_staging.h"
#include "media_fixtures.h"
#include "test_engine_util.h"

#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quillon;
using namespace quillon::test;

namespace {

// The gain a tag holds in dB: "-3.21 dB", or an Opus Q7.8 number.
double Gain(const QString& text, bool opus)
{
    return opus ? text.toInt() / 256.0 : text.section(QLatin1Char(' '), 0, 0).toDouble();
}

// The integrated loudness (LUFS, three decimals) the ffmpeg tool's ebur128 filter gives the
// files played one after the other.
double ConcatenatedLoudness(const QStringList& files, const QString& folder)
{
    QStringList args{"-hide_banner", "-nostdin"};
    QString graph;
    for (int i = 0; i < files.size(); ++i) {
        args << "-i" << files[i];
        graph += QStringLiteral("[%1:a]").arg(i);
    }
    const QString log = QDir(folder).filePath("ebur128.txt");
    graph += QStringLiteral("concat=n=%1:v=0:a=1,ebur128=metadata=1,"
                            "ametadata=mode=print:key=lavfi.r128.I:file=%2")
                 .arg(files.size())
                 .arg(log);
    args << "-filter_complex" << graph << "-f"
         << "null"
         << "-";
    QProcess p;
    p.start("ffmpeg", args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return 0;
    QFile f(log);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = f.readAll();
    const int at = text.lastIndexOf("lavfi.r128.I=");
    return at < 0 ? 0 : text.mid(at + 13).trimmed().split('\n').first().toDouble();
}

} // namespace

class TestAlbumGain : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Two albums of two tracks each, at different levels and lengths; the first track of
        // each has a title, album A's a cover picture. (Blocks that would straddle two tracks
        // played one after the other are not in the album's measure: the tracks are long
        // enough and near enough in level that this stays well below 0.1 dB.)
        const auto tone = [&](const char* name, const char* source, const char* volume,
                              QStringList extra = {}) {
            QStringList args{"-f", "lavfi", "-i", source};
            args << extra << "-af" << volume << "-ac"
                 << "2";
            return makeMedia(m_dir.path(), name, args);
        };
        m_picture = makeMedia(m_dir.path(), "cover.png",
                              {"-f", "lavfi", "-i", "color=c=red:s=64x64", "-frames:v", "1"});
        QVERIFY(!m_picture.isEmpty());
        m_albumA << tone("a1.flac", "sine=frequency=440:sample_rate=44100:duration=3",
                         "volume=-8dB",
                         {"-i", m_picture, "-map", "0:a", "-map", "1:v", "-c:v", "png",
                          "-disposition:v", "attached_pic", "-metadata", "TITLE=First"})
                 << tone("a2.flac",
                         "anoisesrc=color=pink:amplitude=0.1:duration=4:sample_rate=44100",
                         "volume=-6dB");
        m_albumB << tone("b1.flac", "sine=frequency=1000:sample_rate=44100:duration=4",
                         "volume=-2dB", {"-metadata", "TITLE=Loud"})
                 << tone("b2.flac", "sine=frequency=220:sample_rate=44100:duration=5",
                         "volume=-7dB");
        for (const QString& f : m_albumA + m_albumB)
            QVERIFY(!f.isEmpty());
        m_broken = writeFile(m_dir.path(), "broken.flac", QByteArray(4000, 'x'));
        m_loudnessA = ConcatenatedLoudness(m_albumA, m_dir.path());
        m_loudnessB = ConcatenatedLoudness(m_albumB, m_dir.path());
        QVERIFY(m_loudnessA < -10 && m_loudnessB < -10);
        QVERIFY2(std::abs(m_loudnessA - m_loudnessB) > 2,
                 qPrintable(QStringLiteral("%1 %2").arg(m_loudnessA).arg(m_loudnessB)));
    }

    // The gates: blocks below -70 LUFS never count, blocks 10 LU under the gated mean neither.
    void gating_data()
    {
        QTest::addColumn<QList<double>>("blockLufs");
        QTest::addColumn<double>("integrated");
        QTest::newRow("one level") << QList<double>{-20, -20, -20} << -20.0;
        QTest::newRow("silence left out") << QList<double>{-20, -80, -90, -20} << -20.0;
        QTest::newRow("quiet blocks under the relative gate")
            << QList<double>{-20, -20, -40, -40} << -20.0;
        // Energies 10^(-2.3) and 10^(-2.5): their mean, both above the relative gate.
        QTest::newRow("two levels averaged by energy")
            << QList<double>{-23, -25}
            << -0.691 +
                   10 * std::log10((std::pow(10, -2.3 + 0.0691) + std::pow(10, -2.5 + 0.0691)) / 2);
        QTest::newRow("nothing above the absolute gate") << QList<double>{-75, -80} << -70.0;
    }
    void gating()
    {
        QFETCH(QList<double>, blockLufs);
        QFETCH(double, integrated);
        std::vector<double> energies;
        for (const double l : blockLufs)
            energies.push_back(std::pow(10.0, (l + 0.691) / 10));
        QVERIFY2(std::abs(gatedLoudness(energies) - integrated) < 1e-6,
                 qPrintable(QString::number(gatedLoudness(energies))));
    }

    void albums_data()
    {
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QString>("codec");
        QTest::addColumn<int>("atOnce");
        QTest::addColumn<bool>("failingTrack"); // album A has a third task that fails
        QTest::newRow("MP3") << ".mp3"
                             << "libmp3lame" << 1 << false;
        QTest::newRow("FLAC") << ".flac"
                              << "flac" << 1 << false;
        QTest::newRow("Opus") << ".opus"
                              << "libopus" << 1 << false;
        QTest::newRow("FLAC, two at once, a track failing") << ".flac"
                                                            << "flac" << 2 << true;
        QTest::newRow("MP3, a track failing") << ".mp3"
                                              << "libmp3lame" << 1 << true;
    }
    void albums()
    {
        QFETCH(QString, ext);
        QFETCH(QString, codec);
        QFETCH(int, atOnce);
        QFETCH(bool, failingTrack);
        const bool opus = codec == "libopus";
        QTemporaryDir out;
        QVERIFY(out.isValid());
        auto engine = createFfmpegEngine();
        engine->setSetupOnWorkers(true); // a broken input fails when its task starts
        EngineLog log(*engine);
        QStringList sources;
        QStringList outputs;
        const auto add = [&](const QString& source, const QString& album) {
            const int index = engine->addTask(source, {});
            QVERIFY(index >= 0);
            OutputOptions o;
            o.AudioCodec = codec;
            o.ExtraOptions = QStringLiteral("replaygain=1\r\nreplaygain_album=%1\r\n").arg(album);
            const QString path = out.filePath(QStringLiteral("%1%2").arg(index).arg(ext));
            QVERIFY2(engine->setOutputFile(index, path, o), qPrintable(engine->lastError()));
            sources << source;
            outputs << path;
        };
        add(m_albumA[0], "A");
        add(m_albumB[0], "B");
        if (failingTrack)
            add(m_broken, "A");
        add(m_albumA[1], "A");
        add(m_albumB[1], "B");
        QVERIFY(engine->start(atOnce));
        QVERIFY(QTest::qWaitFor([&] { return log.listEnded(); }, 120000));
        QCOMPARE(log.terminations.last().WarningText, QString());

        QMap<QString, QList<QMap<QString, QString>>> tagsByAlbum;
        for (int i = 0; i < outputs.size(); ++i) {
            const TaskEndInfo* end = log.taskEnd(i);
            QVERIFY(end);
            if (sources[i] == m_broken) {
                QVERIFY(end->Exception);
                continue;
            }
            QVERIFY2(end->Finished && !end->Exception, qPrintable(end->ErrorText));
            QCOMPARE(end->WarningText, QString());
            const QMap<QString, QString> tags = fileTags(outputs[i]);
            tagsByAlbum[m_albumA.contains(sources[i]) ? "A" : "B"] << tags;
            // The rewritten output is whole: its length, its title and its cover.
            const FileFacts facts = readBack(outputs[i]);
            QVERIFY(facts.ok);
            QVERIFY2(std::abs(facts.durationS - readBack(sources[i]).durationS) < 0.1,
                     qPrintable(QString::number(facts.durationS)));
            if (sources[i] == m_albumA[0]) {
                QCOMPARE(tags.value("TITLE"), QStringLiteral("First"));
                QCOMPARE(facts.covers, 1);
            }
            if (sources[i] == m_albumB[0])
                QCOMPARE(tags.value("TITLE"), QStringLiteral("Loud"));
        }
        // Nothing is left beside the outputs.
        QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).size(),
                 outputs.size() - (failingTrack ? 1 : 0));

        const QString trackKey = opus ? "R128_TRACK_GAIN" : "REPLAYGAIN_TRACK_GAIN";
        const QString albumKey = opus ? "R128_ALBUM_GAIN" : "REPLAYGAIN_ALBUM_GAIN";
        const double reference = opus ? -23 : -18;
        QMap<QString, double> albumGains;
        for (const QString& album : {QStringLiteral("A"), QStringLiteral("B")}) {
            const auto& tracks = tagsByAlbum[album];
            QCOMPARE(tracks.size(), 2);
            const QString value = tracks[0].value(albumKey);
            QVERIFY2(!value.isEmpty(), qPrintable(album));
            QCOMPARE(tracks[1].value(albumKey), value);
            const double expected = reference - (album == "A" ? m_loudnessA : m_loudnessB);
            const double gain = Gain(value, opus);
            QVERIFY2(
                std::abs(gain - expected) <= 0.1,
                qPrintable(
                    QStringLiteral("album %1: %2, expected %3").arg(album, value).arg(expected)));
            // Each track keeps its own gain, which is not the album's.
            QVERIFY(std::abs(Gain(tracks[0].value(trackKey), opus) -
                             Gain(tracks[1].value(trackKey), opus)) > 1);
            albumGains[album] = gain;
            if (opus) {
                QVERIFY(!tracks[0].contains("REPLAYGAIN_ALBUM_GAIN"));
                continue;
            }
            // The album's peak is its loudest track's.
            const double peak = std::max(tracks[0].value("REPLAYGAIN_TRACK_PEAK").toDouble(),
                                         tracks[1].value("REPLAYGAIN_TRACK_PEAK").toDouble());
            QCOMPARE(tracks[0].value("REPLAYGAIN_ALBUM_PEAK"),
                     tracks[1].value("REPLAYGAIN_ALBUM_PEAK"));
            QVERIFY2(std::abs(tracks[0].value("REPLAYGAIN_ALBUM_PEAK").toDouble() - peak) < 1e-5,
                     qPrintable(tracks[0].value("REPLAYGAIN_ALBUM_PEAK")));
        }
        QVERIFY(std::abs(albumGains["A"] - albumGains["B"]) > 2);
    }

    // A finished output is rewritten in place whatever the bytes of its name, keeping its mode;
    // one that cannot be rewritten keeps its bytes, and no part file stays beside it.
    void rewriteInPlace_data()
    {
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QStringList>("encode"); // empty: a damaged file
        QTest::newRow("FLAC") << ".flac" << QStringList{"-c:a", "flac"};
        QTest::newRow("MP3") << ".mp3" << QStringList{"-c:a", "libmp3lame"};
        QTest::newRow("M4A") << ".m4a" << QStringList{"-c:a", "aac"};
        QTest::newRow("damaged FLAC") << ".flac" << QStringList{};
        QTest::newRow("damaged M4A") << ".m4a" << QStringList{};
    }
    void rewriteInPlace()
    {
        QFETCH(QString, ext);
        QFETCH(QStringList, encode);
        QTemporaryDir out;
        QVERIFY(out.isValid());
        const QString made =
            encode.isEmpty()
                ? writeFile(out.path(), "made" + ext, QByteArray(5000, 'x'))
                : makeMedia(out.path(), "made" + ext,
                            QStringList{"-f", "lavfi", "-i",
                                        "sine=frequency=440:sample_rate=44100:duration=1",
                                        "-metadata", "TITLE=Kept"} +
                                encode);
        QVERIFY(!made.isEmpty());
        const QString baseName = decodeFileName("caf\xe9 \xff") + ext;
        const QString output = out.filePath(baseName);
        // QTemporaryDir cannot remove a name that is no UTF-8.
        const auto removeOutput = qScopeGuard([&] {
            ::unlink(encodeFileName(output).constData());
            ::unlink(encodeFileName(partFileName(output)).constData());
        });
        QCOMPARE(::rename(encodeFileName(made).constData(), encodeFileName(output).constData()), 0);
        QCOMPARE(::chmod(encodeFileName(output).constData(), 0640), 0);
        QByteArray original;
        {
            QFile f;
            const int fd = ::open(encodeFileName(output).constData(), O_RDONLY);
            QVERIFY(fd >= 0 && f.open(fd, QIODevice::ReadOnly, QFile::AutoCloseHandle));
            original = f.readAll();
        }

        TrackLoudness track;
        track.integratedLufs = -20;
        track.peak = 0.5;
        AlbumLoudness album;
        album.integratedLufs = -15;
        album.peak = 0.75;
        QString error;
        const bool written = writeAlbumGain(output, track, album, &error);
        QCOMPARE(written, !encode.isEmpty());
        QCOMPARE(listFolder(out.path(), EntryKind::Files), QStringList{baseName});
        struct stat st {};
        QCOMPARE(::stat(encodeFileName(output).constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0640));
        if (!written) {
            QVERIFY(!error.isEmpty());
            QFile f;
            const int fd = ::open(encodeFileName(output).constData(), O_RDONLY);
            QVERIFY(fd >= 0 && f.open(fd, QIODevice::ReadOnly, QFile::AutoCloseHandle));
            QCOMPARE(f.readAll(), original);
            return;
        }
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QMap<QString, QString> tags = fileTags(output);
        QCOMPARE(tags.value("REPLAYGAIN_ALBUM_GAIN"), QStringLiteral("-3.00 dB"));
        QCOMPARE(tags.value("TITLE"), QStringLiteral("Kept"));
        QVERIFY(std::abs(readBack(output).durationS - 1.0) < 0.1);
    }

private:
    QTemporaryDir m_dir;
    QString m_picture;
    QStringList m_albumA;
    QStringList m_albumB;
    QString m_broken;
    double m_loudnessA = 0;
    double m_loudnessB = 0;
};

QTEST_GUILESS_MAIN(TestAlbumGain)
#include "test_album_gain.moc"
