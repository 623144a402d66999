#include "cli_options.h"

#include <iterator>

namespace quillon::cli {

namespace {

// Options that take one value, and where it goes.
QString* ValueSlot(CliOptions& o, const QString& name)
{
    QualityOverrides::Texts& q = o.quality;
    const char* const names[] = {"--profile",       "--output",     "--merge",   "--audio-bitrate",
                                 "--sample-rate",   "--channels",   "--volume",  "--size",
                                 "--video-bitrate", "--frame-rate", "--loudness"};
    QString* const values[] = {&o.profile,      &o.outputDir, &o.mergeName, &q.audioBitrate,
                               &q.sampleRate,   &q.channels,  &q.volume,    &q.size,
                               &q.videoBitrate, &q.frameRate, &q.loudness};
    for (size_t i = 0; i < std::size(names); ++i)
        if (name == QLatin1String(names[i]))
            return values[i];
    return nullptr;
}

ParseResult Fail(const QString& error)
{
    return {false, error, {}};
}

} // namespace

ParseResult parseArguments(const QStringList& arguments)
{
    ParseResult result;
    CliOptions& o = result.options;
    bool listProfiles = false;
    bool probe = false;
    bool help = false;
    bool version = false;
    bool jobsGiven = false;
    bool noSplitGiven = false;

    for (int i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        const auto needValues = [&](int count) { return i + count < arguments.size(); };
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            help = true;
        } else if (arg == QLatin1String("--version")) {
            version = true;
        } else if (arg == QLatin1String("--list-profiles")) {
            listProfiles = true;
        } else if (arg == QLatin1String("--probe")) {
            probe = true;
        } else if (arg == QLatin1String("--clip")) {
            if (!needValues(2))
                return Fail(QStringLiteral("--clip needs a start and an end time"));
            o.quality.clip = true;
            o.quality.clipStart = arguments[++i];
            o.quality.clipEnd = arguments[++i];
        } else if (arg == QLatin1String("--jobs")) {
            if (!needValues(1))
                return Fail(QStringLiteral("--jobs needs a number"));
            bool ok = false;
            o.jobs = arguments[++i].toInt(&ok);
            if (!ok || o.jobs < 1)
                return Fail(QStringLiteral("--jobs needs a whole number of at least 1, not \"%1\"")
                                .arg(arguments[i]));
            jobsGiven = true;
        } else if (arg == QLatin1String("--no-split")) {
            o.split = false;
            noSplitGiven = true;
        } else if (QString* slot = ValueSlot(o, arg)) {
            if (!needValues(1) || arguments[i + 1].isEmpty())
                return Fail(QStringLiteral("%1 needs a value").arg(arg));
            *slot = arguments[++i];
        } else if (arg == QLatin1String("--")) {
            o.inputs += arguments.mid(i + 1);
            break;
        } else if (arg.startsWith(QLatin1String("--"))) {
            return Fail(QStringLiteral("unknown option %1").arg(arg));
        } else {
            o.inputs << arg;
        }
    }

    if (help) {
        o.mode = CliOptions::Mode::Help;
    } else if (version) {
        o.mode = CliOptions::Mode::Version;
    } else if (listProfiles + probe + !o.profile.isEmpty() > 1) {
        return Fail(QStringLiteral("choose one of --list-profiles, --probe and --profile"));
    } else if (listProfiles) {
        if (!o.inputs.isEmpty())
            return Fail(QStringLiteral("--list-profiles takes no files"));
        o.mode = CliOptions::Mode::ListProfiles;
    } else if (probe) {
        if (o.inputs.isEmpty())
            return Fail(QStringLiteral("--probe needs at least one file"));
        o.mode = CliOptions::Mode::Probe;
    } else if (!o.profile.isEmpty()) {
        if (o.inputs.isEmpty())
            return Fail(QStringLiteral("no files or folders to convert"));
        o.mode = CliOptions::Mode::Convert;
    } else if (arguments.isEmpty()) {
        o.mode = CliOptions::Mode::Help;
    } else {
        return Fail(QStringLiteral("say what to do: --profile, --probe or --list-profiles"));
    }
    if (o.mode != CliOptions::Mode::Convert && jobsGiven)
        return Fail(QStringLiteral("--jobs only applies to a conversion"));
    if (o.mode != CliOptions::Mode::Convert && noSplitGiven)
        return Fail(QStringLiteral("--no-split only applies to a conversion"));
    result.ok = true;
    return result;
}

QString helpText()
{
    return QStringLiteral(
        "Usage: quillon-cli --profile NAME-OR-INDEX [options] FILES-OR-FOLDERS...\n"
        "       quillon-cli --probe FILE...\n"
        "       quillon-cli --list-profiles\n"
        "\n"
        "Converts media files with Quillon's profiles, as the window does.\n"
        "\n"
        "  --list-profiles          index, name and extension of every profile, in the\n"
        "                           order of the profile menu\n"
        "  --probe FILE...          the media report of each file\n"
        "  --profile NAME|INDEX     the output profile (see --list-profiles)\n"
        "  --output DIR             output folder (default: the window's output folder)\n"
        "  --clip START END         convert only START..END, times as hh:mm:ss.mmm\n"
        "  --merge NAME             join the inputs in order into one output named NAME\n"
        "  --jobs N                 convert up to N files at once (default: processor cores)\n"
        "  --no-split               encode a long audio file on one core only (by default it\n"
        "                           is encoded in pieces on every idle core and joined)\n"
        "  --audio-bitrate KBPS     e.g. 160, \"96.5 kbps\" or \"VBR ~190 kbps (V2)\"\n"
        "  --sample-rate HZ         e.g. 44100\n"
        "  --channels N             1, 2 or 6\n"
        "  --volume V               0..255, 256 = unchanged\n"
        "  --size WxH|Original      frame size, e.g. 320x240; Original keeps the source's\n"
        "  --video-bitrate KBPS     e.g. 768, or \"Quality 23 (CRF)\" for constant quality\n"
        "  --frame-rate FPS|Original  e.g. 25 or 29.97; Original keeps the source's\n"
        "  --loudness LUFS          bring each file to this loudness: -23 (EBU R128),\n"
        "                           -16 (podcasts), -14 (streaming) ... or off\n"
        "  --help, --version\n"
        "\n"
        "Exit status: 0 all converted, 1 some failed, 2 wrong command line.\n");
}

} // namespace quillon::cli
