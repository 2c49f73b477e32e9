/*
 * Sends toasts and the hiding of the loading display through replaceable handlers, with the core
 * implementations as the default, and logs caught errors.
 */
#include "common/service/MediaFeedback.h"

#include "core/utils/LoadingManager.h"
#include "core/utils/LogUtils.h"
#include "core/utils/Toast.h"

namespace media {

namespace {

MediaFeedback::ToastHandler &toastHandler()
{
    static MediaFeedback::ToastHandler handler;
    return handler;
}

MediaFeedback::HideLoadingHandler &hideLoadingHandler()
{
    static MediaFeedback::HideLoadingHandler handler;
    return handler;
}

} // namespace

// Both handlers are replaced together; an empty function brings back the default for its action.
void MediaFeedback::install(ToastHandler toast, HideLoadingHandler hideLoading)
{
    toastHandler() = std::move(toast);
    hideLoadingHandler() = std::move(hideLoading);
}

void MediaFeedback::toast(const QString &text)
{
    // Looked up at each call, so a new handler takes effect at once.
    if (toastHandler())
        toastHandler()(text);
    else
        core::showToast(text);
}

void MediaFeedback::hideLoading()
{
    if (hideLoadingHandler())
        hideLoadingHandler()();
    else
        core::LoadingManager::hide();
}

void MediaFeedback::logCaught(const QString &what)
{
    core::printLog(core::Failure::of(what, QStringLiteral("media")));
}

} // namespace media
