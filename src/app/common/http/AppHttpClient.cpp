#include "common/http/AppHttpClient.h"

#include "core/base/ProcessObjects.h"

#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QPointer>

namespace net {

namespace {

QNetworkAccessManager *processClient(QPointer<QNetworkAccessManager> &slot)
{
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
    // Qt keeps idle connections for a short while itself; the proxy comes from the environment.
    manager->setProxy(QNetworkProxy(QNetworkProxy::DefaultProxy));
    return manager;
}

QNetworkProxy AppHttpClient::findProxy(const QUrl &url)
{
    const auto proxies = QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(url));
    return proxies.isEmpty() ? QNetworkProxy(QNetworkProxy::NoProxy) : proxies.first();
}

QNetworkAccessManager *AppHttpClient::createHttpClient(QObject *parent)
{
    return configureHttpClient(new QNetworkAccessManager(parent));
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
