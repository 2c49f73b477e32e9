/*
 * Decides what the user tab's menu rows do and runs the tab's reloads, logout and update link.
 * User data is not kept here: each operation looks up the shared UserInfoController again and has
 * a path for when there is none. A tapped row passes the login check first, then its server-given
 * type is mapped to an action, which opens a dialog, a page or a URL. All URLs leave through
 * launchUrl, which hands them to the platform launcher channel and reports whether they opened.
 */
#include "page/user/UserPageController.h"

#include "common/config/AppSettings.h"
#include "common/controller/UserInfoController.h"
#include "common/repository/api/AccountApi.h"
#include "common/route/RoutePages.h"
#include "core/base/ControllerRegistry.h"
#include "core/channel/ChannelNames.h"
#include "core/channel/ServiceRegistry.h"
#include "core/utils/Toast.h"
#include "widget/dialog/PlatformDialog.h"

#include <QCoreApplication>
#include <QPointer>
#include <QUrl>

#include <vector>
#include <QWidget>

namespace usercenter {

namespace {

namespace names = core::channel::names;

const QString kAppStoreScheme = QStringLiteral("itms-apps");

// Absent, null and non-number values, including a numeric string such as "2", give nullopt; a
// fractional number is truncated.
std::optional<qint64> wholeNumber(const std::optional<nlohmann::ordered_json> &value)
{
    if (!value || !value->is_number())
        return std::nullopt;
    return value->get<qint64>();
}

core::UserInfoController *userInfo()
{
    return core::UserInfoController::to();
}

bool loggedIn()
{
    auto *info = userInfo();
    return info && info->user().has_value();
}

// The reloads the tab starts never wait: their answers arrive through UserInfoController.
template <typename T>
void startQuietly(core::Future<T> future)
{
    // The empty handler drops the failure, so logout and link launches started this way also fail
    // without a message. The application object is the context, so the handler is not tied to any
    // page or controller.
    future.onFailed(QCoreApplication::instance(), [](const core::Failure &) {});
}

} // namespace

// The separated row is tested first, so it keeps its own height even when it is also the last row.
double menuRowHeight(int index, int count)
{
    if (index == MenuRowMetrics::kSeparatedRow)
        return MenuRowMetrics::kThirdRowHeight;
    if (index == count - 1)
        return MenuRowMetrics::kLastRowHeight;
    return MenuRowMetrics::kRowHeight;
}

bool menuRowHasSeparator(int index)
{
    return index == MenuRowMetrics::kSeparatedRow;
}

// A missing or non-numeric type becomes 0 and, like an unknown number, ends as none, so such a row
// does nothing when tapped.
UserMenuAction menuActionOf(const net::user_menu::UserMenu &menu)
{
    switch (wholeNumber(menu.menuType).value_or(0)) {
    case 2: return UserMenuAction::customerServiceQr;
    case 3: return UserMenuAction::appStore;
    case 4: return UserMenuAction::externalLink;
    case 5: return UserMenuAction::feedback;
    case 6: return UserMenuAction::moreSettings;
    default: return UserMenuAction::none;
    }
}

bool menuNeedsLogin(const net::user_menu::UserMenu &menu)
{
    // An empty optional never equals 1, so a row without a usable flag is open to everyone.
    return wholeNumber(menu.needLogin) == 1;
}

// Returns an empty string when either setting is blank, which callers take as "nothing to open".
// An id of 123 gives the path /app/id123.
QString appStoreUrl()
{
    const auto &settings = core::AppSettings::instance();
    const QString host = settings.value(kAppStoreHostKey).trimmed();
    const QString id = settings.value(kAppStoreIdKey).trimmed();
    if (host.isEmpty() || id.isEmpty())
        return {};
    QUrl url;
    url.setScheme(kAppStoreScheme);
    url.setHost(host);
    url.setPath(QStringLiteral("/app/id") + id);
    url.setQuery(QStringLiteral("mt=8"));
    return url.toString();
}

UserPageController *UserPageController::to()
{
    return core::ControllerRegistry::instance().find<UserPageController>();
}

core::Future<void> UserPageController::loadData()
{
    // The tab's content reads UserInfoController itself; this controller only reports that
    // the tab is ready whenever the user changes.
    if (!m_watchingUser) {
        // The flag is set only once a controller was found, so a later call can still attach the
        // watch, and repeated calls do not add a second one.
        if (auto *info = userInfo()) {
            info->user.watch(this, [this]() { showSuccess(); });
            m_watchingUser = true;
        }
    }
    showSuccess();
    return core::Future<void>::resolved();
}

void UserPageController::loadTabData()
{
    if (auto *info = userInfo()) {
        startQuietly(info->getUserMenuList());
        startQuietly(info->refreshJudgeUserJumpWx());
    }
}

// Logged in, three reloads run side by side; logged out, only the menu is fetched.
core::Future<void> UserPageController::refresh()
{
    std::vector<core::Future<void>> reloads;
    if (auto *info = userInfo()) {
        if (info->isLogin()) {
            reloads.push_back(info->refreshUserInfo().toVoid());
            reloads.push_back(info->refreshJudgeUserJumpWx().toVoid());
        }
        reloads.push_back(info->getUserMenuList());
    }
    // "刷新成功" only once every reload has answered: a refresh the server refused is no
    // success, and the tab's header says so instead.
    return core::whenAll(reloads).then(this, []() { core::showToast(kRefreshSuccessText); });
}

core::Future<void> UserPageController::onMenuTap(QWidget *context, const net::user_menu::UserMenu &menu)
{
    // The login check comes before the action is looked at. The returned future resolves as soon
    // as the dialog is requested, not when the user answers it.
    if (menuNeedsLogin(menu) && !loggedIn()) {
        core::PlatformDialogOptions options;
        options.confirmText = core::kLoginDialogTitle;
        // The dialog's callback may run after the page is gone; the QPointer then reads null
        // instead of dangling.
        QPointer<QWidget> origin(context);
        core::PlatformDialog::show(
            context, [origin]() { core::RoutePages::open(origin, core::kLoginRouteName); }, core::kLoginDialogTitle,
            options);
        return core::Future<void>::resolved();
    }
    switch (menuActionOf(menu)) {
    case UserMenuAction::customerServiceQr:
        if (menu.noWxKfQrcode)
            core::PlatformDialog::openSaveImageDialog(context, *menu.noWxKfQrcode);
        break;
    case UserMenuAction::appStore:
        if (const QString url = appStoreUrl(); !url.isEmpty())
            startQuietly(launchUrl(url));
        break;
    case UserMenuAction::externalLink:
        if (menu.menuUrl && !menu.menuUrl->isEmpty())
            startQuietly(launchUrl(*menu.menuUrl));
        break;
    case UserMenuAction::feedback:
        return openFeedback(context);
    case UserMenuAction::moreSettings:
        core::RoutePages::open(context, kUserMoreConfigPageName);
        break;
    case UserMenuAction::none:
        break;
    }
    return core::Future<void>::resolved();
}

core::Future<void> UserPageController::openFeedback(QWidget *context)
{
    // The page can be destroyed while the request is running, so it is checked again before
    // navigating. A state matching neither constant opens nothing.
    QPointer<QWidget> origin(context);
    return net::UserApi::instance().findPageFeedback().then(this, [origin](qint64 state) {
        if (!origin)
            return;
        if (state == kFeedbackOpensForm)
            core::RoutePages::open(origin, kSuggestionPageName);
        else if (state == kFeedbackOpensHistory)
            core::RoutePages::open(origin, kSuggestionRecordPageName);
    });
}

void UserPageController::confirmLogout(QWidget *context)
{
    core::PlatformDialog::show(
        context,
        []() {
            // Looked up on confirmation rather than captured, so no controller pointer is held
            // while the dialog is open.
            if (auto *info = userInfo())
                startQuietly(info->deleteUserInfo());
        },
        kLogoutTitle);
}

core::Future<void> UserPageController::openDesktopUpdateUrl()
{
    auto *info = userInfo();
    const QString text = info ? info->updateUrl.trimmed() : QString();
    const QUrl url(text, QUrl::StrictMode);
    // The scheme needs its own test because QUrl counts relative text such as "download/app" as
    // valid.
    if (text.isEmpty() || !url.isValid() || url.scheme().isEmpty()) {
        core::showToast(kInvalidUpdateUrlText);
        return core::Future<void>::resolved();
    }
    return launchUrl(text)
        .recover(this, [](const core::Failure &) { return false; })
        .then(this, [](bool opened) {
            if (!opened)
                core::showToast(kCannotOpenUpdateUrlText);
        });
}

// An answer that holds no value converts to false, so it counts as not opened.
core::Future<bool> UserPageController::launchUrl(const QString &url)
{
    return core::channel::ServiceRegistry::instance()
        .invokeMethod(names::methods(names::kUrlLauncher), QStringLiteral("launch"),
                      QVariantMap{{QStringLiteral("url"), url}})
        .then(QCoreApplication::instance(), [](const QVariant &answer) { return answer.toBool(); });
}

} // namespace usercenter
