/*
 * Runs time-outs through QTimer::singleShot on one shared instance; a context destroyed before the
 * delay ends cancels its callback.
 */
#include "TimerSource.h"

#include <QTimer>

namespace media {

namespace {

class SystemTimerSource : public TimerSource {
public:
    void singleShot(QObject *context, std::chrono::milliseconds delay, std::function<void()> fire) override
    {
        QTimer::singleShot(delay, context, std::move(fire));
    }
};

} // namespace

TimerSource &TimerSource::system()
{
    static SystemTimerSource source;
    return source;
}

} // namespace media
