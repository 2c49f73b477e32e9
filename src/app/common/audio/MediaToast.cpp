#include "MediaToast.h"

namespace media {

namespace {
ToastSink &sink()
{
    static ToastSink current;
    return current;
}
} // namespace

void setMediaToastSink(ToastSink newSink) { sink() = std::move(newSink); }

void showMediaToast(const QString &text)
{
    if (sink())
        sink()(text);
}

} // namespace media
