#pragma once

// The process-wide configuration of low-level HTTP connections: a connection left idle is
// closed after 3 s, and the proxy rule is the one the environment gives (http_proxy,
// https_proxy, no_proxy), for every client of the process.

#include <QNetworkProxy>

class QNetworkAccessManager;

namespace net {

class AppHttpClient {
public:
    // How long a connection with no request on it is kept for the next one.
    static constexpr int kIdleTimeoutSeconds = 3;

    // Gives `manager` the process-wide connection settings and returns it.
    static QNetworkAccessManager *configureHttpClient(QNetworkAccessManager *manager);
    // The proxy the environment names for `url`; no proxy ("DIRECT") when it names none.
    static QNetworkProxy findProxy(const QUrl &url);
    // A new manager, configured, owned by `parent`: every request it sends closes its
    // connection after kIdleTimeoutSeconds without a further request.
    static QNetworkAccessManager *createHttpClient(QObject *parent);
};

// Makes the environment's proxy rule the default for every HTTP client of the process.
class AppHttpOverrides {
public:
    static void install();
};

// Plain clients for the outside services (no base URL, no hooks, 30 s to connect and receive).
class DioClient {
public:
    static constexpr int kTimeoutMs = 30000;
    static QNetworkAccessManager *instance();
};

class DioClientOcr {
public:
    static QNetworkAccessManager *instance();
};

} // namespace net
