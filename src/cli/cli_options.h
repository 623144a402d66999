#pragma once
#include "profiles/quality_overrides.h"

#include <QString>
#include <QStringList>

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

// Parses the arguments after the program name.
ParseResult parseArguments(const QStringList& arguments);

QString helpText();

} // namespace quillon::cli
