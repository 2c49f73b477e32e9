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
    // Qt reports the request as sent once its head is out, while a large body may still be
    // going; the wait for the answer starts only when the whole body is out.
    connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64 total) {
        if (sent <= 0 || m_answering)
            return;
        m_uploading = total <= 0 || sent < total;
        if (m_uploading)
            enter(failure_code::kSendTimeout, m_sendMs);
        else
            enter(failure_code::kReceiveTimeout, m_receiveMs);
    });
    connect(reply, &QNetworkReply::requestSent, this, [this]() {
        if (!m_uploading)
            enter(failure_code::kReceiveTimeout, m_receiveMs);
    });
    // Every piece of the answer restarts the wait for the next one.
    const auto answerArrived = [this]() {
        m_answering = true;
        m_uploading = false;
        enter(failure_code::kReceiveTimeout, m_receiveMs);
    };
    connect(reply, &QNetworkReply::metaDataChanged, this, answerArrived);
    connect(reply, &QNetworkReply::downloadProgress, this, answerArrived);
    connect(reply, &QNetworkReply::finished, m_timer, &QTimer::stop);
    enter(failure_code::kConnectTimeout, connectMs);
}

void TransferWatch::enter(const QString &phase, int ms)
{
    if (!m_expired.isEmpty())
        return;  // the reply is aborted; what it reports now starts no new wait
    m_phase = phase;
    if (ms > 0)
        m_timer->start(ms);
    else
        m_timer->stop();
}

} // namespace net
