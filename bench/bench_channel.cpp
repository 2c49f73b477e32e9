// Round-trip cost of one service-channel call (dispatch, answer, continuation).
#include "core/channel/ServiceRegistry.h"

#include <QTest>

using namespace core::channel;

class ChannelBench : public QObject {
    Q_OBJECT
private slots:
    void roundTrip()
    {
        auto &registry = ServiceRegistry::instance();
        registry.setMethodHandler(QStringLiteral("bench/echo"),
                                  [](const MethodCall &c, const MethodResult &r) { r.success(c.arguments); });
        QBENCHMARK {
            bool done = false;
            registry.invokeMethod(QStringLiteral("bench/echo"), QStringLiteral("ping"), 1)
                .then(this, [&done](const QVariant &) { done = true; });
            QTest::qWaitFor([&done]() { return done; });
        }
    }
};

QTEST_MAIN(ChannelBench)
#include "bench_channel.moc"
