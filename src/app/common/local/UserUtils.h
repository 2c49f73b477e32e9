#pragma once

// Keeps the logged-in user across runs: the user's JSON under "userDetail" without its token,
// and the token in the credential store.

#include "common/repository/model/UserDetail.h"
#include "core/async/Future.h"

namespace core {

inline const QString kUserDetailKey = QStringLiteral("userDetail");

class UserUtils {
public:
    using UserDetail = net::user_detail::UserDetail;

    // No user when nothing is stored, or when the stored text cannot be read as a user (a
    // damaged text must not make every later request fail). A token left in the text by an
    // earlier version is moved into the credential store.
    static Future<std::optional<UserDetail>> getUserDetailInfo();
    // Starts both writes and returns without waiting for the preference write.
    static Future<void> saveUserDetailInfo(const UserDetail &detail);
    static Future<void> deleteUserDetail();
};

} // namespace core
