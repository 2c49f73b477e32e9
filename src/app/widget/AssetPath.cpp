/*
 * Accepts an asset path only when its prefix and every segment pass, then puts Qt's resource root
 * in front of it.
 */
#include "widget/AssetPath.h"

namespace core {

namespace {
const QString kAssetRoot = QStringLiteral("assets/");
}

QString assetResourcePath(const QString &assetPath)
{
    if (!assetPath.startsWith(kAssetRoot) || assetPath.contains(QLatin1Char('\\')))
        return {};
    const QStringList segments = assetPath.split(QLatin1Char('/'));
    for (const QString &segment : segments) {
        // An empty segment comes from a doubled or trailing slash, as in assets//a.svg.
        if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String(".."))
            return {};
    }
    return QStringLiteral(":/") + assetPath;
}

} // namespace core
