#pragma once

#include <QString>

#include <functional>

namespace media {

// The short Chinese notices of the media services ("没有麦克风权限", "全部章节已播放完") go
// through here to the application's toast (core::showToast); tests put their own sink in its
// place, and an empty sink puts the toast back.
using ToastSink = std::function<void(const QString &)>;
void setMediaToastSink(ToastSink sink);
void showMediaToast(const QString &text);

} // namespace media
