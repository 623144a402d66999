// The conversion engine's run: events, pause/resume/stop, joins, failures and concurrency.
#include "media/output_staging.h"
#include "media_fixtures.h"
#include "test_engine_util.h"

#include <QCryptographicHash>
#include <QDir>
#include <QTemporaryDir>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace quillon::media;
using namespace quillon::test;

namespace {

// The data of video packet `n` (from 0) of a file.
QByteArray VideoPacket(const QString& path, int n)
{
    // Returns an empty array when the file cannot be opened, has no video stream, or ends before
    // packet n of that stream. Callers treat a short result as failure, which is why the join test
    // checks the size before searching.
    QByteArray data;
    AVFormatContext* ctx = nullptr;
    if (avformat_open_input(&ctx, path.toUtf8().constData(), nullptr, nullptr) < 0)
        return data;
    // If stream info cannot be read, video is -1. av_find_best_stream also gives a negative value
    // when there is no video stream. Either way the loop never runs, but the packet is still freed
    // and the input closed.
    const int video = avformat_find_stream_info(ctx, nullptr) < 0
                          ? -1
                          : av_find_best_stream(ctx, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    AVPacket* pkt = av_packet_alloc();
    // Stops at the first captured packet, because data is then non-empty, or when av_read_frame
    // reports end of file or an error.
    while (video >= 0 && data.isEmpty() && av_read_frame(ctx, pkt) >= 0) {
        // The && short-circuits, so only packets of the video stream count down n. The
        // post-decrement compares before decrementing: with n = 3, video packets 0, 1 and 2 take n
        // to 0, and the fourth video packet matches.
        if (pkt->stream_index == video && n-- == 0)
            data = QByteArray(reinterpret_cast<const char*>(pkt->data), pkt->size);
        // Drops this packet's reference so the same AVPacket can be filled again by the next
        // av_read_frame. The bytes were already copied into data.
        av_packet_unref(pkt);
    }
    av_packet_free(&pkt);
    avformat_close_input(&ctx);
    return data;
}

// Each private slot is one QtTest case. initTestCase builds the shared media once in m_dir. Every
// test then creates its own engine and EngineLog, so runs share only these input files.
class TestEngineRun : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // A 3 s tone, a 2 s 320x240 video and a 30 s clip. The tests' expected totals, durations and
    // frame counts are derived from these lengths.
    QString m_tone, m_video, m_long;
    QStringList m_parts; // three 1 s mp3 pieces
    QStringList m_clips; // three 1 s h264/aac mp4 pieces
    QStringList m_mixed; // 1 s mp3 pieces, the middle one at another rate and channel count
    // Resolves a name inside the temporary directory, so every output is removed with m_dir when
    // the test object goes.
    QString Out(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    // Sets only the two codec fields and leaves every other OutputOptions field at its default.
    // The join tests pass "copy" for both.
    static OutputOptions Options(const QString& acodec = {}, const QString& vcodec = {})
    {
        OutputOptions o;
        o.AudioCodec = acodec;
        o.VideoCodec = vcodec;
        return o;
    }

private slots:
    void initTestCase()
    {
        // Only errors from the libraries are printed, so expected failures later in the run do not
        // flood the test output.
        av_log_set_level(AV_LOG_ERROR);
        QVERIFY(m_dir.isValid());
        m_tone = makeTone(m_dir.path(), "tone.wav", 3);
        m_video = makeVideo(m_dir.path(), "video.mp4", 2, 320, 240);
        // Long enough that a run is still going when the test pauses and stops it.
        m_long = makeMedia(m_dir.path(), "long.mp4",
                           {"-f", "lavfi", "-i", "testsrc2=size=640x360:rate=25:duration=30", "-f",
                            "lavfi", "-i", "sine=duration=30", "-c:v", "libx264", "-preset",
                            "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac"});
        // Piece i is a sine at 300 + 100*i Hz (300, 400, 500), so the three pieces differ in
        // content while sharing format and length.
        for (int i = 0; i < 3; ++i) {
            m_parts << makeMedia(m_dir.path(), QStringLiteral("part%1.mp3").arg(i),
                                 {"-f", "lavfi", "-i",
                                  QStringLiteral("sine=frequency=%1:duration=1").arg(300 + 100 * i),
                                  "-ac", "2", "-c:a", "libmp3lame", "-b:a", "128k"});
            m_clips << makeVideo(m_dir.path(), QStringLiteral("clip%1.mp4").arg(i), 1, 320, 240);
        }
        // Shares its first and last piece with m_parts. The middle one is 22050 Hz mono, so
        // joining by copy must cope with pieces whose rate and channel count differ.
        m_mixed = QStringList{m_parts[0],
                              makeMedia(m_dir.path(), "part22k.mp3",
                                        {"-f", "lavfi", "-i", "sine=frequency=900:duration=1",
                                         "-ar", "22050", "-ac", "1", "-c:a", "libmp3lame"}),
                              m_parts[2]};
        // An empty path marks media the helpers failed to make. Checking here stops later tests
        // from running on missing inputs.
        QVERIFY(!m_tone.isEmpty() && !m_video.isEmpty() && !m_long.isEmpty());
        QVERIFY(!m_mixed.contains(QString()));
        QVERIFY(!m_parts.contains(QString()) && !m_clips.contains(QString()));
    }

    // Progress on the UI thread, ending at the total; one end per task, then the list's end.
    void eventsOfARun()
    {
        auto engine = createFfmpegEngine();
        EngineLog log(*engine);
        // addTask returns the new task's index, counting from 0 in the order tasks are added.
        QCOMPARE(engine->addTask(m_tone, {}), 0);
        QCOMPARE(engine->addTask(m_video, {}), 1);
        QVERIFY(engine->setOutputFile(0, Out("ev0.mp3"), Options()));
        QVERIFY(engine->setOutputFile(1, Out("ev1.avi"), Options()));
        // One worker runs the tasks in order, which the check that progress never goes back to an
        // earlier task relies on.
        QVERIFY(engine->start(1));
        QVERIFY(engine->isConverting());
        QTRY_VERIFY_WITH_TIMEOUT(log.listEnded(), 60000);
        QVERIFY(!engine->isConverting());
        QVERIFY(!log.wrongThread);
        // Three ends: one for each of the two tasks, then one for the whole list.
        QCOMPARE(log.terminations.size(), 3);
        QCOMPARE(log.terminations[0].TaskIndex, 0);
        QCOMPARE(log.terminations[1].TaskIndex, 1);
        for (int i = 0; i < 2; ++i)
            QVERIFY(log.terminations[i].Finished && !log.terminations[i].Exception);
        // Tasks in order; each one's last report is its total (the clipped duration).
        int lastTask = 0;
        QHash<int, EngineLog::Progress> last;
        for (const auto& p : log.progress) {
            // With one worker, the task index in successive reports never decreases.
            QVERIFY(p.task >= lastTask);
            lastTask = p.task;
            // Each later report overwrites the stored one, so last holds the final report of each
            // task.
            last[p.task] = p;
        }
        // Totals are in microseconds: the 3 s tone gives about 3,000,000 and the 2 s video about
        // 2,000,000, each within 0.1 s.
        QVERIFY(std::abs(last[0].total - 3000000) < 100000);
        QVERIFY(std::abs(last[1].total - 2000000) < 100000);
        QCOMPARE(last[0].pos, last[0].total);
        QCOMPARE(last[1].pos, last[1].total);
        QVERIFY(log.previews.isEmpty()); // preview pictures are off by default
    }

    void pauseResumeStop()
    {
        auto engine = createFfmpegEngine();
        EngineLog log(*engine);
        QCOMPARE(engine->addTask(m_long, {}), 0);
        // The first task re-encodes to H.264 with a preset, so the cut-off file can be checked for
        // a video codec later.
        OutputOptions o = Options("libfaac", "libx264");
        o.VideoPreset = "libx264-default";
        const QString out = Out("stopped.mp4");
        QVERIFY(engine->setOutputFile(0, out, o));
        // A second task stays queued behind the long one, so stopping must end the run without
        // ever starting it.
        QCOMPARE(engine->addTask(m_tone, {}), 1);
        QVERIFY(engine->setOutputFile(1, Out("never.mp3"), Options()));
        QVERIFY(engine->start(1));
        // Waits for the first progress report, so the run is truly under way before it is paused.
        QTRY_VERIFY_WITH_TIMEOUT(!log.progress.isEmpty(), 20000);

        engine->pause();
        QVERIFY(engine->isPaused());
        // While converting, clearTasks is refused and leaves a message in lastError.
        QVERIFY(!engine->clearTasks()); // refused while converting
        QVERIFY(!engine->lastError().isEmpty());
        // The count is taken after 300 ms, and must not grow in the next 500 ms, which shows the
        // paused worker sends nothing.
        QTest::qWait(300); // let reports already on their way arrive
        const int reports = log.progress.size();
        QTest::qWait(500);
        QCOMPARE(log.progress.size(), reports);

        engine->resume();
        QVERIFY(!engine->isPaused());
        QTRY_VERIFY_WITH_TIMEOUT(log.progress.size() > reports, 20000);

        // stop(true) blocks until the run is over, so the checks below need no QTRY wait.
        engine->stop(true);
        QVERIFY(!engine->isConverting());
        // Waiting delivered the pending events: the stopped task's end and the list's end.
        QVERIFY(log.listEnded());
        const TaskEndInfo* end = log.taskEnd(0);
        QVERIFY(end && !end->Finished && !end->Exception);
        QVERIFY(!log.taskEnd(1)); // never started: its empty output is gone
        QVERIFY(!QFile::exists(Out("never.mp3")));
        // The partial file stays and plays: shorter than the input.
        const FileFacts f = readBack(out);
        QVERIFY(f.ok);
        QCOMPARE(f.videoCodec, QStringLiteral("h264"));
        // The input lasts 30 s, so a duration under 29 s shows the output was cut short by the
        // stop and still reads back.
        QVERIFY(f.durationS > 0 && f.durationS < 29);
        // Once the run has stopped, clearing the list is allowed again.
        QVERIFY(engine->clearTasks());
        QCOMPARE(engine->tasksCount(), 0);
    }

    void stopWithoutWaiting()
    {
        auto engine = createFfmpegEngine();
        EngineLog log(*engine);
        QCOMPARE(engine->addTask(m_long, {}), 0);
        QVERIFY(engine->setOutputFile(0, Out("stop_nowait.avi"), Options()));
        QVERIFY(engine->start(1));
        QTRY_VERIFY_WITH_TIMEOUT(!log.progress.isEmpty(), 20000);
        engine->pause();
        // stop(false) returns at once, so the ends arrive later through the event loop; QTRY waits
        // for them.
        engine->stop(false); // stopping opens the pause gate
        QTRY_VERIFY_WITH_TIMEOUT(log.listEnded(), 20000);
        QVERIFY(!engine->isPaused());
        QVERIFY(!engine->isConverting());
    }

    // A handler run while stop(true) waits may stop and wait in turn: it returns once the
    // workers have ended, and the outer call once the run's end has been delivered.
    void stopWaitingFromAHandler()
    {
        auto engine = createFfmpegEngine();
        EngineLog log(*engine);
        QCOMPARE(engine->addTask(m_long, {}), 0);
        QVERIFY(engine->setOutputFile(0, Out("stop_nested.avi"), Options()));
        QVERIFY(engine->start(1));
        QTRY_VERIFY_WITH_TIMEOUT(!log.progress.isEmpty(), 20000);
        int handled = 0;
        bool convertingInside = true;
        // The existing handler is kept and called first, so EngineLog still records every report.
        const auto logProgress = engine->OnProgress;
        // Captures handled, convertingInside and engine by reference; they all outlive the nested
        // stop, which returns before this test does.
        engine->OnProgress = [&](int task, int64_t pos, int64_t total) {
            logProgress(task, pos, total);
            // Only the first report stops, so the nested stop(true) happens exactly once.
            if (handled++ == 0) {
                engine->stop(true); // the task's last report comes after the stop
                convertingInside = engine->isConverting();
            }
        };
        // While waiting, the outer stop delivers pending reports, which run the handler above and
        // so nest a second stop(true) inside this one.
        engine->stop(true);
        QVERIFY(handled > 0);
        // false means the nested stop returned only after the workers had ended.
        QVERIFY(!convertingInside);
        QVERIFY(log.listEnded());
        QVERIFY(!engine->isConverting());
        const TaskEndInfo* end = log.taskEnd(0);
        QVERIFY(end && !end->Finished && !end->Exception);
    }

    // Each row picks an input list by name and a container; the mkv row joins mp4 pieces into a
    // different container.
    void joinByCopy_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("out");
        QTest::newRow("mp3") << "parts"
                             << "joined.mp3";
        QTest::newRow("mp4 h264+aac") << "clips"
                                      << "joined.mp4";
        QTest::newRow("mp4 into mkv") << "clips"
                                      << "joined.mkv";
        QTest::newRow("mp3 pieces that differ") << "mixed"
                                                << "joined_mixed.mp3";
    }

    // Copying keeps the summed duration and timestamps that only increase.
    void joinByCopy()
    {
        QFETCH(QString, kind);
        QFETCH(QString, out);
        // Any kind other than "parts" or "clips" selects the mixed list.
        const QStringList& inputs = kind == "parts" ? m_parts : kind == "clips" ? m_clips : m_mixed;
        auto engine = createFfmpegEngine();
        EngineLog log(*engine);
        // The first input creates the task; the others join it with addInputFile.
        QCOMPARE(engine->addTask(inputs[0], {}), 0);
        for (int i = 1; i < inputs.size(); ++i)
            QVERIFY(engine->addInputFile(0, inputs[i], {}));
        OutputOptions o = Options("copy", "copy");
        o.JoinInputs = true;
        QVERIFY(engine->setOutputFile(0, Out(out), o));
        QVERIFY(engine->start(1));
        QTRY_VERIFY_WITH_TIMEOUT(log.listEnded(), 30000);
        QVERIFY2(log.taskEnd(0)->Finished, qPrintable(log.taskEnd(0)->ErrorText));
        // The total is the sum of what the inputs declare.
        double declared = 0;
        for (const QString& in : inputs)
            declared += readBack(in).durationS;
        QVERIFY(std::fabs(log.progress.last().total / 1e6 - declared) < 0.01);
        const FileFacts f = readBack(Out(out));
        // Three 1 s pieces give about 3.0 s, allowed to be off by 0.15 s.
        QVERIFY2(std::fabs(f.durationS - 3.0) < 0.15, qPrintable(QString::number(f.durationS)));
        const auto dts = readDts(Out(out));
        QVERIFY(!dts.isEmpty());
        // Every stream must have more than 10 packets with strictly increasing decoding timestamps
        // across all the seams.
        for (const auto& stream : dts) {
            QVERIFY(stream.size() > 10);
            for (int i = 1; i < stream.size(); ++i)
                QVERIFY2(stream[i] > stream[i - 1], qPrintable(QString("packet %1").arg(i)));
        }
        // Copied, not encoded again: a picture of the last piece is in the output as it was.
        // (Compressed sound is decoded and encoded once more, so the seams have no gaps.)
        if (kind == "clips") {
            // The fourth video packet of the last clip. More than 16 bytes are required so that a
            // tiny packet cannot match the output by chance.
            const QByteArray picture = VideoPacket(inputs.last(), 3);
            QVERIFY(picture.size() > 16);
            QVERIFY(fileBytes(Out(out)).contains(picture));
        }
    }

    // Different inputs decoded one after another into one encoder.
    void joinByEncoding()
    {
        auto engine = createFfmpegEngine();
        EngineLog log(*engine);
        // Three inputs of 3 s, 2 s and 1 s, so the encoded join should last about 6 s.
        QCOMPARE(engine->addTask(m_tone, {}), 0);
        QVERIFY(engine->addInputFile(0, m_video, {}));
        QVERIFY(engine->addInputFile(0, m_parts[0], {}));
        OutputOptions o = Options("libmp3lame");
        o.JoinInputs = true;
        // Asks for a rate that none of the inputs uses, so the result shows the single encoder's
        // setting was applied.
        o.SampleRate = 32000;
        QVERIFY(engine->setOutputFile(0, Out("joined_enc.mp3"), o));
        QVERIFY(engine->start(1));
        QTRY_VERIFY_WITH_TIMEOUT(log.listEnded(), 30000);
        QVERIFY2(log.taskEnd(0)->Finished, qPrintable(log.taskEnd(0)->ErrorText));
        const FileFacts f = readBack(Out("joined_enc.mp3"));
        QCOMPARE(f.sampleRate, 32000);
        QVERIFY2(std::fabs(f.durationS - 6.0) < 0.2, qPrintable(QString::number(f.durationS)));
    }

    // The input turns bad between queueing and converting: the task fails, its output goes,
    // and the run carries on with the next task.
    void failingTaskRemovesOutput()
    {
        const QString victim = Out("victim.mp4");
        // Works on a copy, so corrupting it later leaves m_video intact for other tests.
        QVERIFY(QFile::copy(m_video, victim));
        auto engine = createFfmpegEngine();
        EngineLog log(*engine);
        QCOMPARE(engine->addTask(victim, {}), 0);
        QVERIFY(engine->setOutputFile(0, Out("victim_out.avi"), Options()));
        QCOMPARE(engine->addTask(m_tone, {}), 1);
        QVERIFY(engine->setOutputFile(1, Out("after_victim.mp3"), Options()));
        // setOutputFile has already reserved a part file under a derived name; the final name
        // appears only on success.
        QVERIFY(QFile::exists(partFileName(Out("victim_out.avi"))));
        QVERIFY(!QFile::exists(Out("victim_out.avi")));
        // Overwrites the queued input with 2048 filler bytes after addTask accepted it, so it
        // fails only once converted.
        writeFile(m_dir.path(), "victim.mp4", QByteArray(2048, '\x11'));
        QVERIFY(engine->start(1));
        QTRY_VERIFY_WITH_TIMEOUT(log.listEnded(), 30000);
        const TaskEndInfo* end = log.taskEnd(0);
        QVERIFY(end && end->Exception && !end->Finished);
        QVERIFY(!end->ErrorText.isEmpty());
        // Both the final name and the part file are gone after the failure.
        QVERIFY(!QFile::exists(Out("victim_out.avi")));
        QVERIFY(!QFile::exists(partFileName(Out("victim_out.avi"))));
        QVERIFY(log.taskEnd(1) && log.taskEnd(1)->Finished);
        QVERIFY(QFile::exists(Out("after_victim.mp3")));
        QVERIFY(!QFile::exists(partFileName(Out("after_victim.mp3"))));
    }

    // Two workers make exactly what one makes.
    void concurrentRunMatchesSerial()
    {
        // digests[0] holds the run with one worker, digests[1] the run with two.
        QList<QByteArray> digests[2];
        for (int run = 0; run < 2; ++run) {
            auto engine = createFfmpegEngine();
            EngineLog log(*engine);
            const QStringList inputs{m_tone, m_parts[1], m_video, m_parts[2]};
            for (int i = 0; i < inputs.size(); ++i) {
                QCOMPARE(engine->addTask(inputs[i], {}), i);
                const QString out =
                    Out(QStringLiteral("conc%1_%2.%3").arg(run).arg(i).arg(i % 2 ? "flac" : "mp3"));
                QVERIFY(engine->setOutputFile(i, out, Options()));
            }
            // The first run uses one worker, the second two.
            QVERIFY(engine->start(run == 0 ? 1 : 2));
            QTRY_VERIFY_WITH_TIMEOUT(log.listEnded(), 60000);
            // Four task ends plus the list's end.
            QCOMPARE(log.terminations.size(), inputs.size() + 1);
            for (int i = 0; i < inputs.size(); ++i) {
                QVERIFY(log.taskEnd(i) && log.taskEnd(i)->Finished);
                const QString out =
                    Out(QStringLiteral("conc%1_%2.%3").arg(run).arg(i).arg(i % 2 ? "flac" : "mp3"));
                // Hashes are collected in task order after the run, so the order in which workers
                // finished does not matter.
                digests[run] << QCryptographicHash::hash(fileBytes(out), QCryptographicHash::Md5);
            }
        }
        // Equal MD5 lists mean every output is byte for byte the same as in the serial run.
        QCOMPARE(digests[1], digests[0]);
    }

    void previewPicturesAndFrameHook()
    {
        auto engine = createFfmpegEngine();
        EngineLog log(*engine);
        QThread* ui = QThread::currentThread();
        // -100 marks that the hook never ran.
        std::atomic<int> workerNice{-100};
        engine->OnCustomHook = [&log, ui, &workerNice](int task, QImage& frame) {
            ++log.hookCalls;
            // Reads the nice value of the calling thread, using its kernel thread id from the
            // Linux gettid syscall.
            workerNice = getpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)));
            if (QThread::currentThread() == ui)
                log.hookOnUiThread = true;
            // Only task 0's frames are painted white, so the two outputs can be told apart by
            // brightness.
            if (task == 0)
                frame.fill(Qt::white);
        };
        engine->setPreviewBitmap(true);
        engine->setThreadPriority(ThreadPriority::Lower);
        QCOMPARE(engine->addTask(m_video, {}), 0);
        OutputOptions hooked = Options();
        // Only task 0 turns the hook on, so hookCalls counts task 0's frames alone.
        hooked.FrameHook = true;
        QVERIFY(engine->setOutputFile(0, Out("hooked.avi"), hooked));
        QCOMPARE(engine->addTask(m_video, {}), 1);
        QVERIFY(engine->setOutputFile(1, Out("plain.avi"), Options()));
        QVERIFY(engine->start(1));
        QTRY_VERIFY_WITH_TIMEOUT(log.listEnded(), 30000);
        QVERIFY(log.taskEnd(0)->Finished && log.taskEnd(1)->Finished);
        QCOMPARE(log.hookCalls.load(), 50); // 2 s at 25 fps, the hooked task only
        QVERIFY(!log.hookOnUiThread);
        QCOMPARE(workerNice.load(), 5); // "Lower" on the worker thread
        QVERIFY(log.previews.contains(0) && log.previews.contains(1));
        // The mean of row 120 of the first picture's luma is above 200 only for the whitened
        // output.
        QVERIFY(rowMean(firstLuma(Out("hooked.avi")), 120) > 200);
        QVERIFY(rowMean(firstLuma(Out("plain.avi")), 120) < 200);
    }

    void listEditsAndIndexes()
    {
        auto engine = createFfmpegEngine();
        // start refuses an empty list.
        QVERIFY(!engine->start(1)); // nothing to do
        InputOptions forced;
        forced.Format = "nosuchdemuxer";
        // An unknown forced demuxer makes addTask return -1 with the format's name in lastError.
        QCOMPARE(engine->addTask(m_tone, forced), -1);
        QVERIFY(engine->lastError().contains("nosuchdemuxer"));
        QCOMPARE(engine->addTask(m_tone, {}), 0);
        QCOMPARE(engine->addTask(m_video, {}), 1);
        // Index 5 is out of range, and a file that does not exist is refused.
        QVERIFY(!engine->setOutputFile(5, Out("x.mp3"), Options()));
        QVERIFY(!engine->addInputFile(5, m_tone, {}));
        QVERIFY(!engine->addInputFile(0, Out("nothing_here.wav"), {}));
        QVERIFY(engine->setOutputFile(1, Out("second.mp3"), Options()));
        // Removing task 0 shifts the old task 1, with its output settings, down to index 0.
        engine->removeTask(0);
        QCOMPARE(engine->tasksCount(), 1);
        QCOMPARE(engine->outputOptions(0).FileName, Out("second.mp3"));
        // A task without an output fails on its own; the list still ends.
        QCOMPARE(engine->addTask(m_tone, {}), 1);
        // The log is attached only now, so it sees only this run's events.
        EngineLog log(*engine);
        QVERIFY(engine->start(1));
        // A second start is refused while the run is going.
        QVERIFY(!engine->start(1));
        QTRY_VERIFY_WITH_TIMEOUT(log.listEnded(), 30000);
        QVERIFY(log.taskEnd(0)->Finished);
        QVERIFY(log.taskEnd(1)->Exception);
    }
};

} // namespace

// Runs the tests without a GUI application. The moc include is needed because the Q_OBJECT class
// is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestEngineRun)
#include "test_engine_run.moc"
