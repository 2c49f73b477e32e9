#pragma once

#include "core/channel/ServiceRegistry.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <optional>

class QAudioOutput;
class QMediaPlayer;
class QVideoWidget;

namespace host {

// One network video: a QMediaPlayer with its own audio output and a QVideoWidget as its
// picture. The widget is made with the player and handed to whoever asks for the view; a
// widget nobody took goes with the player.
class VideoPlayer : public QObject {
    Q_OBJECT
public:
    // Tells its position, duration and state on `events` under `id` (none: tells nothing).
    explicit VideoPlayer(QString id = {}, core::channel::EventChannel *events = nullptr, QObject *parent = nullptr);
    ~VideoPlayer() override;

    // Answers `result` with the video's size and duration once it has loaded, or fails it.
    void initialize(const QUrl &source, const core::channel::MethodResult &result);
    QMediaPlayer *player() const { return m_player; }
    QVideoWidget *takeView();
    // Seeks now, or once the video has loaded and the player can seek in it when it is still
    // loading (the player would drop the seek and start from the beginning).
    void seekTo(qint64 positionMs);

private:
    void onMediaStatusChanged();
    void applyPendingSeek();
    void onPlaybackStateChanged();
    void send(const QString &type, QVariantMap payload);
    bool isLoaded() const;
    void finishInitialize(bool loaded, const QString &message = {});

    QMediaPlayer *m_player;
    QAudioOutput *m_output;
    QPointer<QVideoWidget> m_view;
    bool m_viewTaken = false;
    std::optional<core::channel::MethodResult> m_pendingInitialize;
    std::optional<qint64> m_pendingSeek;
    QString m_id;
    QPointer<core::channel::EventChannel> m_events;
};

// The "video_player" service (see common/audio/VideoChannelProtocol.h for its words).
class VideoPlayerService : public QObject {
    Q_OBJECT
public:
    static void registerWith(core::channel::ServiceRegistrar *registrar);
    void handle(const core::channel::MethodCall &call, const core::channel::MethodResult &result);

private:
    VideoPlayer *playerFor(const QString &id, const core::channel::MethodResult &result);

    QPointer<core::channel::EventChannel> m_events;
    QHash<QString, QPointer<VideoPlayer>> m_players;
};

} // namespace host
