#pragma once
#include <QString>
#include <QStringList>

namespace quillon {

// What `quillon [--help|--version] [FILE|FOLDER]...` asks for.
struct CommandLine {
    bool ok = true;
    QString error; // names the fault when !ok
    bool help = false;
    bool version = false;
    QStringList files; // absolute paths, in the order given
};

// Parses the arguments after the program name; relative paths are taken from `workingFolder`.
// "--" ends the options, so a file named like one can still be given.
CommandLine parseCommandLine(const QStringList& arguments, const QString& workingFolder);

QString commandLineHelp();
QString commandLineVersion();

} // namespace quillon
