#pragma once

#include "core/channel/ServiceRegistry.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <optional>

class QAudioOutput;
class QMediaPlayer;

namespace host {

// One platform player: a QMediaPlayer with its own audio output. It reports state, position,
// duration, completion, buffering, video size and errors on the audio player's event stream,
// each tagged with its id.
class AudioPlayer : public QObject {
    Q_OBJECT
public:
    AudioPlayer(QString id, core::channel::EventChannel *events, QObject *parent = nullptr);
    ~AudioPlayer() override;

    // Answers `result` once the media has loaded (or failed to). A newer prepare answers the
    // older one as superseded.
    void prepare(const QUrl &source, const core::channel::MethodResult &result);
    void setSource(const QUrl &source);
    // Seeks now, or once the source has loaded and the player can seek in it when it is still
    // loading (the player would drop the seek and play from the beginning).
    void seekTo(qint64 positionMs);
    QMediaPlayer *player() const { return m_player; }

private:
    void send(const QString &type, QVariantMap payload = {});
    void onPlaybackStateChanged();
    void onMediaStatusChanged();
    void applyPendingSeek();
    void onError();
    void reportSize();
    void answerPrepare();
    void failPrepare(const QString &message);

    QString m_id;
    QPointer<core::channel::EventChannel> m_events;
    QMediaPlayer *m_player;
    QAudioOutput *m_output;
    std::optional<core::channel::MethodResult> m_pendingPrepare;
    std::optional<qint64> m_pendingSeek;
    bool m_buffering = false;
};

// The "audio_player" service: any number of players, each addressed by the id the
// application gives it (see common/audio/AudioChannelProtocol.h for the words spoken).
class AudioPlayerService : public QObject {
    Q_OBJECT
public:
    explicit AudioPlayerService(core::channel::EventChannel *events, QObject *parent = nullptr);

    static void registerWith(core::channel::ServiceRegistrar *registrar);
    void handle(const core::channel::MethodCall &call, const core::channel::MethodResult &result);
    // Local paths and URLs from the application; nullopt when the text names neither.
    static std::optional<QUrl> sourceUrl(const QVariantMap &args);

private:
    AudioPlayer *playerFor(const QString &id, const core::channel::MethodResult &result);

    QPointer<core::channel::EventChannel> m_events;
    QHash<QString, QPointer<AudioPlayer>> m_players;
};

} // namespace host
