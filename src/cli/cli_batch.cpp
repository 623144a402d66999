#include "cli_batch.h"

#include "conversion/merge_join.h"
#include "conversion/run_log.h"
#include "core/clock_text.h"
#include "core/settings.h"
#include "profiles/profile_apply.h"
#include "profiles/profile_menu_logic.h"
#include "profiles/quality_overrides.h"
#include "profiles/user_profiles.h"
#include "tasks/probed_task.h"
#include "tasks/source_reader.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>
#include <algorithm>

namespace quillon::cli {

namespace {

constexpr int kRedrawMs = 200;
constexpr int kBarWidth = 24;
// Tasks made from paths alone are queued in slices of this long, so Ctrl+C is answered meanwhile.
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

// "hh:mm:ss" of whole seconds, rounded; "--:--:--" when unknown.
QString Clock(double seconds)
{
    return clockTextOr(seconds * 1e6, u"--:--:--", ClockFraction::None, ClockRounding::Nearest);
}

// The option that names each quality field (in the order of QualityOverrides::Field).
const char* const kFieldOptions[] = {
    "--audio-bitrate", "--sample-rate", "--channels", "--volume", "--size",     "--video-bitrate",
    "--frame-rate",    "--loudness",    "--clip",     "--clip",   "--bit-depth"};

// One line per engine task of the pass (name, bar, percent, state), over the lines drawn before.
QString ProgressLines(const std::vector<RunEntry>& entries, int redrawnLines)
{
    QString text;
    if (redrawnLines > 0)
        text += QStringLiteral("\x1b[%1F").arg(redrawnLines);
    for (const RunEntry& j : entries) {
        const bool running = j.position >= 0 && !j.ended;
        const double p = j.total > 0   ? qBound(0.0, double(j.position) / j.total, 1.0)
                         : j.converted ? 1.0
                                       : 0.0;
        const int filled = static_cast<int>(p * kBarWidth);
        const double elapsed = running ? j.clock.elapsed() / 1000.0 : j.seconds;
        const double speed = elapsed > 0 ? std::max<int64_t>(j.position, 0) / 1e6 / elapsed : 0;
        const double left = speed > 0 ? (j.total - j.position) / 1e6 / speed : -1;
        const QString status =
            j.converted ? QStringLiteral("done in %1").arg(Clock(j.seconds))
            : j.ended   ? QStringLiteral("failed")
            : running   ? QStringLiteral("%1x  %2 left").arg(speed, 0, 'f', 1).arg(Clock(left))
                        : QStringLiteral("waiting");
        text += QStringLiteral("\x1b[2K%1 [%2%3] %4%  %5\n")
                    .arg(j.source.left(32), -32)
                    .arg(QString(filled, QLatin1Char('#')))
                    .arg(QString(kBarWidth - filled, QLatin1Char('.')))
                    .arg(static_cast<int>(p * 100), 3)
                    .arg(status);
    }
    return text;
}

// One input of the run: the path as the command line or the list gave it (folders' files under
// the folder as given), which orders the shares alike on every machine, and where it is here.
struct Input {
    QString given;
    QString path; // absolute; empty when nothing is there
    QString root; // the folder given that it was found in (native); empty for a file given
};

// The inputs as given, in their order, folders scanned.
std::vector<Input> ExpandInputs(const QStringList& inputs)
{
    std::vector<Input> expanded;
    for (const QString& input : inputs) {
        const QFileInfo info(input);
        if (!info.isDir()) {
            expanded.push_back({input, info.exists() ? info.absoluteFilePath() : QString(), {}});
            continue;
        }
        QString folder = input;
        while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
            folder.chop(1);
        const QDir dir(info.absoluteFilePath());
        for (const QString& file : scanFolderForMedia(info.absoluteFilePath()))
            expanded.push_back(
                {folder + QLatin1Char('/') + dir.relativeFilePath(QDir::fromNativeSeparators(file)),
                 QFileInfo(file).absoluteFilePath(),
                 QDir::toNativeSeparators(info.absoluteFilePath())});
    }
    return expanded;
}

// The paths of a --files-from list: one a line or NUL-terminated, names as the file system's
// bytes; empty entries (and a line's carriage return) are dropped.
QStringList ListedPaths(const QByteArray& bytes, bool nullSeparated)
{
    QStringList paths;
    for (QByteArray entry : bytes.split(nullSeparated ? '\0' : '\n')) {
        if (!nullSeparated && entry.endsWith('\r'))
            entry.chop(1);
        if (!entry.isEmpty())
            paths << QFile::decodeName(entry);
    }
    return paths;
}

} // namespace

Batch::Batch(media::MediaModule* module, platform::AppFolders folders, FILE* out, FILE* err,
             bool terminal)
    : m_module(module), m_folders(std::move(folders)), m_out(out), m_err(err), m_terminal(terminal)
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
    if (m_run)
        m_run->stop(false);
    if (m_loop)
        m_loop->quit();
}

bool Batch::loadProfiles(CatalogueResult& catalogue)
{
    // As the window loads them: the catalogue, then the user's profiles.
    catalogue = loadCatalogue(m_folders.programFolder + QStringLiteral("format.dat"));
    if (!catalogue.ok()) {
        print(m_err, QStringLiteral("quillon-cli: cannot read the profile catalogue: %1\n")
                         .arg(catalogue.error));
        return false;
    }
    UserProfileStore(m_folders.userIni()).load(catalogue.profiles, catalogue.catalogueLast);
    return true;
}

int Batch::listProfiles()
{
    CatalogueResult catalogue;
    if (!loadProfiles(catalogue))
        return kExitCannotRun;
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
    std::unique_ptr<media::MediaProbe> probe = m_module->createProbe();
    int failures = 0;
    for (const QString& file : files) {
        if (!probe->open(QFileInfo(file).absoluteFilePath())) {
            print(m_err, QStringLiteral("%1: %2\n").arg(file, probe->lastError()));
            ++failures;
            continue;
        }
        QString report = probe->report().replace(QLatin1String("\r\n"), QLatin1String("\n"));
        if (!report.endsWith('\n'))
            report += '\n';
        print(m_out, files.size() > 1 ? report + '\n' : report);
        probe->close();
    }
    return failures ? 1 : 0;
}

int Batch::convert(const CliOptions& options)
{
    CatalogueResult catalogue;
    if (!loadProfiles(catalogue))
        return kExitCannotRun;
    const int profileIndex = ResolveProfile(catalogue.profiles, options.profile);
    if (profileIndex < 0) {
        print(m_err, QStringLiteral("quillon-cli: unknown profile \"%1\" (see --list-profiles)\n")
                         .arg(options.profile));
        return 2;
    }
    const Profile& profile = catalogue.profiles[static_cast<size_t>(profileIndex)];

    QualityOverrides overrides;
    QualityOverrides::Field bad{};
    QString badText;
    if (!overrides.read(options.quality, &bad, &badText)) {
        print(m_err, QStringLiteral("quillon-cli: %1: \"%2\" is not a valid value\n")
                         .arg(QLatin1String(kFieldOptions[int(bad)]), badText));
        return 2;
    }
    const bool merging = !options.mergeName.isEmpty();
    if (overrides.clip && merging) {
        print(m_err, QStringLiteral("quillon-cli: --clip cannot be combined with --merge\n"));
        return 2;
    }

    Settings settings({m_folders.settingsFolder, m_folders.programFolder, m_folders.outputFolder,
                       m_folders.snapshotFolder});
    BuildContext context;
    context.clipMode = settings.clipModeAccuracy() ? ClipMode::Accuracy : ClipMode::Speed;
    context.outputFolder =
        options.outputDir.isEmpty()
            ? settings.outputDir()
            : QDir::toNativeSeparators(QFileInfo(options.outputDir).absoluteFilePath());
    context.exeFolder = QDir::cleanPath(m_folders.mergeFolder + QStringLiteral("/..")) + '/';
    context.loudnessTarget =
        overrides.loudness ? *overrides.loudness : loudnessTargetAt(settings.loudness());
    context.namePattern = options.pattern;
    context.besideSource = options.besideSource;
    context.existing = options.existing;
    context.folderCovers = options.folderCovers && settings.folderCovers();
    context.coverMaxSide =
        options.coverSize >= 0 ? options.coverSize : std::max(0, settings.coverMaxSize());
    context.replayGain = options.replayGain || settings.replayGain();
    context.verifyOutputs = options.verify || settings.verifyOutputs();
    context.trashSources = options.trashSources || settings.trashSources();
    if (!QFileInfo(context.outputFolder).isDir()) {
        print(m_err, QStringLiteral("quillon-cli: the output folder %1 does not exist\n")
                         .arg(context.outputFolder));
        return 2;
    }

    // The inputs: the command line's, then the list's; this run's share of them.
    QStringList inputs = options.inputs;
    if (!options.filesFrom.isEmpty()) {
        QFile list;
        const bool standardInput = options.filesFrom == QLatin1String("-");
        const bool opened =
            standardInput ? list.open(stdin, QIODevice::ReadOnly)
                          : (list.setFileName(options.filesFrom), list.open(QIODevice::ReadOnly));
        const QByteArray bytes = opened ? list.readAll() : QByteArray();
        if (!opened || list.error() != QFileDevice::NoError) {
            print(m_err, QStringLiteral("quillon-cli: cannot read the list %1: %2\n")
                             .arg(options.filesFrom, list.errorString()));
            return kExitCannotRun;
        }
        inputs += ListedPaths(bytes, options.nullSeparated);
    }
    std::vector<Input> share = ExpandInputs(inputs);
    if (options.shardCount > 0) {
        // Shares are taken from the inputs in the order of their given paths, which every
        // machine sees alike whatever order its command line or list has.
        std::stable_sort(share.begin(), share.end(),
                         [](const Input& a, const Input& b) { return a.given < b.given; });
        std::vector<Input> mine;
        for (size_t i = size_t(options.shardIndex - 1); i < share.size();
             i += size_t(options.shardCount))
            mine.push_back(share[i]);
        share = std::move(mine);
    }

    std::unique_ptr<media::ConversionEngine> engine = m_module->createEngine();
    engine->setSplitEncoding(options.split);
    engine->setSetupOnWorkers(true); // the first file starts at once; refusals end as failures
    ConversionRun run(*engine);
    RunLog log(run, *engine);
    if (!options.logFile.isEmpty()) {
        QStringList header{QStringLiteral("Program: quillon-cli"),
                           QStringLiteral("Profile: %1").arg(profile.Name),
                           QStringLiteral("Output folder: %1").arg(context.outputFolder)};
        if (options.shardCount > 0)
            header
                << QStringLiteral("Share: %1/%2").arg(options.shardIndex).arg(options.shardCount);
        log.setHeaderLines(header);
        if (!log.open(options.logFile)) {
            print(m_err, QStringLiteral("quillon-cli: cannot write the log %1: %2\n")
                             .arg(options.logFile, log.error()));
            return kExitCannotRun;
        }
    }

    // --json: one object a line on the standard output.
    const auto json = [&](QJsonObject object) {
        if (options.json)
            print(m_out, QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)) +
                             QLatin1Char('\n'));
    };
    int failures = 0;
    auto fail = [&](const QString& what) {
        print(m_err, what + QLatin1Char('\n'));
        ++failures;
    };
    // A source kept out of the run before the engine converted it.
    const auto refuse = [&](const QString& source, const QString& reason, bool logged = false) {
        fail(QStringLiteral("%1: %2").arg(source, reason));
        if (!logged)
            log.noteRefused(source, reason);
        json({{"event", "result"}, {"source", source}, {"status", "refused"}, {"reason", reason}});
    };

    // Every input of the share becomes a task, in the order of their given paths; each file keeps
    // the folder it was found in (its <folder> in a name pattern).
    QStringList paths;
    QStringList roots;
    for (const Input& input : share) {
        if (input.path.isEmpty()) {
            refuse(input.given, QStringLiteral("no such file or folder"));
        } else {
            paths << input.path;
            roots << input.root;
        }
    }
    // Inputs are read first only when their tasks need facts of the source (a picture's size, a
    // merge's lengths, tags for names, a CUE sheet's tracks); the engine's worker reads the
    // others.
    const bool readSources = merging || profile.Width != 0 || profile.Height != 0 ||
                             !options.pattern.isEmpty() ||
                             std::any_of(paths.cbegin(), paths.cend(), isCueSheetPath);

    TaskIdCounter ids;
    run.setTaskIds(&ids);
    run.setContext(context);
    run.setSimultaneous(options.jobs > 0 ? options.jobs : qMax(1, QThread::idealThreadCount()));
    run.joinTimer().setInterval(0);
    QEventLoop loop;
    m_run = &run;
    m_loop = &loop;
    const auto detach = qScopeGuard([this] { m_run = nullptr, m_loop = nullptr; });

    // A terminal shows the pass's tasks, redrawn in place; elsewhere a line per start and end.
    // A pass's end tells its failures and keeps its outputs (not a merge's pieces).
    std::vector<RunEntry> results;
    int redrawnLines = 0;
    std::vector<int64_t> lastReported; // by entry: the position --json told last
    const auto redraw = [&] {
        if (m_terminal && !options.json)
            print(m_err, ProgressLines(run.entries(),
                                       std::exchange(redrawnLines, int(run.entries().size()))));
        if (!options.json)
            return;
        lastReported.resize(run.entries().size(), -1);
        for (size_t i = 0; i < run.entries().size(); ++i) {
            const RunEntry& j = run.entries()[i];
            if (j.ended || j.position < 0 || j.position == lastReported[i])
                continue;
            lastReported[i] = j.position;
            json({{"event", "progress"},
                  {"index", int(i)},
                  {"source", j.sourceFile.isEmpty() ? j.source : j.sourceFile},
                  {"output", j.output},
                  {"position", j.position / 1e6},
                  {"duration", j.total > 0 ? j.total / 1e6 : 0.0},
                  {"percent",
                   j.total > 0 ? qBound(0.0, 100.0 * j.position / j.total, 100.0) : -1.0}});
        }
    };
    const auto endPass = [&] {
        redraw();
        redrawnLines = 0;
        for (const RunEntry& j : run.entries()) {
            if (!j.converted)
                fail(QStringLiteral("%1: %2").arg(
                    j.source, j.error.isEmpty() ? QStringLiteral("not converted") : j.error));
            else if (!merging || run.phase() == RunPhase::Joining)
                results.push_back(j);
        }
    };
    QObject::connect(&run, &ConversionRun::taskStarted, [&](int i) {
        const RunEntry& j = run.entries()[size_t(i)];
        json({{"event", "start"},
              {"index", i},
              {"source", j.sourceFile.isEmpty() ? j.source : j.sourceFile},
              {"output", j.output},
              {"profile", j.profile}});
        if (!m_terminal && !options.json)
            print(m_err, QStringLiteral("converting %1 -> %2\n").arg(j.source, j.output));
    });
    QObject::connect(&run, &ConversionRun::taskEnded, [&](int i, const media::TaskEndInfo& info) {
        const RunEntry& j = run.entries()[size_t(i)];
        const bool piece = j.mergeGroup >= 0 && run.phase() != RunPhase::Joining;
        QJsonObject result{{"event", piece && j.converted ? "piece" : "result"},
                           {"index", i},
                           {"source", j.sourceFile.isEmpty() ? j.source : j.sourceFile},
                           {"status", j.converted    ? "converted"
                                      : info.Refused ? "refused"
                                                     : "failed"},
                           {"seconds", j.seconds}};
        if (j.converted || QFileInfo::exists(j.output))
            result.insert(QStringLiteral("output"), j.output);
        if (!j.error.isEmpty())
            result.insert(QStringLiteral("reason"), j.error);
        if (!j.warning.isEmpty())
            result.insert(QStringLiteral("warning"), j.warning);
        json(result);
        if (m_terminal || options.json)
            return;
        print(m_err,
              j.converted
                  ? QStringLiteral("done %1 (%2 s)\n").arg(j.output).arg(j.seconds, 0, 'f', 1)
                  : QStringLiteral("failed %1: %2\n").arg(j.source, j.error));
        if (!j.warning.isEmpty())
            print(m_err, QStringLiteral("warning: %1\n").arg(j.warning));
    });
    QObject::connect(&run, &ConversionRun::passEnded, endPass);
    // A terminal hears of skipped files at the end, below the redrawn lines.
    const auto skipLine = [](const SkippedTask& skip) {
        return QStringLiteral("skipped %1: %2 exists\n").arg(skip.source, skip.output);
    };
    QObject::connect(&run, &ConversionRun::taskSkipped, [&](int i) {
        const SkippedTask& skip = run.skipped()[size_t(i)];
        json({{"event", "result"},
              {"source", skip.source},
              {"status", "skipped"},
              {"output", skip.output}});
        if (!m_terminal)
            print(m_err, skipLine(skip));
    });
    QObject::connect(&run, &ConversionRun::joinRefused, [&] {
        fail(QStringLiteral("%1: %2").arg(options.mergeName, engine->lastError()));
    });
    QObject::connect(&run, &ConversionRun::finished, &loop, &QEventLoop::quit);
    QTimer redrawTimer;
    QObject::connect(&redrawTimer, &QTimer::timeout, redraw);
    redrawTimer.start(kRedrawMs);

    // Inputs become tasks in list order, each queued at once: the first starts the run, the rest
    // join it. Sizes and rates the encoder cannot take come from the profile and the options:
    // the first task shows them and nothing is converted. A merge waits for all its members.
    bool started = false;
    qsizetype taken = 0; // inputs handed to take()
    QString refusal;
    QList<TaskRecord> members;
    const auto refusedSettings = [&](TaskRecord t) {
        const std::optional<media::OutputOptions> output = buildOutputOptions(t, context);
        refusal = output ? videoSettingsProblem(*output) : QString();
        return !refusal.isEmpty();
    };
    const auto takeTask = [&](TaskRecord t) {
        if (m_interruptedBy || !refusal.isEmpty() || (!started && run.queuedCount() > 0))
            return; // interrupted, refused, or the engine would not start
        t.TaskID = ids.next();
        if (merging)
            return members.push_back(t);
        if (!profileFitsTask(profile, t))
            return refuse(t.SourceFile, QStringLiteral("the profile \"%1\" makes video and the "
                                                       "file has none")
                                            .arg(profile.Name));
        copyProfileIntoTask(profile, profileIndex, t);
        overrides.applyTo(t);
        if (!started && run.queuedCount() == 0 && refusedSettings(t))
            return loop.quit();
        if (const QString why = run.queueTask(t); !why.isEmpty())
            return refuse(t.SourceFile, why, true); // the run told the log
        // The engine starts with the first task it converts (a skipped one gives it none).
        if (!started && run.queuedCount() > 0 && !(started = run.start()))
            loop.quit();
    };
    const auto take = [&](const SourceReading& r) {
        if (m_interruptedBy || !refusal.isEmpty() || (!started && run.queuedCount() > 0))
            return;
        ++taken;
        if (!r.ok)
            return refuse(r.path, r.error);
        const QString root = roots.value(r.index);
        TaskRecord first = r.task;
        first.AddedRoot = root;
        takeTask(first);
        for (TaskRecord t : r.moreTasks) {
            t.AddedRoot = root;
            takeTask(t);
        }
    };
    // All inputs are taken: the run ends after its last task, or at once without any.
    const auto endOfList = [&] {
        if (merging && !members.isEmpty() && !m_interruptedBy) {
            TaskRecord merge = makeMergeTask(options.mergeName, members, ids.next());
            merge.FileName = options.mergeName; // names the joining task's lines
            if (!profileFitsTask(profile, merge)) {
                fail(QStringLiteral("%1: the profile \"%2\" makes video and no input has any")
                         .arg(options.mergeName, profile.Name));
            } else {
                copyProfileIntoTask(profile, profileIndex, merge);
                overrides.applyTo(merge);
                // First pass: every member on its own, in the merge's settings.
                if (!refusedSettings(merge) && !run.queueMergeTask(merge, members)) {
                    run.discardQueued();
                    fail(QStringLiteral("%1: %2").arg(options.mergeName, engine->lastError()));
                } else if (refusal.isEmpty()) {
                    started = run.start();
                }
            }
        }
        if (!started)
            loop.quit();
        else if (!merging)
            run.finishAdding();
    };

    SourceReader reader([this] { return m_module->createProbe(); });
    QObject::connect(&reader, &SourceReader::sourceRead, take);
    QObject::connect(&reader, &SourceReader::finished, endOfList);
    run.setOpenRun(!merging);
    qsizetype next = 0;
    QTimer feed; // sources made from their paths alone, a slice at a time
    QObject::connect(&feed, &QTimer::timeout, [&] {
        QElapsedTimer slice;
        slice.start();
        for (; next < paths.size() && slice.elapsed() < kFeedSliceMs; ++next) {
            const QString native = QDir::toNativeSeparators(paths[next]);
            SourceReading reading;
            reading.index = next;
            reading.path = paths[next];
            reading.ok = true;
            reading.task = newTaskRecord(native, QFileInfo(native).fileName(), -1);
            take(reading);
        }
        if (next >= paths.size()) {
            feed.stop();
            endOfList();
        }
    });
    if (readSources)
        reader.read(paths);
    else
        feed.start(0);
    if (!m_interruptedBy)
        loop.exec();
    feed.stop();
    reader.cancel();
    redrawTimer.stop();
    run.setOpenRun(false);
    if (!refusal.isEmpty()) {
        run.stop(true);
        run.discardQueued();
        print(m_err, QStringLiteral("quillon-cli: %1\n").arg(refusal));
        json({{"event", "summary"}, {"converted", 0}, {"failed", 0}, {"status", kExitCommandLine}});
        return kExitCommandLine;
    }
    if (m_interruptedBy) {
        run.stop(true); // the workers have closed their files when this returns
        for (const RunEntry& entry : run.entries())
            if (!entry.converted)
                QFile::remove(entry.output);
        run.close(); // a merge's pieces go
        print(m_err, QStringLiteral("quillon-cli: interrupted, unfinished output removed\n"));
        json({{"event", "summary"},
              {"converted", int(results.size())},
              {"failed", failures},
              {"status", 128 + m_interruptedBy}});
        return 128 + m_interruptedBy;
    }
    // Inputs the run never took (the engine would not start) are failures too.
    for (; !merging && taken < paths.size(); ++taken)
        refuse(paths[taken], QStringLiteral("not converted"));
    run.close();
    run.release();
    engine.reset(); // removes the empty outputs of tasks that never ran
    for (const RunEntry& j : results)
        if (!j.warning.isEmpty())
            print(m_err, QStringLiteral("%1: warning: %2\n").arg(j.source, j.warning));
    const size_t skipped = run.skipped().size();
    for (const SkippedTask& skip : run.skipped())
        if (m_terminal)
            print(m_err, skipLine(skip));
    print(m_err,
          skipped > 0
              ? QStringLiteral("%1 converted, %2 skipped, %3 failed\n")
                    .arg(results.size())
                    .arg(skipped)
                    .arg(failures)
              : QStringLiteral("%1 converted, %2 failed\n").arg(results.size()).arg(failures));
    const int status = failures ? kExitSomeFailed : kExitConverted;
    if (options.json)
        json({{"event", "summary"},
              {"converted", int(results.size())},
              {"skipped", int(skipped)},
              {"failed", failures},
              {"status", status}});
    else
        for (const RunEntry& j : results)
            print(m_out, j.output + QLatin1Char('\n'));
    return status;
}

} // namespace quillon::cli
