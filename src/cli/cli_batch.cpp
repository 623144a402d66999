/*
 * Carries out the command-line program's jobs over the media module: listing profiles, probing
 * files and converting. convert checks everything it can (profile, quality values, --clip against
 * --merge, output folder, input list, log file) before the feeder starts. It then wires a
 * conversion run, log, feeder and console or JSON reporters together and runs a local event loop
 * until the feeder finishes. m_feeder is set only for the span of that loop, so interrupt at any
 * other time merely records the signal. print flushes after each write, so progress on err and
 * results on out appear at once.
 */
#include "cli_batch.h"

#include "conversion/run_console_lines.h"
#include "conversion/run_json_events.h"
#include "conversion/run_log.h"
#include "core/settings.h"
#include "profiles/profile_apply.h"
#include "profiles/profile_menu_logic.h"
#include "profiles/quality_overrides.h"
#include "profiles/user_profiles.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QScopeGuard>
#include <QThread>

namespace quillon::cli {

namespace {

// The option that names each quality field (in the order of QualityOverrides::Field).
const char* const kFieldOptions[] = {
    "--audio-bitrate", "--sample-rate", "--channels", "--volume", "--size",     "--video-bitrate",
    "--frame-rate",    "--loudness",    "--clip",     "--clip",   "--bit-depth"};

} // namespace

Batch::Batch(media::MediaModule* module, platform::AppFolders folders, FILE* out, FILE* err,
             bool terminal)
    : m_module(module), m_folders(std::move(folders)), m_out(out), m_err(err), m_terminal(terminal)
{
}

void Batch::print(FILE* stream, const QString& text)
{
    // Converts to the locale's 8-bit encoding and flushes at once, so lines on the two streams
    // appear in the order they were printed.
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}

void Batch::interrupt(int signalNumber)
{
    // Only the first signal counts: a second SIGINT during the wind-down neither changes the exit
    // status nor interrupts the feeder again.
    if (m_interruptedBy != 0)
        return;
    m_interruptedBy = signalNumber;
    if (m_feeder)
        m_feeder->interrupt();
}

bool Batch::loadProfiles(CatalogueResult& catalogue)
{
    catalogue = loadCatalogueAndUserProfiles(m_folders.programFolder + QStringLiteral("format.dat"),
                                             m_folders.userIni());
    if (!catalogue.ok()) {
        print(m_err, QStringLiteral("quillon-cli: cannot read the profile catalogue: %1\n")
                         .arg(catalogue.error));
        return false;
    }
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
        // A file that cannot be opened is reported and skipped. The others are still probed, and
        // any failure makes the status 1.
        if (!probe->open(QFileInfo(file).absoluteFilePath())) {
            print(m_err, QStringLiteral("%1: %2\n").arg(file, probe->lastError()));
            ++failures;
            continue;
        }
        QString report = probe->report().replace(QLatin1String("\r\n"), QLatin1String("\n"));
        if (!report.endsWith('\n'))
            report += '\n';
        // With more than one file, an empty line follows each report so the reports stay apart.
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
    const int profileIndex = profileByNameOrIndex(catalogue.profiles, options.profile);
    if (profileIndex < 0) {
        print(m_err, QStringLiteral("quillon-cli: unknown profile \"%1\" (see --list-profiles)\n")
                         .arg(options.profile));
        return 2;
    }
    const Profile& profile = catalogue.profiles[static_cast<size_t>(profileIndex)];

    QualityOverrides overrides;
    QualityOverrides::Field bad{};
    QString badText;
    // bad indexes kFieldOptions, whose two --clip entries cover the start and end fields alike.
    if (!overrides.read(options.quality, &bad, &badText)) {
        print(m_err, QStringLiteral("quillon-cli: %1: \"%2\" is not a valid value\n")
                         .arg(QLatin1String(kFieldOptions[int(bad)]), badText));
        return 2;
    }
    if (overrides.clip && !options.batch.mergeName.isEmpty()) {
        print(m_err, QStringLiteral("quillon-cli: --clip cannot be combined with --merge\n"));
        return 2;
    }

    Settings settings({m_folders.settingsFolder, m_folders.programFolder, m_folders.outputFolder,
                       m_folders.snapshotFolder});
    BuildContext context = batchContext(options.batch, settings, m_folders.mergeFolder);
    // A --loudness value replaces the target that batchContext took from the settings.
    if (overrides.loudness)
        context.loudnessTarget = *overrides.loudness;
    // The folder is checked before the inputs are read or an engine is made, so a wrong folder
    // ends the run with status 2 and nothing done.
    if (!QFileInfo(context.outputFolder).isDir()) {
        print(m_err, QStringLiteral("quillon-cli: the output folder %1 does not exist\n")
                         .arg(context.outputFolder));
        return 2;
    }

    // The inputs: the command line's, then the list's; this run's share of them.
    std::vector<BatchInput> share;
    QString listError;
    if (!batchInputs(options.inputs, options.batch, &share, &listError)) {
        print(m_err, QStringLiteral("quillon-cli: cannot read the list %1: %2\n")
                         .arg(options.batch.filesFrom, listError));
        return kExitCannotRun;
    }

    std::unique_ptr<media::ConversionEngine> engine = m_module->createEngine();
    engine->setSplitEncoding(options.batch.split);
    engine->setSetupOnWorkers(true); // the first file starts at once; refusals end as failures
    ConversionRun run(*engine);
    RunLog log(run, *engine);
    if (!options.batch.logFile.isEmpty()) {
        QStringList header{QStringLiteral("Program: quillon-cli"),
                           QStringLiteral("Profile: %1").arg(profile.Name),
                           QStringLiteral("Output folder: %1").arg(context.outputFolder)};
        if (options.batch.shardCount > 0)
            header << QStringLiteral("Share: %1/%2")
                          .arg(options.batch.shardIndex)
                          .arg(options.batch.shardCount);
        log.setHeaderLines(header);
        if (!log.open(options.batch.logFile)) {
            print(m_err, QStringLiteral("quillon-cli: cannot write the log %1: %2\n")
                             .arg(options.batch.logFile, log.error()));
            return kExitCannotRun;
        }
    }

    run.setContext(context);
    // With --jobs absent (0), the run uses the processor count, at least 1; for example, an
    // 8-thread machine converts eight files at once.
    run.setSimultaneous(options.batch.jobs > 0 ? options.batch.jobs
                                               : qMax(1, QThread::idealThreadCount()));
    BatchFeeder feeder(
        run, *engine, [this] { return m_module->createProbe(); }, &log);
    feeder.setMergeName(options.batch.mergeName);
    // The preparer returns a reason to refuse a task, or an empty string to accept it. The profile
    // is copied in before the overrides are applied, so command-line values win over the
    // profile's.
    feeder.setPreparer([&](TaskRecord& task) {
        if (feeder.readsSources() && !profileFitsTask(profile, task))
            return QStringLiteral("the profile \"%1\" makes video and %2")
                .arg(profile.Name, task.IsMerge ? QStringLiteral("no input has any")
                                                : QStringLiteral("the file has none"));
        copyProfileIntoTask(profile, profileIndex, task);
        overrides.applyTo(task);
        return QString();
    });
    // --json: one object a line on the standard output; the error output tells the tasks else.
    std::optional<RunJsonEvents> json;
    if (options.json)
        json.emplace(run, feeder, [this](const QString& line) { print(m_out, line); });
    RunConsoleLines lines(
        run, feeder, [this](const QString& text) { print(m_err, text); }, m_terminal, !json);
    QEventLoop loop;
    QObject::connect(&feeder, &BatchFeeder::finished, &loop, &QEventLoop::quit);
    // interrupt can see the feeder only while the feeder lives. The scope guard clears the pointer
    // on every return below, so a later signal never reaches a destroyed feeder.
    m_feeder = &feeder;
    const auto detach = qScopeGuard([this] { m_feeder = nullptr; });
    feeder.start(share);
    // A signal already recorded skips the loop; conclude() is asked how the run ended in either
    // case.
    if (!m_interruptedBy)
        loop.exec();
    const BatchFeeder::End end = feeder.conclude();
    const std::vector<RunEntry>& results = feeder.results();
    const int failures = feeder.failures();
    // A refusal of the settings reports no results, and -1 where the skipped count otherwise goes.
    if (end == BatchFeeder::End::SettingsRefused) {
        print(m_err, QStringLiteral("quillon-cli: %1\n").arg(feeder.settingsProblem()));
        if (json)
            json->summary(0, -1, 0, kExitCommandLine);
        return kExitCommandLine;
    }
    if (end == BatchFeeder::End::Interrupted) {
        print(m_err, QStringLiteral("quillon-cli: interrupted, unfinished output removed\n"));
        // The status is 128 plus the signal number: 130 for SIGINT (2) and 143 for SIGTERM (15).
        if (json)
            json->summary(int(results.size()), -1, failures, 128 + m_interruptedBy);
        return 128 + m_interruptedBy;
    }
    engine.reset(); // removes the empty outputs of tasks that never ran
    lines.tellEnd(results, failures);
    // Any failure gives kExitSomeFailed, even when other files converted.
    const int status = failures ? kExitSomeFailed : kExitConverted;
    // With --json, the summary closes the event stream; without it, each output path goes to out,
    // one a line.
    if (json)
        json->summary(int(results.size()), int(run.skipped().size()), failures, status);
    else
        for (const RunEntry& j : results)
            print(m_out, j.output + QLatin1Char('\n'));
    return status;
}

} // namespace quillon::cli
