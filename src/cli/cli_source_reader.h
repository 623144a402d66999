#pragma once
// Reads quillon-cli's inputs one after another on the calling thread, a file per turn of the
// event loop, and hands each result back in list order (sourceRead()), then finished().
#include "core/task_record.h"
#include "media/media_api.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

namespace quillon {

// What reading one source found.
struct SourceReading {
    qsizetype index = -1; // position of the file in the list handed to read()
    QString path;         // the file as handed to read()
    bool ok = false;      // the probe opened the file
    QString error;        // the probe's error text when it could not
    TaskRecord task;      // when ok: the new task of the file (no profile, TaskID -1)
};

class SourceReader : public QObject {
    Q_OBJECT
public:
    using ProbeMaker = std::function<std::unique_ptr<media::MediaProbe>()>;
    explicit SourceReader(ProbeMaker makeProbe, QObject* parent = nullptr);

    // Starts reading `paths` and returns at once.
    void read(const QStringList& paths);
    // No signal of the reading under way comes any more.
    void cancel() { m_reading = false; }

signals:
    void sourceRead(const quillon::SourceReading& reading);
    void finished();

private:
    void readNext();

    ProbeMaker m_makeProbe;
    std::unique_ptr<media::MediaProbe> m_probe;
    QStringList m_paths;
    qsizetype m_next = 0;
    bool m_reading = false;
};

} // namespace quillon
