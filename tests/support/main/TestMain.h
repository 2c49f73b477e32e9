#pragma once

// Included by the build ahead of every test source (cmake/QuorvaneTesting.cmake): the test
// mains that QTEST_MAIN and QTEST_GUILESS_MAIN write run their tests through the asset guard,
// so every test fails when the code asks for an asset no resource holds.

#ifdef __cplusplus
#include <QtTest/qtest.h>

#include "AssetGuard.h"

#undef QTEST_MAIN_WRAPPER
#define QTEST_MAIN_WRAPPER(TestObject, ...)                                                        \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                         \
        __VA_ARGS__                                                                                \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return testsupport::runGuardedTests(&tc, argc, argv);                                      \
    }
#endif
