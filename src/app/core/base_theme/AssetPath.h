#pragma once

#include <QImage>
#include <QLoggingCategory>
#include <QString>

namespace core {

// Every lookup of a picture, icon, animation or sound the application ships goes through
// assetResourcePath, so a name no resource holds is reported in one place: a warning in this
// category, naming the asset. The tests fail on it; a shipped asset must never be missing.
Q_DECLARE_LOGGING_CATEGORY(lcAssetMissing)

// Maps an asset path as the screens name it ("assets/svg/back.svg", or the resource path
// ":/assets/svg/back.svg") to the compiled-in resource that holds it (":/assets/svg/back.svg").
// Only the application's own resources are reachable: a path that climbs out with "..", is
// absolute, names a scheme or does not start with "assets/" gives the empty text, so a path
// taken from elsewhere can never open a file on disk. A well-formed name that no resource
// holds is reported (lcAssetMissing) and still mapped, so the caller's own failure view runs.
QString assetResourcePath(const QString &assetPath);

// Decodes one of the application's bitmaps (a resource path as assetResourcePath gives it) with
// the reader of the format its name ends in. Left to guess, Qt's reader offers the picture to
// every image plugin it finds, which loads all of them and their libraries on the first decode
// (milliseconds and megabytes before the first frame). A name without a known format ending is
// decoded the guessing way.
QImage readAssetImage(const QString &resource);

} // namespace core
