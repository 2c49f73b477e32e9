#pragma once

// The video views pages place on screen: `DesktopVideoPlayer` (one network video, playing at
// once, sized to the video), `TencentVideoPlayerPage` (the same on a black page), and the views
// of the shared chapter player's video, `AdaptiveTxPlayerView` and `AdaptiveVideoAspectRatio`.

#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QStackedLayout;

namespace media {

class TxVodPlayerGetController;
class VideoPlayerController;

constexpr double kDefaultVideoAspectRatio = 16.0 / 9.0;

// The aspect ratio a reported video size gives, or `current` when the size gives none.
double aspectRatioFor(int width, int height, double current);

// Shows its content centred in the largest box of the given aspect ratio.
class AspectRatioBox : public QWidget {
    Q_OBJECT
public:
    explicit AspectRatioBox(QWidget *content, double aspectRatio = kDefaultVideoAspectRatio, QWidget *parent = nullptr);
    void setAspectRatio(double aspectRatio);
    double aspectRatio() const { return m_aspectRatio; }
    QWidget *content() const { return m_content; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeContent();

    QPointer<QWidget> m_content;
    double m_aspectRatio;
};

// One network video in a box of its own aspect ratio: a spinner while it loads, "视频加载失败"
// when it cannot, the picture once it plays.
class DesktopVideoPlayer : public QWidget {
    Q_OBJECT
public:
    enum class Phase { initializing, failed, playing };

    DesktopVideoPlayer(QString url, std::optional<double> speed, QWidget *parent = nullptr);
    ~DesktopVideoPlayer() override;

    // New parameters re-initialise the player; the same ones keep it playing.
    void setParameters(const QString &url, std::optional<double> speed);

    Phase phase() const { return m_phase; }
    double aspectRatio() const { return m_box->aspectRatio(); }
    VideoPlayerController *controller() const { return m_controller; }
    int initializationCount() const { return m_generation; }

private:
    void initialize();
    void showPhase(Phase phase);
    void showVideo(QObject *surface);
    void release(VideoPlayerController *controller);

    QString m_url;
    std::optional<double> m_speed;
    QPointer<VideoPlayerController> m_controller;
    int m_generation = 0;
    Phase m_phase = Phase::initializing;

    AspectRatioBox *m_box;
    QStackedLayout *m_stack;
    QWidget *m_spinner;
    QLabel *m_failure;
    QWidget *m_videoHolder;
};

// The video-course pages' first play source: the video on a black page.
class TencentVideoPlayerPage : public QWidget {
    Q_OBJECT
public:
    TencentVideoPlayerPage(const QString &url, double speed, QWidget *parent = nullptr);
    DesktopVideoPlayer *player() const { return m_player; }

private:
    DesktopVideoPlayer *m_player;
};

// The shared chapter player's video: a spinner until its media has loaded, then the video
// filling the space. It follows each new chapter the player loads.
class AdaptiveTxPlayerView : public QWidget {
    Q_OBJECT
public:
    explicit AdaptiveTxPlayerView(TxVodPlayerGetController *player = nullptr, QWidget *parent = nullptr);
    bool showsVideo() const;

private:
    void refresh();
    void takePicture(const QString &playerId);

    QPointer<TxVodPlayerGetController> m_player;
    QStackedLayout *m_stack;
    QWidget *m_spinner;
    QWidget *m_video;
    QString m_pictureOf; // the player whose picture is shown
};

// Its content in a box of the shared chapter player's aspect ratio (16:9 until the video
// reports a usable one).
class AdaptiveVideoAspectRatio : public AspectRatioBox {
    Q_OBJECT
public:
    explicit AdaptiveVideoAspectRatio(QWidget *content, TxVodPlayerGetController *player = nullptr,
                                      QWidget *parent = nullptr);

private:
    QPointer<TxVodPlayerGetController> m_player;
};

} // namespace media
