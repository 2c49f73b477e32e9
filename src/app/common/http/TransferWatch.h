#pragma once

// Enforces the three time-outs of a request on a QNetworkReply: to connect (until the request
// is under way), to send (between pieces of the upload) and to receive (until the first and
// between later pieces of the answer). On expiry it aborts the reply and remembers which one
// expired.

#include <QObject>
#include <QString>

class QNetworkReply;
class QTimer;

namespace net {

class TransferWatch : public QObject {
    Q_OBJECT
public:
    TransferWatch(QNetworkReply *reply, int connectMs, int sendMs, int receiveMs);
    // The failure code of the time-out that ended the reply, or empty.
    QString expired() const { return m_expired; }

private:
    void enter(const QString &phase, int ms);
    QNetworkReply *m_reply;
    QTimer *m_timer;
    QString m_phase;
    QString m_expired;
    // True from the first uploaded piece until the whole body is out.
    bool m_uploading = false;
    // Set by the first sign of the answer; a late upload report then changes nothing.
    bool m_answering = false;
    int m_sendMs;
    int m_receiveMs;
};

} // namespace net
