#pragma once
#include "conversion/batch_feeder.h"
#include "core/command_line_table.h"
#include "profiles/quality_overrides.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace quillon::cli {

// What the command line asks for.
struct CliOptions {
    enum class Mode { Help, Version, ListProfiles, Probe, Convert };
    Mode mode = Mode::Help;

    QString profile; // name or index
    // Overrides of the profile's values and the clip, as the quality boxes take them ("160"
    // kbps, "44100", "320x240" ...); no loudness: the "Normalize loudness" preference.
    QualityOverrides::Texts quality;
    QStringList inputs; // files or folders (or files to probe)
    BatchRequest batch; // the rest of a conversion's options
    bool json = false;  // JSON lines on the standard output instead of the output names
};

struct ParseResult {
    bool ok = false;
    QString error; // names the fault when !ok
    CliOptions options;
};

// The command line while it is read: the options so far and the modes asked for, which are
// checked against each other once every argument is read.
struct ParseState {
    CliOptions options;
    bool help = false;
    bool version = false;
    bool listProfiles = false;
    bool probe = false;
};

// One option of quillon-cli: the table of them drives the parser, `--help` and the manual
// page's OPTIONS section. Its group is kConversionOnly for an option refused outside a
// conversion.
using CliOption = CommandLineOption<ParseState>;
constexpr int kConversionOnly = 1;

// Every option, in the order help lists them.
const std::vector<CliOption>& optionTable();

// Parses the arguments after the program name.
ParseResult parseArguments(const QStringList& arguments);

QString helpText();

// The manual page's OPTIONS section (roff), from the same table as helpText().
QString manualOptions();

// The exit statuses ("0", "1" ...): one list for --help and the manual page.
const std::vector<HelpItem>& exitStatuses();

// Exit statuses a scheduler can act on (see exitStatuses()).
enum ExitStatus {
    kExitConverted = 0,   // every input of the run converted (an empty share too)
    kExitSomeFailed = 1,  // some inputs could not be converted: trying them again will not help
    kExitCommandLine = 2, // the command line is wrong: nothing was converted
    kExitCannotRun = 3,   // the program's files, the input list or the log could not be read
                          // or written here: another machine or a later try may succeed
};

} // namespace quillon::cli
