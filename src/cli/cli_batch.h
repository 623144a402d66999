#pragma once
#include "cli/cli_options.h"
#include "conversion/batch_feeder.h"
#include "media/media_api.h"
#include "platform/app_paths.h"
#include "profiles/profile_catalogue.h"

#include <cstdio>

namespace quillon::cli {

// Runs what the command line asked for over the media module, with the window's catalogue,
// profiles and conversion run. Results go to `out`, progress and errors to `err`. Returns the
// exit status: 0 all went well, 1 something failed, 2 a wrong command line.
class Batch {
public:
    // `folders`: where the program's own files are read and the user's written. `module` (not
    // owned) converts and probes; listProfiles() needs none, so it may be null for that alone.
    Batch(media::MediaModule* module, platform::AppFolders folders, FILE* out, FILE* err,
          bool terminal);

    int listProfiles();
    int probe(const QStringList& files);
    int convert(const CliOptions& options);

    // Ends a conversion early (SIGINT, SIGTERM): the run stops, unfinished output files are
    // removed and convert() returns 128 + signalNumber. Called on the thread that runs convert().
    void interrupt(int signalNumber);

private:
    bool loadProfiles(CatalogueResult& catalogue);
    void print(FILE* stream, const QString& text);

    media::MediaModule* m_module;
    platform::AppFolders m_folders;
    FILE* m_out;
    FILE* m_err;
    bool m_terminal;
    int m_interruptedBy = 0;
    BatchFeeder* m_feeder = nullptr; // while convert() runs
};

} // namespace quillon::cli
