#pragma once

#include <QObject>

#include <chrono>
#include <functional>

namespace media {

// Where the media services get their time-outs from. The real one uses Qt's timers; tests
// inject one they advance by hand, so an 8 s guard is checked without waiting 8 s.
class TimerSource {
public:
    virtual ~TimerSource() = default;
    // Calls `fire` once after `delay`, unless `context` is gone by then.
    virtual void singleShot(QObject *context, std::chrono::milliseconds delay, std::function<void()> fire) = 0;

    static TimerSource &system();
};

} // namespace media
