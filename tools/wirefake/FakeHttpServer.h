#pragma once

// A scripted HTTP/1.1 server on 127.0.0.1 and a free port, standing in for the API server, the
// object store and every outside service, in the tests and in the sample server. It records each request (method, path,
// query, headers, body, multipart parts) and answers with scripted replies: any status, headers
// and body, after a delay, in chunks, by dropping the connection, or held until the test
// releases it, which makes time-outs and the order of overlapping answers a test's choice.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>

class QTcpServer;
class QTcpSocket;

namespace wirefake {

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

// One part of a multipart/form-data body.
struct MultipartPart {
    HeaderList headers;
    QByteArray name;      // the form field name from Content-Disposition
    QByteArray fileName;  // empty for plain fields
    QByteArray contentType;
    QByteArray body;
};

struct RecordedRequest {
    QByteArray method;
    QByteArray target;  // the request target as sent: path and query
    QString path;       // decoded path without the query
    QUrlQuery query;
    HeaderList headers; // names as sent, in the order sent
    QByteArray body;    // de-chunked when the request body was chunked

    // The value of the first header named `name` (case-insensitive); empty when absent.
    QByteArray header(const QByteArray &name) const;
    bool hasHeader(const QByteArray &name) const;
    QString queryValue(const QString &key) const { return query.queryItemValue(key, QUrl::FullyDecoded); }
    // The body as JSON; a discarded value when it is not JSON.
    nlohmann::ordered_json json() const;
    // The parts of a multipart body (empty when the body is not multipart).
    QList<MultipartPart> multipart() const;
};

struct FakeReply {
    int status = 200;
    QByteArray reason;  // defaults to the standard phrase of the status
    HeaderList headers;
    QByteArray body;
    int delayMs = 0;        // wait before the status line is written
    int chunkSize = 0;      // > 0: Transfer-Encoding chunked, in pieces of this size
    int chunkDelayMs = 0;   // pause between chunks
    int chunksBeforeStall = -1;  // >= 0: send only this many chunks, then keep the connection open, silent
    QList<QByteArray> pieces;    // non-empty: the body is sent chunked, one chunk per piece (see streamed)
    bool drop = false;      // close the connection without answering
    int cutAfterBytes = -1; // >= 0: announce the whole body, send only this much of it, then close
    bool hold = false;      // keep the request waiting until release()

    FakeReply &withHeader(const QByteArray &name, const QByteArray &value);
    FakeReply &withDelay(int ms);
    FakeReply &chunked(int size, int pauseMs = 0);
    // Sends the first `chunks` pieces of a chunked body and then nothing more: a stream that is
    // still open whenever the test cuts it, however slowly the machine runs.
    FakeReply &stallAfterChunks(int chunks);
    // The body as these pieces, one chunk each, `pauseMs` apart: a stream whose events arrive
    // one by one (a streamed answer word by word).
    FakeReply &streamed(const QList<QByteArray> &parts, int pauseMs);
    FakeReply &held();
    // The answer breaks off: its head announces the whole body, the connection closes after
    // `bytes` of it.
    FakeReply &cutAfter(int bytes);

    static FakeReply withStatus(int code, const QByteArray &body = {}, const QByteArray &contentType = {});
    static FakeReply json(const nlohmann::ordered_json &value, int status = 200);
    static FakeReply text(const QByteArray &body, const QByteArray &contentType = "text/plain; charset=utf-8",
                          int status = 200);
    // The API server's answer envelope {code, data, encrypt, msg}; absent members stay out.
    static FakeReply envelope(const std::optional<nlohmann::ordered_json> &data, int code = 200,
                              std::optional<int> encrypt = std::nullopt,
                              std::optional<QString> msg = std::nullopt);
    static FakeReply dropConnection();
};

class FakeHttpServer : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<FakeReply(const RecordedRequest &)>;

    explicit FakeHttpServer(QObject *parent = nullptr);
    ~FakeHttpServer() override;

    // Listens on 127.0.0.1 and `port` (0: a free one); false when that failed.
    bool listen(quint16 port = 0);
    quint16 port() const;
    QString hostAndPort() const;             // "127.0.0.1:<port>"
    QUrl url(const QString &path = QStringLiteral("/")) const;

    // Replies, looked up per request in this order: the oldest queued reply of the path, the
    // handler, the route of method and path, the route of the path, the default reply.
    void enqueue(const QString &path, const FakeReply &reply);
    void route(const QString &path, const FakeReply &reply);
    void route(const QByteArray &method, const QString &path, const FakeReply &reply);
    void setHandler(Handler handler);
    void setDefaultReply(const FakeReply &reply);

    const QList<RecordedRequest> &requests() const { return m_requests; }
    int count(const QString &path = {}) const;
    RecordedRequest last(const QString &path = {}) const;
    void clearRequests() { m_requests.clear(); }
    // Runs the event loop until `n` requests in all have arrived.
    bool waitForRequests(int n, int timeoutMs = 5000) const;

    int heldCount() const;
    // Answers the oldest held request with its own reply (or `replacement`); false when none.
    bool release(const std::optional<FakeReply> &replacement = std::nullopt);
    // Closes every open connection (held requests never get an answer).
    void closeAllConnections();
    // Connections a client holds open now (kept alive between requests included).
    int openConnections() const { return int(m_buffers.size()); }

signals:
    void requestReceived(const wirefake::RecordedRequest &request);

private:
    struct Connection;
    struct Held {
        QPointer<QTcpSocket> socket;
        FakeReply reply;
    };

    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    void handle(QTcpSocket *socket, RecordedRequest request);
    FakeReply replyFor(const RecordedRequest &request);
    static FakeReply withRangeApplied(const RecordedRequest &request, FakeReply reply);
    void send(QTcpSocket *socket, const FakeReply &reply);
    void writeChunks(QPointer<QTcpSocket> socket, QList<QByteArray> rest, int pauseMs, int chunksLeft);

    QTcpServer *m_server;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QHash<QString, QList<FakeReply>> m_queued;
    QHash<QString, FakeReply> m_routes;
    Handler m_handler;
    FakeReply m_default = FakeReply::withStatus(404);
    QList<RecordedRequest> m_requests;
    QList<Held> m_held;
};

} // namespace wirefake

Q_DECLARE_METATYPE(wirefake::FakeReply)
