#pragma once
#include <QString>
#include <QStringList>

namespace quillon::cli {

// What the command line asks for.
struct CliOptions {
    enum class Mode { Help, Version, ListProfiles, Probe, Convert };
    Mode mode = Mode::Help;

    QString profile;   // name or index
    QString outputDir; // empty: "OutputDir" of Setup.ini
    bool clip = false;
    QString clipStart; // "hh:mm:ss.mmm"
    QString clipEnd;
    QString mergeName; // empty: no merge
    int jobs = 0;      // 0: one per processor core
    bool split = true; // long audio encoded in pieces on the idle cores ("--no-split": off)

    // Overrides, in the forms the quality boxes take ("160" kbps, "44100", "2", "320x240" ...)
    QString audioBitrate;
    QString sampleRate;
    QString channels;
    QString volume;
    QString size;
    QString videoBitrate;
    QString frameRate;
    QString loudness; // LUFS ("-16"), or "off"; empty: the "Normalize loudness" preference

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
