/*
 * Sends a nickname and folds success, refusal and failure into a bool, so the caller needs no
 * branch for failures.
 */
#include "widget/user_name_dialog_widget/UserNameSubmit.h"

#include "common/controller/UserInfoController.h"
#include "common/repository/api/AccountApi.h"
#include "core/utils/Toast.h"

#include <QCoreApplication>

namespace usercenter {

core::Future<bool> submitNickName(const QString &name)
{
    if (name.isEmpty()) {
        core::showToast(kEditNameHint);
        return core::Future<bool>::resolved(false);
    }
    // The context of the steps below is the application object, not the dialog, so the toast and
    // the refresh don't depend on the dialog still being open.
    QObject *process = QCoreApplication::instance();
    return net::UserApi::instance()
        .updateUserInfo(name)
        .then(process,
              [process](bool) {
                  core::showToast(kEditNameDone);
                  // The refresh runs on its own; its failure is ignored and doesn't change the
                  // result.
                  if (auto *info = core::UserInfoController::to())
                      info->refreshUserInfo().onFailed(process, [](const core::Failure &) {});
                  return true;
              })
        .recover(process, [](const core::Failure &) { return false; });
}

} // namespace usercenter
