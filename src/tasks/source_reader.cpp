#include "source_reader.h"

#include "tasks/probe_report.h"
#include "tasks/probed_task.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <mutex>

namespace quillon {

namespace {

SourceReading ReadCueSheet(media::MediaProbe& probe, const QString& path)
{
    SourceReading reading;
    reading.path = path;
    const CueSheet sheet = readCueSheet(path);
    if (!sheet.ok()) {
        reading.error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), sheet.error);
        return reading;
    }
    QList<TaskRecord> tasks;
    QStringList images;
    for (const CueTrack& track : sheet.tracks) {
        if (images.contains(track.file))
            continue;
        images << track.file;
        const QString image = findCueImage(path, track.file);
        if (image.isEmpty()) {
            reading.error = QStringLiteral("%1: the image \"%2\" is missing")
                                .arg(QDir::toNativeSeparators(path), track.file);
            return reading;
        }
        if (!probe.open(image)) {
            reading.error = probe.lastError();
            return reading;
        }
        if (reading.durationLabel.isEmpty())
            reading.durationLabel = reportDurationLabel(probe.report());
        tasks += cueTrackTasks(taskFromProbe(probe, QDir::toNativeSeparators(image), -1), sheet,
                               path, track.file);
        probe.close();
    }
    reading.ok = !tasks.isEmpty();
    if (reading.ok) {
        reading.task = tasks.takeFirst();
        reading.moreTasks = tasks;
    }
    return reading;
}

} // namespace

SourceReading readSource(media::MediaProbe& probe, const QString& path)
{
    if (isCueSheetPath(path)) {
        SourceReading reading = ReadCueSheet(probe, path);
        probe.close();
        return reading;
    }
    SourceReading reading;
    reading.path = path;
    reading.ok = probe.open(path);
    if (reading.ok) {
        reading.task = taskFromProbe(probe, QDir::toNativeSeparators(path), -1);
        reading.durationLabel = reportDurationLabel(probe.report());
    } else {
        reading.error = probe.lastError();
    }
    probe.close();
    return reading;
}

// One list being read. The reading threads share it with the owner thread: `next` and `stop`
// are atomics; `results` and `ready` are guarded by `mutex`; `delivered` belongs to the owner
// thread.
struct SourceReader::Batch {
    explicit Batch(const QStringList& list)
        : paths(list), results(size_t(list.size())), ready(size_t(list.size()), 0)
    {
    }
    // Const: the threads read it while its data may still be shared with the caller's list (a
    // non-const access would detach it, on several threads at once).
    const QStringList paths;
    std::vector<SourceReading> results;
    std::vector<char> ready;
    std::mutex mutex;
    std::atomic<qsizetype> next{0};
    std::atomic<bool> stop{false};
    qsizetype delivered = 0;
};

SourceReader::SourceReader(ProbeMaker makeProbe, QObject* parent)
    : QObject(parent), m_makeProbe(std::move(makeProbe)),
      m_maxThreads(std::max(1, QThread::idealThreadCount()))
{
}

SourceReader::~SourceReader()
{
    cancel();
}

void SourceReader::setMaxThreads(int threads)
{
    m_maxThreads = std::max(1, threads);
}

void SourceReader::read(const QStringList& paths)
{
    cancel();
    auto batch = std::make_shared<Batch>(paths);
    m_batch = batch;

    std::vector<std::unique_ptr<media::MediaProbe>> probes;
    const qsizetype threads = std::min<qsizetype>(m_maxThreads, paths.size());
    for (qsizetype i = 0; i < threads && m_makeProbe; ++i)
        if (auto probe = m_makeProbe())
            probes.push_back(std::move(probe));

    if (probes.empty()) {
        // Nothing can read: every file is reported as not read (an empty list just finishes).
        for (qsizetype i = 0; i < paths.size(); ++i) {
            SourceReading& r = batch->results[size_t(i)];
            r.index = i;
            r.path = paths[i];
            r.error = QStringLiteral("no media probe");
            batch->ready[size_t(i)] = 1;
        }
        QMetaObject::invokeMethod(
            this, [this, batch] { deliver(batch); }, Qt::QueuedConnection);
        return;
    }

    for (auto& probe : probes) {
        m_threads.emplace_back([this, batch, probe = std::move(probe)] {
            for (qsizetype i = batch->next++; i < batch->paths.size() && !batch->stop;
                 i = batch->next++) {
                SourceReading r = readSource(*probe, batch->paths[i]);
                r.index = i;
                {
                    std::lock_guard lock(batch->mutex);
                    batch->results[size_t(i)] = std::move(r);
                    batch->ready[size_t(i)] = 1;
                }
                // The owner joins this thread before the reader goes, so `this` outlives the
                // call; a delivery of a list that was cancelled meanwhile does nothing.
                QMetaObject::invokeMethod(
                    this, [this, batch] { deliver(batch); }, Qt::QueuedConnection);
            }
        });
    }
}

void SourceReader::cancel()
{
    if (m_batch)
        m_batch->stop = true;
    stopThreads();
    m_batch.reset();
}

void SourceReader::stopThreads()
{
    for (std::thread& t : m_threads)
        t.join();
    m_threads.clear();
}

void SourceReader::deliver(const std::shared_ptr<Batch>& batch)
{
    // A handler that runs a nested event loop (a modal message) lets further deliveries in: the
    // delivery under way goes on once the handler returns.
    if (batch != m_batch || m_delivering)
        return;
    m_delivering = true;
    QElapsedTimer slice;
    slice.start();
    while (batch == m_batch && batch->delivered < batch->paths.size()) {
        if (slice.elapsed() >= kDeliverySliceMs) {
            // Back to the event loop first; the rest follows from there.
            QMetaObject::invokeMethod(
                this, [this, batch] { deliver(batch); }, Qt::QueuedConnection);
            break;
        }
        const size_t i = size_t(batch->delivered);
        SourceReading reading;
        {
            std::lock_guard lock(batch->mutex);
            if (!batch->ready[i])
                break; // its thread posts again when it is read
            reading = std::move(batch->results[i]);
        }
        ++batch->delivered;
        emit sourceRead(reading);
    }
    m_delivering = false;
    if (batch != m_batch) {
        // A handler cancelled this list, perhaps for a new one whose news it held up.
        if (m_batch)
            QMetaObject::invokeMethod(
                this, [this, next = m_batch] { deliver(next); }, Qt::QueuedConnection);
        return;
    }
    if (batch->delivered == batch->paths.size()) {
        stopThreads(); // each has found no file left, or is about to
        m_batch.reset();
        emit finished();
    }
}

} // namespace quillon
