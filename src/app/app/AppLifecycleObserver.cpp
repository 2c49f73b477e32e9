/*
 * Subscribes to the lifecycle signal on construction and turns two of its states into work: a
 * refresh through the user controller, or the close callback handed in by the owner.
 */
#include "app/AppLifecycleObserver.h"

#include "common/controller/UserInfoController.h"

namespace core {

AppLifecycleObserver::AppLifecycleObserver(std::function<void()> closeDatabase, QObject *parent)
    : QObject(parent), m_closeDatabase(std::move(closeDatabase))
{
    connect(&AppLifecycle::instance(), &AppLifecycle::stateChanged, this,
            &AppLifecycleObserver::didChangeAppLifecycleState);
}

void AppLifecycleObserver::didChangeAppLifecycleState(AppLifecycleState state)
{
    if (state == AppLifecycleState::resumed) {
        // Without a user controller there is nothing to refresh, and the resume passes without
        // effect.
        if (auto *user = UserInfoController::to()) {
            user->refreshJudgeUserJumpWx();
            user->refreshUserInfo();
        }
    } else if (state == AppLifecycleState::detached && m_closeDatabase) {
        m_closeDatabase();
    }
}

} // namespace core
