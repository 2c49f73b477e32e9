#pragma once

// How the speech services reach the learner and the console: the application's one toast, the
// global loading overlay and the caught-failure log line. By default they are the shell's
// `core::showToast`, `core::LoadingManager::hide` and `core::printLog`; a test installs its
// own recorders in their place.

#include <QString>

#include <functional>

namespace media {

class MediaFeedback {
public:
    using ToastHandler = std::function<void(const QString &text)>;
    using HideLoadingHandler = std::function<void()>;

    static void install(ToastHandler toast, HideLoadingHandler hideLoading);

    static void toast(const QString &text);
    static void hideLoading();
    // A caught failure, for developers: never pass a token, key, password or signature.
    static void logCaught(const QString &what);
};

} // namespace media
