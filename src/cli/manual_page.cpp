// Writes quillon-cli's manual page: the template with its option list filled in from the same
// table that parses the command line and prints --help.
//   quillon-cli-manual TEMPLATE OUTPUT
#include "cli/cli_options.h"

#include <QFile>
#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: quillon-cli-manual TEMPLATE OUTPUT\n");
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "quillon-cli-manual: %s: %s\n", argv[1], qPrintable(in.errorString()));
        return 1;
    }
    QString page = QString::fromUtf8(in.readAll());
    if (!page.contains(QLatin1String("@OPTIONS@\n"))) {
        std::fprintf(stderr, "quillon-cli-manual: %s has no @OPTIONS@ line\n", argv[1]);
        return 1;
    }
    page.replace(QLatin1String("@OPTIONS@\n"), quillon::cli::manualOptions());
    page.replace(QLatin1String("@JSON@\n"), quillon::cli::manualJsonFields());
    page.replace(QLatin1String("@EXIT@\n"), quillon::cli::manualExitStatuses());
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(page.toUtf8()) < 0) {
        std::fprintf(stderr, "quillon-cli-manual: %s: %s\n", argv[2],
                     qPrintable(out.errorString()));
        return 1;
    }
    return 0;
}
