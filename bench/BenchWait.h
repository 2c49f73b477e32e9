#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>

namespace benchwait {

// Runs the event loop until `done` holds, going round again at once after each round of events;
// false when `timeoutMs` passed first. A timed wait must not use QTest::qWaitFor: it sleeps 10 ms
// after every round, so each queued step between a cause and its effect (a continuation, a
// deferred layout, a reply's next signal) would add a sleep that the application's own event loop
// never takes.
template <typename Done>
bool spinUntil(Done done, int timeoutMs = 10000)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

} // namespace benchwait
