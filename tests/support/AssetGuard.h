#pragma once

// Makes a missing asset a test failure in every test executable. The application reports each
// asset name no resource holds in the category "quorvane.asset.missing"
// (core/base_theme/AssetPath.h); the guard fails the running test function on such a report. A
// report outside any test function, or from another thread, fails the executable as a whole
// when its tests end.
//
// Every test's main runs its tests through runGuardedTests: tests/support/main/TestMain.h,
// which the build includes ahead of each test source, makes QTEST_MAIN and QTEST_GUILESS_MAIN
// call it.

#include <QStringList>

class QObject;

namespace testsupport {

int runGuardedTests(QObject *testObject, int argc, char **argv);

// The guard's handler hands each report here.
void recordMissingAsset(const QString &report);

// While one lives, missing assets are collected here instead of failing the test: for the
// test that shows the report itself.
class ExpectMissingAssets {
public:
    ExpectMissingAssets();
    ~ExpectMissingAssets();
    ExpectMissingAssets(const ExpectMissingAssets &) = delete;
    ExpectMissingAssets &operator=(const ExpectMissingAssets &) = delete;

    QStringList reports() const { return m_reports; }

private:
    friend void recordMissingAsset(const QString &report);
    QStringList m_reports;
    ExpectMissingAssets *m_outer;
};

} // namespace testsupport
