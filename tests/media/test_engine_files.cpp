// Files the engine reads and writes: damaged inputs, clips past the end, outputs created
// exclusively, written under their part names and named when complete, and the empty outputs of
// tasks that never ran.
#include "media/output_staging.h"
#include "media_fixtures.h"
#include "test_engine_util.h"

#include <QDir>
#include <QTemporaryDir>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace quillon::media;
using namespace quillon::test;

namespace {

// A copy of `source` cut to `keep` bytes.
QString Truncated(const QString& source, const QString& target, qint64 keep)
{
    QByteArray bytes = fileBytes(source);
    bytes.truncate(keep);
    QFile f(target);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return {};
    return target;
}

// Whether a conversion has `part` open for writing (it holds its lock meanwhile).
bool HeldByWriter(const QString& part)
{
    const int fd = ::open(QFile::encodeName(part).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

class TestEngineFiles : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_faststart; // 4 s h264/aac MP4 with its index before the media data
    QString m_tone;      // 3 s wav
    QString m_mp3;       // 4 s mp3
    QString m_long;      // 10 min mp3
    QString m_medium;    // 20 s wav: converts in a moment, reports progress before its end
    QString Out(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    // Task 0 of `engine` converts the 20 s file into `name` and is held at its first packet,
    // its part file open by the writer.
    void StartHeld(ConversionEngine& engine, const QString& name, const OutputOptions& options = {})
    {
        QCOMPARE(engine.addTask(m_medium, {}), 0);
        QVERIFY2(engine.setOutputFile(0, name, options), qPrintable(engine.lastError()));
        QVERIFY(engine.start(1));
        engine.pause(); // the worker waits at its first packet, its output open
        QTRY_VERIFY_WITH_TIMEOUT(HeldByWriter(partFileName(name)), 30000);
    }

    struct Result {
        bool ok = false; // set up and ended
        TaskEndInfo end;
    };
    Result Convert(const QString& input, const QString& output, const InputOptions& in = {},
                   OutputOptions o = {})
    {
        Result r;
        auto engine = createFfmpegEngine();
        EngineLog log(*engine);
        if (engine->addTask(input, in) != 0 || !engine->setOutputFile(0, output, o) ||
            !engine->start(1)) {
            qWarning("set-up failed: %s", qPrintable(engine->lastError()));
            return r;
        }
        if (!QTest::qWaitFor([&] { return log.listEnded(); }, 60000))
            return r;
        if (const TaskEndInfo* end = log.taskEnd(0)) {
            r.ok = true;
            r.end = *end;
        }
        return r;
    }

private slots:
    void initTestCase()
    {
        av_log_set_level(AV_LOG_QUIET);
        QVERIFY(m_dir.isValid());
        m_faststart =
            makeMedia(m_dir.path(), "fast.mp4",
                      {"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25:duration=4", "-f",
                       "lavfi", "-i", "sine=duration=4", "-c:v", "libx264", "-preset", "ultrafast",
                       "-pix_fmt", "yuv420p", "-c:a", "aac", "-movflags", "+faststart"});
        m_tone = makeTone(m_dir.path(), "tone.wav", 3);
        m_medium = makeTone(m_dir.path(), "medium.wav", 20);
        m_mp3 = makeMedia(m_dir.path(), "tone.mp3",
                          {"-f", "lavfi", "-i", "sine=frequency=500:duration=4", "-ac", "2", "-c:a",
                           "libmp3lame", "-b:a", "128k"});
        m_long =
            makeMedia(m_dir.path(), "long.mp3",
                      {"-f", "lavfi", "-i", "sine=duration=600", "-ac", "2", "-c:a", "libmp3lame"});
        QVERIFY(!m_faststart.isEmpty() && !m_tone.isEmpty() && !m_mp3.isEmpty());
        QVERIFY(!m_long.isEmpty() && !m_medium.isEmpty());
    }

    // An input whose index is intact but whose media data is cut: nothing at all fails the
    // task and removes its output; a cut after good data keeps what was decoded, with a warning
    // naming where the input broke off.
    void truncatedInput_data()
    {
        QTest::addColumn<double>("keepAfterIndex"); // share of the media data kept
        QTest::addColumn<QString>("output");
        QTest::addColumn<bool>("converts");
        QTest::newRow("media data gone, to mp3") << 0.0 << "cut0.mp3" << false;
        QTest::newRow("media data gone, to avi") << 0.0 << "cut0.avi" << false;
        QTest::newRow("half the media data, to mp3") << 0.5 << "cut50.mp3" << true;
        QTest::newRow("half the media data, to avi") << 0.5 << "cut50.avi" << true;
    }
    void truncatedInput()
    {
        QFETCH(double, keepAfterIndex);
        QFETCH(QString, output);
        QFETCH(bool, converts);
        const QByteArray bytes = fileBytes(m_faststart);
        const qint64 mdat = bytes.indexOf("mdat");
        QVERIFY(mdat > bytes.indexOf("moov")); // the index comes first
        const qint64 dataStart = mdat + 4;
        const qint64 keep = dataStart + qint64((bytes.size() - dataStart) * keepAfterIndex);
        const QString input = Truncated(m_faststart, Out("cut_" + output + ".mp4"), keep);
        QVERIFY(!input.isEmpty());

        const Result r = Convert(input, Out(output));
        QVERIFY(r.ok);
        if (!converts) {
            QVERIFY(r.end.Exception && !r.end.Finished);
            QVERIFY2(r.end.ErrorText.contains(input), qPrintable(r.end.ErrorText));
            QVERIFY(!QFile::exists(Out(output)));
            return;
        }
        QVERIFY2(r.end.Finished && !r.end.Exception, qPrintable(r.end.ErrorText));
        QVERIFY2(r.end.WarningText.contains("breaks off at 00:00:0"),
                 qPrintable(r.end.WarningText));
        const FileFacts f = readBack(Out(output));
        QVERIFY(f.ok);
        QVERIFY2(f.durationS > 1.0 && f.durationS < 3.5, qPrintable(QString::number(f.durationS)));
    }

    // Data that ends before the length its header states, without a read error: the part is
    // kept with a warning. Whole files, and a sound track shorter than its picture, get none.
    void endingEarly_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("output");
        QTest::addColumn<bool>("warned");
        QTest::newRow("FLAC cut in half") << "cut"
                                          << "cut_tone.mp3" << true;
        QTest::newRow("whole FLAC") << "whole"
                                    << "whole_tone.mp3" << false;
        QTest::newRow("short sound beside a longer picture") << "short"
                                                             << "short.mp3" << false;
    }
    void endingEarly()
    {
        QFETCH(QString, input);
        QFETCH(QString, output);
        QFETCH(bool, warned);
        QString source;
        if (input == "short") {
            source = makeMedia(m_dir.path(), "short_sound.mp4",
                               {"-f", "lavfi", "-i", "testsrc2=size=160x120:rate=25:duration=6",
                                "-f", "lavfi", "-i", "sine=duration=3", "-c:v", "libx264",
                                "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac"});
        } else {
            source =
                makeMedia(m_dir.path(), "eight.flac", {"-f", "lavfi", "-i", "sine=duration=8"});
            if (input == "cut") // the stream header still says 8 s
                source = Truncated(source, Out("cut_eight.flac"), fileBytes(source).size() / 2);
        }
        QVERIFY(!source.isEmpty());
        const Result r = Convert(source, Out(output));
        QVERIFY(r.ok);
        QVERIFY2(r.end.Finished && !r.end.Exception, qPrintable(r.end.ErrorText));
        QVERIFY2(r.end.WarningText.isEmpty() != warned, qPrintable(r.end.WarningText));
        if (warned)
            QVERIFY2(r.end.WarningText.contains("breaks off at 00:00:0"),
                     qPrintable(r.end.WarningText));
    }

    // An MP3 whose middle is overwritten with noise (a quarter of its data from 2 s on): the
    // decoder skips the noise and goes on. The warning says data was skipped at the damage, not
    // that the file broke off where its shortened timeline ends.
    void damagedInTheMiddle()
    {
        const QString source = makeMedia(
            m_dir.path(), "six.mp3",
            {"-f", "lavfi", "-i", "sine=duration=6", "-c:a", "libmp3lame", "-b:a", "128k"});
        QVERIFY(!source.isEmpty());
        QByteArray bytes = fileBytes(source);
        quint32 noise = 12345;
        const qsizetype from = bytes.size() / 3;
        for (qsizetype i = from; i < from + bytes.size() / 4; ++i) {
            noise = noise * 1103515245u + 12345u;
            bytes[i] = char(noise >> 24);
        }
        const QString damaged = writeFile(m_dir.path(), "six_damaged.mp3", bytes);
        const Result r = Convert(damaged, Out("six_damaged.wav"));
        QVERIFY(r.ok);
        QVERIFY2(r.end.Finished && !r.end.Exception, qPrintable(r.end.ErrorText));
        QVERIFY2(r.end.WarningText.contains("is damaged at 00:00:0"),
                 qPrintable(r.end.WarningText));
        QVERIFY2(r.end.WarningText.contains("skipped"), qPrintable(r.end.WarningText));
        QVERIFY2(!r.end.WarningText.contains("breaks off"), qPrintable(r.end.WarningText));
        // The damage begins about 2 s in.
        const qsizetype at = r.end.WarningText.indexOf("damaged at ") + 11;
        const double seconds = r.end.WarningText.mid(at + 6, 6).toDouble();
        QVERIFY2(seconds > 1.5 && seconds < 2.5, qPrintable(r.end.WarningText));
    }

    // Damaged packets cost the packets, not the task: nearly the whole input converts.
    void mutatedInputConverts_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("output");
        QTest::newRow("mp3 to wav") << "mp3"
                                    << "mutated_mp3.wav";
        QTest::newRow("h264 to avi") << "mp4"
                                     << "mutated_mp4.avi";
    }
    void mutatedInputConverts()
    {
        QFETCH(QString, source);
        QFETCH(QString, output);
        const QString original = source == "mp3" ? m_mp3 : m_faststart;
        QByteArray bytes = fileBytes(original);
        // Damage the media data only: the second half, a byte in every 97.
        const qint64 from = source == "mp3" ? 2048 : bytes.indexOf("mdat") + 64;
        quint32 seed = 12345;
        for (qint64 i = from + (bytes.size() - from) / 2; i < bytes.size(); i += 97) {
            seed = seed * 1103515245u + 12345u;
            bytes[i] = char(bytes[i] ^ char(1 + (seed >> 24) % 255));
        }
        const QString input = writeFile(m_dir.path(), "mutated." + source, bytes);
        const Result r = Convert(input, Out(output));
        QVERIFY(r.ok);
        QVERIFY2(r.end.Finished && !r.end.Exception, qPrintable(r.end.ErrorText));
        const FileFacts f = readBack(Out(output));
        QVERIFY(f.ok);
        QVERIFY2(f.durationS > 3.0, qPrintable(QString::number(f.durationS)));
    }

    // A WavPack file damaged after its first block: the file can still be read (the probe opens
    // it) and its conversion keeps what was decoded before the damage, with a warning, as the
    // ffmpeg tool keeps it.
    void damagedWavPackKeepsWhatDecoded_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("second block header broken") << "header";
        QTest::newRow("bytes changed from the second block on") << "bytes";
    }
    void damagedWavPackKeepsWhatDecoded()
    {
        QFETCH(QString, damage);
        const QString whole = makeMedia(
            m_dir.path(), "whole.wv", {"-f", "lavfi", "-i", "sine=duration=3", "-c:a", "wavpack"});
        QVERIFY(!whole.isEmpty());
        QByteArray bytes = fileBytes(whole);
        const qsizetype second = bytes.indexOf("wvpk", 8);
        QVERIFY(second > 0);
        if (damage == "header") {
            bytes.replace(second + 8, 8, QByteArray(8, '\xff'));
        } else {
            for (qsizetype i = second + 32; i < bytes.size(); i += 50)
                bytes[i] = char(bytes[i] ^ 0x5a);
        }
        const QString input = writeFile(m_dir.path(), "damaged_" + damage + ".wv", bytes);
        auto probe = createAvProbe();
        QVERIFY2(probe->open(input), qPrintable(probe->lastError()));
        probe->close();

        const QString output = Out("damaged_" + damage + ".wav");
        const Result r = Convert(input, output);
        QVERIFY(r.ok);
        QVERIFY2(r.end.Finished && !r.end.Exception, qPrintable(r.end.ErrorText));
        QVERIFY2(!r.end.WarningText.isEmpty(), "the loss goes unsaid");
        const FileFacts f = readBack(output);
        QVERIFY(f.ok);
        QVERIFY2(f.durationS > 0.5 && f.durationS < 2.9, qPrintable(QString::number(f.durationS)));
    }

    // A clip that starts past the input's end fails with the reason, in both clip modes.
    void clipBeyondTheEnd_data()
    {
        QTest::addColumn<bool>("seekInInput");
        QTest::newRow("accuracy: start after the input") << false;
        QTest::newRow("speed: seek in the input") << true;
    }
    void clipBeyondTheEnd()
    {
        QFETCH(bool, seekInInput);
        InputOptions in;
        OutputOptions o;
        if (seekInInput)
            in.StartTimeUs = 10000000;
        else
            o.StartTimeUs = 10000000;
        o.RecordingTimeUs = 2000000;
        const QString out = Out(seekInInput ? "beyond_speed.mp3" : "beyond_accuracy.mp3");
        const Result r = Convert(m_tone, out, in, o);
        QVERIFY(r.ok);
        QVERIFY(r.end.Exception && !r.end.Finished);
        QVERIFY2(r.end.ErrorText.contains("beyond the end"), qPrintable(r.end.ErrorText));
        QVERIFY(!QFile::exists(out));
    }

    // An output name already in use by any directory entry is refused; nothing is written
    // through a symbolic link.
    // Asked to replace an existing output ("replace=1"), the engine still never writes through
    // a link nor over a folder.
    void outputsAreCreatedExclusively_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("replacing");
        QTest::newRow("dangling link") << "dangling" << false;
        QTest::newRow("link to a file") << "link" << false;
        QTest::newRow("file") << "file" << false;
        QTest::newRow("folder") << "folder" << false;
        QTest::newRow("dangling link, replacing") << "dangling" << true;
        QTest::newRow("link to a file, replacing") << "link" << true;
        QTest::newRow("folder, replacing") << "folder" << true;
    }
    void outputsAreCreatedExclusively()
    {
        QFETCH(QString, kind);
        QFETCH(bool, replacing);
        const QString suffix = replacing ? "_replacing" : "";
        const QString name = Out("taken_" + kind + suffix + ".mp3");
        const QString target = Out("target_" + kind + suffix + ".mp3");
        if (kind == "dangling")
            QVERIFY(QFile::link(target, name));
        else if (kind == "link")
            QVERIFY(
                QFile::link(writeFile(m_dir.path(), QFileInfo(target).fileName(), "keep"), name));
        else if (kind == "file")
            writeFile(m_dir.path(), QFileInfo(name).fileName(), "keep");
        else
            QVERIFY(QDir(m_dir.path()).mkdir(QFileInfo(name).fileName()));
        auto engine = createFfmpegEngine();
        QCOMPARE(engine->addTask(m_tone, {}), 0);
        OutputOptions options;
        if (replacing)
            options.ExtraOptions = "replace=1";
        QVERIFY(!engine->setOutputFile(0, name, options));
        QVERIFY2(engine->lastError().contains(QFileInfo(name).fileName()),
                 qPrintable(engine->lastError()));
        QVERIFY(!fileSystemEntryExists(partFileName(name)));
        if (kind == "dangling")
            QVERIFY(!QFileInfo::exists(target) && QFileInfo(name).isSymLink());
        else if (kind == "link")
            QCOMPARE(fileBytes(target), QByteArray("keep"));
        else if (kind == "file")
            QCOMPARE(fileBytes(name), QByteArray("keep"));
        else
            QVERIFY(QFileInfo(name).isDir());
    }

    // Replaced by a link after the task was set up: the conversion refuses to follow it.
    void outputSwappedForALinkIsNotFollowed()
    {
        const QString name = Out("swapped.mp3");
        const QString target = Out("swapped_target.mp3");
        auto engine = createFfmpegEngine();
        EngineLog log(*engine);
        QCOMPARE(engine->addTask(m_tone, {}), 0);
        QVERIFY(engine->setOutputFile(0, name, {}));
        QVERIFY(QFile::remove(partFileName(name)));
        QVERIFY(QFile::link(target, partFileName(name)));
        QVERIFY(engine->start(1));
        QTRY_VERIFY_WITH_TIMEOUT(log.listEnded(), 30000);
        QVERIFY(log.taskEnd(0) && log.taskEnd(0)->Exception);
        QVERIFY(!QFileInfo::exists(target));
        QVERIFY(!QFileInfo::exists(name));
    }

    // While it converts, an output exists only under its part name; it gets its final name when
    // it is complete, or when the user stopped it (the partial file is kept).
    void outputIsNamedWhenComplete_data()
    {
        QTest::addColumn<bool>("stop");
        QTest::newRow("converted") << false;
        QTest::newRow("stopped") << true;
    }
    void outputIsNamedWhenComplete()
    {
        QFETCH(bool, stop);
        const QString name = Out(stop ? "named_stopped.flac" : "named_converted.flac");
        auto engine = createFfmpegEngine();
        EngineLog log(*engine);
        StartHeld(*engine, name);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!log.listEnded());
        QVERIFY(!QFileInfo::exists(name));
        if (stop) {
            engine->stop(true);
        } else {
            engine->resume();
            QTRY_VERIFY_WITH_TIMEOUT(log.listEnded(), 60000);
        }
        QVERIFY(log.taskEnd(0));
        QCOMPARE(log.taskEnd(0)->Finished, !stop);
        QVERIFY(!log.taskEnd(0)->Exception);
        QVERIFY(!QFileInfo::exists(partFileName(name)));
        QVERIFY(QFileInfo(name).size() > 0);
        if (!stop) {
            const FileFacts f = readBack(name);
            QVERIFY(f.ok);
            QVERIFY(f.durationS > 19.9);
        }
    }

    // An output that replaces an existing file ("replace=1") takes its place only when it is
    // complete: a stopped or failed task leaves the old file as it was, and no part behind.
    void replacesOnlyWhenComplete_data()
    {
        QTest::addColumn<QString>("end");
        QTest::newRow("converted") << "converted";
        QTest::newRow("stopped") << "stopped";
        QTest::newRow("failed") << "failed";
    }
    void replacesOnlyWhenComplete()
    {
        QFETCH(QString, end);
        const QString name = writeFile(m_dir.path(), "replaced_" + end + ".flac", "older");
        auto engine = createFfmpegEngine();
        EngineLog log(*engine);
        OutputOptions options;
        options.ExtraOptions = "replace=1";
        StartHeld(*engine, name, options);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(fileBytes(name), QByteArray("older"));
        if (end == "stopped") {
            engine->stop(true);
        } else {
            if (end == "failed") // the part removed under the writer: it cannot be named
                QVERIFY(QFile::remove(partFileName(name)));
            engine->resume();
            QTRY_VERIFY_WITH_TIMEOUT(log.listEnded(), 60000);
        }
        QVERIFY(log.taskEnd(0));
        QCOMPARE(log.taskEnd(0)->Finished, end == "converted");
        QCOMPARE(log.taskEnd(0)->Exception, end == "failed");
        if (end == "converted") {
            const FileFacts f = readBack(name);
            QVERIFY(f.ok);
            QVERIFY(f.durationS > 19.9);
        } else {
            QCOMPARE(fileBytes(name), QByteArray("older"));
        }
        QTRY_VERIFY(!fileSystemEntryExists(partFileName(name)));
    }

    // The output folder removed while the output is written: the task fails with that reason,
    // nothing is reported done.
    void outputFolderRemovedMidRun()
    {
        const QString folder = Out("vanishing");
        QVERIFY(QDir(m_dir.path()).mkdir("vanishing"));
        const QString name = folder + "/gone.flac";
        auto engine = createFfmpegEngine();
        EngineLog log(*engine);
        StartHeld(*engine, name);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!log.listEnded());
        QVERIFY(QDir(folder).removeRecursively());
        engine->resume();
        QTRY_VERIFY_WITH_TIMEOUT(log.listEnded(), 60000);
        QVERIFY(log.taskEnd(0));
        QVERIFY(log.taskEnd(0)->Exception && !log.taskEnd(0)->Finished);
        QVERIFY2(log.taskEnd(0)->ErrorText.contains("was removed"),
                 qPrintable(log.taskEnd(0)->ErrorText));
        QVERIFY2(log.taskEnd(0)->ErrorText.contains("vanishing"),
                 qPrintable(log.taskEnd(0)->ErrorText));
        QVERIFY(!QFileInfo::exists(folder));
    }

    // The empty outputs of tasks that never ran go, whatever ends them; files with content and
    // a started task's partial output stay.
    void emptyOutputsOfTasksThatNeverRan_data()
    {
        QTest::addColumn<QString>("end");
        QTest::newRow("cleared") << "clear";
        QTest::newRow("removed") << "remove";
        QTest::newRow("engine destroyed") << "destroy";
        QTest::newRow("run stopped") << "stop";
    }
    void emptyOutputsOfTasksThatNeverRan()
    {
        QFETCH(QString, end);
        QStringList outputs;
        auto engine = createFfmpegEngine();
        EngineLog log(*engine);
        for (int i = 0; i < 3; ++i) {
            outputs << Out(QStringLiteral("never_%1_%2.flac").arg(end).arg(i));
            QCOMPARE(engine->addTask(i == 0 ? m_long : m_tone, {}), i);
            QVERIFY(engine->setOutputFile(i, outputs[i], {}));
            QVERIFY(QFileInfo(partFileName(outputs[i])).isFile());
            QVERIFY(!QFileInfo::exists(outputs[i]));
        }
        if (end == "clear") {
            QVERIFY(engine->clearTasks());
        } else if (end == "remove") {
            engine->removeTask(1);
            QVERIFY(!QFile::exists(partFileName(outputs[1])));
            QVERIFY(QFile::exists(partFileName(outputs[0])) &&
                    QFile::exists(partFileName(outputs[2])));
            QVERIFY(engine->clearTasks());
        } else if (end == "destroy") {
            engine.reset();
        } else {
            QVERIFY(engine->start(1));
            QTRY_VERIFY_WITH_TIMEOUT(!log.progress.isEmpty(), 30000);
            engine->stop(true);
            QVERIFY(log.listEnded());
            QVERIFY(QFileInfo(outputs[0]).size() > 0); // the started task's partial file
            outputs.removeFirst();
        }
        for (const QString& out : outputs)
            QVERIFY2(!QFile::exists(out) && !QFile::exists(partFileName(out)), qPrintable(out));
    }
};

} // namespace

QTEST_GUILESS_MAIN(TestEngineFiles)
#include "test_engine_files.moc"
