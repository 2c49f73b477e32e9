/*
 * Refuses an empty report at once and sends any other text to the server; the success toast is
 * shown before the future yields true to the dialog.
 */
#include "widget/user_report_dialog_widget/UserReportLogic.h"

#include "common/repository/api/AccountApi.h"
#include "core/utils/Toast.h"

namespace usercenter {

core::Future<bool> UserReportLogic::submit(const QString &text)
{
    if (text.isEmpty()) {
        core::showToast(kEmptyHint);
        return core::Future<bool>::resolved(false);
    }
    return net::UserApi::instance().addUserReport(text).then(this, [](bool) {
        core::showToast(kSentText);
        return true;
    });
}

} // namespace usercenter
