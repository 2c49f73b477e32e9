#pragma once

// What the request pipeline needs of the rest of the application: the stored user, the
// logout on an invalid login, toasts, the loading overlay and the application version. The
// application wires the real ones at start-up; tests give their own.

#include "core/async/Future.h"

#include <QString>

#include <functional>
#include <optional>

namespace net {

// The identity of the stored user as the request headers carry it.
struct StoredUser {
    QString token;
    QString domainId;
};

struct PipelineServices {
    // Reads the stored user anew for every request; nothing when nobody is logged in.
    std::function<core::Future<std::optional<StoredUser>>()> readStoredUser;
    // Clears both copies of the logged-in user; started without waiting for it.
    std::function<void()> clearUser;
    std::function<void(const QString &)> showToast;
    std::function<void()> hideLoading;
    std::function<QString()> appVersion;
    // The distribution-channel key sent as "brand".
    std::function<QString()> appBrand;
};

} // namespace net
