/*
 * Keeps one process-wide pointer to the installed clock and falls back to a system clock, made on
 * first use, while that pointer is null.
 */
#include "Clock.h"

namespace core {

namespace {

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

Clock *installed = nullptr;

} // namespace

Clock &Clock::system()
{
    static SystemClock clock;
    return clock;
}

Clock &Clock::current()
{
    return installed ? *installed : system();
}

void Clock::setCurrent(Clock *clock)
{
    installed = clock;
}

} // namespace core
