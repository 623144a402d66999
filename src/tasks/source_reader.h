#pragma once
// SourceReader: reads (probes) a list of source files on several threads at once and hands the
// results back one by one, in the order of the list, as they become ready. The task list adds
// files with it and quillon-cli reads its inputs with it.
//
// Threads: the reader is a QObject of the thread that creates it (the owner thread), which runs
// an event loop. read(), cancel(), isReading() and the destructor are called on the owner thread
// only. The probe maker is called on the owner thread, once per reading thread, when read()
// starts; each reading thread then uses its own probe and nothing else of the reader's owner.
// sourceRead() and finished() are emitted on the owner thread, from its event loop, never from
// inside read() or cancel().
#include "core/task_record.h"
#include "media/media_api.h"

#include <QMetaType>
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace quillon {

// What reading one source found.
struct SourceReading {
    qsizetype index = -1;  // position of the file in the list handed to read()
    QString path;          // the file as handed to read()
    bool ok = false;       // the probe opened the file
    QString error;         // the probe's error text when it could not (empty when ok)
    TaskRecord task;       // when ok: the new task of the file (no profile, TaskID -1)
    QString durationLabel; // when ok: "hh:mm:ss.mmm" of the report, for the preview
    // A CUE sheet gives a task per track: `task` is the first, these the others in order.
    QList<TaskRecord> moreTasks;
};

// Reads one file with `probe` on the calling thread and leaves the probe closed. The task's
// file name is the path with native separators. A ".cue" file is read as a sheet: its image is
// probed and every track becomes a task (see cueTrackTasks); a sheet that cannot be read or
// whose image is missing is an error.
SourceReading readSource(media::MediaProbe& probe, const QString& path);

class SourceReader : public QObject {
    Q_OBJECT
public:
    // Makes a probe for one reading thread; may return null (that thread is not started).
    using ProbeMaker = std::function<std::unique_ptr<media::MediaProbe>()>;

    explicit SourceReader(ProbeMaker makeProbe, QObject* parent = nullptr);
    // Cancels a reading under way (see cancel()).
    ~SourceReader() override;

    // Reading threads at most, at least 1; by default one per core. Takes effect at the next
    // read().
    void setMaxThreads(int threads);
    int maxThreads() const { return m_maxThreads; }

    // Starts reading `paths` and returns at once; a reading under way is cancelled first. One
    // sourceRead() per path follows, in the order of `paths`, then finished(). An empty list
    // gives finished() alone. Without any probe (the maker returned none) every file is reported
    // as not read.
    void read(const QStringList& paths);
    // Ends the reading under way: no signal of it comes any more, not even finished(). Waits
    // until each reading thread has finished the file it is reading (a probe's open cannot be
    // interrupted); files not begun are not read. Safe to call from a slot of sourceRead().
    void cancel();
    // A list is being read: read() was called and neither finished() nor cancel() has ended it.
    bool isReading() const { return m_batch != nullptr; }

    // Handlers of one delivery run together for at most this long before the reader returns to
    // the event loop (the rest follows at once from there), so a window stays responsive while
    // a long list is added.
    static constexpr int kDeliverySliceMs = 30;

signals:
    // The next file of the list was read (or could not be).
    void sourceRead(const quillon::SourceReading& reading);
    // Every file of the list was delivered.
    void finished();

private:
    struct Batch;
    void deliver(const std::shared_ptr<Batch>& batch);
    void stopThreads();

    ProbeMaker m_makeProbe;
    int m_maxThreads;
    std::shared_ptr<Batch> m_batch; // the list being read; null when none
    std::vector<std::thread> m_threads;
    bool m_delivering = false;
};

} // namespace quillon

Q_DECLARE_METATYPE(quillon::SourceReading)
