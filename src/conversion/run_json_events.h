#pragma once
// RunJsonEvents: a batch's events as JSON objects, one a line, for scripts that follow a run:
// "start" (a task begins), "progress", "result" (a task ended, was refused or skipped), "piece"
// (a merge's piece ended, each at most 5 times a second) and "summary".
// Field names and values are part of quillon-cli's interface (its --json).
//
// Threading: the thread of the run and the feeder, which outlive it.
#include "conversion/batch_feeder.h"
#include "core/command_line_table.h"

#include <QJsonObject>
#include <QObject>
#include <QTimer>
#include <functional>
#include <vector>

namespace quillon {

class RunJsonEvents : public QObject {
    Q_OBJECT
public:
    // Takes each line, its line break included.
    using Writer = std::function<void(const QString& line)>;

    RunJsonEvents(ConversionRun& run, BatchFeeder& feeder, Writer writer,
                  QObject* parent = nullptr);

    // The fields of the lines and what each holds, for help texts.
    static const std::vector<HelpItem>& fieldHelp();

    // The last line: the counts and the exit status; `skipped` < 0 leaves that count out.
    void summary(int converted, int skipped, int failed, int status);

private:
    // A "progress" line for each task of the pass whose position moved since it was told.
    void reportProgress();
    void write(const QJsonObject& object);
    void onTaskStarted(int entryIndex);
    void onTaskEnded(int entryIndex, const media::TaskEndInfo& info);

    ConversionRun& m_run;
    Writer m_write;
    QTimer m_progressTimer;
    std::vector<int64_t> m_lastReported; // by entry: the position told last
};

} // namespace quillon
