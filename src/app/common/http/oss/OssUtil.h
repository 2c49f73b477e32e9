#pragma once

// Uploads the learner's files (avatar, feedback screenshots, dubbing recordings) to object
// storage with temporary credentials from the API server, and deletes them again. All time in
// object keys and signatures is the API server's clock carried forward by a monotonic
// stopwatch, never the local clock.

#include "common/repository/model/OssStsBean.h"
#include "core/async/Future.h"

#include <QDateTime>
#include <QString>

#include <functional>

namespace net {

enum class UploadType { avatar, textBookCover, feedBack, follow };

class OssUtil {
public:
    using ServerTimeSource = std::function<core::Future<qint64>()>;

    static QString folderOf(UploadType type);

    // The public URL of the stored object, or the empty text when the upload did not succeed.
    // Failures of the server time or the credentials reach the caller as failures.
    static core::Future<QString> uploadFile(const QString &localFile, const QString &suffix, UploadType type,
                                            bool reuseServerTime = false);
    // Deletes the object behind a URL that uploadFile returned. A URL that does not start with
    // the storage's public address, or names no object, is refused.
    static core::Future<void> deleteFile(const QString &url);
    static core::Future<void> syncServerTime();

    // The server clock: the last synchronised server time plus the stopwatch; invalid before
    // the first synchronisation.
    static QDateTime now();
    // Where the server time comes from (the API server's clock by default).
    static void setServerTimeSource(ServerTimeSource source);
    // Forgets the server time, credentials and storage client (a fresh process, for tests).
    static void reset();

private:
    static core::Future<oss_sts_bean::OssStsBean> _getOssStsBean();
    static void _initClient(const oss_sts_bean::OssStsBean &credentials);
    static QString _configFileKey(UploadType type, const QString &suffix);
};

} // namespace net
