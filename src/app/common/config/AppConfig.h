#pragma once

// Static configuration of this build: the API server's root and the distribution channel.

#include <QString>
#include <QStringList>

namespace core {

class AppConfig {
public:
    // "https://" + the "api_host" setting + "/".
    static QString requestBaseUrl();

    static const QStringList appBrandList;
    // This build's channel. 8 and 11 have no spoken-English tab; 15 switches keyboards in
    // another order.
    static int appBrandIndex();
};

} // namespace core
