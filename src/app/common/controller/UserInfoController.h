#pragma once

// The logged-in user of the whole application, with the user centre's menu, the add-WeChat
// prompt settings and the update hint. Pages watch its signals; the request pipeline reads
// the stored copy (UserUtils), which changes together with `user`.

#include "common/repository/model/JudgeUserJumpWx.h"
#include "common/repository/model/UserDetail.h"
#include "common/repository/model/UserMenu.h"
#include "core/async/Future.h"
#include "core/base/Controller.h"
#include "core/base/Observable.h"

#include <functional>

namespace core {

// Told at start-up when a stored login cannot be kept (its token could not be read back).
inline const QString kLoginNotKeptText = QStringLiteral("登录状态未能保留，请重新登录");

// The account endpoints this controller calls. The server layer installs them at start-up;
// until then each call fails with "not_implemented".
struct UserAccountApi {
    std::function<Future<net::user_detail::UserDetail>()> getUserDetail;
    std::function<Future<std::optional<net::judge_user_jump_wx::JudgeUserJumpWx>>()> judgeUserJumpWx;
    std::function<Future<QList<net::user_menu::UserMenu>>()> getUserMenuList;
};

class UserInfoController : public Controller {
    Q_OBJECT
public:
    using UserDetail = net::user_detail::UserDetail;
    using JudgeUserJumpWx = net::judge_user_jump_wx::JudgeUserJumpWx;
    using UserMenu = net::user_menu::UserMenu;

    explicit UserInfoController(QObject *parent = nullptr);

    // The registered instance (created on first lookup).
    static UserInfoController *to();
    static void setAccountApi(UserAccountApi api);

    Observable<std::optional<UserDetail>> user;
    Observable<bool> isLogin{false};
    Observable<QList<UserMenu>> menuList;
    Observable<std::optional<JudgeUserJumpWx>> jumpWxInfo;
    // Set by the reading home's version check; the user page shows its update hint.
    Observable<bool> hasNewVersion{false};
    QString updateUrl;

    // Restores the stored user, then fetches the menu and (not awaited) the WeChat settings.
    void onInit() override;
    // Settles when the start of onInit has ended (a failed menu fetch ends it early).
    Future<void> initialized() const { return m_initialized; }

    Future<void> saveUserInfo(const UserDetail &detail);
    // Fetches the current user's detail again, keeping the current token. An answer that
    // arrives after a logout or another login is dropped, so it never brings a user back.
    Future<std::optional<UserDetail>> refreshUserInfo();
    Future<std::optional<JudgeUserJumpWx>> refreshJudgeUserJumpWx();
    Future<void> getUserMenuList();
    // Logout (also the server's "invalid login" answer): clears both copies of the user.
    Future<void> deleteUserInfo();

private:
    Future<void> restoreStoredUser();

    Future<void> m_initialized;
    // Bumped by every login and logout; an answer started under an older value is stale.
    quint64 m_generation = 0;
};

} // namespace core
