#pragma once
#include "core/command_line_table.h"
#include "core/name_pattern.h"
#include "profiles/quality_overrides.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace quillon::cli {

// What the command line asks for.
struct CliOptions {
    enum class Mode { Help, Version, ListProfiles, Probe, Convert };
    Mode mode = Mode::Help;

    QString profile;   // name or index
    QString outputDir; // empty: "OutputDir" of Setup.ini
    QString mergeName; // empty: no merge
    int jobs = 0;      // 0: one per processor core
    bool split = true; // long audio encoded in pieces on the idle cores ("--no-split": off)
    // Output names from a pattern (empty: "<name>_(new)"), outputs beside their sources, and
    // what happens to an output that exists.
    QString pattern;
    bool besideSource = false;
    ExistingOutput existing = ExistingOutput::Rename;
    // Cover pictures of audio outputs from their sources' folders ("--no-folder-cover": off),
    // and their largest side in pixels (-1: the window's preference, 0: as they are).
    bool folderCovers = true;
    int coverSize = -1;
    // Library care, each also on when its preference in Setup.ini is on.
    bool replayGain = false;   // "--replaygain"
    bool verify = false;       // "--verify"
    bool trashSources = false; // "--trash-sources" (verifies too)

    // Overrides of the profile's values and the clip, as the quality boxes take them ("160"
    // kbps, "44100", "320x240" ...); no loudness: the "Normalize loudness" preference.
    QualityOverrides::Texts quality;

    QStringList inputs; // files or folders (or files to probe)

    // More inputs, one path a line, from this file ("-": the standard input); with
    // nullSeparated the paths end with NUL characters instead.
    QString filesFrom;
    bool nullSeparated = false;
    // This run converts share shardIndex (1..shardCount) of the sorted inputs; 0: all of them.
    int shardIndex = 0;
    int shardCount = 0;
    QString logFile;   // a plain-text log of the run; empty: none
    bool json = false; // JSON lines on the standard output instead of the output names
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
