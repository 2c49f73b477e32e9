#pragma once

#include "FakeService.h"

#include <QSet>

namespace testsupport {

// The host's audio player as a test drives it: a FakeService on the audio player channel
// that remembers what each player was asked and sends that player's events on demand
// (state, position, duration, completion, buffering, size, errors), in the words of
// common/audio/AudioChannelProtocol.h.
class FakeAudioPlayerHost : public FakeService {
public:
    FakeAudioPlayerHost();

    // The id of the most recently created player.
    QString lastPlayerId() const;
    // Every source set (or prepared) on `playerId`, in order.
    QStringList sources(const QString &playerId = {}) const;
    int count(const QString &method, const QString &playerId) const;
    using FakeService::count;

    void sendState(const QString &playerId, const QString &state);
    void sendPosition(const QString &playerId, qint64 ms);
    void sendDuration(const QString &playerId, qint64 ms);
    // The end of the media as the host tells it: state "completed", then "completed".
    void sendCompleted(const QString &playerId);
    void sendBuffering(const QString &playerId, bool buffering);
    void sendSize(const QString &playerId, int width, int height);
    void sendError(const QString &playerId, const QString &message);

private:
    void send(const QString &playerId, const QString &type, QVariantMap payload = {});
};

// The host's microphone recorder with its state: whether each recorder records and into
// which path, a permission switch, and calls that can be held until the test releases them.
class FakeRecorderHost {
public:
    explicit FakeRecorderHost(core::channel::ServiceRegistry &registry = core::channel::ServiceRegistry::instance());
    ~FakeRecorderHost();

    bool permission = true;
    void hold(const QString &method) { m_held.insert(method); }
    // Lets every held call of `method` go on, and later ones pass at once.
    void release(const QString &method);

    QStringList methods() const { return m_methods; }
    int count(const QString &method) const { return m_methods.count(method); }
    QStringList recorderIds() const { return m_recording.keys() + m_idle.values(); }
    bool isRecording(const QString &id) const { return m_recording.contains(id); }

private:
    void handle(const core::channel::MethodCall &call, const core::channel::MethodResult &result);

    core::channel::ServiceRegistry &m_registry;
    QSet<QString> m_held;
    QList<QPair<core::channel::MethodCall, core::channel::MethodResult>> m_waiting;
    QStringList m_methods;
    QHash<QString, QString> m_recording; // recorder id -> path
    QSet<QString> m_idle;
};

} // namespace testsupport
