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

    // What is stored of the login: the user with the token, or none; `tokenLost` when a user
    // is stored but its token cannot be read back (no keyring, or the keyring forgot it).
    struct StoredLogin {
        std::optional<UserDetail> user;
        bool tokenLost = false;
    };

    // No user when nothing is stored, or when the stored text cannot be read as a user (a
    // damaged text must not make every later request fail), or when its token cannot be read
    // back: a user without a token is no login, and requests must not go out as that user. A
    // token left in the text by an earlier version is moved into the credential store.
    static Future<std::optional<UserDetail>> getUserDetailInfo();
    static Future<StoredLogin> readStoredLogin();
    // Starts both writes and returns without waiting for the preference write.
    static Future<void> saveUserDetailInfo(const UserDetail &detail);
    static Future<void> deleteUserDetail();
};

} // namespace core
