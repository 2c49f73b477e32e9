/*
 * Builds channel names from bare registration names and lists those names in registration order.
 * The constants carry no prefix: a caller passes one through methods or events to get the name
 * used with the service registry. Channels are found by comparing this text, so both sides should
 * take it from here and not spell it out.
 */
#pragma once

// Registration and channel names shared by the host and the application library.
// A service registered as "x" answers calls on channel "quorvane/x" and sends its events on
// "quorvane/x/events".

#include <QString>
#include <QStringList>

namespace core::channel::names {

// "audio_player" becomes "quorvane/audio_player". Passing a name that already has the prefix would
// double it.
inline QString methods(const QString &registrationName)
{
    return QStringLiteral("quorvane/") + registrationName;
}
// The same name gives "quorvane/audio_player/events", so calls and events of a service never share
// a channel name.
inline QString events(const QString &registrationName)
{
    return QStringLiteral("quorvane/") + registrationName + QStringLiteral("/events");
}

// Each value must stay unique, since two services with equal names would end up on the same
// channels.
inline const QString kAudioSession = QStringLiteral("audio_session");
inline const QString kAudioPlayer = QStringLiteral("audio_player");
inline const QString kConnectivity = QStringLiteral("connectivity");
inline const QString kDeviceInfo = QStringLiteral("device_info");
inline const QString kFileSelector = QStringLiteral("file_selector");
inline const QString kTextToSpeech = QStringLiteral("text_to_speech");
inline const QString kVideoPlayerView = QStringLiteral("video_player_view");
inline const QString kPackageInfo = QStringLiteral("package_info");
inline const QString kRecorder = QStringLiteral("recorder");
inline const QString kScreenGeometry = QStringLiteral("screen_geometry");
inline const QString kShare = QStringLiteral("share");
inline const QString kPreferences = QStringLiteral("preferences");
inline const QString kSqlite = QStringLiteral("sqlite");
inline const QString kEncryptedSqlite = QStringLiteral("encrypted_sqlite");
inline const QString kUrlLauncher = QStringLiteral("url_launcher");
inline const QString kVideoPlayer = QStringLiteral("video_player");
inline const QString kSystemVolume = QStringLiteral("system_volume");
inline const QString kWakeLock = QStringLiteral("wake_lock");
inline const QString kWebView = QStringLiteral("web_view");
inline const QString kWindowManager = QStringLiteral("window_manager");

// The order in which the host registers its services.
inline QStringList registrationOrder()
{
    // Holds every constant above once, in the order of declaration. A new service needs both a
    // constant and an entry here.
    return {kAudioSession, kAudioPlayer,   kConnectivity,  kDeviceInfo,      kFileSelector,
            kTextToSpeech, kVideoPlayerView, kPackageInfo, kRecorder,        kScreenGeometry,
            kShare,        kPreferences,   kSqlite,        kEncryptedSqlite, kUrlLauncher,
            kVideoPlayer,  kSystemVolume,  kWakeLock,      kWebView,         kWindowManager};
}

} // namespace core::channel::names
