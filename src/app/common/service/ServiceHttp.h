#pragma once

// The HTTP client the media services use for outside services (scoring, speech synthesis,
// photo recognition, image downloads): absolute URLs, per-request headers, 30 s time-outs and
// none of the API server's headers. Every HTTP answer, whatever its status, arrives as an
// `HttpAnswer`; only a transport failure or time-out fails the future (code "network").

#include "core/async/Future.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;
class QHttpMultiPart;

namespace media {

struct HttpAnswer {
    int status = 0;
    QByteArray body;
};

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

// One field of a multipart form: a file part when fileName is set.
struct FormPart {
    QByteArray name;
    QByteArray body;
    QString fileName;
};

class ServiceHttp : public QObject {
    Q_OBJECT
public:
    static constexpr int kTimeoutMs = 30000;
    static inline const QString kNetworkCode = QStringLiteral("network");

    explicit ServiceHttp(QObject *parent = nullptr);

    core::Future<HttpAnswer> get(const QUrl &url, const HttpHeaders &headers = {});
    core::Future<HttpAnswer> post(const QUrl &url, const QByteArray &body, const HttpHeaders &headers);
    core::Future<HttpAnswer> postForm(const QUrl &url, const QList<FormPart> &parts, const HttpHeaders &headers);

    // Addresses handed out by the API server are used only over https; plain http is let
    // through for the loopback host alone, where the tests' fake services listen.
    static bool isAllowedServiceUrl(const QUrl &url);

private:
    core::Future<HttpAnswer> track(QNetworkReply *reply);

    QNetworkAccessManager *m_network;
};

} // namespace media
