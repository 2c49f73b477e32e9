/*
 * Gathers each connection's bytes in serve() until the headers are complete, then counts the path
 * and either parks the socket or passes it to answer(). Tests steer this with script(), hold() and
 * release(), whose path must match the request line's target exactly, query included. Serving is
 * driven by socket signals, so the event loop must run.
 */
#pragma once

#include <QByteArray>
#include <QHash>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

// A scripted HTTP server on 127.0.0.1 for the picture tests: each path answers a fixed
// status and body (or waits until released), and every request is counted, so a test sees
// what reached the server.
class LoopbackImageServer : public QObject {
public:
    struct Answer {
        int status = 200;
        QByteArray contentType = "image/png";
        QByteArray body;
    };

    LoopbackImageServer()
    {
        // No port is given, so the system picks a free one; url() reads it back.
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this]() {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket]() { serve(socket); });
        });
    }

    QString url(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }
    void script(const QByteArray &path, Answer answer) { m_answers.insert(path, std::move(answer)); }
    int hits(const QByteArray &path) const { return m_hits.value(path); }
    // Requests of `path` wait unanswered until release(path), so a test orders the answers.
    void hold(const QByteArray &path) { m_held.insert(path, {}); }
    void release(const QByteArray &path)
    {
        // Taking the entry also ends the hold, so later requests are answered at once. A socket
        // deleted meanwhile reads as null and is skipped.
        const QList<QPointer<QTcpSocket>> waiting = m_held.take(path);
        for (const QPointer<QTcpSocket> &socket : waiting)
            if (socket)
                answer(socket, path);
    }

private:
    void serve(QTcpSocket *socket)
    {
        // A request may arrive in several reads, so the pieces add up until the blank line.
        m_pending[socket] += socket->readAll();
        const QByteArray &request = m_pending[socket];
        if (!request.contains("\r\n\r\n"))
            return;
        // "GET /a.png HTTP/1.1" gives "/a.png".
        const QByteArray path = request.split(' ').value(1);
        m_pending.remove(socket);
        ++m_hits[path];
        if (m_held.contains(path)) {
            m_held[path].append(socket);
            return;
        }
        answer(socket, path);
    }

    void answer(QTcpSocket *socket, const QByteArray &path)
    {
        // Looked up only now, so an answer scripted during a hold still applies.
        const Answer answer = m_answers.value(path, Answer{404, "text/plain", "missing"});
        QByteArray reply = "HTTP/1.1 " + QByteArray::number(answer.status) + " X\r\n";
        reply += "Content-Type: " + answer.contentType + "\r\n";
        // The socket stays open, so this length tells the client where the body ends.
        reply += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
        reply += "Cache-Control: max-age=3600\r\n";
        reply += "Last-Modified: Mon, 14 Dec 2026 10:00:00 GMT\r\n\r\n";
        reply += answer.body;
        socket->write(reply);
    }

    QTcpServer m_server;
    QHash<QByteArray, Answer> m_answers;
    QHash<QByteArray, int> m_hits;
    QHash<QTcpSocket *, QByteArray> m_pending;
    QHash<QByteArray, QList<QPointer<QTcpSocket>>> m_held;
};
