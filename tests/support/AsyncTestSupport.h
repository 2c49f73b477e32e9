#pragma once

#include "core/async/Future.h"

#include <QTest>

namespace testsupport {

// Runs the event loop until the future has settled or the time is up.
template <typename T>
bool waitForSettled(const core::Future<T> &future, int timeoutMs = 5000)
{
    return QTest::qWaitFor([&future]() { return future.isSettled(); }, timeoutMs);
}

} // namespace testsupport
