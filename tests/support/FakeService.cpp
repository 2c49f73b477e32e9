/*
 * Answers calls on one channel from a table of scripts and keeps a log of them. The handler
 * records the call, looks up its method's script and replies at once or parks the result for
 * release. The script is read when the call arrives, so it has to be set beforehand; changing it
 * later does not answer calls already parked.
 */
#include "FakeService.h"

namespace testsupport {

using namespace core::channel;

FakeService::FakeService(QString channel, ServiceRegistry &registry)
    : m_channel(std::move(channel)), m_registry(registry)
{
    m_registry.setMethodHandler(m_channel, [this](const MethodCall &call, const MethodResult &result) {
        m_calls.append(call);
        const Script script = m_scripts.value(call.method);
        // A hold wins over a scripted failure or value.
        if (script.held)
            m_held.append({call.method, result});
        else if (!script.failCode.isEmpty())
            result.error(script.failCode, script.failMessage);
        else
            result.success(script.value);
    });
}

FakeService::~FakeService() { m_registry.removeMethodHandler(m_channel); }

void FakeService::answer(const QString &method, const QVariant &value)
{
    // Replaces the whole script, so it also ends a hold or an earlier failure for later calls.
    m_scripts[method] = Script{value, {}, {}, false};
}

void FakeService::fail(const QString &method, const QString &code, const QString &message)
{
    m_scripts[method] = Script{{}, code, message, false};
}

void FakeService::hold(const QString &method) { m_scripts[method].held = true; }

bool FakeService::release(const QString &method, const QVariant &value)
{
    for (int i = 0; i < m_held.size(); ++i) {
        if (m_held[i].first == method) {
            // Taken out of the list before answering, as the answer may trigger a new call that
            // appends to m_held. The hold itself stays on.
            const MethodResult result = m_held.takeAt(i).second;
            result.success(value);
            return true;
        }
    }
    return false;
}

QStringList FakeService::methods() const
{
    QStringList names;
    for (const auto &call : m_calls)
        names.append(call.method);
    return names;
}

int FakeService::count(const QString &method) const { return methods().count(method); }

MethodCall FakeService::last(const QString &method) const
{
    for (auto it = m_calls.crbegin(); it != m_calls.crend(); ++it)
        if (it->method == method)
            return *it;
    // A default-constructed call when the method was never called.
    return {};
}

void FakeService::sendEvent(const QVariant &payload)
{
    QString eventsChannel = m_channel + QStringLiteral("/events");
    m_registry.eventChannel(eventsChannel)->send(payload);
}

} // namespace testsupport
