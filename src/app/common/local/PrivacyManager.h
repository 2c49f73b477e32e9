#pragma once

// Small per-user flags, keyed by the user's domainId inside one JSON object per flag.

#include "core/async/Future.h"

namespace core {

inline const QString kHomeJumpWxKey = QStringLiteral("home_jump_wx");
inline const QString kHomeAddGradeKey = QStringLiteral("home_add_grade");
inline const QString kDeviceInfoConsentKey = QStringLiteral("device_info_consent_given");

class PrivacyManager {
public:
    // True when the add-WeChat settings need not be fetched again for this user. A user not
    // seen before is recorded with false; a user without a domainId gets false and nothing
    // is written.
    static Future<bool> getUserJumpWx(const std::optional<QString> &domainId);
    static void setUserJumpWx(const std::optional<QString> &domainId);
    static void setUserAddGrade(const std::optional<QString> &domainId);
    static Future<bool> isDeviceInfoConsentGiven();
};

} // namespace core
