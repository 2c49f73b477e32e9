#pragma once

#include "core/async/Future.h"
#include "widget/ImageDecodeSize.h"

#include <QByteArray>
#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>

class QNetworkAccessManager;

namespace core {

// Downloads pictures by address and decodes them at their display size. Each address is
// fetched once: its bytes stay in a memory cache (and in Qt's disk cache, in the application's
// private cache folder, when the server allows it), and loads of an address that is still on
// its way wait for that one transfer. Only http and https addresses are fetched; anything
// else fails at once. A failed transfer is not kept, so the next load asks again.
class NetworkImageLoader : public QObject {
    Q_OBJECT
public:
    explicit NetworkImageLoader(QObject *parent = nullptr);

    // The one loader every network image shares, so they share one cache.
    static NetworkImageLoader &shared();

    // The picture at `url`, decoded no larger than `decodeSize`. Fails with code
    // "invalid_url", "network" or "decode".
    Future<QImage> load(const QString &url, const DecodeSize &decodeSize);

    // Fetches the picture into the cache without decoding it (a picture wanted soon).
    Future<void> prefetch(const QString &url);

    // Decodes already downloaded bytes the same way.
    static std::optional<QImage> decode(const QByteArray &bytes, const DecodeSize &decodeSize);

    static bool isFetchableUrl(const QString &url);

private:
    Future<QByteArray> fetch(const QString &url);

    QNetworkAccessManager *m_network;
    // Encoded bytes by address, weighed in kilobytes.
    QCache<QString, QByteArray> m_bytes;
    QHash<QString, Future<QByteArray>> m_inFlight;
};

} // namespace core
