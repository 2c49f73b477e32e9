/*
 * Keeps time-outs in an unsorted list and fires them from advance on a hand-moved clock.
 */
#include "ManualTimerSource.h"

#include <algorithm>

namespace testsupport {

void ManualTimerSource::singleShot(QObject *context, std::chrono::milliseconds delay, std::function<void()> fire)
{
    m_timers.push_back(Timer{m_now + delay, context, std::move(fire)});
}

void ManualTimerSource::advance(std::chrono::milliseconds by)
{
    const auto target = m_now + by;
    for (;;) {
        auto next = std::min_element(m_timers.begin(), m_timers.end(),
                                     [](const Timer &a, const Timer &b) { return a.due < b.due; });
        if (next == m_timers.end() || next->due > target)
            break;
        // Taken out before firing, since the callback may call singleShot and reallocate the
        // vector.
        Timer timer = std::move(*next);
        m_timers.erase(next);
        // Re-arming counts from here: a 30 ms timer that re-arms itself fires at 30, 60 and 90
        // within advance(100ms).
        m_now = timer.due;
        if (timer.context)
            timer.fire();
    }
    m_now = target;
}

} // namespace testsupport
