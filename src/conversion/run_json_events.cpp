/*
 * Reports a run as one compact JSON object per line: start, progress, result or piece, the results
 * of skipped and refused files, and a summary the owner asks for at the end. Start, result and
 * skip events follow the run's signals as they come; progress is polled from the run's entries by
 * a 200 ms timer and once more at each pass end, and only a position that changed since the last
 * report is written. fieldHelp() describes every field for the command line's help.
 */
#include "run_json_events.h"

#include <QFileInfo>
#include <QJsonDocument>

namespace quillon {

namespace {

// The input file: its full path, or its name for a join.
QString EntrySource(const RunEntry& entry)
{
    return entry.sourceFile.isEmpty() ? entry.source : entry.sourceFile;
}

} // namespace

RunJsonEvents::RunJsonEvents(ConversionRun& run, BatchFeeder& feeder, Writer writer,
                             QObject* parent)
    : QObject(parent), m_run(run), m_write(std::move(writer))
{
    connect(&run, &ConversionRun::taskStarted, this, &RunJsonEvents::onTaskStarted);
    connect(&run, &ConversionRun::taskEnded, this, &RunJsonEvents::onTaskEnded);
    // A skipped file's result carries its output but no index.
    connect(&run, &ConversionRun::taskSkipped, this, [this](int i) {
        const SkippedTask& skip = m_run.skipped()[size_t(i)];
        write({{"event", "result"},
               {"source", skip.source},
               {"status", "skipped"},
               {"output", skip.output}});
    });
    // Progress is told at most every 200 ms, and once more as a pass ends.
    connect(&feeder, &BatchFeeder::passEnding, this, &RunJsonEvents::reportProgress);
    // The feeder's end stops the polling, so nothing is written after the batch.
    connect(&feeder, &BatchFeeder::finished, &m_progressTimer, &QTimer::stop);
    connect(&m_progressTimer, &QTimer::timeout, this, &RunJsonEvents::reportProgress);
    m_progressTimer.start(200);
    connect(&feeder, &BatchFeeder::refused, this,
            [this](const QString& source, const QString& reason) {
                write({{"event", "result"},
                       {"source", source},
                       {"status", "refused"},
                       {"reason", reason}});
            });
}

void RunJsonEvents::write(const QJsonObject& object)
{
    m_write(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)) +
            QLatin1Char('\n'));
}

void RunJsonEvents::onTaskStarted(int i)
{
    const RunEntry& j = m_run.entries()[size_t(i)];
    write({{"event", "start"},
           {"index", i},
           {"source", EntrySource(j)},
           {"output", j.output},
           {"profile", j.profile}});
}

void RunJsonEvents::onTaskEnded(int i, const media::TaskEndInfo& info)
{
    const RunEntry& j = m_run.entries()[size_t(i)];
    // A task of a merge group that ends outside the join phase is a piece; a converted piece is
    // told as "piece", a failed one still as "result".
    const bool piece = j.mergeGroup >= 0 && m_run.phase() != RunPhase::Joining;
    QJsonObject result{{"event", piece && j.converted ? "piece" : "result"},
                       {"index", i},
                       {"source", EntrySource(j)},
                       {"status", j.converted    ? "converted"
                                  : info.Refused ? "refused"
                                                 : "failed"},
                       {"seconds", j.seconds}};
    // A failed task whose output file exists on disk still names it.
    if (j.converted || QFileInfo::exists(j.output))
        result.insert(QStringLiteral("output"), j.output);
    if (!j.error.isEmpty())
        result.insert(QStringLiteral("reason"), j.error);
    if (!j.warning.isEmpty())
        result.insert(QStringLiteral("warning"), j.warning);
    write(result);
}

void RunJsonEvents::reportProgress()
{
    const std::vector<RunEntry>& entries = m_run.entries();
    // New entries start at -1 so their first position is reported; values already stored are kept.
    m_lastReported.resize(entries.size(), -1);
    for (size_t i = 0; i < entries.size(); ++i) {
        const RunEntry& j = entries[i];
        // Ended tasks, tasks not yet started (negative position) and unchanged positions write
        // nothing.
        if (j.ended || j.position < 0 || j.position == m_lastReported[i])
            continue;
        m_lastReported[i] = j.position;
        // Microseconds become seconds: 4 500 000 of 9 000 000 gives position 4.5, duration 9 and
        // percent 50; an unknown length gives duration 0 and percent -1.
        write({{"event", "progress"},
               {"index", int(i)},
               {"source", EntrySource(j)},
               {"output", j.output},
               {"position", j.position / 1e6},
               {"duration", j.total > 0 ? j.total / 1e6 : 0.0},
               {"percent", j.total > 0 ? qBound(0.0, 100.0 * j.position / j.total, 100.0) : -1.0}});
    }
}

void RunJsonEvents::summary(int converted, int skipped, int failed, int status)
{
    QJsonObject object{
        {"event", "summary"}, {"converted", converted}, {"failed", failed}, {"status", status}};
    // A negative skipped count leaves the field out.
    if (skipped >= 0)
        object.insert(QStringLiteral("skipped"), skipped);
    write(object);
}

const std::vector<HelpItem>& RunJsonEvents::fieldHelp()
{
    // Built once on first use; the returned reference stays valid for the program's lifetime.
    static const std::vector<HelpItem> fields = {
        {"event", "\"start\" (a file begins), \"progress\" (at most 5 a second per file), "
                  "\"result\" (a file ended or was refused), \"piece\" (a piece of --merge "
                  "ended) or \"summary\" (the last line)"},
        {"index", "the engine task's number in the run, from 0 (start, progress, result)"},
        {"source", "the input file: its full path, or as given when it was not found (start, "
                   "progress, result)"},
        {"output", "the output file (start, progress, result when there is one)"},
        {"profile", "the profile's name (start)"},
        {"position", "seconds converted so far (progress)"},
        {"duration", "the input's length in seconds, 0 when unknown (progress)"},
        {"percent", "0..100, -1 when the length is unknown (progress)"},
        {"status", "\"converted\", \"failed\" or \"refused\" (result); the exit status "
                   "(summary)"},
        {"reason", "why a file failed or was refused (result)"},
        {"warning", "what a damaged input lost, e.g. where it broke off (result)"},
        {"seconds", "how long the conversion took (result)"},
        {"converted", "files converted (summary)"},
        {"failed", "files failed or refused (summary)"},
    };
    return fields;
}

} // namespace quillon
