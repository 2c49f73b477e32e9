/*
 * Turns method calls into messages on the audio player channel and the host's event maps back into
 * Qt signals. Each object picks its own id, adds it to every call and uses it to sort out its
 * events, since all players share one event channel. Commands settle with the host's answer, while
 * state, position and completion arrive separately through onEvent. The caller must send create
 * before other commands and release when it is done.
 */
#include "PlatformAudioPlayer.h"

#include "AudioChannelProtocol.h"
#include "core/channel/ChannelNames.h"
#include "core/channel/ServiceRegistry.h"

namespace media {

namespace names = core::channel::names;
namespace pp = protocol::player;
using std::chrono::milliseconds;

namespace {

QString nextPlayerId()
{
    // Counts up for the life of the process, giving "player-1", "player-2" and so on, so an id is
    // not reused and a late event for an old player cannot match a new one.
    static quint64 counter = 0;
    return QStringLiteral("player-%1").arg(++counter);
}

} // namespace

PlatformAudioPlayer::PlatformAudioPlayer(QObject *parent) : QObject(parent), m_id(nextPlayerId())
{
    // Listening starts in the constructor, before create can be sent, so the first events are not
    // lost.
    auto *events = core::channel::ServiceRegistry::instance().eventChannel(names::events(names::kAudioPlayer));
    connect(events, &core::channel::EventChannel::event, this, &PlatformAudioPlayer::onEvent);
}

// The id is inserted last and replaces any value already under that key, so a call always
// addresses this object's own player.
core::Future<QVariant> PlatformAudioPlayer::call(const QString &method, QVariantMap args)
{
    args.insert(protocol::kPlayerId, m_id);
    return core::channel::ServiceRegistry::instance().invokeMethod(names::methods(names::kAudioPlayer),
                                                                   method, args);
}

core::Future<void> PlatformAudioPlayer::command(const QString &method, QVariantMap args)
{
    return call(method, std::move(args)).toVoid();
}

core::Future<void> PlatformAudioPlayer::create() { return command(pp::kCreate); }

core::Future<void> PlatformAudioPlayer::setUrl(const QString &url)
{
    return command(pp::kSetSource, {{pp::kSource, url}, {pp::kSourceType, pp::kSourceUrl}});
}

core::Future<void> PlatformAudioPlayer::setFile(const QString &path, const QString &mimeType)
{
    QVariantMap args{{pp::kSource, path}, {pp::kSourceType, pp::kSourceFile}};
    // Without a type the key is left out altogether, so the host gets no type instead of an empty
    // one.
    if (!mimeType.isEmpty())
        args.insert(pp::kMimeType, mimeType);
    return command(pp::kSetSource, args);
}

// Unlike setUrl, this settles only once the media is loaded, and its map carries durationMs, width
// and height.
core::Future<QVariantMap> PlatformAudioPlayer::prepareUrl(const QString &url)
{
    return call(pp::kPrepare, {{pp::kSource, url}, {pp::kSourceType, pp::kSourceUrl}})
        .then(this, [](const QVariant &answer) { return answer.toMap(); });
}

core::Future<void> PlatformAudioPlayer::play() { return command(pp::kPlay); }
core::Future<void> PlatformAudioPlayer::pause() { return command(pp::kPause); }
core::Future<void> PlatformAudioPlayer::stop() { return command(pp::kStop); }

// Positions cross the channel as whole milliseconds in a 64-bit integer: one and a half seconds is
// sent as 1500.
core::Future<void> PlatformAudioPlayer::seek(milliseconds position)
{
    return command(pp::kSeek, {{pp::kPositionMs, qint64(position.count())}});
}

core::Future<void> PlatformAudioPlayer::setRate(double rate) { return command(pp::kSetRate, {{pp::kRate, rate}}); }

core::Future<void> PlatformAudioPlayer::setLooping(bool looping)
{
    return command(pp::kSetLooping, {{pp::kLooping, looping}});
}

core::Future<void> PlatformAudioPlayer::release() { return command(pp::kRelease); }

void PlatformAudioPlayer::onEvent(const QVariant &payload)
{
    const QVariantMap event = payload.toMap();
    // Events of other pages' players arrive here too and are dropped, as is a payload that is not
    // a map, since its id reads as an empty string.
    if (event.value(protocol::kPlayerId).toString() != m_id)
        return;
    // An unknown type emits nothing. A missing number reads as 0, so a duration event without its
    // value is reported as zero.
    const QString type = event.value(pp::kType).toString();
    if (type == pp::kEventState)
        emit stateChanged(event.value(pp::kState).toString());
    else if (type == pp::kEventPosition)
        emit positionChanged(milliseconds(event.value(pp::kPositionMs).toLongLong()));
    else if (type == pp::kEventDuration)
        emit durationChanged(milliseconds(event.value(pp::kDurationMs).toLongLong()));
    else if (type == pp::kEventCompleted)
        emit completed();
    else if (type == pp::kEventBuffering)
        emit bufferingChanged(event.value(pp::kBuffering).toBool());
    else if (type == pp::kEventSize)
        emit sizeChanged(event.value(pp::kWidth).toInt(), event.value(pp::kHeight).toInt());
    else if (type == pp::kEventError)
        emit errorOccurred(event.value(pp::kCode).toString(), event.value(pp::kMessage).toString());
}

} // namespace media
