#pragma once

#include "core/async/Future.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>

namespace media {

class PlatformAudioPlayer;

// What the chapter player sees of the media it plays: position, duration, picture size and
// the playing, buffering and initialised flags, with a notification on every change.
struct VodMediaValue {
    std::chrono::milliseconds position{0};
    std::chrono::milliseconds duration{0};
    int width = 0;
    int height = 0;
    bool isPlaying = false;
    bool isBuffering = false;
    bool isInitialized = false;
};

// The controller of one chapter's media (a network URL, audio or video).
class VodMediaController : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual core::Future<void> initialize() = 0;
    virtual core::Future<void> play() = 0;
    virtual core::Future<void> pause() = 0;
    virtual core::Future<void> seekTo(std::chrono::milliseconds position) = 0;
    virtual core::Future<void> setPlaybackSpeed(double rate) = 0;
    virtual core::Future<void> setLooping(bool looping) = 0;
    // Releases the media; the controller is not used afterwards.
    virtual void dispose() = 0;

    const QString &url() const { return m_url; }
    const VodMediaValue &value() const { return m_value; }

signals:
    void valueChanged();

protected:
    void changeValue(const std::function<void(VodMediaValue &)> &change)
    {
        change(m_value);
        emit valueChanged();
    }

    QString m_url;
    VodMediaValue m_value;
};

// Chapter media played by the host's audio player, which plays the sound of video URLs
// too; the picture needs the video player service.
class ChannelVodMediaController : public VodMediaController {
    Q_OBJECT
public:
    explicit ChannelVodMediaController(const QString &url, QObject *parent = nullptr);
    ~ChannelVodMediaController() override;

    core::Future<void> initialize() override;
    core::Future<void> play() override;
    core::Future<void> pause() override;
    core::Future<void> seekTo(std::chrono::milliseconds position) override;
    core::Future<void> setPlaybackSpeed(double rate) override;
    core::Future<void> setLooping(bool looping) override;
    void dispose() override;

    PlatformAudioPlayer *player() const { return m_player; }

private:
    void onState(const QString &state);

    PlatformAudioPlayer *m_player;
    bool m_disposed = false;
};

using VodMediaFactory = std::function<VodMediaController *(const QString &url)>;

} // namespace media
