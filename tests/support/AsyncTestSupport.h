#pragma once

#include "core/async/Future.h"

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

} // namespace testsupport
