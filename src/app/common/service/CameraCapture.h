#pragma once

// The camera of the image picker, through the host's "file_selector" service (Qt Multimedia on
// the desktop): whether a camera exists, and one photo taken with it. Tests fake the channel.

#include "core/async/Future.h"

#include <QString>

#include <optional>

namespace media {

inline const QString kNoCameraText = QStringLiteral("未检测到摄像头");
// The failure code of takePhoto when no camera exists.
inline const QString kNoCameraCode = QStringLiteral("no_camera");

class CameraCapture {
public:
    // Whether a camera can be used; false when the host cannot tell.
    static core::Future<bool> hasCamera();
    // The path of the photo taken, nothing when the learner cancelled. Fails with
    // kNoCameraCode when there is no camera, with the host's code when the capture fails.
    static core::Future<std::optional<QString>> takePhoto();
};

} // namespace media
