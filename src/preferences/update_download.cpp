/*
 * Blocking HTTP helpers and the download stream of the update. Each request gets a fresh manager
 * from NewManager(), a GET built by PlainGet(), and the redirect check of WithCheckedRedirects().
 * remoteSize() waits for the final headers and aborts the body. fetchText() takes the length from
 * remoteSize() and reads that many bytes through a DownloadStream. A DownloadStream owns its
 * manager and reply, turns readyRead and finished into progressed(), and is read either blocking
 * through read() or without waiting through readAvailable().
 */
#include "update_download.h"

#include "preferences/update_manifest.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace quillon {

namespace {

std::unique_ptr<QNetworkAccessManager> NewManager()
{
    // The system proxy setting is switched on once, when the first manager is made; the static
    // initializer runs only once.
    static const bool systemProxy = [] {
        QNetworkProxyFactory::setUseSystemConfiguration(true);
        return true;
    }();
    Q_UNUSED(systemProxy);
    return std::make_unique<QNetworkAccessManager>();
}

QNetworkRequest PlainGet(const QUrl& url)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    // Without this Qt asks for a compressed body, whose length would not match Content-Length.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setTransferTimeout(updatehttp::kTransferTimeoutMs);
    // With this policy Qt follows a redirect only after redirectAllowed() is emitted, which the
    // check in WithCheckedRedirects() does or withholds.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    return request;
}

// A redirect is followed only where isAllowedRedirect() says so; any other ends the request as
// failed.
QNetworkReply* WithCheckedRedirects(QNetworkReply* reply)
{
    // from is captured once, so every hop is judged against the request's first URL, not the
    // previous hop. abort() makes the reply finish with an error.
    QObject::connect(reply, &QNetworkReply::redirected, reply,
                     [reply, from = reply->url()](const QUrl& to) {
                         if (isAllowedRedirect(from, to))
                             emit reply->redirectAllowed();
                         else
                             reply->abort();
                     });
    return reply;
}

int StatusOf(const QNetworkReply* reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

bool StatusIsSuccess(const QNetworkReply* reply)
{
    const int status = StatusOf(reply);
    // 200 and 204 count as success; 304, 404 and 0 (no status yet) do not.
    return status >= 200 && status < 300;
}

// Waits, letting no user input run, until the final response's headers or its end arrived.
void WaitForHeaders(QNetworkReply* reply)
{
    QEventLoop loop;
    // metaDataChanged also fires for redirect responses. A 3xx keeps the loop waiting, so with 302
    // then 200 the loop quits at the 200's headers.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&loop, reply] {
        const int status = StatusOf(reply);
        if (status < 300 || status >= 400) // a redirect is followed by the manager
            loop.quit();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The wait is skipped when the headers or the end have already arrived.
    if (!reply->isFinished() && StatusOf(reply) == 0)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

namespace updatehttp {

// Sends a full GET rather than HEAD and aborts once the headers are in. The reply is deleted
// before the manager goes out of scope.
qint64 remoteSize(const QUrl& url)
{
    auto manager = NewManager();
    QNetworkReply* reply = WithCheckedRedirects(manager->get(PlainGet(url)));
    WaitForHeaders(reply);
    // Only the headers count: a body that breaks off later is the download's concern.
    qint64 size = -1;
    if (StatusIsSuccess(reply)) {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid())
            size = length.toLongLong();
    }
    reply->abort();
    delete reply;
    return size;
}

// Makes two requests, the first for the length and the second for the body. Reads at most 1024
// bytes at a time, so a size of 2500 takes 1024, 1024 and 452. A body that ends early is returned
// as it stands.
std::optional<QByteArray> fetchText(const QUrl& url)
{
    const qint64 size = remoteSize(url);
    if (size < 0)
        return std::nullopt;
    DownloadStream stream(url);
    QByteArray text;
    while (text.size() < size) {
        const QByteArray chunk = stream.read(qMin<qint64>(1024, size - text.size()));
        if (chunk.isEmpty())
            break;
        text += chunk;
    }
    return text;
}

} // namespace updatehttp

DownloadStream::DownloadStream(const QUrl& url, QObject* parent)
    : QObject(parent), m_manager(NewManager())
{
    m_reply = WithCheckedRedirects(m_manager->get(PlainGet(url)));
    // Queued, so progressed() arrives in a later event-loop turn, never while the reply is
    // emitting.
    connect(m_reply, &QNetworkReply::readyRead, this, &DownloadStream::progressed,
            Qt::QueuedConnection);
    connect(m_reply, &QNetworkReply::finished, this, &DownloadStream::progressed,
            Qt::QueuedConnection);
}

DownloadStream::~DownloadStream()
{
    // The reply goes first; m_manager is destroyed afterwards as a member.
    if (m_reply) {
        m_reply->abort();
        delete m_reply;
    }
}

QByteArray DownloadStream::read(qint64 maxBytes)
{
    // Loops because a wake-up may still find no bytes. The nested loop filters nothing, so every
    // event runs while it waits, and m_wait lets interrupt() quit it. A non-2xx body is never
    // returned.
    for (;;) {
        if (m_interrupted)
            return QByteArray();
        if (m_reply->bytesAvailable() > 0) {
            if (!StatusIsSuccess(m_reply))
                return QByteArray();
            return m_reply->read(maxBytes);
        }
        if (m_reply->isFinished())
            return QByteArray();
        QEventLoop loop;
        m_wait = &loop;
        connect(m_reply, &QNetworkReply::readyRead, &loop, &QEventLoop::quit);
        connect(m_reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        m_wait = nullptr;
    }
}

QByteArray DownloadStream::readAvailable(qint64 maxBytes)
{
    if (m_interrupted || m_reply->bytesAvailable() <= 0 || !StatusIsSuccess(m_reply))
        return QByteArray();
    return m_reply->read(maxBytes);
}

bool DownloadStream::atEnd() const
{
    // A non-2xx reply counts as ended once finished, even with body bytes left, because they are
    // never read.
    return m_interrupted ||
           (m_reply->isFinished() && (m_reply->bytesAvailable() <= 0 || !StatusIsSuccess(m_reply)));
}

bool DownloadStream::failed() const
{
    // A non-2xx status counts as failure even before the reply finishes. Without a status, only a
    // finished reply with an error counts.
    return (m_reply->isFinished() && m_reply->error() != QNetworkReply::NoError) ||
           (StatusOf(m_reply) != 0 && !StatusIsSuccess(m_reply));
}

void DownloadStream::interrupt()
{
    m_interrupted = true;
    if (m_wait)
        m_wait->quit();
}

} // namespace quillon
