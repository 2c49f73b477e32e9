#pragma once

#include "core/async/Future.h"

#include <QObject>
#include <QVariantMap>

#include <chrono>

namespace media {

// The application's handle on one host audio player (channel "audio_player"). Each handle
// has its own player id; the host's events for that id come back as signals.
class PlatformAudioPlayer : public QObject {
    Q_OBJECT
public:
    explicit PlatformAudioPlayer(QObject *parent = nullptr);

    const QString &id() const { return m_id; }

    core::Future<void> create();
    core::Future<void> setUrl(const QString &url);
    core::Future<void> setFile(const QString &path, const QString &mimeType = {});
    // Loads a network URL and answers once it can play: {durationMs, width, height}.
    core::Future<QVariantMap> prepareUrl(const QString &url);
    core::Future<void> play();
    core::Future<void> pause();
    core::Future<void> stop();
    core::Future<void> seek(std::chrono::milliseconds position);
    core::Future<void> setRate(double rate);
    core::Future<void> setLooping(bool looping);
    core::Future<void> release();

signals:
    // One of the protocol's state words: playing, paused, stopped or completed.
    void stateChanged(const QString &state);
    void positionChanged(std::chrono::milliseconds position);
    void durationChanged(std::chrono::milliseconds duration);
    void completed();
    void bufferingChanged(bool buffering);
    void sizeChanged(int width, int height);
    void errorOccurred(const QString &code, const QString &message);

private:
    core::Future<QVariant> call(const QString &method, QVariantMap args = {});
    core::Future<void> command(const QString &method, QVariantMap args = {});
    void onEvent(const QVariant &payload);

    QString m_id;
};

} // namespace media
