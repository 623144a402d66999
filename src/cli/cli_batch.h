#pragma once
#include "core/settings.h"
#include "cli/cli_options.h"
#include "media/media_api.h"

#include <QString>
#include <QStringList>

class QEventLoop;
#include <cstdio>

namespace quillon::cli {

// Runs what the command line asked for over the media module, with the window's catalogue,
// profiles, options builder and engine. Results go to `out`, progress and errors to `err`.
// Returns the exit status: 0 all went well, 1 something failed, 2 a wrong command line.
class Batch {
public:
    // Where the program's own files are read and the user's written.
    struct Places {
        QString programFolder; // "format.dat"; ends with a separator
        QString userIni;       // "User.ini"
        Settings::Places settings;
        QString mergeHolder; // the folder that holds "Merge"; ends with a separator
    };

    Batch(media::MediaModule& module, Places places, FILE* out, FILE* err, bool terminal);

    int listProfiles();
    int probe(const QStringList& files);
    int convert(const CliOptions& options);

    // Ends a conversion early (SIGINT, SIGTERM): the engine stops, unfinished output files are
    // removed and convert() returns 128 + signalNumber. Called on the thread that runs convert().
    void interrupt(int signalNumber);

private:
    // After an interruption: stops the engine and removes the given files; the exit status.
    int endInterrupted(const QStringList& unfinishedFiles);

    void print(FILE* stream, const QString& text);

    media::MediaModule& m_module;
    Places m_places;
    FILE* m_out;
    FILE* m_err;
    bool m_terminal;
    int m_interruptedBy = 0;
    media::ConversionEngine* m_engine = nullptr; // while convert() runs
    QEventLoop* m_passLoop = nullptr;            // while a pass runs
};

} // namespace quillon::cli
