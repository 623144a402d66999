#pragma once
// RunConsoleLines: a batch told to a person in lines of text (quillon-cli's error output).
// Failures and refusals are "<source>: <reason>" lines. While the run goes, a terminal shows the
// pass's tasks redrawn in place (see terminalProgressLines()); elsewhere each start, end and
// skipped file is a line. The end tells warnings, the files skipped (on a terminal) and the
// counts.
//
// Threading: the thread of the run and the feeder, which outlive it; that thread runs the
// event loop that redraws.
#include "conversion/batch_feeder.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <vector>

namespace quillon {

class RunConsoleLines : public QObject {
    Q_OBJECT
public:
    static constexpr int kRedrawMs = 200;

    // Takes text of whole lines.
    using Writer = std::function<void(const QString& text)>;

    // `terminal`: the lines go to a terminal, which shows the progress view. `tellTasks`: each
    // task's start and end is told (off when they go elsewhere, as JSON lines).
    RunConsoleLines(ConversionRun& run, BatchFeeder& feeder, Writer writer, bool terminal,
                    bool tellTasks, QObject* parent = nullptr);

    // The end of a batch that ran: the warnings of `results` (the outputs kept), the files
    // skipped (on a terminal) and "N converted, [S skipped, ]F failed".
    void tellEnd(const std::vector<RunEntry>& results, int failures);

private:
    void redraw();
    QString skipLine(const SkippedTask& skip) const;

    ConversionRun& m_run;
    Writer m_write;
    bool m_terminal;
    bool m_tellTasks;
    QTimer m_redrawTimer;
    int m_redrawnLines = 0; // lines of the progress view on the terminal
};

} // namespace quillon
