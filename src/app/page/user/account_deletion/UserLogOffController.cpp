/*
 * Keeps the picked reason as an index into a fixed list and turns it into the number the request
 * carries. The caller selects, checks `canAgree()`, then hands `reasonNumber()` to `confirm()`,
 * which sends the number it is given and does not look at the selection again. The local user data
 * is dropped and `deleted` raised only when the request succeeds; a failure does neither.
 */
#include "page/user/account_deletion/UserLogOffController.h"

#include "common/controller/UserInfoController.h"
#include "common/repository/api/AccountApi.h"
#include "core/utils/Clock.h"
#include "core/utils/Toast.h"

namespace usercenter {

const QStringList &UserLogOffController::reasons()
{
    static const QStringList list = {
        QStringLiteral("这是多余账户"), QStringLiteral("安全/隐私顾虑"), QStringLiteral("使用遇到困难"),
        QStringLiteral("无法修改账户"), QStringLiteral("其他"),
    };
    return list;
}

void UserLogOffController::select(int index)
{
    if (index < 0 || index >= reasons().size() || m_selected == index)
        return;
    m_selected = index;
    emit selectionChanged();
}

std::optional<int> UserLogOffController::reasonNumber() const
{
    if (!m_selected)
        return std::nullopt;
    return *m_selected + 1;
}

bool UserLogOffController::canAgree() const
{
    if (m_selected)
        return true;
    core::showToast(kNoReason);
    return false;
}

bool UserLogOffController::confirm(int reasonNumber)
{
    const QDateTime now = core::Clock::current().now();
    // Exactly 1000 ms after the last accepted call is still refused, 1001 ms is accepted. A
    // refused call leaves the stored time alone, so it does not lengthen the wait.
    if (m_lastAccepted && m_lastAccepted->msecsTo(now) <= kGuardMs)
        return false;
    m_lastAccepted = now;
    net::UserApi::instance().userLogOffAccount(reasonNumber).subscribe(
        this,
        [this](bool) {
            core::showToast(kDone);
            core::UserInfoController::to()->deleteUserInfo();
            emit deleted();
        },
        [](const core::Failure &) {});
    return true;
}

} // namespace usercenter
