#pragma once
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

    // Overrides of the profile's values and the clip, as the quality boxes take them ("160"
    // kbps, "44100", "320x240" ...); no loudness: the "Normalize loudness" preference.
    QualityOverrides::Texts quality;

    QStringList inputs; // files or folders (or files to probe)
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

// One option of quillon-cli. The table of them drives the parser, `--help` and the manual
// page's OPTIONS section, so the three cannot drift apart.
struct CliOption {
    const char* name;      // "--profile"
    const char* alias;     // "-h", or nullptr
    const char* arguments; // the values' names as help shows them ("START END"), nullptr: none
    int valueCount;        // how many arguments follow the option (0, 1 or 2)
    bool conversionOnly;   // refused outside a conversion
    const char* help;      // one paragraph, plain text
    // Stores the values (valueCount of them, none empty for a one-value option); returns the
    // fault in words, or an empty string.
    QString (*apply)(ParseState& state, const QStringList& values);
};

// Every option, in the order help lists them.
const std::vector<CliOption>& optionTable();

// Parses the arguments after the program name.
ParseResult parseArguments(const QStringList& arguments);

QString helpText();

// The manual page's OPTIONS section (roff), from the same table as helpText().
QString manualOptions();

} // namespace quillon::cli
