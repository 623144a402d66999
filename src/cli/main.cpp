// quillon-cli: Quillon's conversions from a terminal or a script, without a display.
#include "cli/cli_batch.h"
#include "cli/cli_options.h"
#include "media/media_loader.h"
#include "platform/app_paths.h"
#include "platform/termination_signals.h"

#include <QCoreApplication>
#include <cstdio>
#include <unistd.h>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quillon-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral("2.0"));

    using quillon::cli::CliOptions;
    const quillon::cli::ParseResult parsed = quillon::cli::parseArguments(app.arguments().mid(1));
    if (!parsed.ok) {
        std::fprintf(stderr, "quillon-cli: %s\nTry quillon-cli --help.\n",
                     qPrintable(parsed.error));
        return quillon::cli::kExitCommandLine;
    }
    const CliOptions& options = parsed.options;
    if (options.mode == CliOptions::Mode::Help) {
        std::fputs(qPrintable(quillon::cli::helpText()), stdout);
        return 0;
    }
    if (options.mode == CliOptions::Mode::Version) {
        std::printf("quillon-cli 2.0\n");
        return 0;
    }

    // A portable copy keeps everything beside the program; an installed one reads its own files
    // there and the user's settings, output and merge temporaries from the user's folders.
    const quillon::platform::AppFolders folders =
        quillon::platform::appFoldersFor(quillon::platform::exeFolder());
    quillon::platform::createUserFolders(folders);
    if (options.mode == CliOptions::Mode::ListProfiles) // profiles only: no media needed
        return quillon::cli::Batch(nullptr, folders, stdout, stderr, false).listProfiles();
    QString why;
    auto loader = quillon::media::MediaModuleLoader::load(
        folders.programFolder + QStringLiteral("LibAV"), &why);
    if (!loader) {
        std::fprintf(stderr, "quillon-cli: Can not find required files, please reinstall! (%s)\n",
                     qPrintable(why));
        return quillon::cli::kExitCannotRun;
    }
    quillon::cli::Batch batch(&loader->module(), folders, stdout, stderr, ::isatty(2) != 0);
    // Ctrl+C or SIGTERM: the conversion stops and its unfinished files are removed.
    using quillon::platform::TerminationSignals;
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::terminationRequested, &app,
                     [&batch](int signal) { batch.interrupt(signal); });
    const int status = options.mode == CliOptions::Mode::Probe ? batch.probe(options.inputs)
                                                               : batch.convert(options);
    return termination.received() ? TerminationSignals::exitStatusFor(termination.received())
                                  : status;
}
