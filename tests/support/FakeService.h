#pragma once

#include "core/channel/ServiceRegistry.h"

#include <QHash>
#include <QList>

namespace testsupport {

// A scripted stand-in for a host service on one channel. It records every call; a method
// answers its scripted value or failure, or is held until the test releases it, which makes
// the order of overlapping answers a test's choice. Unscripted methods answer null.
class FakeService {
public:
    explicit FakeService(QString channel,
                         core::channel::ServiceRegistry &registry = core::channel::ServiceRegistry::instance());
    ~FakeService();

    void answer(const QString &method, const QVariant &value);
    void fail(const QString &method, const QString &code, const QString &message = {});
    void hold(const QString &method);
    // Answers the oldest held call of `method`; false when none is waiting.
    bool release(const QString &method, const QVariant &value = {});

    const QList<core::channel::MethodCall> &calls() const { return m_calls; }
    QStringList methods() const;
    int count(const QString &method) const;
    core::channel::MethodCall last(const QString &method) const;
    void sendEvent(const QVariant &payload);

private:
    struct Script {
        QVariant value;
        QString failCode;
        QString failMessage;
        bool held = false;
    };
    QString m_channel;
    core::channel::ServiceRegistry &m_registry;
    QHash<QString, Script> m_scripts;
    QList<core::channel::MethodCall> m_calls;
    QList<QPair<QString, core::channel::MethodResult>> m_held;
};

} // namespace testsupport
