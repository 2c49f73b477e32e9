#pragma once

// The video-course pages' second play source: a video with on-screen controls (play and
// pause, the played time and length, a progress bar to seek with, a speed menu, full screen). Full screen makes the window full screen through the
// window service and shows the video on a black page of its own; the desktop has no screen
// orientation, so the orientation requests of the mobile layouts are left out.

#include "core/async/Future.h"

#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace media {

class VideoPlayerController;
class VideoSeekBar;

// Asks the window for the full-screen ("immersive") look or back to the normal window.
core::Future<void> setImmersive(bool immersive);

// The controls-and-full-screen player over one video.
class ChewieController : public QObject {
    Q_OBJECT
public:
    static const QList<double> kPlaybackSpeeds;
    static inline const QString kSpeedMenuTitle = QStringLiteral("播放速度");
    static inline const QString kCancelText = QStringLiteral("取消");
    static constexpr double kAspectRatio = 16.0 / 9.0;

    ChewieController(VideoPlayerController *video, QObject *parent = nullptr);

    VideoPlayerController *video() const { return m_video; }
    bool isFullScreen() const { return m_fullScreen; }
    // Follows the video: on while it plays, off once paused or at its end.
    bool isPlaying() const { return m_playing; }
    double speed() const { return m_speed; }
    std::chrono::milliseconds position() const;
    std::chrono::milliseconds duration() const;
    // The host's video surface, asked for once and then moved between the views that show it.
    QWidget *surface() const { return m_surface; }
    void setSurface(QWidget *surface) { m_surface = surface; }

    void enterFullScreen();
    void exitFullScreen();
    // Pauses a playing video, plays a paused one, and plays an ended one from its start.
    void togglePlay();
    void setSpeed(double speed);
    // Seeks within the video's length.
    void seekTo(std::chrono::milliseconds position);

signals:
    void changed();
    void progressChanged();

private:
    QPointer<VideoPlayerController> m_video;
    QPointer<QWidget> m_surface;
    bool m_fullScreen = false;
    bool m_playing = true;
    double m_speed = 1.0;
};

struct ChewieInitResult {
    QPointer<VideoPlayerController> videoPlayerController;
    QPointer<ChewieController> playerController;
};

class ChewiePlayerUtils {
public:
    // Loads the video and builds the player over it, owned by `owner`; nothing (and the toast
    // "视频加载失败") when it cannot load.
    static core::Future<std::optional<ChewieInitResult>> createPlayer(const QString &url, QObject *owner);
};

// The video with its control bar; in full screen it opens the full-screen page.
class ChewiePlayerView : public QWidget {
    Q_OBJECT
public:
    explicit ChewiePlayerView(ChewieController *controller, QWidget *parent = nullptr);

    // The parts a test presses or reads.
    QPushButton *playButton() const { return m_play; }
    VideoSeekBar *seekBar() const { return m_seekBar; }
    QLabel *timeLabel() const { return m_time; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void claimSurface();
    void refresh();
    void refreshProgress();
    void showSpeedMenu();
    void openFullScreenPage();

    QPointer<ChewieController> m_controller;
    QVBoxLayout *m_videoLayout;
    QPushButton *m_play;
    QLabel *m_time;
    VideoSeekBar *m_seekBar;
    QPushButton *m_speed;
    QPushButton *m_fullScreen;
    bool m_isFullScreenView = false;
};

// The full-screen page: its content centred on black. A back request (Escape) never pops it
// directly; it starts the safe exit, which restores the window and then pops the page, once.
class ChewieFullScreenWrapper : public QWidget {
    Q_OBJECT
public:
    ChewieFullScreenWrapper(QWidget *content, std::function<void()> onExit, QWidget *parent = nullptr);
    ~ChewieFullScreenWrapper() override;

    // A back gesture or key; true while a safe exit is under way (the request is ignored).
    bool requestBack();
    bool isExiting() const { return m_exiting; }

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    core::Future<void> safeExit();

    std::function<void()> m_onExit;
    bool m_dependenciesResolved = false;
    bool m_exiting = false;
};

} // namespace media
