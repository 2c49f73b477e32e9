#pragma once

// The time source of rules that depend on elapsed time (page reloads, countdowns). Code asks
// `Clock::current()`; tests install a fake clock and move it by hand, so a rule about 2 s is
// tested without waiting.

#include <QDateTime>

namespace core {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;

    static Clock &system();
    static Clock &current();
    // Installs `clock` as the current one; nullptr restores the system clock. The caller
    // keeps ownership and must restore before the clock goes away.
    static void setCurrent(Clock *clock);
};

} // namespace core
