/*
 * A small HTTP/1.1 server on the loopback address that answers with scripted replies and can
 * misbehave on request: delay, drop, cut short, stall or hold an answer. Incoming bytes gather in
 * a buffer per socket until onReadyRead can cut out a whole request; handle records it, announces
 * it, has replyFor choose an answer and withRangeApplied trim it, then sends or holds it.
 * FakeReply is a value whose builder calls set the flags that send later obeys. Everything runs on
 * the event loop through socket signals and timers, so a caller that waits must keep events
 * flowing, as waitForRequests does.
 */
#include "FakeHttpServer.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>

namespace wirefake {

namespace {

// Ends the head of a request and also the head of each multipart part.
constexpr QByteArrayView kHeaderEnd = "\r\n\r\n";

// Used when a reply sets no reason of its own; a status outside the table still gets a non-empty
// phrase.
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 203: return "Non-Authoritative Information";
    case 204: return "No Content";
    case 206: return "Partial Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 416: return "Range Not Satisfiable";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// Names compare without regard to case and the first match wins. A missing header and an empty one
// both give an empty value, which is why hasHeader exists.
QByteArray headerValue(const HeaderList &headers, const QByteArray &name)
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

// The value of a `key=value` or `key="value"` parameter of a header such as Content-Type.
QByteArray headerParameter(const QByteArray &header, const QByteArray &key)
{
    for (QByteArray piece : header.split(';')) {
        piece = piece.trimmed();
        // The match is anchored at the start of the piece and includes the equals sign, so asking
        // for "name" does not pick up "filename=".
        if (!piece.startsWith(key + '='))
            continue;
        QByteArray value = piece.mid(key.size() + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}

HeaderList parseHeaderLines(const QList<QByteArray> &lines)
{
    HeaderList headers;
    for (const QByteArray &line : lines) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    return headers;
}

// Decodes a chunked body starting at `from`; returns the number of bytes consumed, or -1 while
// the body is still incomplete.
qsizetype dechunk(const QByteArray &buffer, qsizetype from, QByteArray *body)
{
    // For "4\r\nWiki\r\n0\r\n\r\n" read from 0, the data starts at 3, the next size line at 9, and
    // the result is 14, the whole length.
    qsizetype at = from;
    for (;;) {
        const qsizetype lineEnd = buffer.indexOf("\r\n", at);
        if (lineEnd < 0)
            return -1;
        bool ok = false;
        // Sizes are hexadecimal and may carry an extension after a semicolon: "1a;x=1" means 26
        // bytes.
        const qsizetype size = buffer.mid(at, lineEnd - at).split(';').first().trimmed().toLongLong(&ok, 16);
        if (!ok)
            return -1;
        at = lineEnd + 2;
        if (size == 0) {
            // The line end after the last chunk must have arrived too; otherwise its bytes would
            // stay in the buffer and be taken for the start of the next request.
            const qsizetype trailerEnd = buffer.indexOf("\r\n", at);
            return trailerEnd < 0 ? -1 : trailerEnd + 2 - from;
        }
        // The extra 2 is the CRLF that follows the chunk's data.
        if (buffer.size() < at + size + 2)
            return -1;
        body->append(buffer.mid(at, size));
        at += size + 2;
    }
}

} // namespace

QByteArray RecordedRequest::header(const QByteArray &name) const { return headerValue(headers, name); }

bool RecordedRequest::hasHeader(const QByteArray &name) const
{
    return std::any_of(headers.cbegin(), headers.cend(),
                       [&name](const auto &h) { return h.first.compare(name, Qt::CaseInsensitive) == 0; });
}

// Parses without exceptions: a body that is not JSON, an empty one included, gives a discarded
// value, to be tested with is_discarded().
nlohmann::ordered_json RecordedRequest::json() const
{
    return nlohmann::ordered_json::parse(body.constBegin(), body.constEnd(), nullptr, false);
}

// Walks from delimiter to delimiter. A body of another content type or without a boundary gives an
// empty list, and a last part with no delimiter after it is left out.
QList<MultipartPart> RecordedRequest::multipart() const
{
    const QByteArray contentType = header("Content-Type");
    const QByteArray boundary = headerParameter(contentType, "boundary");
    if (!contentType.startsWith("multipart/") || boundary.isEmpty())
        return {};
    const QByteArray delimiter = "--" + boundary;
    QList<MultipartPart> parts;
    qsizetype at = body.indexOf(delimiter);
    while (at >= 0) {
        at += delimiter.size();
        // Two dashes straight after a delimiter mark the closing one.
        if (body.mid(at, 2) == "--")
            break;
        const qsizetype next = body.indexOf("\r\n" + delimiter, at);
        if (next < 0)
            break;
        const QByteArray raw = body.mid(at + 2, next - at - 2);  // skip the CRLF after the delimiter
        const qsizetype split = raw.indexOf(kHeaderEnd);
        MultipartPart part;
        part.headers = parseHeaderLines(raw.left(split < 0 ? 0 : split).split('\n'));
        part.body = split < 0 ? raw : raw.mid(split + kHeaderEnd.size());
        const QByteArray disposition = headerValue(part.headers, "Content-Disposition");
        part.name = headerParameter(disposition, "name");
        part.fileName = headerParameter(disposition, "filename");
        part.contentType = headerValue(part.headers, "Content-Type");
        parts.append(part);
        // Steps over the CRLF so that `at` stands on the next delimiter, where the top of the loop
        // expects it.
        at = next + 2;
    }
    return parts;
}

// Appends rather than replaces, so setting the same name twice sends the header twice.
FakeReply &FakeReply::withHeader(const QByteArray &name, const QByteArray &value)
{
    headers.append({name, value});
    return *this;
}

FakeReply &FakeReply::withDelay(int ms)
{
    delayMs = ms;
    return *this;
}

// A size above zero is what switches send to chunked transfer. A 10-byte body with size 4 goes out
// as chunks of 4, 4 and 2 bytes.
FakeReply &FakeReply::chunked(int size, int pauseMs)
{
    chunkSize = size;
    chunkDelayMs = pauseMs;
    return *this;
}

// Takes effect for chunked or streamed replies. Stalling after as many chunks as there are still
// leaves out the terminating chunk, so the client keeps waiting on an open connection.
FakeReply &FakeReply::stallAfterChunks(int chunks)
{
    chunksBeforeStall = chunks;
    return *this;
}

FakeReply &FakeReply::streamed(const QList<QByteArray> &parts, int pauseMs)
{
    pieces.clear();
    for (const QByteArray &part : parts)
        if (!part.isEmpty())  // an empty chunk would end the body
            pieces.append(part);
    chunkSize = 1;  // the pieces decide the chunk sizes
    chunkDelayMs = pauseMs;
    return *this;
}

// The Content-Length still announces the whole body: 100 bytes cut after 40 promise 100, deliver
// 40 and then close.
FakeReply &FakeReply::cutAfter(int bytes)
{
    cutAfterBytes = bytes;
    return *this;
}

FakeReply &FakeReply::held()
{
    hold = true;
    return *this;
}

FakeReply FakeReply::withStatus(int code, const QByteArray &body, const QByteArray &contentType)
{
    FakeReply reply;
    reply.status = code;
    reply.body = body;
    if (!contentType.isEmpty())
        reply.headers.append({"Content-Type", contentType});
    return reply;
}

FakeReply FakeReply::json(const nlohmann::ordered_json &value, int status)
{
    return FakeReply::withStatus(status, QByteArray::fromStdString(value.dump()), "application/json; charset=utf-8");
}

FakeReply FakeReply::text(const QByteArray &body, const QByteArray &contentType, int status)
{
    return FakeReply::withStatus(status, body, contentType);
}

// An absent optional leaves its key out of the answer, which differs from a key holding null.
// `code` goes into the JSON body and does not set the HTTP status.
FakeReply FakeReply::envelope(const std::optional<nlohmann::ordered_json> &data, int code,
                              std::optional<int> encrypt, std::optional<QString> msg)
{
    nlohmann::ordered_json answer = nlohmann::ordered_json::object();
    answer["code"] = code;
    if (data)
        answer["data"] = *data;
    if (encrypt)
        answer["encrypt"] = *encrypt;
    if (msg)
        answer["msg"] = msg->toStdString();
    return json(answer);
}

FakeReply FakeReply::dropConnection()
{
    FakeReply reply;
    reply.drop = true;
    return reply;
}

FakeHttpServer::FakeHttpServer(QObject *parent) : QObject(parent), m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &FakeHttpServer::onNewConnection);
}

FakeHttpServer::~FakeHttpServer() { closeAllConnections(); }

// Returns false when the port cannot be bound. With port 0 the system picks a free one, which
// port() reports afterwards.
bool FakeHttpServer::listen(quint16 port) { return m_server->listen(QHostAddress::LocalHost, port); }

quint16 FakeHttpServer::port() const { return m_server->serverPort(); }

QString FakeHttpServer::hostAndPort() const { return QStringLiteral("127.0.0.1:%1").arg(port()); }

QUrl FakeHttpServer::url(const QString &path) const
{
    return QUrl(QStringLiteral("http://%1%2").arg(hostAndPort(), path.startsWith('/') ? path : '/' + path));
}

void FakeHttpServer::enqueue(const QString &path, const FakeReply &reply) { m_queued[path].append(reply); }

void FakeHttpServer::route(const QString &path, const FakeReply &reply) { m_routes.insert(path, reply); }

void FakeHttpServer::route(const QByteArray &method, const QString &path, const FakeReply &reply)
{
    m_routes.insert(QString::fromLatin1(method.toUpper()) + ' ' + path, reply);
}

void FakeHttpServer::setHandler(Handler handler) { m_handler = std::move(handler); }

void FakeHttpServer::setDefaultReply(const FakeReply &reply) { m_default = reply; }

int FakeHttpServer::count(const QString &path) const
{
    if (path.isEmpty())
        return int(m_requests.size());
    return int(std::count_if(m_requests.cbegin(), m_requests.cend(),
                             [&path](const RecordedRequest &r) { return r.path == path; }));
}

// Searches from the newest request back; with no match it returns a default-made request, so check
// count() where the difference matters.
RecordedRequest FakeHttpServer::last(const QString &path) const
{
    for (auto it = m_requests.crbegin(); it != m_requests.crend(); ++it) {
        if (path.isEmpty() || it->path == path)
            return *it;
    }
    return {};
}

// `n` is compared with the whole recorded list, not with requests arriving after the call.
bool FakeHttpServer::waitForRequests(int n, int timeoutMs) const
{
    QDeadlineTimer deadline(timeoutMs);
    while (m_requests.size() < n) {
        if (deadline.hasExpired())
            return false;
        // The server's sockets are served by this same event loop, so sleeping without processing
        // events would keep the awaited requests from being read.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // processEvents alone may leave deleteLater() objects alive while no event loop is
        // running, so their deletion is pushed through here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(1);
    }
    return true;
}

int FakeHttpServer::heldCount() const { return int(m_held.size()); }

// Answers the oldest held request whose client is still connected, with the replacement if one is
// given. False means that none was left to answer.
bool FakeHttpServer::release(const std::optional<FakeReply> &replacement)
{
    while (!m_held.isEmpty()) {
        Held held = m_held.takeFirst();
        if (!held.socket)
            continue;  // the client gave up meanwhile
        FakeReply reply = replacement.value_or(held.reply);
        reply.hold = false;
        send(held.socket, reply);
        return true;
    }
    return false;
}

void FakeHttpServer::closeAllConnections()
{
    const auto sockets = m_buffers.keys();
    m_buffers.clear();
    m_held.clear();
    for (QTcpSocket *socket : sockets) {
        // Cuts the signal connections first, because abort() emits disconnected and its slot would
        // otherwise run back into this object during the clean-up, even from the destructor.
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
}

void FakeHttpServer::onNewConnection()
{
    // One signal can stand for several waiting connections, so the queue is drained.
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        m_buffers.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket]() { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket]() {
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

// Data may arrive in fragments or with several requests at once. An incomplete request stays in
// the buffer until the next readyRead, when it is parsed again from its start; complete ones are
// handled in turn.
void FakeHttpServer::onReadyRead(QTcpSocket *socket)
{
    if (!m_buffers.contains(socket))
        return;
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    for (;;) {
        const qsizetype headerEnd = buffer.indexOf(kHeaderEnd);
        if (headerEnd < 0)
            return;
        QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        const QList<QByteArray> requestLine = lines.takeFirst().trimmed().split(' ');
        RecordedRequest request;
        request.headers = parseHeaderLines(lines);
        const qsizetype bodyStart = headerEnd + kHeaderEnd.size();
        qsizetype consumed = 0;
        if (request.header("Transfer-Encoding").toLower().contains("chunked")) {
            // An incomplete body may already have filled part of request.body; that does no harm,
            // since the request is local and is rebuilt on the next attempt.
            const qsizetype bodyBytes = dechunk(buffer, bodyStart, &request.body);
            if (bodyBytes < 0)
                return;
            consumed = bodyStart + bodyBytes;
        } else {
            // Without a Content-Length this is 0, and the request has an empty body.
            const qsizetype length = request.header("Content-Length").toLongLong();
            if (buffer.size() < bodyStart + length)
                return;
            request.body = buffer.mid(bodyStart, length);
            consumed = bodyStart + length;
        }
        // Must come before handle(), which may drop the connection and remove the buffer that this
        // reference points to.
        buffer.remove(0, consumed);
        request.method = requestLine.value(0);
        request.target = requestLine.value(1);
        // The target is a bare path, so a made-up host turns it into a full URL for parsing. The
        // path is decoded ("/a%20b" becomes "/a b"), while the query stays encoded so that an
        // escaped '&' in a value is not taken for a separator.
        const QUrl target(QStringLiteral("http://fake") + QString::fromLatin1(request.target));
        request.path = target.path(QUrl::FullyDecoded);
        request.query = QUrlQuery(target.query(QUrl::FullyEncoded));
        handle(socket, std::move(request));
        if (!m_buffers.contains(socket))
            return;  // the reply closed the connection
    }
}

void FakeHttpServer::handle(QTcpSocket *socket, RecordedRequest request)
{
    // Recorded and announced before the reply is chosen, so a directly connected slot can still
    // enqueue the answer to this very request.
    m_requests.append(request);
    emit requestReceived(request);
    const FakeReply reply = withRangeApplied(request, replyFor(request));
    if (reply.hold) {
        m_held.append({QPointer<QTcpSocket>(socket), reply});
        return;
    }
    send(socket, reply);
}

// A whole 200 answer is cut to the byte range asked for, as a file server would: the media
// players of the whole-program tests seek by asking for a range and fail on a server that
// cannot give one.
FakeReply FakeHttpServer::withRangeApplied(const RecordedRequest &request, FakeReply reply)
{
    // Matches a single range with a start. Suffix ranges ("bytes=-500") and lists of ranges do not
    // match and get the whole answer.
    static const QRegularExpression range(QStringLiteral("^bytes=(\\d+)-(\\d*)$"));
    const auto match = range.match(QString::fromLatin1(request.header("Range").trimmed()));
    if (!match.hasMatch() || reply.status != 200 || reply.chunkSize > 0 || reply.drop)
        return reply;
    const qint64 size = reply.body.size();
    const qint64 first = match.captured(1).toLongLong();
    // An open or too large end stops at the last byte: for a 1000-byte body, "bytes=200-" gives
    // 200 to 999, so 800 bytes and "bytes 200-999/1000".
    const qint64 last = match.captured(2).isEmpty() ? size - 1 : std::min(match.captured(2).toLongLong(), size - 1);
    if (first >= size || last < first) {
        reply.status = 416;
        reply.body.clear();
        reply.headers.append({"Content-Range", "bytes */" + QByteArray::number(size)});
        return reply;
    }
    reply.status = 206;
    // Lets send pick the phrase for 206 instead of one set for the 200.
    reply.reason.clear();
    reply.body = reply.body.mid(first, last - first + 1);
    reply.headers.append({"Content-Range", "bytes " + QByteArray::number(first) + '-' + QByteArray::number(last) + '/' +
                                               QByteArray::number(size)});
    return reply;
}

// Queued replies come first and are used once each. A handler, when set, hides the routes; among
// those, a method-specific one beats a plain path, and the default comes last.
FakeReply FakeHttpServer::replyFor(const RecordedRequest &request)
{
    if (auto queued = m_queued.find(request.path); queued != m_queued.end() && !queued->isEmpty())
        return queued->takeFirst();
    if (m_handler)
        return m_handler(request);
    const QString methodKey = QString::fromLatin1(request.method.toUpper()) + ' ' + request.path;
    if (auto it = m_routes.constFind(methodKey); it != m_routes.cend())
        return *it;
    return m_routes.value(request.path, m_default);
}

void FakeHttpServer::send(QTcpSocket *socket, const FakeReply &reply)
{
    QPointer<QTcpSocket> guard(socket);
    // The delay is handled before anything else, so a dropped connection can be delayed too. The
    // copy has its delay cleared, or it would be postponed again each time, and the guard covers a
    // client that leaves meanwhile.
    if (reply.delayMs > 0) {
        FakeReply now = reply;
        now.delayMs = 0;
        QTimer::singleShot(reply.delayMs, this, [this, guard, now]() {
            if (guard)
                send(guard, now);
        });
        return;
    }
    if (reply.drop) {
        // Removing the buffer tells onReadyRead that the connection is gone, so it stops parsing.
        m_buffers.remove(socket);
        socket->abort();
        socket->deleteLater();
        return;
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' +
                      (reply.reason.isEmpty() ? reasonPhrase(reply.status) : reply.reason) + "\r\n";
    for (const auto &[name, value] : reply.headers)
        head += name + ": " + value + "\r\n";
    if (reply.chunkSize > 0)
        head += "Transfer-Encoding: chunked\r\n";
    else
        head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    head += "Connection: keep-alive\r\n\r\n";
    socket->write(head);
    if (reply.chunkSize > 0) {
        QList<QByteArray> pieces = reply.pieces;
        if (pieces.isEmpty()) {
            for (qsizetype at = 0; at < reply.body.size(); at += reply.chunkSize)
                pieces.append(reply.body.mid(at, reply.chunkSize));
        }
        writeChunks(guard, pieces, reply.chunkDelayMs, reply.chunksBeforeStall);
    } else if (reply.cutAfterBytes >= 0) {
        socket->write(reply.body.left(reply.cutAfterBytes));
        // Closes after the pending bytes are written, unlike abort(), which would discard them.
        socket->disconnectFromHost();
    } else {
        socket->write(reply.body);
    }
}

// Sends one piece per call and re-arms itself by timer. A negative `chunksLeft` means no limit;
// with 2, two pieces go out and then nothing more, not even the terminator.
void FakeHttpServer::writeChunks(QPointer<QTcpSocket> socket, QList<QByteArray> rest, int pauseMs, int chunksLeft)
{
    if (!socket || chunksLeft == 0)
        return;
    if (rest.isEmpty()) {
        socket->write("0\r\n\r\n");
        return;
    }
    const QByteArray piece = rest.takeFirst();
    socket->write(QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n");
    // Hands the piece to the system now, so that the client can see the pieces arrive apart.
    socket->flush();
    const int left = chunksLeft > 0 ? chunksLeft - 1 : chunksLeft;
    if (left == 0)
        return;
    QTimer::singleShot(pauseMs, this, [this, socket, rest, pauseMs, left]() { writeChunks(socket, rest, pauseMs, left); });
}

} // namespace wirefake
