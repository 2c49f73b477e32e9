#pragma once

// How the media services reach the learner and the console: the application's one toast, the
// global loading overlay and the caught-failure log line. The shell installs its toast and
// overlay once at start-up; until then (and in tests that install nothing) toasts go nowhere.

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
