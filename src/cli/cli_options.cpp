/*
 * Defines the command-line program's options as one table and turns an argument list into
 * CliOptions. Each row gives the option's names, value placeholder, value count, group and help
 * text. It also has a handler that stores the values into ParseState and returns an error text,
 * which is empty when they are accepted. parseCommandLine matches the arguments against the table;
 * parseArguments then picks a single mode from what was set and refuses options of group
 * kConversionOnly outside a conversion. helpText and manualOptions render the same table, so one
 * new row shows up in parsing, help and manual alike.
 */
#include "cli_options.h"

#include "conversion/run_json_events.h"

namespace quillon::cli {

namespace {

using Values = QStringList;

// Handlers return an empty string on success and the message on a wrong value. Flag and Store only
// set a field, so they always succeed.
QString Flag(bool& flag)
{
    flag = true;
    return {};
}

QString Store(QString& slot, const QString& value)
{
    slot = value;
    return {};
}

// toInt fails on text such as "4x" or an empty value, and 0 or negatives are refused too. An
// explicit --jobs 0 is therefore an error and cannot ask for convert's processor-count default.
QString Jobs(ParseState& s, const Values& v)
{
    bool ok = false;
    s.options.batch.jobs = v[0].toInt(&ok);
    if (!ok || s.options.batch.jobs < 1)
        return QStringLiteral("--jobs needs a whole number of at least 1, not \"%1\"").arg(v[0]);
    return {};
}

// "2/5" gives share 2 of 5. "3" and "2/5/1" (not two parts) are refused, as are "0/4" and "5/4",
// since the share index counts from 1 and cannot pass the count.
QString Shard(ParseState& s, const Values& v)
{
    const QStringList parts = v[0].split(QLatin1Char('/'));
    bool okIndex = false;
    bool okCount = false;
    const int index = parts.size() == 2 ? parts[0].toInt(&okIndex) : 0;
    const int count = parts.size() == 2 ? parts[1].toInt(&okCount) : 0;
    if (!okIndex || !okCount || count < 1 || index < 1 || index > count)
        return QStringLiteral("--shard needs K/N with 1 <= K <= N, not \"%1\"").arg(v[0]);
    s.options.batch.shardIndex = index;
    s.options.batch.shardCount = count;
    return {};
}

// The parser stores both times as given without checking their form; setting clip marks that a
// range was asked for.
QString Clip(ParseState& s, const Values& v)
{
    s.options.quality.clip = true;
    s.options.quality.clipStart = v[0];
    s.options.quality.clipEnd = v[1];
    return {};
}

// What each word means comes from existingOutputFromWord; a word it rejects gives a message
// listing the four policies.
QString Existing(ParseState& s, const Values& v)
{
    if (!existingOutputFromWord(v[0], &s.options.batch.existing))
        return QStringLiteral("--existing takes rename, skip, update or overwrite, not \"%1\"")
            .arg(v[0]);
    return {};
}

// The range is 0 to 10000 inclusive, 0 meaning the cover keeps its size; "-1" or "12000" are
// refused.
QString CoverSize(ParseState& s, const Values& v)
{
    bool ok = false;
    s.options.batch.coverSize = v[0].toInt(&ok);
    if (!ok || s.options.batch.coverSize < 0 || s.options.batch.coverSize > 10000)
        return QStringLiteral("--cover-size needs a number of pixels from 0 to 10000, not \"%1\"")
            .arg(v[0]);
    return {};
}

// clang-format off
const std::vector<CliOption> kOptions = {
    {"--list-profiles", nullptr, nullptr, 0, 0,
     "index, name and extension of every profile, in the order of the profile menu",
     [](ParseState& s, const Values&) { return Flag(s.listProfiles); }},
    {"--probe", nullptr, "FILE...", 0, 0,
     "the media report of each file",
     [](ParseState& s, const Values&) { return Flag(s.probe); }},
    {"--profile", nullptr, "NAME|INDEX", 1, 0,
     "the output profile, by its index or its name, letter case ignored (see --list-profiles)",
     [](ParseState& s, const Values& v) { return Store(s.options.profile, v[0]); }},
    {"--output", nullptr, "DIR", 1, 0,
     "output folder (default: the window's output folder)",
     [](ParseState& s, const Values& v) { return Store(s.options.batch.outputDir, v[0]); }},
    {"--pattern", nullptr, "PATTERN", 1, kConversionOnly,
     "name each output after PATTERN below the output folder, the extension added: <name> "
     "(the source's name), <folder> (its folder below the folder given), <artist>, "
     "<albumartist>, <album>, <track> (two digits), <disc>, <title>, <year>, <genre>, "
     "<profile>; \"/\" makes folders, e.g. \"<albumartist>/<album>/<track> <title>\" "
     "(default: <name>_(new))",
     [](ParseState& s, const Values& v) { return Store(s.options.batch.pattern, v[0]); }},
    {"--beside-source", nullptr, nullptr, 0, kConversionOnly,
     "write each output in its source's folder instead of the output folder",
     [](ParseState& s, const Values&) { return Flag(s.options.batch.besideSource); }},
    {"--existing", nullptr, "POLICY", 1, kConversionOnly,
     "when an output exists: rename (a new name, the default), skip, update (skip it when it "
     "is newer than its source, else replace it) or overwrite; a replaced output is written "
     "under another name first and replaces the old one once complete, and a source is never "
     "replaced",
     Existing},
    {"--no-folder-cover", nullptr, nullptr, 0, kConversionOnly,
     "do not give an audio output the cover.jpg, folder.jpg or front.jpg (or .png) of its "
     "source's folder (by default one is embedded when the source has no picture and the "
     "container holds one)",
     [](ParseState& s, const Values&) { s.options.batch.folderCovers = false; return QString(); }},
    {"--cover-size", nullptr, "PX", 1, kConversionOnly,
     "scale a cover picture (the source's own or the folder's) down to at most PX pixels a "
     "side; 0 keeps its size (default: the window's preference)",
     CoverSize},
    {"--clip", nullptr, "START END", 2, 0,
     "convert only START..END, times as hh:mm:ss.mmm",
     Clip},
    {"--merge", nullptr, "NAME", 1, 0,
     "join the inputs in order into one output named NAME",
     [](ParseState& s, const Values& v) { return Store(s.options.batch.mergeName, v[0]); }},
    {"--jobs", nullptr, "N", 1, kConversionOnly,
     "convert up to N files at once (default: one per processor core)",
     Jobs},
    {"--no-split", nullptr, nullptr, 0, kConversionOnly,
     "encode a long audio file on one core only (by default it is encoded in pieces on every "
     "idle core and joined)",
     [](ParseState& s, const Values&) { s.options.batch.split = false; return QString(); }},
    {"--files-from", nullptr, "FILE", 1, kConversionOnly,
     "more files or folders to convert, one path a line, from FILE (- reads the standard "
     "input); empty lines are skipped",
     [](ParseState& s, const Values& v) { return Store(s.options.batch.filesFrom, v[0]); }},
    {"--null", "-0", nullptr, 0, kConversionOnly,
     "the paths of --files-from end with a NUL character instead of a line break (as find "
     "-print0 writes them)",
     [](ParseState& s, const Values&) { return Flag(s.options.batch.nullSeparated); }},
    {"--shard", nullptr, "K/N", 1, kConversionOnly,
     "convert only the K-th of N shares of the inputs: the files (folders scanned) are sorted "
     "by their paths as given and every N-th from the K-th is taken, so N runs with the same "
     "inputs on N machines convert each file exactly once",
     Shard},
    {"--log", nullptr, "FILE", 1, kConversionOnly,
     "write a plain-text log of the run to FILE: per file the source, the output, the profile, "
     "the settings given to the engine, start and end times, the result and its reason, "
     "warnings",
     [](ParseState& s, const Values& v) { return Store(s.options.batch.logFile, v[0]); }},
    {"--json", nullptr, nullptr, 0, kConversionOnly,
     "print one JSON object a line on the standard output for each start, progress and result "
     "and a summary at the end, instead of the output names (fields below)",
     [](ParseState& s, const Values&) { return Flag(s.options.json); }},
    {"--audio-bitrate", nullptr, "KBPS", 1, 0,
     "audio bit rate, e.g. 160, \"96.5 kbps\" or \"VBR ~190 kbps (V2)\"",
     [](ParseState& s, const Values& v) { return Store(s.options.quality.audioBitrate, v[0]); }},
    {"--sample-rate", nullptr, "HZ|Original", 1, 0,
     "sample rate, e.g. 44100; Original keeps the source's",
     [](ParseState& s, const Values& v) { return Store(s.options.quality.sampleRate, v[0]); }},
    {"--channels", nullptr, "N|Original", 1, 0,
     "1, 2 or 6 channels; Original keeps the source's",
     [](ParseState& s, const Values& v) { return Store(s.options.quality.channels, v[0]); }},
    {"--bit-depth", nullptr, "Original|16|24", 1, 0,
     "bits per sample of a lossless or PCM output; Original keeps the source's (the default of "
     "the lossless profiles); fewer bits than the source's are dithered",
     [](ParseState& s, const Values& v) { return Store(s.options.quality.bitDepth, v[0]); }},
    {"--volume", nullptr, "V", 1, 0,
     "0..255; 256 leaves the volume unchanged",
     [](ParseState& s, const Values& v) { return Store(s.options.quality.volume, v[0]); }},
    {"--size", nullptr, "WxH|Original", 1, 0,
     "frame size of a video output, e.g. 320x240; Original keeps the source's",
     [](ParseState& s, const Values& v) { return Store(s.options.quality.size, v[0]); }},
    {"--video-bitrate", nullptr, "KBPS", 1, 0,
     "video bit rate, e.g. 768, or \"Quality 23 (CRF)\" for constant quality",
     [](ParseState& s, const Values& v) { return Store(s.options.quality.videoBitrate, v[0]); }},
    {"--frame-rate", nullptr, "FPS|Original", 1, 0,
     "frame rate, e.g. 25 or 29.97; Original keeps the source's",
     [](ParseState& s, const Values& v) { return Store(s.options.quality.frameRate, v[0]); }},
    {"--loudness", nullptr, "LUFS", 1, 0,
     "bring each file to this loudness: -23 (EBU R128), -16 (podcasts), -14 (streaming) ... "
     "or off (default: the window's \"Normalize loudness\" preference)",
     [](ParseState& s, const Values& v) { return Store(s.options.quality.loudness, v[0]); }},
    {"--replaygain", nullptr, nullptr, 0, kConversionOnly,
     "tag each output with its ReplayGain 2.0 track gain and peak, and its album's (the files "
     "of one folder and album tag), instead of changing its loudness (also on with the "
     "window's ReplayGain preference)",
     [](ParseState& s, const Values&) { return Flag(s.options.batch.replayGain); }},
    {"--verify", nullptr, nullptr, 0, kConversionOnly,
     "decode each output again once written; a lossless one must decode to the source's "
     "samples, or its file fails",
     [](ParseState& s, const Values&) { return Flag(s.options.batch.verify); }},
    {"--trash-sources", nullptr, nullptr, 0, kConversionOnly,
     "move each source to the desktop's trash once its output is written and verified "
     "(implies --verify); a source whose output fails stays",
     [](ParseState& s, const Values&) { return Flag(s.options.batch.trashSources); }},
    {"--help", "-h", nullptr, 0, 0,
     "print this text and end",
     [](ParseState& s, const Values&) { return Flag(s.help); }},
    {"--version", "-v", nullptr, 0, 0,
     "print the version and end",
     [](ParseState& s, const Values&) { return Flag(s.version); }},
};
// clang-format on

ParseResult Fail(const QString& error)
{
    // A failed parse carries only the message; its options stay default.
    return {false, error, {}};
}

} // namespace

const std::vector<CliOption>& optionTable()
{
    return kOptions;
}

ParseResult parseArguments(const QStringList& arguments)
{
    ParseState state;
    CliOptions& o = state.options;
    // The table's handlers write into state as the arguments are matched. The result holds an
    // error text, the table indexes of the options given and the arguments that are no option.
    const CommandLineRead read = parseCommandLine(kOptions, arguments, state);
    if (!read.error.isEmpty())
        return Fail(read.error);
    // Arguments that are no option become the inputs whatever the mode; each mode below decides
    // whether it accepts them.
    o.inputs = read.others;
    QStringList conversionOnlyGiven;
    // The names of conversion-only options given are gathered in the order of read.given, so the
    // error after the mode choice names the first of them.
    for (const int index : read.given)
        if (kOptions[size_t(index)].group == kConversionOnly)
            conversionOnlyGiven << QLatin1String(kOptions[size_t(index)].name);

    // --help and --version win over any other choice of mode. A conversion-only option beside them
    // still fails the check after the chain, so "--help --jobs 4" is an error.
    if (state.help) {
        o.mode = CliOptions::Mode::Help;
    } else if (state.version) {
        o.mode = CliOptions::Mode::Version;
    } else if (state.listProfiles + state.probe + !o.profile.isEmpty() > 1) {
        return Fail(QStringLiteral("choose one of --list-profiles, --probe and --profile"));
    } else if (state.listProfiles) {
        if (!o.inputs.isEmpty())
            return Fail(QStringLiteral("--list-profiles takes no files"));
        o.mode = CliOptions::Mode::ListProfiles;
    } else if (state.probe) {
        if (o.inputs.isEmpty())
            return Fail(QStringLiteral("--probe needs at least one file"));
        o.mode = CliOptions::Mode::Probe;
    } else if (!o.profile.isEmpty()) {
        // Either files on the command line or a --files-from list is enough; the list itself is
        // read only by convert.
        if (o.inputs.isEmpty() && o.batch.filesFrom.isEmpty())
            return Fail(QStringLiteral("no files or folders to convert"));
        o.mode = CliOptions::Mode::Convert;
    } else if (arguments.isEmpty()) {
        o.mode = CliOptions::Mode::Help;
    } else {
        return Fail(QStringLiteral("say what to do: --profile, --probe or --list-profiles"));
    }
    // Modes other than Convert refuse conversion-only options instead of ignoring them, so
    // "--probe a.mp3 --jobs 2" fails.
    if (o.mode != CliOptions::Mode::Convert && !conversionOnlyGiven.isEmpty())
        return Fail(QStringLiteral("%1 only applies to a conversion").arg(conversionOnlyGiven[0]));
    ParseResult result;
    result.ok = true;
    result.options = std::move(o);
    return result;
}

QString helpText()
{
    // kHelpColumn is where the explanations start and kWidth the line width; both are passed to
    // optionsHelp.
    constexpr int kHelpColumn = 27; // where the explanations start
    constexpr int kWidth = 79;
    QString text =
        QStringLiteral("Usage: quillon-cli --profile NAME-OR-INDEX [options] FILES-OR-FOLDERS...\n"
                       "       quillon-cli --probe FILE...\n"
                       "       quillon-cli --list-profiles\n"
                       "\n"
                       "Converts media files with Quillon's profiles, as the window does.\n"
                       "\n");
    // The option list is built from the same table the parser uses.
    text += optionsHelp(optionTexts(kOptions), kHelpColumn, kWidth);
    text += QStringLiteral("\nThe converted files' paths go to standard output, one a line; a\n"
                           "backslash in a path is written as \\\\ and a newline as \\n.\n");
    // Each of the two trailing lists is given its own column, 14 for the JSON fields and 11 for
    // the exit statuses.
    text += helpList(QStringLiteral("--json prints one object a line; each has \"event\" and some "
                                    "of:"),
                     RunJsonEvents::fieldHelp(), 14, kWidth);
    text += helpList(QStringLiteral("Exit status:"), exitStatuses(), 11, kWidth);
    return text;
}

// The manual's option section comes from the same table as parsing and help, so the three cannot
// disagree on which options exist.
QString manualOptions()
{
    return optionsManual(optionTexts(kOptions));
}

const std::vector<HelpItem>& exitStatuses()
{
    // The list is built once on first call and returned by reference, and it is the one helpText
    // prints. 130 and 143 are 128 plus SIGINT's 2 and SIGTERM's 15.
    static const std::vector<HelpItem> statuses = {
        {"0",
         "every input converted or, by --existing, left as it was (a share without inputs too)"},
        {"1", "some inputs failed; running them again will fail again"},
        {"2", "a wrong command line (option, value, profile, output folder); nothing converted"},
        {"3", "the program's own files, the --files-from list or the --log file could not be "
              "read or written on this machine; nothing converted, another try may succeed"},
        {"130, 143", "interrupted by SIGINT or SIGTERM; unfinished outputs removed, the run may "
                     "be started again"},
    };
    return statuses;
}

} // namespace quillon::cli
