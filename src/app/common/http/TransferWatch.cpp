#include "common/http/TransferWatch.h"

#include "common/http/NetFailure.h"

#include <QNetworkReply>
#include <QTimer>

namespace net {

TransferWatch::TransferWatch(QNetworkReply *reply, int connectMs, int sendMs, int receiveMs)
    : QObject(reply), m_reply(reply), m_timer(new QTimer(this)), m_sendMs(sendMs), m_receiveMs(receiveMs)
{
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this]() {
        m_expired = m_phase;
        m_reply->abort();
    });
    connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64) {
        if (sent > 0 && m_phase != failure_code::kReceiveTimeout)
            enter(failure_code::kSendTimeout, m_sendMs);
    });
    connect(reply, &QNetworkReply::requestSent, this,
            [this]() { enter(failure_code::kReceiveTimeout, m_receiveMs); });
    // Every piece of the answer restarts the wait for the next one.
    connect(reply, &QNetworkReply::metaDataChanged, this,
            [this]() { enter(failure_code::kReceiveTimeout, m_receiveMs); });
    connect(reply, &QNetworkReply::downloadProgress, this,
            [this]() { enter(failure_code::kReceiveTimeout, m_receiveMs); });
    connect(reply, &QNetworkReply::finished, m_timer, &QTimer::stop);
    enter(failure_code::kConnectTimeout, connectMs);
}

void TransferWatch::enter(const QString &phase, int ms)
{
    m_phase = phase;
    if (ms > 0)
        m_timer->start(ms);
    else
        m_timer->stop();
}

} // namespace net
