#pragma once

// Sending a report from the report dialog. Free of widget headers.

#include "core/async/Future.h"

#include <QObject>

namespace usercenter {

class UserReportLogic : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxLength = 200;
    static inline const QString kEmptyHint = QStringLiteral("请输入举报内容");
    static inline const QString kSentText = QStringLiteral("举报成功");

    using QObject::QObject;

    // An empty text is refused with a toast (false); anything else, spaces included, is sent as
    // typed. True once the server took it; a failed request fails the future.
    core::Future<bool> submit(const QString &text);
};

} // namespace usercenter
