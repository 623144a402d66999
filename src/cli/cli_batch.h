#pragma once
#include "cli/cli_options.h"
#include "media/media_api.h"

#include <QString>
#include <cstdio>

namespace quillon::cli {

// Runs what the command line asked for over the media module, with the window's catalogue,
// profiles, options builder and engine. Results go to `out`, progress and errors to `err`.
// Returns the exit status: 0 all went well, 1 something failed, 2 a wrong command line.
class Batch {
public:
    Batch(media::MediaModule& module, QString exeFolder, FILE* out, FILE* err, bool terminal);

    int listProfiles();
    int probe(const QStringList& files);
    int convert(const CliOptions& options);

private:
    void print(FILE* stream, const QString& text);

    media::MediaModule& m_module;
    QString m_exeFolder;
    FILE* m_out;
    FILE* m_err;
    bool m_terminal;
};

} // namespace quillon::cli
