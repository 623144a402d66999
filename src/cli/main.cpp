// quillon-cli: Quillon's conversions from a terminal or a script, without a display. It reads
// the command line (cli_options.h), drives a BatchFeeder over the window's catalogue, profiles
// and conversion run, prints what happens (results on the standard output, progress and faults
// on the error output) and ends with an exit status (ExitStatus).
#include "cli/cli_options.h"
#include "conversion/run_console_lines.h"
#include "conversion/run_json_events.h"
#include "conversion/run_log.h"
#include "core/settings.h"
#include "media/file_names.h"
#include "media/media_loader.h"
#include "platform/app_paths.h"
#include "platform/termination_signals.h"
#include "profiles/profile_apply.h"
#include "profiles/profile_menu_logic.h"
#include "profiles/user_profiles.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QThread>
#include <cstdio>
#include <unistd.h>

using namespace quillon;
using namespace quillon::cli;
using platform::TerminationSignals;

namespace {

// What a conversion runs with: the media module (not owned), where the program's own files are
// read and the user's written, and whether the error output is a terminal.
struct Host {
    media::MediaModule* module;
    platform::AppFolders folders;
    bool terminal;
};

// The option that names each quality field (in the order of QualityOverrides::Field).
const char* const kFieldOptions[] = {
    "--audio-bitrate", "--sample-rate", "--channels", "--volume", "--size",     "--video-bitrate",
    "--frame-rate",    "--loudness",    "--clip",     "--clip",   "--bit-depth"};

void Print(FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}

// A converted file's line on standard output (media::outputPathLine()).
void PrintPath(FILE* stream, const QString& path)
{
    const QByteArray line = media::outputPathLine(path);
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stream);
    std::fflush(stream);
}

// The catalogue, then the user's profiles, as the window loads them; false (told) when the
// catalogue cannot be read.
bool LoadProfiles(const platform::AppFolders& folders, CatalogueResult& catalogue)
{
    catalogue = loadCatalogueAndUserProfiles(folders.programFolder + QStringLiteral("format.dat"),
                                             folders.userIni());
    if (!catalogue.ok())
        Print(stderr, QStringLiteral("quillon-cli: cannot read the profile catalogue: %1\n")
                          .arg(catalogue.error));
    return catalogue.ok();
}

// The profiles as the profile menu lists them: the catalogue's group, then the user's.
int ListProfiles(const platform::AppFolders& folders)
{
    CatalogueResult catalogue;
    if (!LoadProfiles(folders, catalogue))
        return kExitCannotRun;
    for (int category = 1; category <= 2; ++category) {
        for (int i : pickerOrder(catalogue.profiles, category)) {
            const Profile& p = catalogue.profiles[size_t(i)];
            Print(stdout, QStringLiteral("%1\t%2\t%3\n").arg(i).arg(p.Name, p.FileExt));
        }
    }
    return 0;
}

// The media report of each file.
int Probe(media::MediaModule& module, const QStringList& files)
{
    std::unique_ptr<media::MediaProbe> probe = module.createProbe();
    int failures = 0;
    for (const QString& file : files) {
        if (!probe->open(QFileInfo(file).absoluteFilePath())) {
            Print(stderr, QStringLiteral("%1: %2\n").arg(file, probe->lastError()));
            ++failures;
            continue;
        }
        QString report = probe->report().replace(QLatin1String("\r\n"), QLatin1String("\n"));
        if (!report.endsWith('\n'))
            report += '\n';
        Print(stdout, files.size() > 1 ? report + '\n' : report);
        probe->close();
    }
    return failures ? 1 : 0;
}

// Converts what the command line asks for; a termination signal stops it early (unfinished
// outputs removed, 128 + the signal's number returned).
int Convert(const Host& host, const CliOptions& options, TerminationSignals& termination)
{
    CatalogueResult catalogue;
    if (!LoadProfiles(host.folders, catalogue))
        return kExitCannotRun;
    const int profileIndex = profileByNameOrIndex(catalogue.profiles, options.profile);
    if (profileIndex < 0) {
        Print(stderr, QStringLiteral("quillon-cli: unknown profile \"%1\" (see --list-profiles)\n")
                          .arg(options.profile));
        return 2;
    }
    const Profile& profile = catalogue.profiles[static_cast<size_t>(profileIndex)];

    QualityOverrides overrides;
    QualityOverrides::Field bad{};
    QString badText;
    if (!overrides.read(options.quality, &bad, &badText)) {
        Print(stderr, QStringLiteral("quillon-cli: %1: \"%2\" is not a valid value\n")
                          .arg(QLatin1String(kFieldOptions[int(bad)]), badText));
        return 2;
    }
    if (overrides.clip && !options.batch.mergeName.isEmpty()) {
        Print(stderr, QStringLiteral("quillon-cli: --clip cannot be combined with --merge\n"));
        return 2;
    }

    Settings settings({host.folders.settingsFolder, host.folders.programFolder,
                       host.folders.outputFolder, host.folders.snapshotFolder});
    BuildContext context = batchContext(options.batch, settings, host.folders.mergeFolder);
    if (overrides.loudness)
        context.loudnessTarget = *overrides.loudness;
    if (!QFileInfo(context.outputFolder).isDir()) {
        Print(stderr, QStringLiteral("quillon-cli: the output folder %1 does not exist\n")
                          .arg(context.outputFolder));
        return 2;
    }

    // The inputs: the command line's, then the list's; this run's share of them.
    std::vector<BatchInput> share;
    FolderScan passedOver;
    QString listError;
    if (!batchInputs(options.inputs, options.batch, &share, &passedOver, &listError)) {
        Print(stderr, QStringLiteral("quillon-cli: cannot read the list %1: %2\n")
                          .arg(options.batch.filesFrom, listError));
        return kExitCannotRun;
    }
    if (passedOver.passedOver > 0)
        Print(stderr, QStringLiteral("quillon-cli: %1\n").arg(passedOverText(passedOver)));

    std::unique_ptr<media::ConversionEngine> engine = host.module->createEngine();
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
            Print(stderr, QStringLiteral("quillon-cli: cannot write the log %1: %2\n")
                              .arg(options.batch.logFile, log.error()));
            return kExitCannotRun;
        }
    }

    run.setContext(context);
    run.setSimultaneous(options.batch.jobs > 0 ? options.batch.jobs
                                               : qMax(1, QThread::idealThreadCount()));
    BatchFeeder feeder(
        run, *engine, [&host] { return host.module->createProbe(); }, &log);
    feeder.setMergeName(options.batch.mergeName);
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
        json.emplace(run, feeder, [](const QString& line) { Print(stdout, line); });
    RunConsoleLines lines(
        run, feeder, [](const QString& text) { Print(stderr, text); }, host.terminal, !json);
    QEventLoop loop;
    QObject::connect(&feeder, &BatchFeeder::finished, &loop, &QEventLoop::quit);
    int interruptedBy = 0; // the signal that ended the conversion early
    QObject::connect(&termination, &TerminationSignals::terminationRequested, &feeder,
                     [&](int signal) {
                         if (interruptedBy == 0) {
                             interruptedBy = signal;
                             feeder.interrupt();
                         }
                     });
    feeder.start(share);
    if (!interruptedBy)
        loop.exec();
    const BatchFeeder::End end = feeder.conclude();
    const std::vector<RunEntry>& results = feeder.results();
    const int failures = feeder.failures();
    if (end == BatchFeeder::End::SettingsRefused) {
        Print(stderr, QStringLiteral("quillon-cli: %1\n").arg(feeder.settingsProblem()));
        if (json)
            json->summary(0, -1, 0, kExitCommandLine);
        return kExitCommandLine;
    }
    if (end == BatchFeeder::End::Interrupted) {
        Print(stderr, QStringLiteral("quillon-cli: interrupted, unfinished output removed\n"));
        if (json)
            json->summary(int(results.size()), -1, failures, 128 + interruptedBy);
        return 128 + interruptedBy;
    }
    engine.reset(); // removes the empty outputs of tasks that never ran
    lines.tellEnd(results, failures);
    const int status = failures ? kExitSomeFailed : kExitConverted;
    if (json)
        json->summary(int(results.size()), int(run.skipped().size()), failures, status);
    else
        for (const RunEntry& j : results)
            PrintPath(stdout, j.output);
    return status;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quillon-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral("2.0"));

    // The arguments as bytes: a file name that is no UTF-8 still names its file (file_names.h).
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << media::decodeFileName(QByteArray(argv[i]));
    const ParseResult parsed = parseArguments(arguments);
    if (!parsed.ok) {
        std::fprintf(stderr, "quillon-cli: %s\nTry quillon-cli --help.\n",
                     qPrintable(parsed.error));
        return kExitCommandLine;
    }
    const CliOptions& options = parsed.options;
    if (options.mode == CliOptions::Mode::Help) {
        std::fputs(qPrintable(helpText()), stdout);
        return 0;
    }
    if (options.mode == CliOptions::Mode::Version) {
        std::printf("quillon-cli 2.0\n");
        return 0;
    }

    // A portable copy keeps everything beside the program; an installed one reads its own files
    // there and the user's settings, output and merge temporaries from the user's folders.
    const platform::AppFolders folders = platform::appFoldersFor(platform::exeFolder());
    platform::createUserFolders(folders);
    if (options.mode == CliOptions::Mode::ListProfiles) // profiles only: no media needed
        return ListProfiles(folders);
    QString why;
    auto loader =
        media::MediaModuleLoader::load(folders.programFolder + QStringLiteral("LibAV"), &why);
    if (!loader) {
        std::fprintf(stderr, "quillon-cli: Can not find required files, please reinstall! (%s)\n",
                     qPrintable(why));
        return kExitCannotRun;
    }
    // Ctrl+C or SIGTERM: the conversion stops and its unfinished files are removed.
    TerminationSignals termination;
    const int status =
        options.mode == CliOptions::Mode::Probe
            ? Probe(loader->module(), options.inputs)
            : Convert({&loader->module(), folders, ::isatty(2) != 0}, options, termination);
    return termination.received() ? TerminationSignals::exitStatusFor(termination.received())
                                  : status;
}
