/*
 * Turns a text into the path of a local MP3, from the disk cache when it can and from the
 * synthesis service otherwise. getVoiceAndPlay() first obtains a token, held or newly requested,
 * then looks for the cache file, and only without one calls synthesise(), which writes the cache
 * entry and then the play copy. File names derive from a hash of the text, so all steps find the
 * same files without an index. The held token and its deadline are the only state kept in memory.
 */
#include "common/service/TtsManager.h"

#include "common/repository/model/JsonNesting.h"
#include "common/service/ServiceHttp.h"
#include "common/service/SpeechServerApi.h"
#include "common/utils/MediaDirectories.h"
#include "core/base/ProcessObjects.h"
#include "core/utils/Clock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QUuid>

namespace media {

using wire::Json;

namespace {

constexpr int kHttpOk = 200;

std::optional<QByteArray> decodeBase64(const QByteArray &text)
{
    // The default decoding skips illegal characters; aborting on them is what lets a damaged
    // answer or cache file be recognised.
    const auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

bool writeWhole(const QString &path, const QByteArray &bytes)
{
    // QSaveFile writes to a temporary file and renames it on commit, so a half-written file never
    // appears under the final name. That matters because the callers take a file's existence as
    // proof of a finished entry. commit() also reports an earlier write error.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(bytes);
    return file.commit();
}

// The cache file starts with the Base64 form of its own key, followed by the audio's Base64.
QByteArray keyPrefix(const QString &key) { return key.toUtf8().toBase64(); }

// The play copy of a cached text: the existing one, or one decoded from the cache file.
std::optional<QString> _soundBytes(const QString &cachePath, const QString &key, const QString &playPath)
{
    // The cache file must exist even when a play copy does; the copy alone is not enough.
    QFile cache(cachePath);
    if (!cache.exists())
        return std::nullopt;
    if (QFile::exists(playPath))
        return playPath;
    if (!cache.open(QIODevice::ReadOnly))
        return std::nullopt;
    const auto mp3 = TtsManager::cachedAudio(cache.readAll(), key);
    if (!mp3 || !writeWhole(playPath, *mp3))
        return std::nullopt;
    return playPath;
}

// A whole number of seconds; anything else (missing, real) counts as 0.
qint64 lifetimeSeconds(const TtsManager::Token &token)
{
    if (!token.expiresAt || !token.expiresAt->isInteger())
        return 0;
    return qint64(token.expiresAt->toDouble());
}

Json requestBody(const TtsManager::Token &token, const QString &uid, const QString &text)
{
    Json body = Json::object();
    // The token field holds this fixed word; the real token travels in the Authorization header
    // set by synthesise(). Token fields that are missing go out as empty strings.
    body["app"] = {{"appid", token.appId.value_or(QString()).toStdString()},
                   {"token", "access_token"},
                   {"cluster", token.cluster.value_or(QString()).toStdString()}};
    body["user"] = {{"uid", uid.toStdString()}};
    body["audio"] = {{"voice_type", token.voiceType.value_or(QString()).toStdString()}, {"encoding", "mp3"}};
    // A new id for every request, even for the same text.
    body["request"] = {{"reqid", QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()},
                       {"text", text.toStdString()},
                       {"operation", "query"}};
    return body;
}

} // namespace

std::optional<TtsManager::Audio> TtsManager::answerAudio(const QByteArray &body)
{
    const Json json = model::json_nesting::parse<Json>(body);
    // This also turns away unparsable input, and find() below needs an object.
    if (!json.is_object())
        return std::nullopt;
    const auto data = json.find("data");
    if (data == json.end() || !data->is_string())
        return std::nullopt;
    Audio audio;
    audio.base64 = QByteArray::fromStdString(data->get<std::string>());
    // Checked before the cache is written: a broken entry would be served forever.
    const auto mp3 = decodeBase64(audio.base64);
    if (!mp3)
        return std::nullopt;
    audio.mp3 = *mp3;
    return audio;
}

std::optional<QByteArray> TtsManager::cachedAudio(const QByteArray &cacheBytes, const QString &key)
{
    // The prefix is skipped by length, not compared. A key of 32 hex digits encodes to 44
    // characters, the last one "=" padding, so the audio starts at byte 44. Decoding both parts in
    // one go would stop at that padding.
    return decodeBase64(cacheBytes.mid(keyPrefix(key).size()));
}

TtsManager &TtsManager::instance()
{
    static auto *manager = core::keptUntilApplicationEnds(new TtsManager);
    return *manager;
}

TtsManager::TtsManager(QObject *parent)
    : QObject(parent), m_http(new ServiceHttp(this))
{
}

QString TtsManager::cacheKey(const QString &text)
{
    // The digest gives a name of fixed length with no characters a file system would refuse. The
    // text is hashed exactly as given, so "Hello" and "hello" have separate entries.
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString TtsManager::cacheFile(const QString &text)
{
    return MediaDirectories::documents() + QLatin1Char('/') + kCacheFolder + QLatin1Char('/') + cacheKey(text) +
           kCacheSuffix;
}

QString TtsManager::playCopy(const QString &text)
{
    return MediaDirectories::privateCache() + QLatin1Char('/') + kPlayCopyPrefix + cacheKey(text) +
           QStringLiteral(".mp3");
}

core::Future<std::optional<TtsManager::Token>> TtsManager::_getJwt()
{
    // Without a deadline, or once it is reached, a new token is requested.
    if (m_token && m_deadline && core::Clock::current().now() < *m_deadline)
        return core::Future<std::optional<Token>>::resolved(m_token);
    return SpeechServerApi::current().huoShanTtsToken().then(this, [this](const std::optional<Token> &token) {
        // An absent token is passed on to the caller but does not overwrite the held one.
        if (token)
            holdToken(*token);
        return token;
    });
}

void TtsManager::holdToken(const Token &token)
{
    m_token = token;
    const qint64 lifetime = lifetimeSeconds(token);
    // The lifetime counts from now: 600 seconds gives a deadline 555 seconds ahead, while 30 gives
    // one 15 seconds in the past, so that token is not reused. A lifetime of 0 leaves the deadline
    // as it was.
    if (lifetime > 0)
        m_deadline = core::Clock::current().now().addSecs(lifetime - kReuseMarginSeconds);
}

core::Future<std::optional<QString>> TtsManager::getVoiceAndPlay(const QString &text)
{
    return _getJwt().then(this, [this, text](const std::optional<Token> &token) {
        // The token is settled before the cache is looked at, so with no learner logged in even a
        // cached text gives nothing.
        if (!token)
            return core::Future<std::optional<QString>>::resolved(std::nullopt);
        // Both folders must exist before any write, since QSaveFile does not create them. mkpath()
        // succeeds when they are already there.
        QDir().mkpath(MediaDirectories::documents() + QLatin1Char('/') + kCacheFolder);
        QDir().mkpath(MediaDirectories::privateCache());
        if (QFile::exists(cacheFile(text)))
            return core::Future<std::optional<QString>>::resolved(
                _soundBytes(cacheFile(text), cacheKey(text), playCopy(text)));
        return synthesise(*token, text);
    });
}

core::Future<std::optional<QString>> TtsManager::synthesise(const Token &token, const QString &text)
{
    using Result = std::optional<QString>;
    const QUrl url(token.requestUrl.value_or(QString()));
    // Checked before the request is built, so the token is sent only to an https or loopback
    // address. A missing address becomes an empty URL and is refused here as well.
    if (!token.jwtToken || !ServiceHttp::isAllowedServiceUrl(url))
        return core::Future<Result>::resolved(std::nullopt);
    const QString uid = SpeechServerApi::current().learnerId();
    const HttpHeaders headers{{QByteArrayLiteral("Authorization"), "Jwt; " + token.jwtToken->toUtf8()},
                              {QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")}};
    const QByteArray body = QByteArray::fromStdString(requestBody(token, uid, text).dump());
    // Failures of this request end as an empty result in the recover step, which leaves a failed
    // token request as the one that reaches the caller as a failure.
    return m_http->post(url, body, headers)
        .then(this,
              [text](const HttpAnswer &answer) -> Result {
                  if (answer.status != kHttpOk)
                      return std::nullopt;
                  const auto audio = answerAudio(answer.body);
                  // The cache entry is written first. If the play copy then fails, this call gives
                  // nothing, but the next one can rebuild the copy from the cache without another
                  // request.
                  if (!audio || !writeWhole(cacheFile(text), keyPrefix(cacheKey(text)) + audio->base64) ||
                      !writeWhole(playCopy(text), audio->mp3))
                      return std::nullopt;
                  return playCopy(text);
              })
        .recover(this, [](const core::Failure &) -> Result { return std::nullopt; });
}

} // namespace media
