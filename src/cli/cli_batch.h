#pragma once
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
    Batch(media::MediaModule& module, QString exeFolder, FILE* out, FILE* err, bool terminal);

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
    QString m_exeFolder;
    FILE* m_out;
    FILE* m_err;
    bool m_terminal;
    int m_interruptedBy = 0;
    media::ConversionEngine* m_engine = nullptr; // while convert() runs
    QEventLoop* m_passLoop = nullptr;            // while a pass runs
};

} // namespace quillon::cli
