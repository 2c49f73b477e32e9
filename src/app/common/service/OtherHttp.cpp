/*
 * Sends a learner's recording to the pronunciation scoring service and turns the answer into a
 * sentence or word score; it also downloads images. Both uploads gather the recording's bytes, the
 * stored application id and key, and a server timestamp, let StUtils build the text field from
 * them, and post a two-part form through ServiceHttp. Inside the uploads, a status other than 200
 * or a transport failure ends in a toast and a score marked as failed, while an unreadable
 * recording or missing credentials fail the future itself. The client holds no state between
 * requests beyond its database, HTTP client and optional base URL.
 */
#include "common/service/OtherHttp.h"

#include "common/config/AppSettings.h"
#include "common/repository/model/JsonNesting.h"
#include "common/service/MediaFeedback.h"
#include "common/service/SpeechServerApi.h"
#include "common/utils/SqlUtils.h"
#include "common/utils/StUtils.h"
#include "core/base/ProcessObjects.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <memory>

namespace media {

using voice_dto::VoiceDto;
using voice_word_dto::VoiceWordDto;

namespace {

constexpr int kHttpOk = 200;
constexpr int kRandomIdLength = 8;
const QString kRandomAlphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
const HttpHeaders kScoringHeaders{{QByteArrayLiteral("Request-Index"), QByteArrayLiteral("0")}};

core::Future<QByteArray> readRecording(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return core::Future<QByteArray>::failed(
            core::Failure::of(QStringLiteral("录音文件无法读取"), QStringLiteral("file")));
    // The whole recording is held in memory. An empty file that opens resolves with no bytes and
    // is not a failure.
    return core::Future<QByteArray>::resolved(file.readAll());
}

// The service quotes the reference text inside its own JSON; straight quotes go out as "”".
QString withCurlyQuotes(QString text) { return text.replace(QLatin1Char('"'), QChar(0x201D)); }

wire::Json parseObject(const QByteArray &body)
{
    const wire::Json json = model::json_nesting::parse<wire::Json>(body);
    // Valid JSON of another kind, such as an array or a bare number, is refused too, so the
    // converters that follow get an object.
    if (json.is_discarded() || !json.is_object())
        throw wire::WireError("the scoring answer is not a JSON object");
    return json;
}

VoiceWordDto failedWord()
{
    VoiceWordDto dto;
    dto.failed = true;
    return dto;
}

} // namespace

OtherHttp &OtherHttp::instance()
{
    static auto *client = core::keptUntilApplicationEnds(new OtherHttp(SqlUtils::instance()));
    return *client;
}

// The database is held by reference and must outlive this client; the HTTP client is a child
// object and goes with it.
OtherHttp::OtherHttp(SqlUtilsMobile &database, QObject *parent)
    : QObject(parent), m_database(database), m_http(new ServiceHttp(this))
{
}

QUrl OtherHttp::baseUrl() const
{
    // A base URL that has been set replaces scheme, host and port together. Otherwise the host is
    // read from the settings on each call, so a changed setting applies to the next request.
    if (!m_baseUrl.isEmpty())
        return m_baseUrl;
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(core::AppSettings::instance().value(kHostKey));
    url.setPort(kScoringPort);
    return url;
}

QString OtherHttp::randomStr()
{
    QString text;
    for (int i = 0; i < kRandomIdLength; ++i)
        text.append(kRandomAlphabet.at(QRandomGenerator::global()->bounded(kRandomAlphabet.size())));
    return text;
}

core::Future<QString> OtherHttp::sysDicValue(qint64 id)
{
    return m_database.query(QStringLiteral("SELECT data_info FROM sys_dic WHERE id = ?"), {id})
        .then(this, [](const SqlRows &rows) {
            // A missing row and an empty value are treated alike, so a request is never signed
            // with an empty id or key.
            if (rows.isEmpty() || rows.first().value(QStringLiteral("data_info")).toString().isEmpty())
                throw std::runtime_error("scoring credentials are not stored");
            return rows.first().value(QStringLiteral("data_info")).toString();
        });
}

core::Future<QString> OtherHttp::_stId() { return sysDicValue(SqlUtilsMobile::kStIdRow); }
core::Future<QString> OtherHttp::_stKey() { return sysDicValue(SqlUtilsMobile::kStKeyRow); }

core::Future<QString> OtherHttp::getNowTimestamp()
{
    return SpeechServerApi::current().nowTimestamp().then(this, [](qint64 time) { return QString::number(time); });
}

core::Future<OtherHttp::Credentials> OtherHttp::credentials(const QString &knownTimestamp)
{
    // The three values arrive in separate callbacks that run after this method has returned, so
    // they are gathered in a shared record that the callbacks keep alive. The id comes first, then
    // the key, then the timestamp.
    auto found = std::make_shared<Credentials>();
    return _stId()
        .then(this,
              [this, found](const QString &id) {
                  found->applicationId = id;
                  return _stKey();
              })
        .then(this,
              [this, found, knownTimestamp](const QString &key) {
                  // An empty known timestamp means there is none yet. The sentence upload passes
                  // an empty one and gets the time here, after its file is read; the word upload
                  // passes the one it already holds, which saves a second request.
                  found->key = key;
                  return knownTimestamp.isEmpty() ? getNowTimestamp() : core::Future<QString>::resolved(knownTimestamp);
              })
        .then(this, [found](const QString &timestamp) {
            found->timestamp = timestamp;
            return *found;
        });
}

core::Future<HttpAnswer> OtherHttp::postScoring(const QString &path, const QString &file, const QByteArray &audio,
                                                const QString &text)
{
    QUrl url = baseUrl();
    // setPath replaces whatever path the base URL had. With the configured host, a sentence goes
    // to port 8443 at /sent.eval.pro.
    url.setPath(path);
    const QList<FormPart> parts{{QByteArrayLiteral("audio"), audio, QFileInfo(file).fileName()},
                                {QByteArrayLiteral("text"), text.toUtf8(), QString()}};
    return m_http->postForm(url, parts, kScoringHeaders);
}

core::Future<VoiceDto> OtherHttp::uploadStVoiceFile(const QString &file, const QString &refText,
                                                    const QString &userId)
{
    // Replaced before the parameter is built, so the signed request and the quoted text agree: say
    // "yes" goes out with U+201D on both sides of the word.
    const QString reference = withCurlyQuotes(refText);
    // Filled by the first callback and read by the second, so the bytes outlast the wait for the
    // credentials.
    auto audio = std::make_shared<QByteArray>();
    return readRecording(file)
        .then(this,
              [this, audio](const QByteArray &bytes) {
                  *audio = bytes;
                  return credentials({});
              })
        .then(this,
              [this, file, audio, reference, userId](const Credentials &c) {
                  const QString text =
                      StUtils::buildSentenceParam(c.applicationId, c.key, userId, reference, c.timestamp);
                  // The recover step hangs on this inner future, so it sees failures of the post
                  // and of reading its answer. A failed file read or credential lookup happens
                  // earlier and passes by it to the caller.
                  return postScoring(kSentencePath, file, *audio, text)
                      .then(this,
                            [](const HttpAnswer &answer) {
                                // Any HTTP answer arrives here, a 404 or 500 included, so the
                                // status must be checked before the body is parsed.
                                if (answer.status != kHttpOk) {
                                    MediaFeedback::toast(kFailedMessage);
                                    return VoiceDto::failure();
                                }
                                return StUtils::buildResultBean(parseObject(answer.body));
                            })
                      .recover(this, [](const core::Failure &failure) {
                          // Only a transport failure becomes a failed score. Others, such as an
                          // answer that is not a JSON object, are thrown again with their message
                          // and fail the future.
                          if (failure.code != ServiceHttp::kNetworkCode)
                              throw std::runtime_error(failure.message.toStdString());
                          MediaFeedback::hideLoading();
                          MediaFeedback::toast(kFailedMessage);
                          return VoiceDto::failure();
                      });
              });
}

core::Future<VoiceWordDto> OtherHttp::uploadStVoiceWordFile(const QString &file, const QString &word,
                                                            const QString &phonetic)
{
    auto audio = std::make_shared<QByteArray>();
    // Here the server time is fetched before the file is read, the reverse of the sentence upload,
    // and is then handed on to credentials().
    return getNowTimestamp()
        .then(this,
              [this, file, audio](const QString &timestamp) {
                  return readRecording(file).then(this, [this, audio, timestamp](const QByteArray &bytes) {
                      *audio = bytes;
                      return credentials(timestamp);
                  });
              })
        .then(this, [this, file, audio, word, phonetic](const Credentials &c) {
            // Each word request carries a fresh random id where the sentence request carries the
            // caller's user id.
            const QString text = StUtils::buildWordParam(c.applicationId, c.key, randomStr(), word, phonetic, c.timestamp);
            return postScoring(kWordPath, file, *audio, text)
                .then(this,
                      [](const HttpAnswer &answer) {
                          if (answer.status != kHttpOk) {
                              MediaFeedback::toast(kFailedMessage);
                              return failedWord();
                          }
                          // The record keeps its received fields even on a service error. A
                          // missing error id counts as 0 and so as a score; any other id marks the
                          // record as failed, and the one for an overlong recording also shows its
                          // own toast.
                          auto dto = wire::fromJson<VoiceWordDto>(parseObject(answer.body));
                          if (dto.errId == StUtils::kRecordingTooLong)
                              MediaFeedback::toast(kWordTooLongMessage);
                          // A service error comes back as received, marked so it is no score.
                          dto.failed = dto.errId.value_or(0) != 0;
                          return dto;
                      })
                .recover(this, [](const core::Failure &failure) {
                    // Same split as in the sentence upload, but the loading overlay is left alone
                    // here.
                    if (failure.code != ServiceHttp::kNetworkCode)
                        throw std::runtime_error(failure.message.toStdString());
                    MediaFeedback::toast(kFailedMessage);
                    return failedWord();
                });
        });
}

core::Future<QByteArray> OtherHttp::getNetworkImage(const QUrl &url)
{
    return m_http->get(url).then(this, [](const HttpAnswer &answer) {
        // Unlike the uploads, a bad status shows no toast and fails the future, so the caller
        // decides what to display.
        if (answer.status != kHttpOk)
            throw std::runtime_error("image download failed");
        return answer.body;
    });
}

} // namespace media
