#include "common/controller/UserInfoController.h"

#include "common/local/PrivacyManager.h"
#include "common/local/UserUtils.h"

namespace core {

namespace {

UserAccountApi &accountApi()
{
    static UserAccountApi api;
    return api;
}

template <typename T>
Future<T> callApi(const std::function<Future<T>()> &routine)
{
    if (!routine)
        return Future<T>::failed(Failure::of(QStringLiteral("请求失败"), QStringLiteral("not_implemented")));
    return routine();
}

} // namespace

UserInfoController::UserInfoController(QObject *parent) : QObject(parent) {}

void UserInfoController::setAccountApi(UserAccountApi api) { accountApi() = std::move(api); }

void UserInfoController::setHasNewVersion(bool hasNewVersion)
{
    if (m_hasNewVersion == hasNewVersion)
        return;
    m_hasNewVersion = hasNewVersion;
    emit hasNewVersionChanged(hasNewVersion);
}

void UserInfoController::setUser(const std::optional<UserDetail> &user)
{
    m_user = user;
    emit userChanged();
}

void UserInfoController::setLogin(bool isLogin)
{
    if (m_isLogin == isLogin)
        return;
    m_isLogin = isLogin;
    emit isLoginChanged(isLogin);
}

Future<void> UserInfoController::onInit()
{
    const quint64 generation = m_generation;
    return UserUtils::getUserDetailInfo()
        .then(this,
              [this, generation](const std::optional<UserDetail> &stored) {
                  // A login or logout that happened meanwhile is newer than the stored user.
                  if (generation != m_generation)
                      return;
                  if (stored)
                      setUser(stored);
                  setLogin(stored.has_value());
              })
        .then(this, [this]() { return getUserMenuList(); })
        .then(this, [this]() { refreshJudgeUserJumpWx(); });
}

Future<void> UserInfoController::saveUserInfo(const UserDetail &detail)
{
    const quint64 generation = ++m_generation;
    setUser(detail);
    return UserUtils::saveUserDetailInfo(detail).then(this, [this, generation]() {
        if (generation == m_generation)
            setLogin(true);
    });
}

Future<std::optional<UserInfoController::UserDetail>> UserInfoController::refreshUserInfo()
{
    if (!m_user) {
        setLogin(false);
        return Future<std::optional<UserDetail>>::resolved(m_user);
    }
    const quint64 generation = m_generation;
    const QString token = m_user->token.value_or(QString());
    return callApi(accountApi().getUserDetail).then(this, [this, generation, token](const UserDetail &fetched) {
        if (generation == m_generation)
            saveUserInfo(fetched.copyWith(token));
        return m_user;
    });
}

Future<std::optional<UserInfoController::JudgeUserJumpWx>> UserInfoController::refreshJudgeUserJumpWx()
{
    using Result = std::optional<JudgeUserJumpWx>;
    if (!m_isLogin)
        return Future<Result>::resolved(m_jumpWxInfo);
    const quint64 generation = m_generation;
    const std::optional<QString> domainId = m_user ? m_user->domainId : std::nullopt;
    return PrivacyManager::getUserJumpWx(domainId).then(this, [this, generation, domainId](bool known) {
        if (known || generation != m_generation)
            return Future<Result>::resolved(m_jumpWxInfo);
        return callApi(accountApi().judgeUserJumpWx).then(this, [this, generation, domainId](const Result &answer) {
            if (generation != m_generation)
                return m_jumpWxInfo;
            m_jumpWxInfo = answer;
            emit jumpWxInfoChanged();
            if (answer && answer->addReal == 1)
                PrivacyManager::setUserJumpWx(domainId);
            return m_jumpWxInfo;
        });
    });
}

Future<void> UserInfoController::getUserMenuList()
{
    return callApi(accountApi().getUserMenuList).then(this, [this](const QList<UserMenu> &menus) {
        m_menuList = menus;
        emit menuListChanged();
    });
}

Future<void> UserInfoController::deleteUserInfo()
{
    const quint64 generation = ++m_generation;
    return UserUtils::deleteUserDetail().then(this, [this, generation]() {
        if (generation != m_generation)
            return;
        setUser(std::nullopt);
        setLogin(false);
        refreshJudgeUserJumpWx();
        getUserMenuList();
    });
}

} // namespace core
