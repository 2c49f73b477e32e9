#pragma once

namespace core::channel {
class ServiceRegistrar;
}

namespace host {

// The desktop side of the image picker's camera (Qt Multimedia):
// - "hasCamera": whether a video input device exists;
// - "takePhoto": opens a capture window on the default camera with "拍摄" and "取消"; answers
//   the path of the JPEG taken, null when the learner cancelled, the error "no_camera" when
//   there is no camera and "camera_error" when the camera or the capture fails.
struct FileSelectorService {
    static void registerWith(core::channel::ServiceRegistrar *registrar);
};

} // namespace host
