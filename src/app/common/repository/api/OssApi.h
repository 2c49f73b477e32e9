#pragma once

// The object-storage credentials endpoint.

#include "common/repository/model/OssStsBean.h"
#include "core/async/Future.h"

#include <QObject>

namespace net {

class OssApi : public QObject {
    Q_OBJECT
public:
    static OssApi &instance();

    // GET "/ali-oss/getAliOssStsToken", unsigned.
    core::Future<oss_sts_bean::OssStsBean> getAliOssStsToken();

private:
    using QObject::QObject;
};


} // namespace net
