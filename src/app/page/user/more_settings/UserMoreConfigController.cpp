/*
 * Keeps the state of a settings page and passes its actions to replaceable services. Results are
 * written to members and announced by changed(), after which a listener reads the getters again.
 * The recordings' size and their clearing work on the current learner's id, and the menu follows
 * the login state at the time of the call. Failures of measuring, clearing, switching and opening
 * a link are absorbed here.
 */
#include "page/user/more_settings/UserMoreConfigController.h"

#include "common/config/AppSettings.h"
#include "common/controller/UserInfoController.h"
#include "common/service/DesktopWindowService.h"
#include "common/utils/SqlUtils.h"
#include "core/channel/ChannelNames.h"
#include "core/channel/ServiceRegistry.h"
#include "core/utils/LoadingManager.h"

namespace usercenter {

namespace {

constexpr qint64 kKiB = 1024;
constexpr qint64 kMiB = 1024 * 1024;

// Each member is checked on its own, so a caller may fake the window and keep the other defaults.
MoreConfigServices withDefaults(MoreConfigServices services)
{
    if (!services.isLandscape)
        services.isLandscape = [] { return core::DesktopWindowService::instance().isLandscape(); };
    if (!services.setLandscape)
        services.setLandscape = [](bool landscape) {
            return core::DesktopWindowService::instance().setLandscape(landscape);
        };
    if (!services.recordingsSize)
        services.recordingsSize = [](const QString &learnerId) {
            return media::SqlUtils::instance().calculateAudioCacheSize(
                media::SqlUtilsMobile::kArticleReadSentences, learnerId);
        };
    if (!services.clearRecordings)
        services.clearRecordings = [](const QString &learnerId) {
            return media::SqlUtils::instance().clearCache(learnerId);
        };
    if (!services.openUrl)
        services.openUrl = [](const QString &url) {
            namespace names = core::channel::names;
            return core::channel::ServiceRegistry::instance()
                .invokeMethod(names::methods(names::kUrlLauncher), QStringLiteral("launch"),
                              QVariantMap{{QStringLiteral("url"), url}})
                .toVoid();
        };
    return services;
}

} // namespace

UserMoreConfigController::UserMoreConfigController(MoreConfigServices services, QObject *parent)
    : QObject(parent), m_services(withDefaults(std::move(services)))
{
    // Starts from the window's real layout instead of the member's default. It reads m_services,
    // whose empty members were filled in the initializer list.
    m_shownLandscape = m_services.isLandscape();
}

// Steps of 1024 with one decimal from KB upwards: 512 gives "512B", 1536 gives "1.5KB", 5242880
// gives "5.0MB". Zero and negative sizes give "0.0KB". The unit is chosen before rounding, so
// 1048575 reads "1024.0KB".
QString UserMoreConfigController::_formatSize(qint64 bytes)
{
    if (bytes <= 0)
        return kZeroSize;
    if (bytes < kKiB)
        return QString::number(bytes) + QStringLiteral("B");
    if (bytes < kMiB)
        return QString::number(double(bytes) / kKiB, 'f', 1) + QStringLiteral("KB");
    return QString::number(double(bytes) / kMiB, 'f', 1) + QStringLiteral("MB");
}

bool UserMoreConfigController::isLoggedIn() const
{
    return core::UserInfoController::to()->user().has_value();
}

QString UserMoreConfigController::learnerId() const
{
    // Empty both when nobody is logged in and when the user has no domainId.
    const auto &user = core::UserInfoController::to()->user();
    return user ? user->domainId.value_or(QString()) : QString();
}

QList<MoreMenuEntry> UserMoreConfigController::menuEntries() const
{
    // Built anew on each call: two rows when logged out, five when logged in. The last three carry
    // no url, so openAgreement does nothing for them; callers tell them apart by type.
    QList<MoreMenuEntry> entries = {
        {QStringLiteral("用户服务协议"), QStringLiteral("assets/svg/user/more/more_1.svg"), kTypeUserAgreement,
         agreementUrl(kUserAgreementPath)},
        {QStringLiteral("隐私协议"), QStringLiteral("assets/svg/user/more/more_2.svg"), kTypePrivacy,
         agreementUrl(kPrivacyAgreementPath)},
    };
    if (isLoggedIn()) {
        entries.append({QStringLiteral("举报"), QStringLiteral("assets/svg/user/more/more_3.svg"), kTypeReport, {}});
        entries.append({QStringLiteral("注销账户"), QStringLiteral("assets/svg/user/more/more_4.svg"), kTypeLogOff, {}});
        entries.append({QStringLiteral("退出登录"), QStringLiteral("assets/svg/user/more/more_5.svg"), kTypeLogout, {}});
    }
    return entries;
}

core::Future<void> UserMoreConfigController::_calculateCacheSize()
{
    const QString id = learnerId();
    // Without an id there is nothing to measure, so the size is reset without asking the service.
    if (id.isEmpty()) {
        m_sizeText = kZeroSize;
        emit changed();
        return core::Future<void>::resolved();
    }
    // recover stands before the last step and turns a failure into the zero text, so m_sizeText is
    // set and changed() emitted either way.
    return m_services.recordingsSize(id)
        .then(this, [](qint64 bytes) { return _formatSize(bytes); })
        .recover(this, [](const core::Failure &) { return kZeroSize; })
        .then(this, [this](const QString &text) {
            m_sizeText = text;
            emit changed();
        });
}

core::Future<void> UserMoreConfigController::clearCache()
{
    core::LoadingManager::show();
    // The size is set to zero without measuring again. recover comes before finally, so the
    // overlay goes away in both cases and the caller gets no failure.
    return m_services.clearRecordings(learnerId())
        .then(this,
              [this] {
                  m_sizeText = kZeroSize;
                  emit changed();
              })
        // A failed clearing keeps the old size and tells nothing.
        .recover(this, [](const core::Failure &) {})
        .finally(this, [] { core::LoadingManager::hide(); });
}

bool UserMoreConfigController::switchLandscape(bool landscape)
{
    if (m_switching)
        return false;
    // The wanted layout is shown at once, before the window has followed.
    m_shownLandscape = landscape;
    // Set before the signal and the call: a listener already sees the running switch-over, a
    // nested call is refused, and a call that finishes at once can still reset the flag.
    m_switching = true;
    emit changed();
    m_services.setLandscape(landscape)
        .finally(this, [this] {
            // The window has the last word: if portrait was asked for but it stayed landscape, the
            // switch turns back. This runs after success and failure alike, so m_switching cannot
            // stay set after a failed call.
            m_shownLandscape = m_services.isLandscape();
            m_switching = false;
            emit changed();
        })
        .onFailed(this, [](const core::Failure &) {});
    return true;
}

core::Future<void> UserMoreConfigController::openAgreement(const MoreMenuEntry &entry)
{
    if (entry.url.isEmpty())
        return core::Future<void>::resolved();
    // A browser that does not open changes nothing on the page.
    return m_services.openUrl(entry.url).recover(this, [](const core::Failure &) {});
}

core::Future<void> UserMoreConfigController::logout()
{
    // Hands back the deletion's own future, so a failure reaches the caller. No changed() is
    // emitted here; menuEntries() has to be read again to lose the logged-in rows.
    return core::UserInfoController::to()->deleteUserInfo();
}

} // namespace usercenter
