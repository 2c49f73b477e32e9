#pragma once

#include "core/async/Future.h"

#include <optional>

namespace media {

// What a recording page holds of its recorder. One WAV take per start, to a path the page
// chooses; start, stop and cancel are safe to call in quick succession.
class IRecorder {
public:
    virtual ~IRecorder() = default;

    // Fails with code "permission" ("Microphone permission denied") when the microphone may
    // not be used, or with code "timeout" when the platform does not start in time.
    virtual core::Future<void> start(const QString &path) = 0;
    // The recorded file's path, or nothing when no take was running.
    virtual core::Future<std::optional<QString>> stop() = 0;
    // Ends a running take without keeping it; does nothing when none runs.
    virtual core::Future<void> cancel() = 0;
    virtual core::Future<bool> isRecording() = 0;
    // Releases the platform recorder; the object is not used afterwards.
    virtual void dispose() = 0;
};

} // namespace media
