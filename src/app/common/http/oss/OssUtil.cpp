/*
 * Uploads files to the object store and deletes them, using temporary credentials and the server's
 * clock. Both operations first settle the server time, then get credentials, set up the shared
 * client and send the request. That order is needed because the credentials' expiry check, the
 * object key and the signature all read the synchronised time. Time, credentials and client live
 * in one process-wide state that later calls reuse until reset.
 */
#include "common/http/oss/OssUtil.h"

#include "common/config/AppSettings.h"
#include "common/http/DioInstance.h"
#include "common/http/HttpSettings.h"
#include "common/http/NetFailure.h"
#include "common/http/oss/OssClient.h"
#include "common/repository/api/OssApi.h"
#include "core/utils/RandomUtils.h"
#include "core/base/ProcessObjects.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeDatabase>

namespace net {

namespace {

using oss_sts_bean::OssStsBean;

constexpr int kSecondsDigits = 10;
const QString kNoCredentials = QStringLiteral("获取 OSS 上传凭证失败");
const QString kUploadCallbackBody = QStringLiteral(
    R"({"mimeType":${mimeType}, "filepath":${object},"size":${size},"bucket":${bucket},"phone":${x:phone}})");

// The process-wide state of the uploads; everything runs on the UI thread.
struct OssState {
    // The server's time when it was last received; nowMicros adds what elapsed has counted since
    // then.
    std::optional<qint64> serverTimeMs;
    QElapsedTimer elapsed;
    std::optional<OssStsBean> credentials;
    // True until _initClient has run; it has to change together with client, as reset does.
    bool firstUse = true;
    OssClient *client = nullptr;
    OssUtil::ServerTimeSource serverTimeSource;
    QObject *context = nullptr;
};

OssState &state()
{
    static OssState s;
    // Made on first use, this object is the context of the asynchronous steps here and the parent
    // of the client; reset leaves it in place.
    if (!s.context)
        s.context = core::keptUntilApplicationEnds(new QObject);
    return s;
}

// The API server's clock ("/ability/getNowTimestamp"): seconds or milliseconds.
core::Future<qint64> apiServerTime()
{
    return DioInstance::instance()
        .get(QStringLiteral("/ability/getNowTimestamp"))
        .then(state().context, [](const Response &response) {
            // For an answer that is not an object, end() stands in for the search result, so the
            // one check below rejects it along with a missing timestamp.
            const auto it = response.data.is_object() ? response.data.find("timestamp") : response.data.end();
            if (it == response.data.end() || !it->is_number_integer())
                return core::Future<qint64>::failed(badAnswer(QStringLiteral("timestamp")));
            return core::Future<qint64>::resolved(it->get<qint64>());
        });
}

// Requires a synchronised time, since serverTimeMs is dereferenced unchecked. With serverTimeMs
// 1000 and 2500000 ns elapsed it gives 1000000 + 2500 = 1002500 microseconds.
qint64 nowMicros()
{
    const OssState &s = state();
    return *s.serverTimeMs * 1000 + (s.elapsed.isValid() ? s.elapsed.nsecsElapsed() / 1000 : 0);
}

QByteArray base64Json(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toBase64();
}

OssClient::Headers putHeaders(const QString &key)
{
    // The type is derived from the key's extension alone, because the key names no local file; an
    // unknown extension gives application/octet-stream.
    OssClient::Headers headers{
        {"Content-Type", QMimeDatabase().mimeTypeForFile(key, QMimeDatabase::MatchExtension).name().toLatin1()},
        {"x-oss-object-acl", "public-read"},
        {"x-oss-forbid-overwrite", "false"},
        {"x-oss-storage-class", "Standard"},
    };
    // Without a callback address the store is told nothing; an empty address would be refused.
    const QString callbackUrl = core::AppSettings::instance().value(settings::kOssCallbackUrl);
    if (!callbackUrl.isEmpty()) {
        headers.append({"x-oss-callback", base64Json({{"callbackUrl", callbackUrl},
                                                      {"callbackBody", kUploadCallbackBody},
                                                      {"callbackBodyType", "application/json"}})});
        // Supplies the value for the ${x:phone} placeholder in kUploadCallbackBody, so the two
        // names must stay the same.
        headers.append({"x-oss-callback-var", base64Json({{"x:phone", "android"}})});
    }
    return headers;
}

// Narrower than the check in deleteFile: a 204 counts as a failed upload but as a successful
// delete.
bool isUploadSuccess(int status) { return status == 200 || status == 203; }

} // namespace

QString OssUtil::folderOf(UploadType type)
{
    switch (type) {
    case UploadType::avatar: return QStringLiteral("app/userAvatar");
    case UploadType::textBookCover: return QStringLiteral("app/textBookCover");
    case UploadType::feedBack: return QStringLiteral("app/feedBack");
    case UploadType::follow: return QStringLiteral("app/follow");
    }
    // Reached only by a value outside the cases above; without a default branch, compilers can
    // warn when a new upload type has no folder.
    return {};
}

void OssUtil::setServerTimeSource(ServerTimeSource source) { state().serverTimeSource = std::move(source); }

// Forgets time, credentials and client, so the next operation starts afresh; a time source that
// was set stays in force.
void OssUtil::reset()
{
    OssState &s = state();
    s.serverTimeMs.reset();
    s.elapsed.invalidate();
    s.credentials.reset();
    s.firstUse = true;
    delete s.client;
    s.client = nullptr;
}

QDateTime OssUtil::now()
{
    // Never the local clock: before the first synchronisation there is no time to give.
    if (!state().serverTimeMs)
        return {};
    return QDateTime::fromMSecsSinceEpoch(nowMicros() / 1000);
}

core::Future<void> OssUtil::syncServerTime()
{
    OssState &s = state();
    auto source = s.serverTimeSource ? s.serverTimeSource() : apiServerTime();
    return source.then(s.context, [](qint64 time) {
        // Ten digits are seconds; anything else is taken as milliseconds.
        const bool seconds = QString::number(time).size() == kSecondsDigits;
        // 1700000000 has ten digits and is stored as 1700000000000, while a thirteen-digit value
        // is stored unchanged.
        OssState &st = state();
        st.serverTimeMs = seconds ? time * 1000 : time;
        st.elapsed.restart();
    });
}

core::Future<OssStsBean> OssUtil::_getOssStsBean()
{
    OssState &s = state();
    // The cache serves only while the server time is before the expiry: with expiry 5000, second
    // 4999 still hits and second 5000 asks again. Credentials without expirationSeconds are
    // fetched anew on each call.
    if (s.credentials && s.serverTimeMs && s.credentials->expirationSeconds &&
        nowMicros() / 1000000 < *s.credentials->expirationSeconds)
        return core::Future<OssStsBean>::resolved(*s.credentials);
    return OssApi::instance().getAliOssStsToken().then(s.context, [](const OssStsBean &bean) {
        state().credentials = bean;  // the last answer stays cached
        return bean;
    });
}

void OssUtil::_initClient(const OssStsBean &credentials)
{
    OssState &s = state();
    // Once per process, with the endpoint and bucket of the first credentials; the flag is
    // cleared first so overlapping uploads set the client up once.
    if (!s.firstUse)
        return;
    s.firstUse = false;
    // OssClient puts the scheme in front itself, so the endpoint must be a bare host.
    const QString endpoint = credentials.ossEndpoint.value_or(QString()).remove(QStringLiteral("https://"));
    // Runs for each request the client sends, so the long-lived client picks up renewed
    // credentials after the old ones expire. Passing now as the clock gives the authorisation
    // server time.
    auto authSource = []() {
        return _getOssStsBean().then(state().context, [](const OssStsBean &bean) {
            if (!bean.accessKeyId || !bean.accessKeySecret || !bean.securityToken || !bean.expiration)
                return core::Future<ServerTimeAuth>::failed(core::Failure::of(kNoCredentials));
            return core::Future<ServerTimeAuth>::resolved(ServerTimeAuth(
                *bean.accessKeyId, *bean.accessKeySecret, *bean.securityToken, *bean.expiration, &OssUtil::now));
        });
    };
    s.client = new OssClient(endpoint, credentials.bucketName.value_or(QString()), authSource, s.context);
}

QString OssUtil::_configFileKey(UploadType type, const QString &suffix)
{
    // Day and seconds come from one reading, so they describe the same moment; the day is in the
    // local time zone. The suffix is appended as it is and must bring its own dot, as in ".png".
    const QDateTime time = now();
    return folderOf(type) + '/' + time.toLocalTime().toString(QStringLiteral("yyyyMMdd")) + '/' +
           core::RandomUtils::instance().randomStr() + '_' + QString::number(time.toSecsSinceEpoch()) + suffix;
}

// Yields the object's public address, or an empty text when the file cannot be opened, the store
// refuses it or sending fails. A failed time synchronisation or credential request instead fails
// the returned future, because recover covers only the put.
core::Future<QString> OssUtil::uploadFile(const QString &localFile, const QString &suffix, UploadType type,
                                          bool reuseServerTime)
{
    OssState &s = state();
    // Reuse is a wish only: without an earlier synchronisation the time is fetched all the same.
    const bool reuse = reuseServerTime && s.serverTimeMs.has_value();
    auto synced = reuse ? core::Future<void>::resolved() : syncServerTime();
    return synced.then(s.context, []() { return _getOssStsBean(); })
        .then(s.context, [localFile, suffix, type](const OssStsBean &credentials) {
            OssState &st = state();
            _initClient(credentials);
            const QString key = _configFileKey(type, suffix);
            const QString showHost = credentials.ossShowHost.value_or(QString());
            QFile file(localFile);
            if (!file.open(QIODevice::ReadOnly))
                return core::Future<QString>::resolved(QString());
            const QByteArray bytes = file.readAll();
            return st.client->putObject(key, bytes, putHeaders(key))
                .then(st.context, [showHost, key](int status) {
                    // Host and key are joined without a separator; deleteFile cuts the same prefix
                    // off to get the key back.
                    return isUploadSuccess(status) ? showHost + key : QString();
                })
                .recover(st.context, [](const core::Failure &) { return QString(); });
        });
}

core::Future<void> OssUtil::deleteFile(const QString &url)
{
    OssState &s = state();
    return syncServerTime()
        .then(s.context, []() { return _getOssStsBean(); })
        .then(s.context, [url](const OssStsBean &credentials) {
            OssState &st = state();
            _initClient(credentials);
            // Only an object under the store's public address is ours to delete; an empty or
            // foreign address would otherwise become a delete at the bucket's root.
            const QString showHost = credentials.ossShowHost.value_or(QString());
            const QString key = url.startsWith(showHost) ? url.mid(showHost.size()) : QString();
            // The host is tested separately because every text starts with an empty one, which
            // would make the whole url the key.
            if (showHost.isEmpty() || key.isEmpty())
                return core::Future<void>::failed(
                    core::Failure::of(QStringLiteral("不能删除这个地址的文件"), QStringLiteral("refused")));
            return st.client->deleteObject(key).then(st.context, [](int status) {
                if (status < 200 || status > 299)
                    return core::Future<void>::failed(core::Failure::of(
                        QStringLiteral("删除文件失败（%1）").arg(status), failure_code::kBadResponse));
                return core::Future<void>::resolved();
            });
        });
}

} // namespace net
