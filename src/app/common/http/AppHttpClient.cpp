/*
 * Builds the network managers through which HTTP requests leave the process. createHttpClient
 * makes a manager that puts a short idle limit on its requests, and configureHttpClient then
 * leaves its proxy choice to the application-wide setting, which AppHttpOverrides::install
 * switches to the system's. The two instance() routines each keep a manager of their own in a
 * static slot, filled on first use.
 */
#include "common/http/AppHttpClient.h"

#include "core/base/ProcessObjects.h"

#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QPointer>

namespace net {

namespace {

// Qt keeps an idle connection for two minutes unless each request says otherwise.
class IdleLimitedNetworkAccessManager : public QNetworkAccessManager {
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *outgoingData) override
    {
        QNetworkRequest limited(request);
        // A limit the caller has set on the request itself is kept; the default goes in only when
        // the attribute is unset.
        if (!limited.attribute(QNetworkRequest::ConnectionCacheExpiryTimeoutSecondsAttribute).isValid())
            limited.setAttribute(QNetworkRequest::ConnectionCacheExpiryTimeoutSecondsAttribute,
                                 AppHttpClient::kIdleTimeoutSeconds);
        return QNetworkAccessManager::createRequest(op, limited, outgoingData);
    }
};

QNetworkAccessManager *processClient(QPointer<QNetworkAccessManager> &slot)
{
    // QPointer turns null once the manager is deleted, so a later call builds a new one instead of
    // returning a dangling pointer.
    if (!slot) {
        slot = core::keptUntilApplicationEnds(AppHttpClient::createHttpClient(nullptr));
        // Outside services get 30 s without progress before a transfer is given up.
        slot->setTransferTimeout(DioClient::kTimeoutMs);
    }
    return slot;
}

} // namespace

QNetworkAccessManager *AppHttpClient::configureHttpClient(QNetworkAccessManager *manager)
{
    // The proxy comes from the environment.
    manager->setProxy(QNetworkProxy(QNetworkProxy::DefaultProxy));
    return manager;
}

QNetworkProxy AppHttpClient::findProxy(const QUrl &url)
{
    // The system lists proxies in order of preference, so the first is the one to use.
    const auto proxies = QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(url));
    return proxies.isEmpty() ? QNetworkProxy(QNetworkProxy::NoProxy) : proxies.first();
}

QNetworkAccessManager *AppHttpClient::createHttpClient(QObject *parent)
{
    return configureHttpClient(new IdleLimitedNetworkAccessManager(parent));
}

void AppHttpOverrides::install() { QNetworkProxyFactory::setUseSystemConfiguration(true); }

QNetworkAccessManager *DioClient::instance()
{
    static QPointer<QNetworkAccessManager> client;
    return processClient(client);
}

QNetworkAccessManager *DioClientOcr::instance()
{
    static QPointer<QNetworkAccessManager> client;
    return processClient(client);
}

} // namespace net
