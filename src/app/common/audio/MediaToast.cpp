/*
 * Holds one process-wide sink for the notices, created on first use as the application's toast and
 * replaceable at run time.
 */
#include "MediaToast.h"

#include "core/utils/Toast.h"

namespace media {

namespace {
ToastSink &sink()
{
    static ToastSink current = [](const QString &text) { core::showToast(text); };
    return current;
}
} // namespace

void setMediaToastSink(ToastSink newSink)
{
    sink() = newSink ? std::move(newSink) : [](const QString &text) { core::showToast(text); };
}

void showMediaToast(const QString &text)
{
    if (sink())
        sink()(text);
}

} // namespace media
