#include "common/service/MediaFeedback.h"

#include <QDebug>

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

void MediaFeedback::install(ToastHandler toast, HideLoadingHandler hideLoading)
{
    toastHandler() = std::move(toast);
    hideLoadingHandler() = std::move(hideLoading);
}

void MediaFeedback::toast(const QString &text)
{
    if (toastHandler())
        toastHandler()(text);
}

void MediaFeedback::hideLoading()
{
    if (hideLoadingHandler())
        hideLoadingHandler()();
}

void MediaFeedback::logCaught(const QString &what)
{
    qWarning().noquote() << QStringLiteral("Catch Running Exception：") + what;
}

} // namespace media
