#pragma once

// The words spoken on the "video_player" channel, defined once for the host's service and the
// application's controllers. Every player is addressed by an id the application chooses.
//
// Methods (arguments → answer):
//   "initialize" {id, url} → {width, height, duration}, once the video has loaded; fails when
//                it cannot load. Only http and https addresses are played.
//   "view"       {id} → the player's video surface (a QObject that is a QWidget), or null when
//                the host renders no picture. Whoever takes it owns it.
//   "play", "pause" {id}; "setSpeed" {id, rate}; "setLooping" {id, looping};
//   "seekTo" {id, position}; "dispose" {id}. A seek asked while the video still loads is
//                applied once it has loaded.
//
// Events on the channel's event stream, each {id, type, ...}:
//   "position" {position}: where playback is, in milliseconds;
//   "duration" {duration}: the video's length once known, in milliseconds;
//   "state" {state}: "playing", "paused", or "completed" when playback reached the end.

#include <QString>
#include <QUrl>

namespace media::protocol::video {

inline const QString kInitialize = QStringLiteral("initialize");
inline const QString kView = QStringLiteral("view");
inline const QString kPlay = QStringLiteral("play");
inline const QString kPause = QStringLiteral("pause");
inline const QString kSetSpeed = QStringLiteral("setSpeed");
inline const QString kSetLooping = QStringLiteral("setLooping");
inline const QString kSeekTo = QStringLiteral("seekTo");
inline const QString kDispose = QStringLiteral("dispose");

inline const QString kId = QStringLiteral("id");
inline const QString kUrl = QStringLiteral("url");
inline const QString kRate = QStringLiteral("rate");
inline const QString kLooping = QStringLiteral("looping");
inline const QString kPosition = QStringLiteral("position");
inline const QString kWidth = QStringLiteral("width");
inline const QString kHeight = QStringLiteral("height");
inline const QString kDuration = QStringLiteral("duration");

inline const QString kType = QStringLiteral("type");
inline const QString kEventPosition = QStringLiteral("position");
inline const QString kEventDuration = QStringLiteral("duration");
inline const QString kEventState = QStringLiteral("state");
inline const QString kState = QStringLiteral("state");
inline const QString kStatePlaying = QStringLiteral("playing");
inline const QString kStatePaused = QStringLiteral("paused");
inline const QString kStateCompleted = QStringLiteral("completed");

// Video addresses come from server data; only web addresses are played, so a server text can
// never make the player open a local file or another scheme.
inline bool isPlayableNetworkUrl(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

} // namespace media::protocol::video
