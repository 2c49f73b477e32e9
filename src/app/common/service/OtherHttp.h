#pragma once

// Calls to outside services that are not the API server: pronunciation scoring of a
// sentence or a word, the server time that signs a scoring request, and plain image
// downloads.

#include "common/repository/model/VoiceDto.h"
#include "common/repository/model/VoiceWordDto.h"
#include "common/service/ServiceHttp.h"
#include "core/async/Future.h"

#include <QObject>
#include <QUrl>

namespace media {

class SqlUtilsMobile;

class OtherHttp : public QObject {
    Q_OBJECT
public:
    static inline const QString kHostKey = QStringLiteral("scoring_host");
    static constexpr int kScoringPort = 8443;
    static inline const QString kSentencePath = QStringLiteral("/sent.eval.pro");
    static inline const QString kWordPath = QStringLiteral("/word.eval");
    static inline const QString kFailedMessage = QStringLiteral("测评失败，请稍后重试!");
    static inline const QString kWordTooLongMessage = QStringLiteral("录音时长不能超过20秒");

    static OtherHttp &instance();
    explicit OtherHttp(SqlUtilsMobile &database, QObject *parent = nullptr);

    // Tests point the client at a loopback fake; otherwise https on the configured host.
    void setBaseUrl(const QUrl &url) { m_baseUrl = url; }
    QUrl baseUrl() const;

    // Always a score: a failure (network, HTTP status, service error) is the default score
    // marked as failed. Credentials, server time or file that cannot be read fail the future.
    core::Future<voice_dto::VoiceDto> uploadStVoiceFile(const QString &file, const QString &refText,
                                                        const QString &userId);
    // The service's answer as received, or an empty record marked as failed.
    core::Future<voice_word_dto::VoiceWordDto> uploadStVoiceWordFile(const QString &file, const QString &word,
                                                                     const QString &phonetic);
    core::Future<QString> getNowTimestamp();
    core::Future<QByteArray> getNetworkImage(const QUrl &url);

    // Eight characters from A-Z, a-z and 0-9: the throw-away user id of a word request.
    static QString randomStr();

private:
    struct Credentials {
        QString applicationId;
        QString key;
        QString timestamp;
    };
    core::Future<QString> sysDicValue(qint64 id);
    core::Future<QString> _stId();
    core::Future<QString> _stKey();
    core::Future<Credentials> credentials(const QString &knownTimestamp);
    core::Future<HttpAnswer> postScoring(const QString &path, const QString &file,
                                                const QByteArray &audio, const QString &text);

    SqlUtilsMobile &m_database;
    ServiceHttp *m_http;
    QUrl m_baseUrl;
};

} // namespace media
