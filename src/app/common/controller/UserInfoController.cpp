/*
 * Holds the logged-in user in memory beside the stored copy, and fetches the menu and the jump
 * settings. Start-up runs in order: stored user, menu, jump settings. Login and logout raise
 * m_generation before their storage work, and the steps that write the user, the login flag or the
 * jump settings after a wait first compare it with the value they started under, so late answers
 * are dropped.
 */
#include "common/controller/UserInfoController.h"

#include "common/local/PrivacyManager.h"
#include "common/local/UserUtils.h"
#include "core/base/ControllerRegistry.h"
#include "core/utils/Toast.h"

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
    // Calling an empty std::function would throw; a failed future lets callers handle it like any
    // other request error.
    if (!routine)
        return Future<T>::failed(Failure::of(QStringLiteral("请求失败"), QStringLiteral("not_implemented")));
    return routine();
}

} // namespace

UserInfoController::UserInfoController(QObject *parent) : Controller(parent) {}

UserInfoController *UserInfoController::to() { return ControllerRegistry::instance().find<UserInfoController>(); }

void UserInfoController::setAccountApi(UserAccountApi api) { accountApi() = std::move(api); }

void UserInfoController::onInit()
{
    Controller::onInit();
    m_initialized = restoreStoredUser();
}

Future<void> UserInfoController::restoreStoredUser()
{
    // Taken before the read starts: if it is 0 here and a login makes it 1 meanwhile, the stored
    // user is ignored, though the menu is still fetched.
    const quint64 generation = m_generation;
    return UserUtils::readStoredLogin()
        .then(this,
              [this, generation](const UserUtils::StoredLogin &stored) {
                  // A login or logout that happened meanwhile is newer than the stored user.
                  if (generation != m_generation)
                      return;
                  if (stored.tokenLost) {
                      // The user's record outlived its token: no request could be made as that
                      // user, so the record goes and the learner is told once.
                      UserUtils::deleteUserDetail();
                      showToast(kLoginNotKeptText);
                  }
                  if (stored.user)
                      user = stored.user;
                  // Set after `user`, so code that reacts to the login flag finds the user in
                  // place.
                  isLogin = stored.user.has_value();
              })
        .then(this, [this]() { return getUserMenuList(); })
        .then(this, [this]() { refreshJudgeUserJumpWx(); });
}

Future<void> UserInfoController::saveUserInfo(const UserDetail &detail)
{
    const quint64 generation = ++m_generation;
    // The user changes at once, but isLogin turns true only when the store has finished and no
    // newer login or logout has begun.
    user = detail;
    return UserUtils::saveUserDetailInfo(detail).then(this, [this, generation]() {
        if (generation == m_generation)
            isLogin = true;
    });
}

Future<std::optional<UserInfoController::UserDetail>> UserInfoController::refreshUserInfo()
{
    if (!user()) {
        isLogin = false;
        return Future<std::optional<UserDetail>>::resolved(user());
    }
    const quint64 generation = m_generation;
    const QString token = user()->token.value_or(QString());
    return callApi(accountApi().getUserDetail).then(this, [this, generation, token](const UserDetail &fetched) {
        // Saving raises the generation too: with two refreshes started at 3, the first answer
        // moves it to 4 and the second is dropped. saveUserInfo() assigns `user` before it waits,
        // so the return below already gives the fetched detail.
        if (generation == m_generation)
            saveUserInfo(fetched.copyWith(token));
        return user();
    });
}

Future<std::optional<UserInfoController::JudgeUserJumpWx>> UserInfoController::refreshJudgeUserJumpWx()
{
    using Result = std::optional<JudgeUserJumpWx>;
    if (!isLogin())
        return Future<Result>::resolved(jumpWxInfo());
    const quint64 generation = m_generation;
    // Captured now, so that the mark written after the answer belongs to the user the question was
    // asked for.
    const std::optional<QString> domainId = user() ? user()->domainId : std::nullopt;
    return PrivacyManager::getUserJumpWx(domainId).then(this, [this, generation, domainId](bool known) {
        // A mark already kept for this domainId spares the server request; the value held so far
        // is returned.
        if (known || generation != m_generation)
            return Future<Result>::resolved(jumpWxInfo());
        return callApi(accountApi().judgeUserJumpWx).then(this, [this, generation, domainId](const Result &answer) {
            // Checked a second time because the login can also change while the server request
            // runs.
            if (generation != m_generation)
                return jumpWxInfo();
            jumpWxInfo = answer;
            if (answer && answer->addReal == 1)
                PrivacyManager::setUserJumpWx(domainId);
            return jumpWxInfo();
        });
    });
}

Future<void> UserInfoController::getUserMenuList()
{
    return callApi(accountApi().getUserMenuList).then(this, [this](const QList<UserMenu> &menus) {
        menuList = menus;
    });
}

Future<void> UserInfoController::deleteUserInfo()
{
    const quint64 generation = ++m_generation;
    return UserUtils::deleteUserDetail().then(this, [this, generation]() {
        // A login during the deletion has raised the generation, and clearing now would wipe the
        // new user from memory.
        if (generation != m_generation)
            return;
        user = std::nullopt;
        isLogin = false;
        refreshJudgeUserJumpWx();
        getUserMenuList();
    });
}

} // namespace core
