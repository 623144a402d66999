// Lossless profiles keep every sample: the catalogue's FLAC, ALAC, WAV and AIFF profiles,
// applied as the window applies them, decode back to exactly the source's samples at its rate,
// channels and depth; a depth made smaller is dithered; a merged FLAC carries a header (length
// and MD5) of its whole stream. Real engine, fixtures made by the ffmpeg tool.
#include "conversion/merge_join.h"
#include "conversion/options_builder.h"
#include "core/rate_modes.h"
#include "decoded_audio.h"
#include "media/media_impl.h"
#include "media_fixtures.h"
#include "profiles/profile_apply.h"
#include "profiles/profile_catalogue.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <numbers>

using namespace quillon;

// Every test shares the three fixtures and the catalogue made once in initTestCase, and each
// conversion writes into the "out" folder of m_dir under a name built from its own task number.
class TestLosslessConversions : public QObject {
    Q_OBJECT
private slots:
    // Runs once before all tests, and a failed check here fails every test that follows.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Converted files go into "out", apart from the fixtures in m_dir.
        QVERIFY(QDir(m_dir.path()).mkpath("out"));
        const CatalogueResult catalogue =
            loadCatalogue(QStringLiteral(QUILLON_SOURCE_DIR "/resources/format.dat"));
        QVERIFY2(catalogue.ok(), qPrintable(catalogue.error));
        m_profiles = catalogue.profiles;
        // A 48 kHz mono 16-bit FLAC, and 96 kHz stereo 24-bit noise using every bit.
        m_monoFlac =
            test::makeMedia(m_dir.path(), "mono48.flac",
                            {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=1",
                             "-ac", "1", "-sample_fmt", "s16", "-c:a", "flac"});
        // The fixed seed gives the same noise on every run, so a failure can be repeated.
        m_hiresWav = test::makeMedia(
            m_dir.path(), "hires96.wav",
            {"-f", "lavfi", "-i",
             "anoisesrc=sample_rate=96000:amplitude=0.5:duration=0.5:seed=7,aformat=channel_"
             "layouts=stereo",
             "-c:a", "pcm_s24le"});
        // A 1 kHz tone at -98 dBFS in 24 bits: below half a 16-bit step.
        m_quietTone = test::makeMedia(m_dir.path(), "quiet24.wav",
                                      {"-f", "lavfi", "-i",
                                       "sine=frequency=1000:sample_rate=48000:duration=1,volume=-"
                                       "80dB",
                                       "-c:a", "pcm_s24le"});
        // An empty path from any of the three fixtures fails the case before any conversion is
        // tried.
        QVERIFY2(!m_monoFlac.isEmpty() && !m_hiresWav.isEmpty() && !m_quietTone.isEmpty(),
                 "the ffmpeg tool makes the fixtures");
    }

    void identity_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QString>("source");
        // Six profiles times two sources give twelve rows, each named after its profile and
        // source.
        const char* const profiles[] = {"FLAC - Free Lossless Audio Codec",
                                        "M4A - Apple Lossless (ALAC)",
                                        "WAV - Waveform Audio",
                                        "AIFF - Audio Interchange File Format",
                                        "FLAC - Lossless Audio, 24-bit",
                                        "WAV - Waveform Audio, 24-bit"};
        for (const char* p : profiles) {
            QTest::addRow("%s, 48 kHz mono 16-bit", p) << p << "mono";
            QTest::addRow("%s, 96 kHz stereo 24-bit", p) << p << "hires";
        }
    }
    void identity()
    {
        QFETCH(QString, profile);
        QFETCH(QString, source);
        // Any source other than "mono" picks the 96 kHz stereo file.
        const QString input = source == "mono" ? m_monoFlac : m_hiresWav;
        TaskRecord task = taskFor(input, profile);
        // A name missing from the catalogue means taskFor copied no profile into the task.
        QVERIFY(task.ProfileIndex >= 0);
        const QString out = convert(task);
        QVERIFY(!out.isEmpty());
        const test::DecodedAudio in = test::decodeAudio(input);
        const test::DecodedAudio got = test::decodeAudio(out);
        QVERIFY2(in.ok && got.ok, qPrintable(in.error + got.error));
        QCOMPARE(got.sampleRate, in.sampleRate);
        QCOMPARE(got.channels, in.channels);
        QCOMPARE(got.frames(), in.frames());
        // Whole sample vectors are compared, so one changed, missing or extra sample fails the
        // row.
        QVERIFY2(got.samples == in.samples, "decoded samples differ from the source's");
        // The depth may grow but not shrink: a 24-bit profile on the 16-bit source gives 24 bits,
        // which passes, while the samples still have to match.
        QVERIFY2(got.bitsPerSample >= in.bitsPerSample,
                 qPrintable(QStringLiteral("%1 bits").arg(got.bitsPerSample)));
    }

    // 16 bits chosen for a 24-bit source: the tone below half a step survives as dithered
    // samples around it (neither digital silence nor a truncated square wave).
    void ditherKeepsQuietTone()
    {
        TaskRecord task = taskFor(m_quietTone, QStringLiteral("WAV - Waveform Audio"));
        // Set after taskFor, so the depth copied from the profile does not replace it.
        task.BitDepth = 16;
        const QString out = convert(task);
        QVERIFY(!out.isEmpty());
        const test::DecodedAudio in = test::decodeAudio(m_quietTone);
        const test::DecodedAudio got = test::decodeAudio(out);
        QVERIFY(in.ok && got.ok);
        QCOMPARE(got.bitsPerSample, 16);
        QCOMPARE(got.frames(), in.frames());
        int nonZero = 0;
        for (int32_t v : got.samples)
            nonZero += v != 0;
        // More than a quarter of the samples must be nonzero; for 48000 mono frames that means
        // more than 12000.
        QVERIFY2(nonZero > int(got.samples.size()) / 4, "the output is digital silence");
        // The 1 kHz part of the output matches the source's within a few percent.
        const double want = toneAmplitude(in, 1000);
        const double have = toneAmplitude(got, 1000);
        // The tolerance is 15% of the source's tone amplitude, in either direction.
        QVERIFY2(std::abs(have - want) < 0.15 * want,
                 qPrintable(QStringLiteral("tone %1, source %2").arg(have).arg(want)));
    }

    // The joining pass of a FLAC merge: the header speaks of the whole stream (sample count
    // and MD5), the frames decode to both pieces in order, and flac -t agrees where installed.
    void mergedFlac_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<bool>("split");
        // The three rows cover the joining pass with and without split encoding, and with short
        // and long pieces.
        QTest::newRow("4 s pieces, no split") << 4.0 << false;
        QTest::newRow("4 s pieces, split") << 4.0 << true;
        QTest::newRow("40 s pieces, split") << 40.0 << true;
    }
    void mergedFlac()
    {
        QFETCH(double, seconds);
        QFETCH(bool, split);
        QStringList pieces;
        for (int i = 0; i < 2; ++i) {
            // The two pieces differ in pitch (300 and 500 Hz), so a swapped order changes the
            // samples; both are stereo, 16-bit and 44.1 kHz.
            pieces << test::makeMedia(
                m_dir.path(), QStringLiteral("piece%1_%2.flac").arg(i).arg(seconds),
                {"-f", "lavfi", "-i",
                 QStringLiteral("sine=frequency=%1:sample_rate=44100:duration=%2")
                     .arg(300 + 200 * i)
                     .arg(seconds),
                 "-ac", "2", "-sample_fmt", "s16", "-c:a", "flac"});
            QVERIFY(!pieces.last().isEmpty());
        }
        // Task numbers 90 and 91 stay clear of the small numbers that taskFor hands out, counting
        // up from 1.
        TaskRecord merge = makeMergeTask(QStringLiteral("Joined"), {}, 90);
        const int index = profileIndex(QStringLiteral("FLAC - Free Lossless Audio Codec"));
        copyProfileIntoTask(m_profiles[size_t(index)], index, merge);
        // Seconds and split both go into the name, so each row writes its own output file.
        merge.OutputName = QStringLiteral("Joined%1%2").arg(seconds).arg(split);
        // The first piece is the task's source; the rest are passed to convert as extra inputs.
        merge.SourceFile = pieces[0];
        TaskRecord join = makeJoinTask(merge, 91);
        BuildContext context;
        context.outputFolder = m_dir.filePath("out");
        context.exeFolder = m_dir.path() + '/';
        // These two flags make the context describe the final, joining pass.
        context.finalPhase = true;
        context.joinInputs = true;
        const QString out = convert(join, context, pieces.mid(1), split);
        QVERIFY(!out.isEmpty());

        test::DecodedAudio whole;
        for (const QString& piece : pieces) {
            const test::DecodedAudio a = test::decodeAudio(piece);
            QVERIFY(a.ok);
            whole.channels = a.channels;
            // The expected stream is the decoded pieces laid end to end, in piece order.
            whole.samples.insert(whole.samples.end(), a.samples.begin(), a.samples.end());
        }
        const test::DecodedAudio got = test::decodeAudio(out);
        QVERIFY(got.ok);
        QVERIFY2(got.samples == whole.samples, "the merged samples differ from the pieces'");
        const test::FlacStreamInfo info = test::readFlacStreamInfo(out);
        QVERIFY(info.ok);
        // The header's sample count must equal the joined frame count, for example 2 × 4 s × 44100
        // = 352800 frames for the 4 s rows.
        QCOMPARE(info.totalSamples, whole.frames());
        // The MD5 is recomputed from the decoded output at the depth the header declares, and then
        // compared as hex.
        QCOMPARE(info.md5.toHex(), test::flacSignature(got, info.bitsPerSample).toHex());

        const QString flac = QStandardPaths::findExecutable(QStringLiteral("flac"));
        if (flac.isEmpty())
            return; // the header checks above stand for it
        QProcess tester;
        // Output and errors are merged, so a failed test shows flac's own message.
        tester.setProcessChannelMode(QProcess::MergedChannels);
        tester.start(flac, {QStringLiteral("-t"), QStringLiteral("-s"), out});
        QVERIFY(tester.waitForFinished(60000));
        QVERIFY2(tester.exitCode() == 0, tester.readAll().constData());
    }

private:
    // Matches names exactly and returns the first hit, or -1 when no profile has that name.
    int profileIndex(const QString& name) const
    {
        for (size_t i = 0; i < m_profiles.size(); ++i) {
            if (m_profiles[i].Name == name)
                return int(i);
        }
        return -1;
    }

    TaskRecord taskFor(const QString& source, const QString& profile)
    {
        // Each call takes a new task number, which names the output, for example t1 for the first
        // task.
        TaskRecord task = newTaskRecord(source, QFileInfo(source).fileName(), ++m_taskId);
        task.HasAudio = true;
        task.Duration = 1000000;
        task.OutputName = QStringLiteral("t%1").arg(m_taskId);
        const int index = profileIndex(profile);
        if (index >= 0)
            copyProfileIntoTask(m_profiles[size_t(index)], index, task);
        return task;
    }

    QString convert(TaskRecord& task)
    {
        // The default context has no extra inputs and no split encoding.
        BuildContext context;
        context.outputFolder = m_dir.filePath("out");
        context.exeFolder = m_dir.path() + '/';
        return convert(task, context, {}, false);
    }

    // Converts with the real engine; the output path, or empty (with a failed check) when the
    // engine refused or failed.
    QString convert(TaskRecord& task, const BuildContext& context, const QStringList& moreInputs,
                    bool split)
    {
        // A new engine for each conversion, so nothing carries over from one test to the next.
        auto engine = media::createFfmpegEngine();
        engine->setSplitEncoding(split);
        const media::InputOptions input = buildInputOptions(task, context.clipMode);
        const int engineIndex = engine->addTask(input.FileName, input);
        // The first task added to a new engine is expected at index 0; any other value is taken as
        // a refusal.
        if (engineIndex != 0) {
            qWarning() << engine->lastError();
            return {};
        }
        for (const QString& more : moreInputs) {
            media::InputOptions options;
            options.FileName = more;
            // Extra inputs join the same engine task, and their results are not checked.
            engine->addInputFile(engineIndex, more, options);
        }
        const auto output = buildOutputOptions(task, context);
        // An empty options result and a rejected output file both end the conversion with the
        // engine's error logged.
        if (!output || !engine->setOutputFile(engineIndex, output->FileName, *output)) {
            qWarning() << engine->lastError();
            return {};
        }
        media::TaskEndInfo result;
        bool ended = false;
        engine->OnTerminate = [&](const media::TaskEndInfo& info) {
            // A negative task index marks the end of the whole run; any other index carries that
            // task's own result, which is kept.
            if (info.TaskIndex < 0)
                ended = true;
            else
                result = info;
        };
        // Split encoding runs two at a time; otherwise one.
        if (!engine->start(split ? 2 : 1))
            return {};
        // The wait ends after 120 s, and success needs both a finished task and no exception.
        if (!QTest::qWaitFor([&] { return ended; }, 120000) || !result.Finished ||
            result.Exception) {
            qWarning() << result.ErrorText;
            return {};
        }
        return output->FileName;
    }

    // Amplitude of the `hertz` component of the first channel (a single-bin DFT), in units of
    // full scale.
    static double toneAmplitude(const test::DecodedAudio& a, double hertz)
    {
        double re = 0;
        double im = 0;
        const int64_t n = a.frames();
        // A single DFT bin over all frames: for a tone of amplitude A that fits a whole number of
        // cycles (1 kHz over 48000 frames at 48 kHz is 1000 cycles), the sum reaches A·n/2, so
        // 2·|sum|/n gives back A.
        for (int64_t i = 0; i < n; ++i) {
            // Takes channel 0 of frame i, scaled so that 2^31 is full scale.
            const double v = a.samples[size_t(i * a.channels)] / 2147483648.0;
            const double phase = 2 * std::numbers::pi * hertz * double(i) / a.sampleRate;
            re += v * std::cos(phase);
            im += v * std::sin(phase);
        }
        return 2 * std::hypot(re, im) / double(n);
    }

    // Holds the fixtures and outputs, and is deleted with the test object.
    QTemporaryDir m_dir;
    ProfileList m_profiles;
    QString m_monoFlac;
    QString m_hiresWav;
    QString m_quietTone;
    // Counter behind taskFor's task numbers and output names.
    int m_taskId = 0;
};

// Runs without a GUI application, since no widget is shown.
QTEST_GUILESS_MAIN(TestLosslessConversions)
#include "test_lossless_conversions.moc"
