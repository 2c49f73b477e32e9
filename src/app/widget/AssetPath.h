#pragma once

#include <QString>

namespace core {

// Maps an asset path as the screens name it ("assets/svg/back.svg") to the compiled-in
// resource that holds it (":/assets/svg/back.svg"). Only the application's own resources
// are reachable: a path that climbs out with "..", is absolute, names a scheme or does not
// start with "assets/" gives the empty text, so a path taken from elsewhere can never open
// a file on disk.
QString assetResourcePath(const QString &assetPath);

} // namespace core
