#pragma once
#include <QObject>
#include <memory>

class QSocketNotifier;

namespace quillon::platform {

// SIGINT and SIGTERM as a Qt signal: the handler only writes the signal number to a pipe, and
// the pipe's notifier emits terminationRequested on the thread that created this object, so the
// program ends through its normal code at any time. One instance per process; the previous
// handlers come back when it is destroyed.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    // The first signal received, 0 while none.
    int received() const { return m_received; }

    // The exit status of a program ended by `signalNumber`, as a shell reports it (130, 143).
    static int exitStatusFor(int signalNumber) { return 128 + signalNumber; }

signals:
    void terminationRequested(int signalNumber);

private:
    void onPipeReadable();

    std::unique_ptr<QSocketNotifier> m_notifier;
    int m_received = 0;
};

} // namespace quillon::platform
