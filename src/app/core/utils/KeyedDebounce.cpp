/*
 * Keeps at most one pending action per key and starts a timer for every call. Timers are not
 * stopped when a later call or a cancel overtakes them; instead each carries a generation number,
 * and `fire` ignores it unless that number still matches the entry.
 */
#include "core/utils/KeyedDebounce.h"

#include "common/audio/TimerSource.h"

namespace core {

KeyedDebounce &KeyedDebounce::instance()
{
    static KeyedDebounce debouncer;
    return debouncer;
}

media::TimerSource &KeyedDebounce::timerSource()
{
    auto &self = instance();
    return self.m_timers ? *self.m_timers : media::TimerSource::system();
}

void KeyedDebounce::setTimerSource(media::TimerSource *timers)
{
    auto &self = instance();
    // Waits already started on the old source then find no entry and do nothing.
    self.m_pending.clear();
    self.m_timers = timers;
}

void KeyedDebounce::debounce(const QString &key, std::chrono::milliseconds delay, QObject *context,
                             std::function<void()> action)
{
    Q_ASSERT(context);
    auto &self = instance();
    const quint64 generation = self.m_nextGeneration++;
    // Replaces the key's previous entry. With a 500 ms delay and calls at 0 and 300 ms, the timer
    // due at 500 finds the newer generation and returns; the one due at 800 runs the action.
    self.m_pending.insert(key, Pending{generation, context, std::move(action)});
    timerSource().singleShot(&self.m_anchor, delay, [key, generation] { instance().fire(key, generation); });
}

void KeyedDebounce::fire(const QString &key, quint64 generation)
{
    auto it = m_pending.find(key);
    // A later call or a cancel replaced this wait: its own timer decides.
    if (it == m_pending.end() || it->generation != generation)
        return;
    // Taken out and erased before the action runs, so the action can debounce under the same key
    // without its new entry being removed.
    Pending pending = std::move(*it);
    m_pending.erase(it);
    if (pending.context && pending.action)
        pending.action();
}

void KeyedDebounce::cancel(const QString &key)
{
    instance().m_pending.remove(key);
}

void KeyedDebounce::cancel(const QStringList &keys)
{
    for (const QString &key : keys)
        cancel(key);
}

bool KeyedDebounce::isPending(const QString &key)
{
    return instance().m_pending.contains(key);
}

int KeyedDebounce::pendingCount()
{
    return int(instance().m_pending.size());
}

} // namespace core
