/*
 * Reports a batch as lines of text by wiring the run's and feeder's signals in the constructor and
 * writing through one writer. With a terminal and tellTasks, a 200 ms timer redraws the progress
 * view in place; without a terminal, each start, end and skip becomes its own line; with tellTasks
 * off, only failures, refusals and the end are told. tellEnd() is called by the owner once the
 * batch is over.
 */
#include "run_console_lines.h"

#include "conversion/progress_text.h"

namespace quillon {

RunConsoleLines::RunConsoleLines(ConversionRun& run, BatchFeeder& feeder, Writer writer,
                                 bool terminal, bool tellTasks, QObject* parent)
    : QObject(parent), m_run(run), m_write(std::move(writer)), m_terminal(terminal),
      m_tellTasks(tellTasks)
{
    // The writer takes whole lines, so each message gets its newline here.
    const auto line = [this](const QString& text) { m_write(text + QLatin1Char('\n')); };
    connect(&feeder, &BatchFeeder::failed, this, line);
    connect(&feeder, &BatchFeeder::refused, this,
            [line](const QString& source, const QString& reason) {
                line(QStringLiteral("%1: %2").arg(source, reason));
            });
    // A pass's view is drawn once more when it ends, and a new pass starts a new view.
    connect(&feeder, &BatchFeeder::passEnding, this, [this] {
        redraw();
        // Zeroing the count leaves the finished pass's view on screen: the next draw moves the
        // cursor up over nothing.
        m_redrawnLines = 0;
    });
    connect(&feeder, &BatchFeeder::finished, &m_redrawTimer, &QTimer::stop);
    connect(&run, &ConversionRun::taskStarted, this, [this](int i) {
        const RunEntry& j = m_run.entries()[size_t(i)];
        if (!m_terminal && m_tellTasks)
            m_write(QStringLiteral("converting %1 -> %2\n").arg(j.source, j.output));
    });
    connect(&run, &ConversionRun::taskEnded, this, [this](int i) {
        const RunEntry& j = m_run.entries()[size_t(i)];
        if (m_terminal || !m_tellTasks)
            return;
        // Example: "done out.mp3 (12.3 s)", seconds with one decimal.
        m_write(j.converted
                    ? QStringLiteral("done %1 (%2 s)\n").arg(j.output).arg(j.seconds, 0, 'f', 1)
                    : QStringLiteral("failed %1: %2\n").arg(j.source, j.error));
        if (!j.warning.isEmpty())
            m_write(QStringLiteral("warning: %1\n").arg(j.warning));
    });
    // A terminal hears of skipped files at the end, below the redrawn lines.
    connect(&run, &ConversionRun::taskSkipped, this, [this](int i) {
        // On a terminal an immediate line would be overwritten by the next redraw, so tellEnd()
        // writes these instead.
        if (!m_terminal)
            m_write(skipLine(m_run.skipped()[size_t(i)]));
    });
    connect(&m_redrawTimer, &QTimer::timeout, this, &RunConsoleLines::redraw);
    m_redrawTimer.start(kRedrawMs);
}

void RunConsoleLines::redraw()
{
    if (m_terminal && m_tellTasks)
        m_write(terminalProgressLines(m_run.entries(),
                                      std::exchange(m_redrawnLines, int(m_run.entries().size()))));
}

QString RunConsoleLines::skipLine(const SkippedTask& skip) const
{
    return QStringLiteral("skipped %1: %2 exists\n").arg(skip.source, skip.output);
}

void RunConsoleLines::tellEnd(const std::vector<RunEntry>& results, int failures)
{
    for (const RunEntry& j : results)
        if (!j.warning.isEmpty())
            m_write(QStringLiteral("%1: warning: %2\n").arg(j.source, j.warning));
    const size_t skipped = m_run.skipped().size();
    // Only a terminal hears the skipped files here; elsewhere they were written as they happened.
    for (const SkippedTask& skip : m_run.skipped())
        if (m_terminal)
            m_write(skipLine(skip));
    // The converted count is the size of results; the skipped part appears only when a file was
    // skipped.
    m_write(skipped > 0
                ? QStringLiteral("%1 converted, %2 skipped, %3 failed\n")
                      .arg(results.size())
                      .arg(skipped)
                      .arg(failures)
                : QStringLiteral("%1 converted, %2 failed\n").arg(results.size()).arg(failures));
}

} // namespace quillon
