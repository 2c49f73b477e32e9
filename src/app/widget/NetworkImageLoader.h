#pragma once

#include "core/async/Future.h"
#include "widget/ImageDecodeSize.h"

#include <QImage>
#include <QObject>

class QNetworkAccessManager;

namespace core {

// Downloads pictures by address and decodes them at their display size. Answers come from
// Qt's disk cache (in the application's private cache folder) when the server allows it.
// Only http and https addresses are fetched; anything else fails at once.
class NetworkImageLoader : public QObject {
    Q_OBJECT
public:
    explicit NetworkImageLoader(QObject *parent = nullptr);

    // The one loader every network image shares, so they share one cache.
    static NetworkImageLoader &shared();

    // The picture at `url`, decoded no larger than `decodeSize`. Fails with code
    // "invalid_url", "network" or "decode".
    Future<QImage> load(const QString &url, const DecodeSize &decodeSize);

    // Decodes already downloaded bytes the same way.
    static std::optional<QImage> decode(const QByteArray &bytes, const DecodeSize &decodeSize);

    static bool isFetchableUrl(const QString &url);

private:
    QNetworkAccessManager *m_network;
};

} // namespace core
