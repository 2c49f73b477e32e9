#pragma once

// The logged-in user of the whole application, with the user centre's menu, the add-WeChat
// prompt settings and the update hint. Pages watch its signals; the request pipeline reads
// the stored copy (UserUtils), which changes together with `user`.

#include "common/repository/model/JudgeUserJumpWx.h"
#include "common/repository/model/UserDetail.h"
#include "common/repository/model/UserMenu.h"
#include "core/async/Future.h"

#include <QObject>

#include <functional>

namespace core {

// The account endpoints this controller calls. The server layer installs them at start-up;
// until then each call fails with "not_implemented".
struct UserAccountApi {
    std::function<Future<net::user_detail::UserDetail>()> getUserDetail;
    std::function<Future<std::optional<net::judge_user_jump_wx::JudgeUserJumpWx>>()> judgeUserJumpWx;
    std::function<Future<QList<net::user_menu::UserMenu>>()> getUserMenuList;
};

class UserInfoController : public QObject {
    Q_OBJECT
public:
    using UserDetail = net::user_detail::UserDetail;
    using JudgeUserJumpWx = net::judge_user_jump_wx::JudgeUserJumpWx;
    using UserMenu = net::user_menu::UserMenu;

    explicit UserInfoController(QObject *parent = nullptr);

    static void setAccountApi(UserAccountApi api);

    const std::optional<UserDetail> &user() const { return m_user; }
    bool isLogin() const { return m_isLogin; }
    const QList<UserMenu> &menuList() const { return m_menuList; }
    const std::optional<JudgeUserJumpWx> &jumpWxInfo() const { return m_jumpWxInfo; }
    bool hasNewVersion() const { return m_hasNewVersion; }
    void setHasNewVersion(bool hasNewVersion);
    const QString &updateUrl() const { return m_updateUrl; }
    void setUpdateUrl(const QString &url) { m_updateUrl = url; }

    // Restores the stored user, then fetches the menu and (not awaited) the WeChat settings.
    Future<void> onInit();
    Future<void> saveUserInfo(const UserDetail &detail);
    // Fetches the current user's detail again, keeping the current token. An answer that
    // arrives after a logout or another login is dropped, so it never brings a user back.
    Future<std::optional<UserDetail>> refreshUserInfo();
    Future<std::optional<JudgeUserJumpWx>> refreshJudgeUserJumpWx();
    Future<void> getUserMenuList();
    // Logout (also the server's "invalid login" answer): clears both copies of the user.
    Future<void> deleteUserInfo();

signals:
    void userChanged();
    void isLoginChanged(bool isLogin);
    void menuListChanged();
    void jumpWxInfoChanged();
    void hasNewVersionChanged(bool hasNewVersion);

private:
    void setUser(const std::optional<UserDetail> &user);
    void setLogin(bool isLogin);

    std::optional<UserDetail> m_user;
    bool m_isLogin = false;
    QList<UserMenu> m_menuList;
    std::optional<JudgeUserJumpWx> m_jumpWxInfo;
    bool m_hasNewVersion = false;
    QString m_updateUrl;
    // Bumped by every login and logout; an answer started under an older value is stale.
    quint64 m_generation = 0;
};

} // namespace core
