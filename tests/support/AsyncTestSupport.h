#pragma once

#include "core/async/Future.h"

#include <QCoreApplication>
#include <QTest>

namespace testsupport {

// A time limit stretched by QUORVANE_TEST_TIME_SCALE (set by the sanitized test run, where every
// test is many times slower); unchanged when the variable is unset.
inline int scaledTimeout(int timeoutMs)
{
    static const int scale = qEnvironmentVariableIntValue("QUORVANE_TEST_TIME_SCALE");
    return scale > 1 ? timeoutMs * scale : timeoutMs;
}

// Runs the event loop until the future has settled or the time is up.
template <typename T>
bool waitForSettled(const core::Future<T> &future, int timeoutMs = 5000)
{
    return QTest::qWaitFor([&future]() { return future.isSettled(); }, scaledTimeout(timeoutMs));
}

// Runs what the event loop holds queued, `turns` times over: a future's continuation runs from
// the event loop and may queue the next one, so work that has ended (a reply that has finished)
// reaches its last step (the page that took the answer in) only a few turns later. Each turn
// queues a marker behind everything queued so far and runs events until the marker has run.
inline void runQueuedSteps(int turns = 20)
{
    for (int turn = 0; turn < turns; ++turn) {
        bool reached = false;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [&reached]() { reached = true; }, Qt::QueuedConnection);
        while (!reached)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

} // namespace testsupport
