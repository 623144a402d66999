#pragma once
#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

// A small HTTP/1.1 server on 127.0.0.1 for the update tests: one request per connection, each
// path answered by a scripted response. It runs on the test's thread, so its sockets are served
// inside whatever event loop the code under test runs.
class LoopbackHttpServer : public QObject {
    Q_OBJECT
public:
    struct Response {
        QByteArray body;
        int status = 200;
        bool sendLength = true;       // send Content-Length (else the end of the body closes)
        qint64 announcedLength = -1;  // Content-Length to announce; -1: the body's size
        qint64 sendFirst = -1;        // bytes of the body sent before holding; -1: all of it
        bool closeAfterFirst = false; // close instead of holding after sendFirst bytes
    };

    explicit LoopbackHttpServer(QObject* parent = nullptr) : QObject(parent)
    {
        connect(&m_server, &QTcpServer::newConnection, this, &LoopbackHttpServer::accept);
        m_server.listen(QHostAddress::LocalHost, 0);
    }

    QString baseUrl() const
    {
        return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
    }
    void setResponse(const QByteArray& path, const Response& response)
    {
        m_routes[path] = response;
    }
    void setBody(const QByteArray& path, const QByteArray& body)
    {
        m_routes[path] = Response{body};
    }
    // Paths requested so far, in order.
    const QList<QByteArray>& requests() const { return m_requests; }
    QList<QByteArray> headersOfLastRequest() const { return m_lastHeaders; }

    // Sends the rest of every held body and closes those connections.
    void releaseHeld()
    {
        for (auto& held : m_held) {
            if (held.socket) {
                held.socket->write(held.rest);
                held.socket->disconnectFromHost();
            }
        }
        m_held.clear();
    }

signals:
    // A request for this path arrived (before it is answered).
    void requested(const QByteArray& path);
    // A response stopped after its headers and first bytes, waiting for releaseHeld().
    void held(const QByteArray& path);

private:
    struct Held {
        QPointer<QTcpSocket> socket;
        QByteArray rest;
    };

    void accept()
    {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        }
    }

    void serve(QTcpSocket* socket)
    {
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        m_buffers.remove(socket);
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        const QByteArray path = requestLine.value(1);
        m_requests.append(path);
        emit requested(path);
        m_lastHeaders.clear();
        for (qsizetype i = 1; i < lines.size(); ++i)
            m_lastHeaders.append(lines[i].trimmed());

        const auto route = m_routes.constFind(path);
        Response response = route != m_routes.constEnd() ? *route : Response{"not here", 404};
        QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + " Scripted\r\n";
        head += "Content-Type: application/octet-stream\r\nConnection: close\r\n";
        if (response.sendLength)
            head += "Content-Length: " +
                    QByteArray::number(response.announcedLength >= 0 ? response.announcedLength
                                                                     : response.body.size()) +
                    "\r\n";
        head += "\r\n";
        if (response.sendFirst < 0) {
            socket->write(head + response.body);
            socket->disconnectFromHost();
            return;
        }
        socket->write(head + response.body.left(response.sendFirst));
        if (response.closeAfterFirst) {
            socket->disconnectFromHost();
            return;
        }
        m_held.append({socket, response.body.mid(response.sendFirst)});
        emit held(path);
    }

    QTcpServer m_server;
    QHash<QByteArray, Response> m_routes;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QList<QByteArray> m_requests;
    QList<QByteArray> m_lastHeaders;
    QList<Held> m_held;
};
