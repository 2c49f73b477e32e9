#pragma once

#include "common/audio/TimerSource.h"

#include <QPointer>

#include <chrono>
#include <vector>

namespace testsupport {

// A timer source whose time moves only when the test says so: advance(8000ms) fires every
// time-out that is due by then, in order.
class ManualTimerSource : public media::TimerSource {
public:
    void singleShot(QObject *context, std::chrono::milliseconds delay, std::function<void()> fire) override;
    void advance(std::chrono::milliseconds by);
    std::chrono::milliseconds now() const { return m_now; }
    int pending() const { return int(m_timers.size()); }

private:
    struct Timer {
        std::chrono::milliseconds due;
        QPointer<QObject> context;
        std::function<void()> fire;
    };
    std::chrono::milliseconds m_now{0};
    std::vector<Timer> m_timers;
};

} // namespace testsupport
