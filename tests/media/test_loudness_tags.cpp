// ReplayGain tags: each container gets the track gain and peak in its usual form, measured on
// the converted sound; a source's ReplayGain/R128 tags go when the sound is normalised (or
// tagged anew) and stay untouched otherwise.
#include "media/ff_loudness_tags.h"
#include "media_fixtures.h"
#include "test_engine_util.h"

#include <QProcess>
#include <QTemporaryDir>

using namespace quillon;
using namespace quillon::test;

namespace {

// Takes the text before the first space and parses it as a number, so "-3.00 dB" gives -3.0. Text
// with no space is parsed whole, and text that is not a number gives 0, which the tolerance checks
// below then reject.
double Number(const QString& text)
{
    return text.section(QLatin1Char(' '), 0, 0).toDouble();
}

} // namespace

// Every conversion reads the one tagged source made in initTestCase. The gains expected in both
// tests are worked out from m_loudness, the source's measured loudness, and not from the tags
// written into the source.
class TestLoudnessTags : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Every file is made and converted inside this directory, which is removed when the test
        // object is destroyed.
        QVERIFY(m_dir.isValid());
        // A stereo 1 kHz tone at -21 dBFS peak (-21 LUFS), tagged as a too loud track.
        m_tagged =
            makeMedia(m_dir.path(), "tagged.flac",
                      {"-f", "lavfi", "-i", "sine=frequency=1000:sample_rate=44100:duration=3",
                       "-ac", "2", "-metadata", "REPLAYGAIN_TRACK_GAIN=-3.00 dB", "-metadata",
                       "REPLAYGAIN_TRACK_PEAK=0.999000", "-metadata", "R128_TRACK_GAIN=-1024",
                       "-metadata", "TITLE=Tone"});
        // An empty path means the source could not be made. Nothing after this can run without it.
        QVERIFY(!m_tagged.isEmpty());
        m_loudness = measuredLoudness(m_tagged);
        // measuredLoudness gives 0 when it finds no reading, and this range rejects that. The -22
        // to -15 bounds also catch a tone that was not made at about -21 LUFS.
        QVERIFY2(m_loudness < -15 && m_loudness > -22, qPrintable(QString::number(m_loudness)));
    }

    void texts()
    {
        // Gains are rounded to two decimals and followed by " dB". The third case needs -0.001 to
        // come out as "0.00", not "-0.00".
        QCOMPARE(media::replayGainText(-3.004), QByteArray("-3.00 dB"));
        QCOMPARE(media::replayGainText(0.7), QByteArray("0.70 dB"));
        QCOMPARE(media::replayGainText(-0.001), QByteArray("0.00 dB"));
        // Peaks get six decimals, rounded: 0.12345678 becomes 0.123457.
        QCOMPARE(media::replayPeakText(0.12345678), QByteArray("0.123457"));
        // The check ignores case: a lower-case album gain counts, an upper-case R128 name counts,
        // and an ordinary tag does not.
        QVERIFY(media::isLoudnessTag("replaygain_album_gain"));
        QVERIFY(media::isLoudnessTag("R128_TRACK_GAIN"));
        QVERIFY(!media::isLoudnessTag("TITLE"));
    }

    // Tags read back per container, in the container's form, with the track's own values.
    void tagsPerContainer_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("codec");
        QTest::addColumn<QByteArray>("rawForm"); // how the file itself spells the tag
        // Each row names the output file, the audio codec and a byte string that must appear in
        // the written file.
        QTest::newRow("FLAC, Vorbis comment") << "rg.flac"
                                              << "flac" << QByteArray("REPLAYGAIN_TRACK_GAIN=");
        QTest::newRow("MP3, ID3v2 TXXX") << "rg.mp3"
                                         << "libmp3lame" << QByteArray("TXXX");
        QTest::newRow("Ogg Vorbis, comment") << "rg.ogg"
                                             << "libvorbis" << QByteArray("REPLAYGAIN_TRACK_GAIN=");
        QTest::newRow("Opus, R128 gain") << "rg.opus"
                                         << "libopus" << QByteArray("R128_TRACK_GAIN=");
        // For M4A the freeform items carry this mean string. The ALAC row instead looks for the
        // lower-case item name.
        QTest::newRow("M4A, freeform items") << "rg.m4a"
                                             << "aac" << QByteArray("com.apple.iTunes");
        QTest::newRow("M4A ALAC, freeform items") << "rg_alac.m4a"
                                                  << "alac" << QByteArray("replaygain_track_peak");
    }
    void tagsPerContainer()
    {
        QFETCH(QString, file);
        QFETCH(QString, codec);
        QFETCH(QByteArray, rawForm);
        // "replaygain=1" asks for tags to be written. A loudness target of 0 and the default
        // volume of -1 leave the sound itself as it was.
        const QString out = convert(file, codec, QStringLiteral("replaygain=1"), 0);
        QVERIFY(!out.isEmpty());
        // This searches the raw file bytes rather than the read-back tags, so it proves the tag is
        // stored in that container's own form.
        QVERIFY2(fileBytes(out).contains(rawForm), rawForm.constData());
        const QMap<QString, QString> tags = fileTags(out);
        QCOMPARE(tags.value("TITLE"), QStringLiteral("Tone"));
        if (codec == "libopus") {
            // Q7.8 dB to -23 LUFS; no ReplayGain comments beside it.
            QVERIFY(!tags.contains("REPLAYGAIN_TRACK_GAIN"));
            // The stored value is in 1/256 dB. For example, -1024 / 256 = -4 dB. With a measured
            // loudness of -21, the expected gain is -23 - (-21) = -2 dB, stored as -512, give or
            // take 0.6 dB.
            const double gain = tags.value("R128_TRACK_GAIN").toInt() / 256.0;
            QVERIFY2(std::abs(gain - (-23 - m_loudness)) < 0.6,
                     qPrintable(tags.value("R128_TRACK_GAIN")));
            return;
        }
        QVERIFY(!tags.contains("R128_TRACK_GAIN"));
        const QString gainText = tags.value("REPLAYGAIN_TRACK_GAIN");
        QVERIFY2(gainText.endsWith(" dB"), qPrintable(gainText));
        // ReplayGain aims at -18 LUFS. A source measured at -21 should get +3.00 dB. Number strips
        // the " dB" before the comparison.
        QVERIFY2(std::abs(Number(gainText) - (-18 - m_loudness)) < 0.6, qPrintable(gainText));
        const double peak = tags.value("REPLAYGAIN_TRACK_PEAK").toDouble();
        // A -21 dBFS peak has an amplitude of about 0.089. This range shows the peak was measured
        // on the converted sound and not copied from the source's 0.999.
        QVERIFY2(peak > 0.08 && peak < 0.1, qPrintable(tags.value("REPLAYGAIN_TRACK_PEAK")));
    }

    // The source's tags after a change of loudness: gone when normalised or with a new
    // volume, kept by a plain conversion.
    void staleTags_data()
    {
        QTest::addColumn<double>("loudness");
        QTest::addColumn<int>("volume");
        QTest::addColumn<bool>("kept");
        // A loudness of 0 means no normalising and a volume of -1 means no change; the
        // plain-conversion row has both.
        QTest::newRow("normalised to -16 LUFS") << -16.0 << -1 << false;
        QTest::newRow("volume 128") << 0.0 << 128 << false;
        QTest::newRow("plain conversion") << 0.0 << -1 << true;
    }
    void staleTags()
    {
        QFETCH(double, loudness);
        QFETCH(int, volume);
        QFETCH(bool, kept);
        // Each row writes its own file, named from its numbers: "stale-16-1.flac",
        // "stale0128.flac" and "stale0-1.flac".
        const QString out = convert(QStringLiteral("stale%1%2.flac").arg(loudness).arg(volume),
                                    "flac", {}, loudness, volume);
        QVERIFY(!out.isEmpty());
        const QMap<QString, QString> tags = fileTags(out);
        QCOMPARE(tags.value("TITLE"), QStringLiteral("Tone"));
        // A kept tag must carry the source's exact text. A removed tag reads back as an empty
        // string.
        QCOMPARE(tags.value("REPLAYGAIN_TRACK_GAIN"),
                 kept ? QStringLiteral("-3.00 dB") : QString());
        QCOMPARE(tags.contains("R128_TRACK_GAIN"), kept);
        QCOMPARE(tags.contains("REPLAYGAIN_TRACK_PEAK"), kept);
    }

private:
    // Builds a fresh engine for each call, with one task read from m_tagged. It returns the output
    // path, or an empty string if adding, setting up, finishing in time or completing without an
    // error fails.
    QString convert(const QString& name, const QString& codec, const QString& extra,
                    double loudness, int volume = -1)
    {
        auto engine = createFfmpegEngine();
        // The log is attached before the engine starts, so it can report the list's end and the
        // task's end that are waited for below.
        EngineLog log(*engine);
        // The first task added gets index 0, and setOutputFile refers to it by that index.
        if (engine->addTask(m_tagged, {}) != 0)
            return {};
        OutputOptions o;
        o.AudioCodec = codec;
        o.ExtraOptions = extra;
        o.LoudnessTarget = loudness;
        o.Volume = volume;
        const QString out = m_dir.filePath(name);
        if (!engine->setOutputFile(0, out, o)) {
            qWarning() << engine->lastError();
            return {};
        }
        engine->start(1);
        // Events are processed while waiting. After 60 s with no end of the list, the conversion
        // counts as failed.
        if (!QTest::qWaitFor([&] { return log.listEnded(); }, 60000))
            return {};
        const TaskEndInfo* end = log.taskEnd(0);
        // A task that did not finish, or that ended with an exception, gives an empty path. Its
        // error text is logged when there is one.
        if (!end || !end->Finished || end->Exception) {
            qWarning() << (end ? end->ErrorText : QString());
            return {};
        }
        return out;
    }

    // The integrated loudness the ffmpeg tool's ebur128 filter reports for a file.
    double measuredLoudness(const QString& path)
    {
        QProcess p;
        // ffmpeg writes the filter's report to standard error, so both channels are merged to read
        // it.
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start("ffmpeg",
                {"-hide_banner", "-nostdin", "-i", path, "-af", "ebur128", "-f", "null", "-"});
        p.waitForFinished(60000);
        const QString text = QString::fromLocal8Bit(p.readAll());
        // The last "I:" is taken. It belongs to the summary printed after the running per-frame
        // values.
        const int at = text.lastIndexOf(QLatin1String("I:"));
        // For example, "I:         -21.0 LUFS" becomes "-21.0" after trimming and cutting at the
        // first space. When no reading is found, the result is 0.
        return at < 0 ? 0 : text.mid(at + 2).trimmed().section(' ', 0, 0).toDouble();
    }

    QTemporaryDir m_dir;
    QString m_tagged;
    // Set once in initTestCase and read by tagsPerContainer for the expected gains.
    double m_loudness = 0;
};

// Runs without a GUI application; no test here needs one.
QTEST_GUILESS_MAIN(TestLoudnessTags)
#include "test_loudness_tags.moc"
