/*
 * Answers each folder request with the override when one is set and with Qt's standard location
 * otherwise. recordings() builds on documents(), so it moves with that override. None of the calls
 * creates a folder.
 */
#include "common/utils/MediaDirectories.h"

#include <QStandardPaths>

namespace media {

namespace {

const QString kRecordingsFolder = QStringLiteral("pronunciation");

QString &documentsOverride()
{
    static QString path;
    return path;
}

QString &cacheOverride()
{
    static QString path;
    return path;
}

} // namespace

QString MediaDirectories::documents()
{
    if (!documentsOverride().isEmpty())
        return documentsOverride();
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString MediaDirectories::privateCache()
{
    if (!cacheOverride().isEmpty())
        return cacheOverride();
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
}

QString MediaDirectories::recordings() { return documents() + QLatin1Char('/') + kRecordingsFolder; }

// Both folders are replaced at once; an empty string brings back the standard location for that
// one.
void MediaDirectories::overrideForTesting(const QString &documents, const QString &privateCache)
{
    documentsOverride() = documents;
    cacheOverride() = privateCache;
}

} // namespace media
