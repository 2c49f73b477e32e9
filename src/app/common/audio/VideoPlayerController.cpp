/*
 * Turns method calls into messages on the video channel, and the channel's events into stored
 * state and signals. All controllers connect to the same event channel, so the random id made in
 * the constructor goes out with each call and picks this player's events out of those that arrive.
 * dispose() ends both directions: later calls send nothing and later events are ignored.
 */
#include "VideoPlayerController.h"

#include "VideoChannelProtocol.h"
#include "core/channel/ChannelNames.h"
#include "core/channel/ServiceRegistry.h"

#include <QUuid>

namespace media {

namespace vp = protocol::video;
namespace names = core::channel::names;

VideoPlayerController::VideoPlayerController(QString url, QObject *parent)
    : QObject(parent), m_url(std::move(url)), m_id(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    auto *events = core::channel::ServiceRegistry::instance().eventChannel(names::events(names::kVideoPlayer));
    connect(events, &core::channel::EventChannel::event, this, &VideoPlayerController::onEvent);
}

void VideoPlayerController::onEvent(const QVariant &payload)
{
    const QVariantMap event = payload.toMap();
    if (m_disposed || event.value(vp::kId).toString() != m_id)
        return;
    const QString type = event.value(vp::kType).toString();
    if (type == vp::kEventPosition) {
        // A negative report is held at 0, so -5 is stored and emitted as 0.
        m_position = std::chrono::milliseconds(qMax<qint64>(0, event.value(vp::kPosition).toLongLong()));
        emit positionChanged(m_position);
    } else if (type == vp::kEventDuration) {
        m_duration = std::chrono::milliseconds(qMax<qint64>(0, event.value(vp::kDuration).toLongLong()));
        emit durationChanged(m_duration);
    } else if (type == vp::kEventState) {
        const QString state = event.value(vp::kState).toString();
        const bool playing = state == vp::kStatePlaying;
        // Only "playing" counts as playing. When a running video sends "completed", the flag drops
        // first, then playingChanged(false), playingReported(false) and completed() follow, so a
        // slot on completed() already sees isPlaying() false.
        if (playing != m_playing) {
            m_playing = playing;
            emit playingChanged(playing);
        }
        emit playingReported(playing);
        if (state == vp::kStateCompleted)
            emit completed();
    }
}

VideoPlayerController::~VideoPlayerController()
{
    dispose();
}

core::Future<QVariant> VideoPlayerController::call(const QString &method, QVariantMap arguments)
{
    // After disposal the answer is an empty value at once, not a failure, so chained steps still
    // run; takeView() then yields null.
    if (m_disposed)
        return core::Future<QVariant>::resolved(QVariant());
    arguments.insert(vp::kId, m_id);
    return core::channel::ServiceRegistry::instance().invokeMethod(names::methods(names::kVideoPlayer), method,
                                                                   arguments);
}

core::Future<void> VideoPlayerController::initialize()
{
    // Checked before anything is sent, so a "file" address fails here and the host never hears of
    // it.
    if (!vp::isPlayableNetworkUrl(m_url))
        return core::Future<void>::failed(core::Failure::of(kVideoLoadFailedText, QStringLiteral("unsupported_url")));
    return call(vp::kInitialize, {{vp::kUrl, m_url}}).then(this, [this](const QVariant &answer) {
        const QVariantMap info = answer.toMap();
        m_size = QSize(info.value(vp::kWidth).toInt(), info.value(vp::kHeight).toInt());
        m_duration = std::chrono::milliseconds(info.value(vp::kDuration).toLongLong());
        // An answer that arrives after dispose() must not mark the controller as initialized
        // again.
        m_initialized = !m_disposed;
    });
}

core::Future<void> VideoPlayerController::play()
{
    return call(vp::kPlay).toVoid();
}

core::Future<void> VideoPlayerController::pause()
{
    return call(vp::kPause).toVoid();
}

core::Future<void> VideoPlayerController::setPlaybackSpeed(double rate)
{
    return call(vp::kSetSpeed, {{vp::kRate, rate}}).toVoid();
}

core::Future<void> VideoPlayerController::setLooping(bool looping)
{
    return call(vp::kSetLooping, {{vp::kLooping, looping}}).toVoid();
}

core::Future<void> VideoPlayerController::seekTo(std::chrono::milliseconds position)
{
    return call(vp::kSeekTo, {{vp::kPosition, qint64(position.count())}}).toVoid();
}

core::Future<QObject *> VideoPlayerController::takeView()
{
    return call(vp::kView).then(this, [](const QVariant &answer) { return answer.value<QObject *>(); });
}

void VideoPlayerController::dispose()
{
    if (m_disposed)
        return;
    // Sent before the flag is set, since call() sends nothing once m_disposed is true. The flag
    // also keeps the destructor from sending a second "dispose" after an explicit one.
    call(vp::kDispose);
    m_disposed = true;
    m_initialized = false;
}

} // namespace media
