/*
 * Builds the server root from the settings and gives the build's channel as a number.
 */
#include "common/config/AppConfig.h"

#include "common/config/AppSettings.h"

namespace core {

namespace {
// The build's channel, as the build writes it.
const QString kAppBrandIndex = QStringLiteral("0");
} // namespace

// Positions count from 0, so the last of the seventeen names is at 16; inserting one before the
// end shifts those after it.
const QStringList AppConfig::appBrandList = {
    QStringLiteral("ios"),         QStringLiteral("other"),       QStringLiteral("dornlee"),
    QStringLiteral("tessal"),      QStringLiteral("quillet"),     QStringLiteral("marrowby"),
    QStringLiteral("selvane"),     QStringLiteral("qev"),         QStringLiteral("crendastudy"),
    QStringLiteral("palvinstudy"), QStringLiteral("horvestudy"),  QStringLiteral("myrtalstudy"),
    QStringLiteral("gaskel"),      QStringLiteral("tobrinstudy"), QStringLiteral("wendarstudy"),
    QStringLiteral("brasko"),      QStringLiteral("lumett"),
};

QString AppConfig::requestBaseUrl()
{
    // Looked up on each call, so a new override shows in the next address.
    return QStringLiteral("https://") + AppSettings::instance().value(QStringLiteral("api_host")) +
           QStringLiteral("/");
}

int AppConfig::appBrandIndex() { return kAppBrandIndex.toInt(); }

} // namespace core
