// Round-trip cost of one service-channel call (dispatch, answer, continuation).
#include "BenchRow.h"
#include "BenchWait.h"
#include "core/channel/ServiceRegistry.h"

#include <QElapsedTimer>
#include <QTest>

using namespace core::channel;

// Both tests register an echo handler under one method name and send calls to it through the
// shared registry, each call waiting until its continuation has run. Only one call is therefore in
// flight at a time, and the figures are latency, not throughput.
class ChannelBench : public QObject {
    Q_OBJECT
private slots:
    void roundTrip()
    {
        auto &registry = ServiceRegistry::instance();
        registry.setMethodHandler(QStringLiteral("bench/echo"),
                                  [](const MethodCall &c, const MethodResult &r) { r.success(c.arguments); });
        // The continuation writes to `done`, a local of this one iteration, so the wait belongs
        // inside the measured block.
        QBENCHMARK {
            bool done = false;
            registry.invokeMethod(QStringLiteral("bench/echo"), QStringLiteral("ping"), 1)
                .then(this, [&done](const QVariant &) { done = true; });
            benchwait::spinUntil([&done]() { return done; });
        }
    }

    // The same round trip timed by hand, so the figure also reaches the summary table.
    void roundTripMean()
    {
        constexpr int kCalls = 2000;
        auto &registry = ServiceRegistry::instance();
        registry.setMethodHandler(QStringLiteral("bench/echo"),
                                  [](const MethodCall &c, const MethodResult &r) { r.success(c.arguments); });
        QElapsedTimer clock;
        clock.start();
        for (int call = 0; call < kCalls; ++call) {
            bool done = false;
            registry.invokeMethod(QStringLiteral("bench/echo"), QStringLiteral("ping"), 1)
                .then(this, [&done](const QVariant &) { done = true; });
            QVERIFY(benchwait::spinUntil([&done]() { return done; }));
        }
        // The clock spans the whole loop, waiting included. Nanoseconds / 1e3 / 2000 gives
        // microseconds per call: a loop of 20 ms prints 10.
        benchrow::print("channel", "service call round trip, mean", double(clock.nsecsElapsed()) / 1e3 / kCalls, "us",
                        benchrow::kNoReference, benchrow::none());
    }
};

QTEST_MAIN(ChannelBench)
#include "bench_channel.moc"
