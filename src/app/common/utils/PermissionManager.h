#pragma once

// The microphone permission before recording. On the desktop the microphone counts as
// granted when an audio input device exists.

#include "core/async/Future.h"

#include <functional>

namespace core {

inline const QString kMicrophoneRefusedText = QStringLiteral("需要打开麦克风权限，请在设备设置中设置");
inline const QString kMicrophoneCheckFailedText = QStringLiteral("麦克风权限检查失败");

class PermissionManager {
public:
    using Probe = std::function<Future<bool>()>;

    // True when the microphone may be used; a refusal shows a toast, a failed check shows
    // another toast and answers false.
    static Future<bool> requestMicrophonePermission();

    // Whether a microphone can be used; tests replace it. Empty restores the default (an
    // audio input device exists).
    static void setProbe(Probe probe);
};

} // namespace core
