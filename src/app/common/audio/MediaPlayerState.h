#pragma once

#include <QString>

namespace media {

// The player state of the media services. The audio playback service publishes playing,
// paused and stopped; the chapter player also buffering.
enum class MediaPlayerState { playing, paused, buffering, stopped, failed, disposed };

inline QString stateName(MediaPlayerState state)
{
    switch (state) {
    case MediaPlayerState::playing: return QStringLiteral("playing");
    case MediaPlayerState::paused: return QStringLiteral("paused");
    case MediaPlayerState::buffering: return QStringLiteral("buffering");
    case MediaPlayerState::stopped: return QStringLiteral("stopped");
    case MediaPlayerState::failed: return QStringLiteral("failed");
    case MediaPlayerState::disposed: return QStringLiteral("disposed");
    }
    return {};
}

} // namespace media
