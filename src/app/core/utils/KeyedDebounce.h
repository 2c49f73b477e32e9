#pragma once

// A process-wide debouncer keyed by text: a call under a key starts that key's wait and drops
// the action still pending under the same key, so of a burst of calls only the last one's
// action runs, once its interval has passed since that call. Different keys never affect one
// another.
//
//     KeyedDebounce::debounce(QStringLiteral("clickPreviousOrNext"), 500ms, this, [this] { ... });
//
// `context` (never null) owns the action: it is dropped when `context` is gone by the time it is due. An owner that closes
// cancels its keys (`cancel`), so nothing it queued runs afterwards even if it lives on.
//
// Waits run on a `media::TimerSource` (Qt's timers unless a test installs its own, e.g.
// `testsupport::ManualTimerSource`).

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

namespace media {
class TimerSource;
}

namespace core {

class KeyedDebounce {
public:
    // Starts (or restarts) the wait under `key`; `action` runs after `delay` unless another
    // call under `key` or `cancel(key)` comes first.
    static void debounce(const QString &key, std::chrono::milliseconds delay, QObject *context,
                         std::function<void()> action);
    // Drops the action pending under `key`, if any.
    static void cancel(const QString &key);
    static void cancel(const QStringList &keys);
    static bool isPending(const QString &key);
    static int pendingCount();

    // Tests drive the waits by hand; null restores Qt's timers. Pending actions are dropped.
    static void setTimerSource(media::TimerSource *timers);
    static media::TimerSource &timerSource();

private:
    struct Pending {
        quint64 generation = 0;
        QPointer<QObject> context;
        std::function<void()> action;
    };
    static KeyedDebounce &instance();
    void fire(const QString &key, quint64 generation);

    // The waits' context: it lives as long as the process, so a wait always reports back and
    // its entry is removed even when the caller's context has gone.
    QObject m_anchor;
    QHash<QString, Pending> m_pending;
    quint64 m_nextGeneration = 1;
    media::TimerSource *m_timers = nullptr;
};

} // namespace core
