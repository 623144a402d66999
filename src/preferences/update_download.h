#pragma once
#include <QByteArray>
#include <QObject>
#include <QUrl>
#include <memory>
#include <optional>

class QEventLoop;
class QNetworkAccessManager;
class QNetworkReply;

namespace quillon {

// HTTP for the update check, over Qt Network with the system's proxy settings. Every request has
// its own access manager (its own connection), sends a plain GET whose user agent is the
// executable's file name, asks for the body as it stands (no compression, so Content-Length is
// the number of bytes that arrive) and is closed when done. A response whose status is not 2xx
// counts as failed. The calls below block the calling (UI) thread in a local event loop that
// lets paint and timer events run but no user input.
namespace updatehttp {

// How long a request may stay without any data before it fails.
inline constexpr int kTransferTimeoutMs = 30000;

// The body length from the response's Content-Length, or -1 when the request fails or the
// length is not given.
qint64 remoteSize(const QUrl& url);

// The body, at most the announced length; nothing when remoteSize() gives -1.
std::optional<QByteArray> fetchText(const QUrl& url);

} // namespace updatehttp

// One download in progress, read in chunks by its owner on the UI thread: either by waiting in
// read(), whose waits let every event run and end early when interrupt() is called, or, without
// waiting, by readAvailable() each time progressed() is emitted.
class DownloadStream : public QObject {
    Q_OBJECT
public:
    explicit DownloadStream(const QUrl& url, QObject* parent = nullptr);
    ~DownloadStream() override;

    // Waits until bytes are available or the response has ended (or interrupt() was called).
    // Returns up to maxBytes bytes; an empty result means the response ended, failed (see
    // failed()) or the wait was interrupted.
    QByteArray read(qint64 maxBytes);
    // The response ended with an error or a status that is not 2xx.
    bool failed() const;
    // Ends a wait in read() at once; the next read() returns nothing.
    void interrupt();

    // Up to maxBytes of the bytes that have arrived, without waiting; empty when none have (or
    // the response is not a success).
    QByteArray readAvailable(qint64 maxBytes);
    // The response has ended and nothing more can be read from it.
    bool atEnd() const;

signals:
    // Bytes arrived or the response ended (queued to the stream's thread).
    void progressed();

private:
    std::unique_ptr<QNetworkAccessManager> m_manager;
    QNetworkReply* m_reply = nullptr;
    QEventLoop* m_wait = nullptr;
    bool m_interrupted = false;
};

} // namespace quillon
