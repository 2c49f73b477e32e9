#include "core/base_theme/AssetPath.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSet>

namespace core {

Q_LOGGING_CATEGORY(lcAssetMissing, "quorvane.asset.missing")

namespace {

const QString kAssetRoot = QStringLiteral("assets/");
const QString kResourcePrefix = QStringLiteral(":/");

// The resource path of a well-formed asset name, empty for anything else.
QString mappedPath(const QString &assetPath)
{
    const QString relative = assetPath.startsWith(kResourcePrefix) ? assetPath.mid(kResourcePrefix.size()) : assetPath;
    if (!relative.startsWith(kAssetRoot) || relative.contains(QLatin1Char('\\')))
        return {};
    const QStringList segments = relative.split(QLatin1Char('/'));
    for (const QString &segment : segments) {
        if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String(".."))
            return {};
    }
    return kResourcePrefix + relative;
}

} // namespace

QString assetResourcePath(const QString &assetPath)
{
    // Icons ask for their resource at every paint; one found stays found, so the resource tree
    // is searched once per asset. A missing one is looked for again, and warned about, each time.
    // Only the UI thread asks, so the set needs no lock.
    static QSet<QString> found;
    const QString resource = mappedPath(assetPath);
    if (resource.isEmpty())
        return resource;
    if (found.contains(resource))
        return resource;
    if (QFile::exists(resource))
        found.insert(resource);
    else
        qCWarning(lcAssetMissing).noquote() << "no resource holds the asset" << resource.mid(kResourcePrefix.size());
    return resource;
}

QImage readAssetImage(const QString &resource)
{
    const QByteArray format = QFileInfo(resource).suffix().toLower().toLatin1();
    if (!format.isEmpty()) {
        QImageReader reader(resource, format);
        reader.setAutoDetectImageFormat(false);
        QImage image = reader.read();
        if (!image.isNull())
            return image;
    }
    return QImage(resource);
}

} // namespace core
