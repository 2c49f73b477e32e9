/*
 * Plays the host side of the audio player and recorder channels. The player half leaves recording
 * and answering calls to FakeService and adds queries by player id and event sending; it keeps no
 * playback state, so an event goes out just when a test sends one. The recorder half installs its
 * own handler, which logs a call and then either parks it or passes it to handle, where the
 * recorder's state changes and the answer is given.
 */
#include "FakeAudioHost.h"

#include "common/audio/AudioChannelProtocol.h"
#include "core/channel/ChannelNames.h"

namespace testsupport {

using namespace core::channel;
namespace p = media::protocol;
namespace pp = media::protocol::player;
namespace pr = media::protocol::recorder;

FakeAudioPlayerHost::FakeAudioPlayerHost() : FakeService(names::methods(names::kAudioPlayer)) {}

QString FakeAudioPlayerHost::lastPlayerId() const
{
    // The id is read from the create call's arguments, so it is the one the caller chose.
    return last(pp::kCreate).arg(p::kPlayerId).toString();
}

QStringList FakeAudioPlayerHost::sources(const QString &playerId) const
{
    QStringList out;
    for (const auto &call : calls()) {
        const bool sets = call.method == pp::kSetSource || call.method == pp::kPrepare;
        // An empty playerId matches the sources of all players. A source that is both prepared and
        // set is listed twice.
        if (sets && (playerId.isEmpty() || call.arg(p::kPlayerId).toString() == playerId))
            out.append(call.arg(pp::kSource).toString());
    }
    return out;
}

int FakeAudioPlayerHost::count(const QString &method, const QString &playerId) const
{
    int n = 0;
    // Each match adds 1. Unlike in sources, an empty playerId is no wildcard here: it matches only
    // calls whose own id is empty.
    for (const auto &call : calls())
        n += call.method == method && call.arg(p::kPlayerId).toString() == playerId;
    return n;
}

void FakeAudioPlayerHost::send(const QString &playerId, const QString &type, QVariantMap payload)
{
    // Inserted last, so the id and type replace entries of the same key in the payload. Players
    // share one event channel, and the id tells their events apart.
    payload.insert(p::kPlayerId, playerId);
    payload.insert(pp::kType, type);
    sendEvent(payload);
}

void FakeAudioPlayerHost::sendState(const QString &id, const QString &state) { send(id, pp::kEventState, {{pp::kState, state}}); }
void FakeAudioPlayerHost::sendPosition(const QString &id, qint64 ms) { send(id, pp::kEventPosition, {{pp::kPositionMs, ms}}); }
void FakeAudioPlayerHost::sendDuration(const QString &id, qint64 ms) { send(id, pp::kEventDuration, {{pp::kDurationMs, ms}}); }

void FakeAudioPlayerHost::sendCompleted(const QString &id)
{
    sendState(id, pp::kStateCompleted);
    send(id, pp::kEventCompleted);
}

void FakeAudioPlayerHost::sendBuffering(const QString &id, bool buffering)
{
    send(id, pp::kEventBuffering, {{pp::kBuffering, buffering}});
}

void FakeAudioPlayerHost::sendSize(const QString &id, int width, int height)
{
    send(id, pp::kEventSize, {{pp::kWidth, width}, {pp::kHeight, height}});
}

void FakeAudioPlayerHost::sendError(const QString &id, const QString &message)
{
    // The code is the same for each error; only the message varies.
    send(id, pp::kEventError, {{pp::kCode, pp::kErrorMedia}, {pp::kMessage, message}});
}

FakeRecorderHost::FakeRecorderHost(ServiceRegistry &registry) : m_registry(registry)
{
    m_registry.setMethodHandler(names::methods(names::kRecorder),
                                [this](const MethodCall &call, const MethodResult &result) {
                                    // Logged before the hold is looked at, so methods() and
                                    // count() include calls still waiting. A parked call has not
                                    // touched the state: with start held, isRecording stays false
                                    // until the release.
                                    m_methods.append(call.method);
                                    if (m_held.contains(call.method))
                                        m_waiting.append({call, result});
                                    else
                                        handle(call, result);
                                });
}

// The handler captures this, so it must be gone before the object is.
FakeRecorderHost::~FakeRecorderHost() { m_registry.removeMethodHandler(names::methods(names::kRecorder)); }

void FakeRecorderHost::release(const QString &method)
{
    // Lifted first, so a call of this method made in reaction to an answer below goes straight
    // through.
    m_held.remove(method);
    // Emptied before the loop, because answering can bring in new held calls that append to
    // m_waiting. With start A, stop A, start B waiting, releasing start answers A and B in that
    // order and puts the stop back.
    const auto waiting = std::exchange(m_waiting, {});
    for (const auto &[call, result] : waiting) {
        if (call.method == method)
            handle(call, result);
        else
            m_waiting.append({call, result});
    }
}

void FakeRecorderHost::handle(const MethodCall &call, const MethodResult &result)
{
    const QString id = call.arg(p::kRecorderId).toString();
    const QString &m = call.method;
    if (m == pr::kHasPermission) {
        result.success(permission);
    } else if (m == pr::kIsRecording) {
        result.success(m_recording.contains(id));
    } else if (m == pr::kStart) {
        // Start, stop and cancel move the id between m_idle and m_recording, so recorderIds lists
        // it once. Starting again while recording replaces the path.
        m_idle.remove(id);
        m_recording.insert(id, call.arg(p::kPath).toString());
        result.success();
    } else if (m == pr::kStop) {
        // take removes the entry and gives an empty path when the id was not recording, so such a
        // stop answers null.
        const QString path = m_recording.take(id);
        m_idle.insert(id);
        result.success(path.isEmpty() ? QVariant() : QVariant(path));
    } else if (m == pr::kCancel) {
        m_recording.remove(id);
        m_idle.insert(id);
        result.success();
    } else if (m == pr::kDispose) {
        // As the host does: a disposed recorder is gone, and with it any take it was making.
        m_recording.remove(id);
        m_idle.remove(id);
        result.success();
    } else {
        if (m == pr::kCreate)
            m_idle.insert(id);
        result.success();
    }
}

} // namespace testsupport
