#include "common/http/AppHttpClient.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>

namespace net {

namespace {

QNetworkAccessManager *processClient(QNetworkAccessManager *&slot)
{
    if (!slot)
        slot = AppHttpClient::createHttpClient(QCoreApplication::instance());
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
    static QNetworkAccessManager *client = nullptr;
    return processClient(client);
}

QNetworkAccessManager *DioClientOcr::instance()
{
    static QNetworkAccessManager *client = nullptr;
    return processClient(client);
}

} // namespace net
