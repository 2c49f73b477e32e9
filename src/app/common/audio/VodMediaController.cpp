#include "VodMediaController.h"

#include "AudioChannelProtocol.h"
#include "PlatformAudioPlayer.h"

namespace media {

using core::Future;
using std::chrono::milliseconds;
namespace pp = protocol::player;

ChannelVodMediaController::ChannelVodMediaController(const QString &url, QObject *parent)
    : VodMediaController(parent), m_player(new PlatformAudioPlayer(this))
{
    m_url = url;
    connect(m_player, &PlatformAudioPlayer::stateChanged, this, &ChannelVodMediaController::onState);
    connect(m_player, &PlatformAudioPlayer::positionChanged, this,
            [this](milliseconds position) { changeValue([position](auto &v) { v.position = position; }); });
    connect(m_player, &PlatformAudioPlayer::durationChanged, this,
            [this](milliseconds duration) { changeValue([duration](auto &v) { v.duration = duration; }); });
    connect(m_player, &PlatformAudioPlayer::bufferingChanged, this,
            [this](bool buffering) { changeValue([buffering](auto &v) { v.isBuffering = buffering; }); });
    connect(m_player, &PlatformAudioPlayer::sizeChanged, this, [this](int width, int height) {
        changeValue([width, height](auto &v) {
            v.width = width;
            v.height = height;
        });
    });
}

ChannelVodMediaController::~ChannelVodMediaController() { dispose(); }

void ChannelVodMediaController::onState(const QString &state)
{
    changeValue([&state](VodMediaValue &v) {
        v.isPlaying = state == pp::kStatePlaying;
        // The host's last position report can fall short of the end; the end is the end.
        if (state == pp::kStateCompleted && v.duration.count() > 0)
            v.position = v.duration;
    });
}

Future<void> ChannelVodMediaController::initialize()
{
    return m_player->create()
        .then(this, [this]() { return m_player->prepareUrl(m_url); })
        .then(this, [this](const QVariantMap &media) {
            changeValue([&media](VodMediaValue &v) {
                v.duration = milliseconds(media.value(pp::kDurationMs).toLongLong());
                v.width = media.value(pp::kWidth).toInt();
                v.height = media.value(pp::kHeight).toInt();
                v.isInitialized = true;
            });
        });
}

Future<void> ChannelVodMediaController::play() { return m_player->play(); }
Future<void> ChannelVodMediaController::pause() { return m_player->pause(); }

Future<void> ChannelVodMediaController::seekTo(milliseconds position)
{
    return m_player->seek(position).then(this, [this, position]() {
        // Kept without a notice (the caller publishes the new position): a later change of
        // state or buffering must not bring back the position from before the seek when the
        // host has not reported one since, e.g. while its output device is missing.
        m_value.position = position;
    });
}

Future<void> ChannelVodMediaController::setPlaybackSpeed(double rate) { return m_player->setRate(rate); }
Future<void> ChannelVodMediaController::setLooping(bool looping) { return m_player->setLooping(looping); }

void ChannelVodMediaController::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    m_player->disconnect(this);
    m_player->release();
}

} // namespace media
