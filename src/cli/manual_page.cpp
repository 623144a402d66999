// Writes quillon-cli's manual page: the template with its option list filled in from the same
// table that parses the command line and prints --help.
//   quillon-cli-manual TEMPLATE OUTPUT
#include "cli/cli_options.h"
#include "conversion/run_json_events.h"

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: quillon-cli-manual TEMPLATE OUTPUT\n");
        return 2;
    }
    using namespace quillon;
    const QString fault =
        writeManualPage(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]),
                        {{QStringLiteral("@OPTIONS@"), cli::manualOptions()},
                         {QStringLiteral("@JSON@"), manualList(RunJsonEvents::fieldHelp())},
                         {QStringLiteral("@EXIT@"), manualList(cli::exitStatuses())}});
    if (!fault.isEmpty()) {
        std::fprintf(stderr, "quillon-cli-manual: %s\n", qPrintable(fault));
        return 1;
    }
    return 0;
}
