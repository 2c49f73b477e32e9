#include "AssetGuard.h"

#include <QCoreApplication>
#include <QMutex>
#include <QTest>
#include <QThread>

#include <cstdio>

namespace testsupport {

namespace {

constexpr char kMissingAssetCategory[] = "quorvane.asset.missing";

QtMessageHandler g_previousHandler = nullptr;
ExpectMissingAssets *g_expecting = nullptr;
QMutex g_lateMutex;
QStringList g_lateReports; // reports no test function could take

bool onTestThread()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

void guardHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (context.category && qstrcmp(context.category, kMissingAssetCategory) == 0)
        recordMissingAsset(message);
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

} // namespace

void recordMissingAsset(const QString &report)
{
    if (!onTestThread() || !QTest::currentTestFunction()) {
        QMutexLocker lock(&g_lateMutex);
        g_lateReports.append(report);
        return;
    }
    if (g_expecting) {
        g_expecting->m_reports.append(report);
        return;
    }
    // One failure per test function; later reports still show as warnings in the log.
    if (!QTest::currentTestFailed())
        QTest::qFail(qPrintable(QStringLiteral("a missing asset was asked for: ") + report), __FILE__, __LINE__);
}

ExpectMissingAssets::ExpectMissingAssets() : m_outer(g_expecting)
{
    g_expecting = this;
}

ExpectMissingAssets::~ExpectMissingAssets()
{
    g_expecting = m_outer;
}

int runGuardedTests(QObject *testObject, int argc, char **argv)
{
    // Qt Test puts its own message handler in place when it starts logging (in qInit); the
    // guard goes in front of it and hands every message on.
    QTest::qInit(testObject, argc, argv);
    g_previousHandler = qInstallMessageHandler(guardHandler);
    int result = QTest::qRun();
    qInstallMessageHandler(g_previousHandler);
    QTest::qCleanup();
    QMutexLocker lock(&g_lateMutex);
    for (const QString &report : std::as_const(g_lateReports))
        std::fprintf(stderr, "FAIL: a missing asset was asked for outside a test function: %s\n", qPrintable(report));
    if (!g_lateReports.isEmpty() && result == 0)
        result = 1;
    return result;
}

} // namespace testsupport
