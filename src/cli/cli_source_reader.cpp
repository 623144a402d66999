/*
 * Probes each path of the list with one probe, made on the first read(), one file per event-loop
 * turn. It emits sourceRead() for each file in list order and finished() after the last; cancel()
 * stops the chain at its next turn.
 */
#include "cli_source_reader.h"

#include "tasks/probed_task.h"

#include <QDir>
#include <QTimer>

namespace quillon {

SourceReader::SourceReader(ProbeMaker makeProbe, QObject* parent)
    : QObject(parent), m_makeProbe(std::move(makeProbe))
{
}

void SourceReader::read(const QStringList& paths)
{
    m_paths = paths;
    m_next = 0;
    m_reading = true;
    if (!m_probe)
        m_probe = m_makeProbe();
    QTimer::singleShot(0, this, &SourceReader::readNext);
}

void SourceReader::readNext()
{
    if (!m_reading)
        return;
    if (m_next >= m_paths.size()) {
        m_reading = false;
        emit finished();
        return;
    }
    SourceReading r;
    r.index = m_next;
    r.path = m_paths[m_next++];
    // A null probe from the maker makes every file fail with an empty error text.
    r.ok = m_probe && m_probe->open(r.path);
    if (r.ok)
        r.task = taskFromProbe(*m_probe, QDir::toNativeSeparators(r.path), -1);
    else
        r.error = m_probe ? m_probe->lastError() : QString();
    if (m_probe)
        m_probe->close();
    emit sourceRead(r);
    QTimer::singleShot(0, this, &SourceReader::readNext);
}

} // namespace quillon
