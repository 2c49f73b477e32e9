#pragma once

// The user tab's controller: its load state follows the logged-in user, and it holds what the
// tab does on a tap (menu entries, logout, the update link, pull-to-refresh), so the tab's
// behaviour can be driven without a screen.

#include "common/repository/model/UserMenu.h"
#include "core/base/BaseController.h"

#include <QString>

class QWidget;

namespace usercenter {

// What a menu entry opens, by its "menuType".
enum class UserMenuAction { none, customerServiceQr = 2, appStore = 3, externalLink = 4, feedback = 5, moreSettings = 6 };

// The pages the tab opens by name; each owner registers its page with core::RoutePages.
inline const QString kUserMoreConfigPageName = QStringLiteral("UserMoreConfigPage");
inline const QString kSuggestionPageName = QStringLiteral("Suggestion_Page");
inline const QString kSuggestionRecordPageName = QStringLiteral("SuggestionRecordPage");

// The store page of the application: "<scheme>://<host>/app/id<id>?mt=8".
inline const QString kAppStoreHostKey = QStringLiteral("app_store_host");
inline const QString kAppStoreIdKey = QStringLiteral("app_store_id");

inline const QString kRefreshSuccessText = QStringLiteral("刷新成功");
inline const QString kLogoutTitle = QStringLiteral("退出登录");
inline const QString kInvalidUpdateUrlText = QStringLiteral("更新地址无效，请稍后重试");
inline const QString kCannotOpenUpdateUrlText = QStringLiteral("无法打开更新地址");

// Feedback state from "/feedback/findFeedBack".
inline constexpr qint64 kFeedbackOpensForm = 1;
inline constexpr qint64 kFeedbackOpensHistory = 2;

// Row heights of the menu card in design units.
struct MenuRowMetrics {
    static constexpr double kRowHeight = 46;
    static constexpr double kLastRowHeight = 68;
    static constexpr double kThirdRowHeight = 71;
    static constexpr double kLastRowBottomMargin = 22;
    static constexpr int kSeparatedRow = 2;
};

// The height of the row at `index` of `count` rows, and whether it carries the separator line.
double menuRowHeight(int index, int count);
bool menuRowHasSeparator(int index);

UserMenuAction menuActionOf(const net::user_menu::UserMenu &menu);
bool menuNeedsLogin(const net::user_menu::UserMenu &menu);

// The store link built from the settings, or an empty text while either setting is missing.
QString appStoreUrl();

class UserPageController : public core::BaseController {
    Q_OBJECT
public:
    using BaseController::BaseController;

    // The registered controller (created on first lookup).
    static UserPageController *to();

    // What the tab starts once it is on screen: the menu and the WeChat prompt settings.
    void loadTabData();
    // Pull-to-refresh: reloads what the tab shows; settles once every reload has answered,
    // failing with the first that failed ("刷新成功" is shown only on success).
    core::Future<void> refresh();
    // A tap on a menu entry; settles once the entry has acted (the feedback state arrived).
    core::Future<void> onMenuTap(QWidget *context, const net::user_menu::UserMenu &menu);
    // Asks "退出登录" and logs out on "确认".
    void confirmLogout(QWidget *context);
    // Opens UserInfoController::updateUrl in the external browser; settles after the answer.
    core::Future<void> openDesktopUpdateUrl();

protected:
    core::Future<void> loadData() override;

private:
    core::Future<void> openFeedback(QWidget *context);
    static core::Future<bool> launchUrl(const QString &url);

    bool m_watchingUser = false;
};

} // namespace usercenter
