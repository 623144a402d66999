#include "cli_batch.h"

#include "core/settings.h"
#include "conversion/engine_tasks.h"
#include "conversion/options_builder.h"
#include "profiles/profile_apply.h"
#include "profiles/profile_catalogue.h"
#include "profiles/profile_menu_logic.h"
#include "profiles/profile_text.h"
#include "profiles/user_profiles.h"
#include "tasks/probed_task.h"
#include "core/rate_modes.h"
#include "core/clip_time.h"
#include "conversion/merge_join.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <unistd.h>
#include <vector>

namespace quillon::cli {

namespace {

constexpr int kRedrawMs = 200;
constexpr int kBarWidth = 24;
// Tasks are handed to a running engine in slices of this many milliseconds of the main thread,
// so that progress and Ctrl+C are answered meanwhile.
constexpr qint64 kFeedSliceMs = 10;

// The profile named by an index ("3") or a name (letter case ignored); -1 when none.
int ResolveProfile(const ProfileList& profiles, const QString& nameOrIndex)
{
    bool isNumber = false;
    const int index = nameOrIndex.toInt(&isNumber);
    if (isNumber)
        return isProfileIndex(profiles, index) ? index : -1;
    for (size_t i = 0; i < profiles.size(); ++i)
        if (profiles[i].Name.compare(nameOrIndex.trimmed(), Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

QString Clock(double seconds)
{
    if (seconds < 0 || !std::isfinite(seconds))
        return QStringLiteral("--:--:--");
    const qint64 s = static_cast<qint64>(seconds + 0.5);
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

// The quality-box overrides of the command line, checked before anything is converted.
struct Overrides {
    std::optional<int64_t> audioBitrate;
    std::optional<int64_t> sampleRate;
    std::optional<int> channels;
    std::optional<int> volume;
    std::optional<std::pair<int, int>> size;
    std::optional<int64_t> videoBitrate;
    std::optional<double> frameRate;
    std::optional<double> loudness; // LUFS, 0 = off
    bool clip = false;
    int64_t clipStart = 0;
    int64_t clipEnd = 0;

    // Reads the options as the boxes read their texts; false with `error` on a value the boxes
    // would not take.
    bool Read(const CliOptions& o, QString* error)
    {
        auto fail = [error](const QString& option, const QString& value) {
            *error = QStringLiteral("%1: \"%2\" is not a valid value").arg(option, value);
            return false;
        };
        if (!o.audioBitrate.isEmpty()) {
            const int64_t v = readAudioBitrate(o.audioBitrate, -1);
            if (v <= 0 && !isVariableBitrate(v))
                return fail(QStringLiteral("--audio-bitrate"), o.audioBitrate);
            audioBitrate = v;
        }
        if (!o.sampleRate.isEmpty()) {
            const int64_t v = readSampleRate(o.sampleRate, -1);
            if (v <= 0)
                return fail(QStringLiteral("--sample-rate"), o.sampleRate);
            sampleRate = v;
        }
        if (!o.channels.isEmpty()) {
            const int v = readChannels(o.channels, -1);
            if (v <= 0)
                return fail(QStringLiteral("--channels"), o.channels);
            channels = v;
        }
        if (!o.volume.isEmpty()) {
            const int v = readVolume(o.volume);
            if (v < 0 || v > 256)
                return fail(QStringLiteral("--volume"), o.volume);
            volume = v;
        }
        if (!o.size.isEmpty()) {
            QString text = o.size;
            text.replace(QLatin1Char('x'), QLatin1Char('*')).replace(QLatin1Char('X'), '*');
            if (text.compare(kOriginalText, Qt::CaseInsensitive) == 0)
                text = kOriginalText; // the source's own size
            int w = 0;
            int h = 0;
            if (!readSizeText(text, &w, &h) ||
                ((w <= 0 || h <= 0) && (text != kOriginalText || !keepsSourceSize(w, h))))
                return fail(QStringLiteral("--size"), o.size);
            size = std::make_pair(w, h);
        }
        if (!o.videoBitrate.isEmpty()) {
            const int64_t v = readVideoBitrate(o.videoBitrate, -1);
            if (v <= 0 && !isConstantQuality(v))
                return fail(QStringLiteral("--video-bitrate"), o.videoBitrate);
            videoBitrate = v;
        }
        if (!o.frameRate.isEmpty()) {
            const bool original = o.frameRate.compare(kOriginalText, Qt::CaseInsensitive) == 0;
            const double v = original ? 0 : readFrameRate(o.frameRate, -1);
            if (v <= 0 && !original)
                return fail(QStringLiteral("--frame-rate"), o.frameRate);
            frameRate = v;
        }
        if (!o.loudness.isEmpty()) {
            bool ok = false;
            const double v = o.loudness.trimmed().toDouble(&ok);
            if (o.loudness.trimmed().compare(QLatin1String("off"), Qt::CaseInsensitive) == 0)
                loudness = 0;
            else if (!ok || !(v == 0 || (v >= -70 && v <= -5)))
                return fail(QStringLiteral("--loudness"), o.loudness);
            else
                loudness = v;
        }
        if (o.clip) {
            clip = true;
            clipStart = parseClipTime(o.clipStart);
            clipEnd = parseClipTime(o.clipEnd);
            if (clipStart < 0)
                return fail(QStringLiteral("--clip"), o.clipStart);
            if (clipEnd <= clipStart)
                return fail(QStringLiteral("--clip"), o.clipEnd);
        }
        return true;
    }

    void ApplyTo(TaskRecord& task) const
    {
        if (audioBitrate)
            task.Audio_Bitrate = *audioBitrate;
        if (sampleRate)
            task.Sample_Rate = *sampleRate;
        if (channels)
            task.Channels = *channels;
        if (volume)
            task.Volume = *volume;
        const bool videoProfile = task.Width != 0; // -1: a profile keeping the source's size
        if (videoProfile && size) {
            task.Width = size->first;
            task.Height = size->second;
        }
        if (videoProfile && videoBitrate)
            task.Video_Bitrate = *videoBitrate;
        if (videoProfile && frameRate)
            task.Frame_Rate = *frameRate;
        if (clip) {
            task.ClipOn = true;
            task.ClipStart = clipStart;
            task.ClipEnd = clipEnd;
        }
        markEdited(task);
    }
};

// One engine task of a pass and what the terminal shows of it.
struct Job {
    QString label; // source name(s)
    QString output;
    int64_t position = 0;
    int64_t total = 0;
    enum class State { Waiting, Running, Done, Failed } state = State::Waiting;
    QString error;
    QString warning; // converted, but the input was damaged
    QElapsedTimer clock;
    double seconds = 0;
};

// The inputs as tasks, in list order. With reading, each input is opened and probed on a
// background thread (each thread with a probe of its own) while the caller takes the results in
// order as they come; without, each task is made from the path alone at once.
class SourceReader {
public:
    struct Result {
        bool ok = false;
        QString error;
        TaskRecord task;
    };

    SourceReader(media::MediaModule& module, const QStringList& paths, bool read)
        : m_module(module), m_paths(paths), m_results(size_t(paths.size())),
          m_ready(size_t(paths.size()), read ? 0 : 1)
    {
        if (!read) {
            for (qsizetype i = 0; i < paths.size(); ++i) {
                const QString native = QDir::toNativeSeparators(paths[i]);
                m_results[size_t(i)].ok = true;
                m_results[size_t(i)].task = newTaskRecord(native, QFileInfo(native).fileName(), -1);
            }
            return;
        }
        const qsizetype threads =
            qMin<qsizetype>(qMax(1, QThread::idealThreadCount()), paths.size());
        for (qsizetype t = 0; t < threads; ++t)
            m_threads.emplace_back([this] { ReadSome(); });
    }

    ~SourceReader()
    {
        m_stop = true;
        for (std::thread& t : m_threads)
            t.join();
    }

    // Called on a reading thread after each result, until cleared.
    void setNotify(std::function<void()> notify)
    {
        std::lock_guard lock(m_mutex);
        m_notify = std::move(notify);
    }

    bool ready(size_t i) const
    {
        std::lock_guard lock(m_mutex);
        return m_ready[i] != 0;
    }

    bool allReady() const
    {
        std::lock_guard lock(m_mutex);
        return std::all_of(m_ready.begin(), m_ready.end(), [](char r) { return r != 0; });
    }

    // The result of input i once ready(i); taken once.
    Result take(size_t i)
    {
        std::lock_guard lock(m_mutex);
        return std::move(m_results[i]);
    }

private:
    void ReadSome()
    {
        std::unique_ptr<media::MediaProbe> probe = m_module.createProbe();
        for (size_t i = m_next++; i < m_results.size() && !m_stop; i = m_next++) {
            const QString& path = m_paths[qsizetype(i)];
            Result r;
            r.ok = probe->open(path);
            if (r.ok)
                r.task = taskFromProbe(*probe, QDir::toNativeSeparators(path), -1);
            else
                r.error = probe->lastError();
            probe->close();
            std::lock_guard lock(m_mutex);
            m_results[i] = std::move(r);
            m_ready[i] = 1;
            if (m_notify)
                m_notify();
        }
    }

    media::MediaModule& m_module;
    const QStringList m_paths;
    mutable std::mutex m_mutex; // guards the results, m_ready and m_notify
    std::vector<Result> m_results;
    std::vector<char> m_ready;
    std::function<void()> m_notify;
    std::atomic<size_t> m_next{0};
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

} // namespace

Batch::Batch(media::MediaModule& module, Places places, FILE* out, FILE* err, bool terminal)
    : m_module(module), m_places(std::move(places)), m_out(out), m_err(err), m_terminal(terminal)
{
}

void Batch::print(FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}

void Batch::interrupt(int signalNumber)
{
    if (m_interruptedBy != 0)
        return;
    m_interruptedBy = signalNumber;
    if (m_engine && m_engine->isConverting())
        m_engine->stop(false);
    if (m_passLoop)
        m_passLoop->quit();
}

int Batch::endInterrupted(const QStringList& unfinishedFiles)
{
    if (m_engine)
        m_engine->stop(true); // the workers have closed their files when this returns
    for (const QString& file : unfinishedFiles)
        if (!file.trimmed().isEmpty())
            QFile::remove(file);
    print(m_err, QStringLiteral("quillon-cli: interrupted, unfinished output removed\n"));
    return 128 + m_interruptedBy;
}

int Batch::listProfiles()
{
    CatalogueResult catalogue =
        loadCatalogue(m_places.programFolder + QStringLiteral("format.dat"));
    if (!catalogue.ok()) {
        print(m_err, QStringLiteral("quillon-cli: cannot read the profile catalogue: %1\n")
                         .arg(catalogue.error));
        return 1;
    }
    UserProfileStore(m_places.userIni).load(catalogue.profiles, catalogue.catalogueLast);
    // As the profile menu lists them: the catalogue's group, then the user's.
    for (int category = 1; category <= 2; ++category) {
        for (int i : pickerOrder(catalogue.profiles, category)) {
            const Profile& p = catalogue.profiles[size_t(i)];
            print(m_out, QStringLiteral("%1\t%2\t%3\n").arg(i).arg(p.Name, p.FileExt));
        }
    }
    return 0;
}

int Batch::probe(const QStringList& files)
{
    std::unique_ptr<media::MediaProbe> probe = m_module.createProbe();
    int failures = 0;
    for (const QString& file : files) {
        const QString path = QFileInfo(file).absoluteFilePath();
        if (!probe->open(path)) {
            print(m_err, QStringLiteral("%1: %2\n").arg(file, probe->lastError()));
            ++failures;
            continue;
        }
        QString report = probe->report();
        report.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        print(m_out, report + (report.endsWith('\n') ? QString() : QStringLiteral("\n")));
        if (files.size() > 1)
            print(m_out, QStringLiteral("\n"));
        probe->close();
    }
    return failures ? 1 : 0;
}

int Batch::convert(const CliOptions& options)
{
    // Profiles, as the window loads them.
    CatalogueResult catalogue =
        loadCatalogue(m_places.programFolder + QStringLiteral("format.dat"));
    if (!catalogue.ok()) {
        print(m_err, QStringLiteral("quillon-cli: cannot read the profile catalogue: %1\n")
                         .arg(catalogue.error));
        return 1;
    }
    ProfileList& profiles = catalogue.profiles;
    UserProfileStore(m_places.userIni).load(profiles, catalogue.catalogueLast);
    const int profileIndex = ResolveProfile(profiles, options.profile);
    if (profileIndex < 0) {
        print(m_err, QStringLiteral("quillon-cli: unknown profile \"%1\" (see --list-profiles)\n")
                         .arg(options.profile));
        return 2;
    }
    const Profile& profile = profiles[static_cast<size_t>(profileIndex)];

    Overrides overrides;
    QString error;
    if (!overrides.Read(options, &error)) {
        print(m_err, QStringLiteral("quillon-cli: %1\n").arg(error));
        return 2;
    }
    if (overrides.clip && !options.mergeName.isEmpty()) {
        print(m_err, QStringLiteral("quillon-cli: --clip cannot be combined with --merge\n"));
        return 2;
    }

    Settings settings(m_places.settings);
    BuildContext context;
    context.clipMode = settings.clipModeAccuracy() ? ClipMode::Accuracy : ClipMode::Speed;
    context.outputFolder =
        options.outputDir.isEmpty()
            ? settings.outputDir()
            : QDir::toNativeSeparators(QFileInfo(options.outputDir).absoluteFilePath());
    context.exeFolder = m_places.mergeHolder;
    context.loudnessTarget =
        overrides.loudness ? *overrides.loudness : loudnessTargetAt(settings.loudness());
    if (!QFileInfo(context.outputFolder).isDir()) {
        print(m_err, QStringLiteral("quillon-cli: the output folder %1 does not exist\n")
                         .arg(context.outputFolder));
        return 2;
    }

    int failures = 0;
    auto fail = [&](const QString& what) {
        print(m_err, what + QLatin1Char('\n'));
        ++failures;
    };

    // Every input becomes a task, folders scanned as the window scans them.
    QStringList paths;
    for (const QString& input : options.inputs) {
        const QFileInfo info(input);
        if (info.isDir())
            paths += scanFolderForMedia(info.absoluteFilePath());
        else if (info.exists())
            paths << info.absoluteFilePath();
        else
            fail(QStringLiteral("%1: no such file or folder").arg(input));
    }
    // An input is read before its task is made only when the task needs facts of the source: a
    // profile that makes pictures fits only inputs with video and scales and pads them by the
    // source's size, and a merge adds up its members. A sound-only profile takes nothing from the
    // source, so those inputs are read once, by the worker that converts them.
    const bool merging = !options.mergeName.isEmpty();
    const bool readSources = merging || profile.Width != 0 || profile.Height != 0;
    SourceReader reader(m_module, paths, readSources);

    std::unique_ptr<media::ConversionEngine> engine = m_module.createEngine();
    m_engine = engine.get();
    struct EngineGone {
        media::ConversionEngine*& engine;
        ~EngineGone() { engine = nullptr; }
    } engineGone{m_engine};
    engine->setSplitEncoding(options.split);
    engine->setSetupOnWorkers(true); // the first file starts at once; refusals end as failures
    const int jobs = options.jobs > 0 ? options.jobs : qMax(1, QThread::idealThreadCount());

    // What a feed step did: all inputs are taken, more are ready now, or it waits for the reader.
    enum class Feed { Done, More, Waiting };
    // Runs the engine's task list to its end, drawing progress; returns the jobs' results. With
    // a feed, the run is open: the feed adds tasks (and jobs) while it converts, a slice at a
    // time between the events, and the engine starts with the first task.
    auto runPass = [&](std::vector<Job>& pass, const std::function<Feed(bool started)>& feed) {
        if (pass.empty() && !feed)
            return;
        if (m_interruptedBy)
            return;
        QEventLoop loop;
        m_passLoop = &loop;
        int redrawnLines = 0;
        auto redraw = [&](bool final) {
            if (!m_terminal)
                return;
            QString text;
            if (redrawnLines > 0)
                text += QStringLiteral("\x1b[%1F").arg(redrawnLines);
            for (const Job& j : pass) {
                const double p = j.total > 0 ? qBound(0.0, double(j.position) / j.total, 1.0)
                                 : j.state == Job::State::Done ? 1.0
                                                               : 0.0;
                const int filled = static_cast<int>(p * kBarWidth);
                const double elapsed =
                    j.state == Job::State::Running ? j.clock.elapsed() / 1000.0 : j.seconds;
                const double speed = elapsed > 0 ? j.position / 1e6 / elapsed : 0;
                const double left = speed > 0 ? (j.total - j.position) / 1e6 / speed : -1;
                QString status;
                switch (j.state) {
                case Job::State::Waiting:
                    status = QStringLiteral("waiting");
                    break;
                case Job::State::Running:
                    status = QStringLiteral("%1x  %2 left").arg(speed, 0, 'f', 1).arg(Clock(left));
                    break;
                case Job::State::Done:
                    status = QStringLiteral("done in %1").arg(Clock(j.seconds));
                    break;
                case Job::State::Failed:
                    status = QStringLiteral("failed");
                    break;
                }
                text += QStringLiteral("\x1b[2K%1 [%2%3] %4%  %5\n")
                            .arg(j.label.left(32), -32)
                            .arg(QString(filled, QLatin1Char('#')))
                            .arg(QString(kBarWidth - filled, QLatin1Char('.')))
                            .arg(static_cast<int>(p * 100), 3)
                            .arg(status);
            }
            redrawnLines = static_cast<int>(pass.size());
            print(m_err, text);
            (void) final;
        };
        engine->OnProgress = [&](int i, int64_t position, int64_t total) {
            if (i < 0 || i >= static_cast<int>(pass.size()))
                return;
            Job& j = pass[static_cast<size_t>(i)];
            if (j.state == Job::State::Waiting) {
                j.state = Job::State::Running;
                j.clock.start();
                if (!m_terminal)
                    print(m_err, QStringLiteral("converting %1 -> %2\n").arg(j.label, j.output));
            }
            j.position = position;
            j.total = total;
        };
        engine->OnTerminate = [&](const media::TaskEndInfo& info) {
            if (info.TaskIndex < 0) {
                loop.quit();
                return;
            }
            if (info.TaskIndex >= static_cast<int>(pass.size()))
                return;
            Job& j = pass[static_cast<size_t>(info.TaskIndex)];
            j.seconds = j.clock.isValid() ? j.clock.elapsed() / 1000.0 : 0;
            const bool ok = info.Finished && !info.Exception;
            j.state = ok ? Job::State::Done : Job::State::Failed;
            j.error = info.ErrorText;
            j.warning = info.WarningText;
            if (ok)
                j.position = j.total;
            if (!m_terminal)
                print(
                    m_err,
                    ok ? QStringLiteral("done %1 (%2 s)\n").arg(j.output).arg(j.seconds, 0, 'f', 1)
                       : QStringLiteral("failed %1: %2\n").arg(j.label, j.error));
            if (!m_terminal && !j.warning.isEmpty())
                print(m_err, QStringLiteral("warning: %1\n").arg(j.warning));
        };
        QTimer redrawTimer;
        QObject::connect(&redrawTimer, &QTimer::timeout, [&] { redraw(false); });
        redraw(false);
        redrawTimer.start(kRedrawMs);
        bool started = false;
        auto start = [&] {
            started = engine->start(jobs);
            if (!started) {
                for (Job& j : pass) {
                    j.state = Job::State::Failed;
                    j.error = engine->lastError();
                }
            }
            return started;
        };
        QObject feedContext; // receives the reader's news on this thread
        std::function<void()> feedStep = [&] {
            if (m_interruptedBy || !feed)
                return;
            const Feed state = feed(started);
            if (!started && !pass.empty() && !start()) {
                loop.quit();
                return;
            }
            if (state == Feed::Done) {
                reader.setNotify({});
                if (started)
                    engine->finishAdding(); // the run ends after the last task
                else
                    loop.quit(); // nothing to convert
            } else if (state == Feed::More) {
                QTimer::singleShot(0, &feedContext, feedStep);
            }
        };
        if (feed) {
            engine->setOpenRun(true);
            reader.setNotify(
                [&] { QMetaObject::invokeMethod(&feedContext, feedStep, Qt::QueuedConnection); });
            QTimer::singleShot(0, &feedContext, feedStep);
            loop.exec();
            reader.setNotify({});
            engine->setOpenRun(false);
        } else if (start()) {
            loop.exec();
        }
        m_passLoop = nullptr;
        redrawTimer.stop();
        redraw(true);
        engine->OnProgress = nullptr;
        engine->OnTerminate = nullptr;
    };

    // Makes the engine task of `t` with the output `output`, and its job in the pass.
    RunState run;
    QStringList mergeTemp;
    std::vector<Job> pass;
    auto addJob = [&](const TaskRecord& t, const TaskRecord& owner,
                      const std::optional<media::OutputOptions>& output) {
        const media::InputOptions input = buildInputOptions(t, context.clipMode);
        const int index = addTaskInput(*engine, engine->tasksCount(), input, true);
        if (index < 0) {
            fail(QStringLiteral("%1: %2").arg(t.SourceFile, engine->lastError()));
            return;
        }
        if (!output || !setTaskOutput(*engine, run, mergeTemp, owner, index, *output)) {
            fail(QStringLiteral("%1: %2").arg(t.SourceFile, engine->lastError()));
            return;
        }
        Job job;
        job.label = t.FileName;
        job.output = output->FileName;
        pass.push_back(job);
    };

    TaskIdCounter ids;
    TaskRecord mergeTask;
    if (merging) {
        // A merge is made from all its members: every input is read first.
        QEventLoop wait;
        m_passLoop = &wait;
        reader.setNotify([&] {
            QMetaObject::invokeMethod(
                &wait,
                [&] {
                    if (reader.allReady())
                        wait.quit();
                },
                Qt::QueuedConnection);
        });
        if (!reader.allReady())
            wait.exec();
        reader.setNotify({});
        m_passLoop = nullptr;
        if (m_interruptedBy)
            return endInterrupted({});
        std::vector<TaskRecord> tasks;
        for (size_t i = 0; i < size_t(paths.size()); ++i) {
            SourceReader::Result r = reader.take(i);
            if (!r.ok) {
                fail(QStringLiteral("%1: %2").arg(paths[qsizetype(i)], r.error));
                continue;
            }
            r.task.TaskID = ids.next();
            tasks.push_back(std::move(r.task));
        }
        if (!tasks.empty()) {
            mergeTask = newTaskRecord(options.mergeName, QFileInfo(options.mergeName).fileName(),
                                      ids.next());
            mergeTask.IsMerge = true;
            mergeTask.Duration = 0;
            for (const TaskRecord& m : tasks) {
                mergeTask.Duration += qMax<int64_t>(m.Duration, 0);
                mergeTask.HasAudio |= m.HasAudio;
                mergeTask.HasVideo |= m.HasVideo;
                if (mergeTask.SourceWidth + mergeTask.SourceHeight == 0 &&
                    m.SourceWidth + m.SourceHeight > 0 && m.HasVideo) {
                    mergeTask.SourceWidth = m.SourceWidth;
                    mergeTask.SourceHeight = m.SourceHeight;
                }
            }
            if (!profileFitsTask(profile, mergeTask)) {
                fail(QStringLiteral("%1: the profile \"%2\" makes video and no input has any")
                         .arg(options.mergeName, profile.Name));
                tasks.clear();
            } else {
                copyProfileIntoTask(profile, profileIndex, mergeTask);
                overrides.ApplyTo(mergeTask);
            }
        }
        if (!tasks.empty()) {
            // Sizes and rates the encoder cannot take are refused before anything is converted.
            TaskRecord probeCopy = mergeTask;
            const std::optional<media::OutputOptions> output =
                buildOutputOptions(probeCopy, context);
            const QString problem = output ? videoSettingsProblem(*output) : QString();
            if (!problem.isEmpty()) {
                print(m_err, QStringLiteral("quillon-cli: %1\n").arg(problem));
                return 2;
            }
        }
        // First pass: every member on its own, in the merge's settings.
        for (TaskRecord& t : tasks) {
            mergeTask.SourceWidth = t.SourceWidth;
            mergeTask.SourceHeight = t.SourceHeight;
            addJob(t, mergeTask, buildOutputOptions(mergeTask, context));
        }
        runPass(pass, {});
    } else {
        // Every input on its own, each task handed to the engine as soon as it is made: the
        // first conversion starts at once, however long the list.
        size_t next = 0;
        QString refusal;
        auto feed = [&](bool started) {
            QElapsedTimer slice;
            slice.start();
            while (next < size_t(paths.size())) {
                if (!reader.ready(next))
                    return Feed::Waiting;
                if (slice.elapsed() >= kFeedSliceMs)
                    return Feed::More;
                SourceReader::Result r = reader.take(next);
                const QString& path = paths[qsizetype(next++)];
                if (!r.ok) {
                    fail(QStringLiteral("%1: %2").arg(path, r.error));
                    continue;
                }
                TaskRecord& t = r.task;
                t.TaskID = ids.next();
                if (!profileFitsTask(profile, t)) {
                    fail(QStringLiteral("%1: the profile \"%2\" makes video and the file has none")
                             .arg(t.SourceFile, profile.Name));
                    continue;
                }
                copyProfileIntoTask(profile, profileIndex, t);
                overrides.ApplyTo(t);
                const std::optional<media::OutputOptions> output = buildOutputOptions(t, context);
                // Sizes and rates the encoder cannot take are refused before anything is
                // converted. They come from the profile and the options alone, so the first task
                // that fits shows them.
                const QString problem = output ? videoSettingsProblem(*output) : QString();
                if (!problem.isEmpty() && pass.empty() && !started) {
                    refusal = problem;
                    return Feed::Done;
                }
                if (!problem.isEmpty()) {
                    fail(QStringLiteral("%1: %2").arg(t.SourceFile, problem));
                    continue;
                }
                addJob(t, t, output);
                if (!started && !pass.empty())
                    return Feed::More; // start the engine before adding the rest
            }
            return Feed::Done;
        };
        runPass(pass, feed);
        if (!refusal.isEmpty()) {
            print(m_err, QStringLiteral("quillon-cli: %1\n").arg(refusal));
            return 2;
        }
        // Inputs the run never took (the engine would not start) are failures too.
        for (; next < size_t(paths.size()) && !m_interruptedBy; ++next)
            fail(QStringLiteral("%1: not converted").arg(paths[qsizetype(next)]));
    }
    if (m_interruptedBy) {
        QStringList unfinished = mergeTemp;
        for (const Job& j : pass)
            if (j.state != Job::State::Done)
                unfinished << j.output;
        return endInterrupted(unfinished);
    }

    std::vector<Job> results;
    for (const Job& j : pass) {
        if (j.state != Job::State::Done)
            fail(QStringLiteral("%1: %2").arg(
                j.label, j.error.isEmpty() ? QStringLiteral("not converted") : j.error));
        else if (!merging)
            results.push_back(j);
    }

    const bool interrupted = (m_interruptedBy != 0);
    // Joining pass: the converted pieces copied in order into one file.
    if (merging && !mergeTemp.isEmpty() && interrupted) {
        for (const QString& temp : mergeTemp)
            if (!temp.trimmed().isEmpty())
                QFile::remove(temp);
    } else if (merging && !mergeTemp.isEmpty()) {
        engine->clearTasks();
        context.finalPhase = true;
        context.joinInputs = true;
        run.FinalPhase = true;
        run.JoinInputs = true;
        TaskRecord piece;
        int index = -1;
        for (int i = 0; i < static_cast<int>(pass.size()) && i < mergeTemp.size(); ++i) {
            if (pass[static_cast<size_t>(i)].state != Job::State::Done)
                continue; // a piece that failed is left out, the join has fewer pieces
            piece.SourceFile = piece.OutputName = mergeTemp[i];
            index = addTaskInput(*engine, index, buildInputOptions(piece, ClipMode::Accuracy),
                                 index < 0);
        }
        std::vector<Job> join;
        if (index >= 0) {
            TaskRecord joinTask = makeJoinTask(mergeTask, ids.next());
            const std::optional<media::OutputOptions> output =
                buildOutputOptions(joinTask, context);
            QStringList unused;
            if (output && setTaskOutput(*engine, run, unused, joinTask, index, *output)) {
                Job job;
                job.label = options.mergeName;
                job.output = output->FileName;
                join.push_back(job);
            } else {
                fail(QStringLiteral("%1: %2").arg(options.mergeName, engine->lastError()));
            }
        }
        runPass(join, {});
        if (m_interruptedBy) {
            QStringList unfinished = mergeTemp;
            for (const Job& j : join)
                if (j.state != Job::State::Done)
                    unfinished << j.output;
            return endInterrupted(unfinished);
        }
        for (const Job& j : join) {
            if (j.state == Job::State::Done)
                results.push_back(j);
            else
                fail(QStringLiteral("%1: %2").arg(j.label, j.error));
        }
        for (const QString& temp : mergeTemp)
            if (!temp.trimmed().isEmpty())
                QFile::remove(temp);
    }

    engine.reset(); // removes the empty outputs of tasks that never ran
    for (const Job& j : results)
        if (!j.warning.isEmpty())
            print(m_err, QStringLiteral("%1: warning: %2\n").arg(j.label, j.warning));
    if (interrupted)
        print(m_err, QStringLiteral("quillon-cli: interrupted\n"));
    print(m_err, QStringLiteral("%1 converted, %2 failed\n").arg(results.size()).arg(failures));
    for (const Job& j : results)
        print(m_out, j.output + QLatin1Char('\n'));
    return failures || interrupted ? 1 : 0;
}

} // namespace quillon::cli
