/*
 * Turns the program's arguments into a CommandLine: -h/--help and -v/--version set flags, any
 * other word starting with '-' is an error, and everything else becomes a file path; the help and
 * version texts are fixed strings.
 */
#include "command_line.h"

#include <QDir>

namespace quillon {

CommandLine parseCommandLine(const QStringList& arguments, const QString& workingFolder)
{
    CommandLine result;
    bool optionsEnded = false;
    for (const QString& argument : arguments) {
        if (!optionsEnded && argument == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!optionsEnded &&
                   (argument == QLatin1String("-h") || argument == QLatin1String("--help"))) {
            result.help = true;
        } else if (!optionsEnded &&
                   (argument == QLatin1String("-v") || argument == QLatin1String("--version"))) {
            result.version = true;
        } else if (!optionsEnded && argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
            result.ok = false;
            result.error = QStringLiteral("unknown option %1").arg(argument);
            return result;
        } else if (!argument.isEmpty()) {
            // Relative paths are joined to workingFolder and cleaned, so "../a.mp4" from /home/u/x
            // gives /home/u/a.mp4; empty arguments are dropped.
            result.files << QDir::cleanPath(QDir(workingFolder).absoluteFilePath(argument));
        }
    }
    return result;
}

QString commandLineHelp()
{
    return QStringLiteral(
        "Usage: quillon [FILE|FOLDER]...\n"
        "\n"
        "Opens the Quillon window, a batch converter for video and audio files. Each FILE is\n"
        "added to the list as Add Files adds it, each FOLDER as Add Folder adds it. When Quillon\n"
        "already runs, the files go to the running copy.\n"
        "\n"
        "  -h, --help     show this text and end\n"
        "  -v, --version  show the version and end\n"
        "\n"
        "For conversions without a window see quillon-cli --help.\n");
}

QString commandLineVersion()
{
    return QStringLiteral("quillon 2.0\n");
}

} // namespace quillon
