#pragma once

#include "MediaPlayerState.h"
#include "ValueStream.h"
#include "core/async/Future.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <chrono>
#include <functional>
#include <optional>

namespace media {

class PlatformAudioPlayer;

// The player event map's codes ({"event": code, "code": code}); listeners read "event" and
// fall back to "code".
namespace player_event {
inline constexpr int kPlaying = 2004;
inline constexpr int kProgress = 2005;
inline constexpr int kEnded = 2006;
inline constexpr int kDuration = 2013;
inline const QString kEvent = QStringLiteral("event");
inline const QString kCode = QStringLiteral("code");
inline const QString kProgressMs = QStringLiteral("EVT_PLAY_PROGRESS_MS");
inline const QString kDurationMs = QStringLiteral("EVT_PLAY_DURATION_MS");

// The code of an event map: "event", or "code" when "event" is missing.
inline int codeOf(const QVariantMap &event)
{
    return event.value(kEvent, event.value(kCode)).toInt();
}
} // namespace player_event

// Lets a reading page load a URL without starting it (autoPlay off) and start it later.
class AudioplayersVoiceController {
public:
    explicit AudioplayersVoiceController(PlatformAudioPlayer *player) : m_player(player) {}

    core::Future<void> startVodPlay(const QString &url);
    void setAutoPlay(bool value) { m_autoPlay = value; }
    bool autoPlay() const { return m_autoPlay; }

private:
    PlatformAudioPlayer *m_player;
    bool m_autoPlay = true;
};

// Plays short and medium sounds: voices from the server, the learner's recordings, sound
// assets and playlists of them. Each page owns its own instance and calls
// disposeAllSources when it closes. What the host player reports is republished on five
// streams that keep their latest value.
class DefaultVoiceUtils : public QObject {
    Q_OBJECT
public:
    using Duration = std::chrono::milliseconds;
    using Callback = std::function<void()>;

    explicit DefaultVoiceUtils(QObject *parent = nullptr);
    ~DefaultVoiceUtils() override;

    core::Future<void> ensureInitialized() const { return m_setUp; }

    core::Future<void> playNetUrl(const QString &url, double speed = 1.0, Callback whenFinished = {});
    core::Future<void> playSpeedNetUrl(const QString &url, double speed);
    core::Future<void> playLocalPath(const QString &path, Callback callback);
    // The learner's own recordings.
    core::Future<void> playFilePath(const QString &path);
    core::Future<void> playAsset(const QString &assetKey);
    // Plays item `index` and goes on through the list at each completion: texts starting
    // with "http" are URLs, with "asset" sound assets, anything else a local file. A later
    // play or stop request overtakes one still loading, which then starts nothing.
    core::Future<void> playAudioList(const QStringList &list, int index, std::optional<double> speed = {});
    // The absolute path of a file copy of the asset, made once per asset and reused.
    QString copyAssetToTemp(const QString &assetKey);

    core::Future<void> stopPlay();
    core::Future<void> pause();
    core::Future<void> play();
    core::Future<void> setSpeed(double rate);
    core::Future<void> toSeek(Duration position);
    void disposeAllSources();

    ValueStream<MediaPlayerState> &playerStateStream() { return m_stateStream; }
    ValueStream<QVariantMap> &playerEventStream() { return m_eventStream; }
    ValueStream<Duration> &positionStream() { return m_positionStream; }
    ValueStream<Duration> &durationStream() { return m_durationStream; }
    ValueStream<double> &speedStream() { return m_speedStream; }

    AudioplayersVoiceController *controller() { return m_controller.get(); }
    MediaPlayerState currentState() const { return m_currentState; }
    Duration currentDuration() const { return m_currentDuration; }
    bool isReleased() const { return m_released; }

    // Runs once at the next completion.
    Callback whenFinished;
    // Makes playlist play repeat the current item.
    bool singleCycle = false;

    // Where asset copies live: a folder of the application's private cache.
    static QString assetCopyFolder();

private:
    void setUp();
    void onPlatformState(const QString &state);
    void onCompleted();
    void onPosition(Duration position);
    void onDuration(Duration duration);
    void publishEvent(int code, QVariantMap extra = {});
    core::Future<void> afterSetUp(std::function<core::Future<void>()> step);
    // Runs a play operation; any failure is logged under the operation's name and the
    // returned future completes normally.
    core::Future<void> guardedPlay(const char *operation, std::function<core::Future<void>()> steps,
                                   bool clearWhenFinished = false);
    // `stillWanted`, when given, is asked once the source has loaded; false leaves it unstarted.
    core::Future<void> playSource(const QString &source, bool isUrl, const QString &mimeType = {},
                                  std::function<bool()> stillWanted = {});
    core::Future<void> playListItem(const QString &item, std::function<bool()> stillWanted);
    core::Future<void> requireLive(std::function<core::Future<void>()> step);

    PlatformAudioPlayer *m_player = nullptr;
    std::unique_ptr<AudioplayersVoiceController> m_controller;
    core::Future<void> m_setUp;
    bool m_isSetUp = false;
    bool m_released = false;

    MediaPlayerState m_currentState = MediaPlayerState::stopped;
    Duration m_currentDuration{0};

    bool m_listPlay = false;
    // Counts play and stop requests; a playlist request goes on only while it is the latest.
    quint64 m_playRequest = 0;
    QStringList m_playlist;
    int m_nextIndex = 0;
    double m_lastRate = 1.0;
    QHash<QString, QString> m_assetCopies;

    ValueStream<MediaPlayerState> m_stateStream{MediaPlayerState::stopped};
    ValueStream<QVariantMap> m_eventStream;
    ValueStream<Duration> m_positionStream{Duration(0)};
    ValueStream<Duration> m_durationStream{Duration(0)};
    ValueStream<double> m_speedStream{1.0};
};

} // namespace media
