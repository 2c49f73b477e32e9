#pragma once

#include "core/async/Future.h"

#include <QObject>
#include <QPointer>
#include <QSize>

#include <chrono>

namespace media {

inline const QString kVideoLoadFailedText = QStringLiteral("视频加载失败");

// The application's handle on one network video of the host's "video_player" service:
// initialise, play, speed, looping and the picture's size, and what the host tells of the
// video's position, duration and playing state. The video surface itself is asked for with
// `takeView` by the view that shows it.
class VideoPlayerController : public QObject {
    Q_OBJECT
public:
    explicit VideoPlayerController(QString url, QObject *parent = nullptr);
    ~VideoPlayerController() override;

    const QString &url() const { return m_url; }
    const QString &id() const { return m_id; }

    // Loads the video; fails with "视频加载失败" for an address that is not http or https,
    // or when the host cannot load it.
    core::Future<void> initialize();
    bool isInitialized() const { return m_initialized; }
    QSize size() const { return m_size; }
    std::chrono::milliseconds duration() const { return m_duration; }
    std::chrono::milliseconds position() const { return m_position; }
    // Playing as the host last told: false before it starts, when paused and at the end.
    bool isPlaying() const { return m_playing; }

    core::Future<void> play();
    core::Future<void> pause();
    core::Future<void> setPlaybackSpeed(double rate);
    core::Future<void> setLooping(bool looping);
    core::Future<void> seekTo(std::chrono::milliseconds position);
    // The host's video surface, or null when it renders none.
    core::Future<QObject *> takeView();
    // Releases the host's player; later calls do nothing.
    void dispose();

signals:
    void positionChanged(std::chrono::milliseconds position);
    void durationChanged(std::chrono::milliseconds duration);
    void playingChanged(bool playing);
    // Every state the host tells, also one that changes nothing here: a view that shows a play
    // it asked for before the host answered follows the host's next word even so.
    void playingReported(bool playing);
    // Playback reached the end.
    void completed();

private:
    core::Future<QVariant> call(const QString &method, QVariantMap arguments = {});
    void onEvent(const QVariant &payload);

    QString m_url;
    QString m_id;
    QSize m_size;
    std::chrono::milliseconds m_duration{0};
    std::chrono::milliseconds m_position{0};
    bool m_playing = false;
    bool m_initialized = false;
    bool m_disposed = false;
};

} // namespace media
