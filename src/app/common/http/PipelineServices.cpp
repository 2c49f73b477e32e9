/*
 * Binds the hooks of the request pipeline to the application's user store, toasts, loading overlay
 * and device data. The lambdas capture nothing and look up their source when called, so a request
 * sees the state of that moment and not that of the wiring.
 */
#include "common/http/PipelineServices.h"

#include "common/controller/UserInfoController.h"
#include "common/local/UserUtils.h"
#include "core/device/DeviceUtil.h"
#include "core/utils/LoadingManager.h"
#include "core/utils/Toast.h"

#include <QCoreApplication>

namespace net {

PipelineServices appPipelineServices()
{
    PipelineServices services;
    services.readStoredUser = []() {
        return core::UserUtils::getUserDetailInfo().then(
            QCoreApplication::instance(), [](const std::optional<core::UserUtils::UserDetail> &detail) {
                // No record gives nothing, which means nobody is logged in; a record without token
                // or domainId gives empty texts, which RequestOptions::setHeader does not send.
                if (!detail)
                    return std::optional<StoredUser>();
                return std::optional<StoredUser>(
                    StoredUser{detail->token.value_or(QString()), detail->domainId.value_or(QString())});
            });
    };
    services.clearUser = []() {
        // Started without waiting; clearing an already cleared user is harmless.
        if (auto *controller = core::UserInfoController::to())
            controller->deleteUserInfo();
        else
            core::UserUtils::deleteUserDetail();
    };
    services.showToast = [](const QString &text) { core::showToast(text); };
    services.hideLoading = []() { core::LoadingManager::hide(); };
    services.appVersion = []() { return core::DeviceUtil::appVersion; };
    services.appBrand = []() { return core::DeviceUtil::appBrand(); };
    return services;
}

} // namespace net
