/*
 * Gets a picture's encoded bytes from memory, from a transfer already running, or over HTTP with a
 * disk cache behind it. load() and prefetch() share fetch(), so a prefetched address is later
 * served from memory. Decoded images are not cached: each load() decodes the bytes again at its
 * own size, which lets callers wanting different sizes share one transfer.
 */
#include "widget/NetworkImageLoader.h"
#include "common/http/AppHttpClient.h"
#include "core/base/ProcessObjects.h"

#include <QBuffer>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStandardPaths>
#include <QUrl>

namespace core {

namespace {

constexpr int kTransferTimeoutMs = 30000;
constexpr qint64 kDiskCacheBytes = 200LL * 1024 * 1024;
// In the same unit as the cost given to m_bytes.insert(): 65536 kilobytes, or 64 MB.
constexpr int kMemoryCacheKilobytes = 64 * 1024;
const QString kCacheFolder = QStringLiteral("network_images");

QNetworkDiskCache *makeDiskCache(QObject *parent)
{
    auto *cache = new QNetworkDiskCache(parent);
    cache->setCacheDirectory(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
                             + QLatin1Char('/') + kCacheFolder);
    cache->setMaximumCacheSize(kDiskCacheBytes);
    return cache;
}

} // namespace

NetworkImageLoader::NetworkImageLoader(QObject *parent)
    : QObject(parent), m_network(net::AppHttpClient::createHttpClient(this)), m_bytes(kMemoryCacheKilobytes)
{
    m_network->setCache(makeDiskCache(m_network));
}

NetworkImageLoader &NetworkImageLoader::shared()
{
    static auto *loader = core::keptUntilApplicationEnds(new NetworkImageLoader());
    return *loader;
}

bool NetworkImageLoader::isFetchableUrl(const QString &url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    return parsed.isValid() && !parsed.host().isEmpty()
           && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

Future<QImage> NetworkImageLoader::load(const QString &url, const DecodeSize &decodeSize)
{
    return fetch(url).then(this, [decodeSize](const QByteArray &bytes) -> Future<QImage> {
        if (auto image = decode(bytes, decodeSize))
            return Future<QImage>::resolved(std::move(*image));
        return Future<QImage>::failed(Failure::of(QStringLiteral("获取图片失败"), QStringLiteral("decode")));
    });
}

Future<void> NetworkImageLoader::prefetch(const QString &url) { return fetch(url).toVoid(); }

Future<QByteArray> NetworkImageLoader::fetch(const QString &url)
{
    if (!isFetchableUrl(url))
        return Future<QByteArray>::failed(Failure::of(QStringLiteral("获取图片失败"), QStringLiteral("invalid_url")));
    if (const QByteArray *bytes = m_bytes.object(url))
        return Future<QByteArray>::resolved(*bytes);
    if (const auto pending = m_inFlight.constFind(url); pending != m_inFlight.constEnd())
        return *pending;

    QNetworkRequest request{QUrl(url)};
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    // Redirects are followed, but not from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(kTransferTimeoutMs);

    Promise<QByteArray> promise;
    // Listed here until the finished handler removes it, so a second fetch of the address gets the
    // same future instead of starting another request.
    m_inFlight.insert(url, promise.future());
    QNetworkReply *reply = m_network->get(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply, promise, url]() {
        reply->deleteLater();
        // Removed on success and failure alike, and before the promise settles, so a retry made in
        // response does not find the finished transfer.
        m_inFlight.remove(url);
        if (reply->error() != QNetworkReply::NoError) {
            promise.reject(Failure::of(QStringLiteral("获取图片失败"), QStringLiteral("network"),
                                       reply->errorString()));
            return;
        }
        const QByteArray bytes = reply->readAll();
        // The cost is in whole kilobytes, at least 1: 500 bytes count as 1, 307200 bytes as 300.
        // The cache owns the new copy and deletes it at once if it outweighs the whole limit, so
        // the promise is resolved from the local bytes.
        m_bytes.insert(url, new QByteArray(bytes), std::max<qsizetype>(1, bytes.size() / 1024));
        promise.resolve(bytes);
    });
    return promise.future();
}

std::optional<QImage> NetworkImageLoader::decode(const QByteArray &bytes, const DecodeSize &decodeSize)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // The size is asked for before the pixels are read, since scaling has to be set ahead of
    // read(). An invalid result means decoding at full size.
    const QSize scaled = decodeSize.scaledFor(reader.size());
    if (scaled.isValid())
        reader.setScaledSize(scaled);
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return image;
}

} // namespace core
