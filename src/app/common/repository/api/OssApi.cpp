/*
 * Fetches storage credentials with one unsigned GET and parses them itself, so a malformed answer
 * becomes a badAnswer failure carrying the error's path.
 */
#include "common/repository/api/OssApi.h"

#include "common/http/DioInstance.h"
#include "common/http/NetFailure.h"

#include "core/base/ProcessObjects.h"

namespace net {

OssApi &OssApi::instance()
{
    static auto *api = core::keptUntilApplicationEnds(new OssApi(nullptr));
    return *api;
}

core::Future<oss_sts_bean::OssStsBean> OssApi::getAliOssStsToken()
{
    return DioInstance::instance()
        .get(QStringLiteral("/ali-oss/getAliOssStsToken"), false)
        .then(this, [](const Response &response) {
            // Both branches return a future, so a parse error becomes an ordinary failure; only
            // BeanError is caught here.
            try {
                return core::Future<oss_sts_bean::OssStsBean>::resolved(
                    oss_sts_bean::OssStsBean::fromJson(response.data));
            } catch (const model::BeanError &e) {
                return core::Future<oss_sts_bean::OssStsBean>::failed(badAnswer(QString::fromStdString(e.path())));
            }
        });
}

} // namespace net
