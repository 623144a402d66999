#pragma once
// The real probe behind a gate, for tests that need files to be read in a chosen order: opens
// of held files wait until the test opens the gate.
#include "media/media_impl.h"

#include <QSet>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace quillon::test {

// Opens of the held files wait until the gate opens; counts every open. Shared by the probes
// of one reader, which read on several threads.
struct Gate {
    std::mutex mutex;
    std::condition_variable opened;
    bool open = true;
    QSet<QString> held;
    std::atomic<int> opens{0};
    std::atomic<int> waiting{0};
    std::atomic<int> done{0}; // opens that returned

    void release()
    {
        {
            std::lock_guard lock(mutex);
            open = true;
        }
        opened.notify_all();
    }
};

// The real probe behind a gate.
class GatedProbe : public media::MediaProbe {
public:
    explicit GatedProbe(Gate& gate) : m_gate(gate), m_probe(media::createAvProbe()) {}
    bool open(const QString& fileName) override
    {
        ++m_gate.opens;
        {
            std::unique_lock lock(m_gate.mutex);
            if (m_gate.held.contains(fileName)) {
                ++m_gate.waiting;
                m_gate.opened.wait(lock, [this] { return m_gate.open; });
                --m_gate.waiting;
            }
        }
        const bool ok = m_probe->open(fileName);
        ++m_gate.done;
        return ok;
    }
    void close() override { m_probe->close(); }
    bool isOpen() const override { return m_probe->isOpen(); }
    QString lastError() const override { return m_probe->lastError(); }
    QString report() const override { return m_probe->report(); }
    int64_t durationUs() const override { return m_probe->durationUs(); }
    int audioStreamCount() const override { return m_probe->audioStreamCount(); }
    int videoStreamCount() const override { return m_probe->videoStreamCount(); }
    int videoWidth() const override { return m_probe->videoWidth(); }
    int videoHeight() const override { return m_probe->videoHeight(); }
    int videoFrameRateNum() const override { return m_probe->videoFrameRateNum(); }
    int videoFrameRateDen() const override { return m_probe->videoFrameRateDen(); }
    int64_t audioBitRate() const override { return m_probe->audioBitRate(); }
    int audioSampleRate() const override { return m_probe->audioSampleRate(); }
    int audioChannels() const override { return m_probe->audioChannels(); }
    QString videoCodecName() const override { return m_probe->videoCodecName(); }
    QString audioCodecName() const override { return m_probe->audioCodecName(); }

private:
    Gate& m_gate;
    std::unique_ptr<media::MediaProbe> m_probe;
};

// A probe maker for a reader or a media set: each probe shares `gate`, which must outlive them.
inline std::function<std::unique_ptr<media::MediaProbe>()> GatedProbes(Gate& gate)
{
    return [&gate] { return std::make_unique<GatedProbe>(gate); };
}

} // namespace quillon::test
