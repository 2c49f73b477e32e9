/*
 * Routes calls by channel name to handlers and hands out event streams. invokeMethod creates the
 * answer, returns its future and queues dispatch, which looks up the handler and passes it the
 * call; the handler settles the future through MethodResult, at once or later from a kept copy.
 * Registrars only forward to the registry, which owns them and the streams.
 */
#include "core/channel/ServiceRegistry.h"

#include <QMetaMethod>
#include <QWidget>

namespace core::channel {

// Shared by all copies of one MethodResult, so its destructor runs when the last copy goes,
// including the one held by the queued call.
struct MethodResult::Answer {
    QString channel;
    QString method;
    Promise<QVariant> promise;

    // Rejects unconditionally: after a real answer this has no effect, because the first one
    // counts.
    ~Answer()
    {
        promise.reject(Failure::of(
            QStringLiteral("Method %1 on channel %2 sent no reply").arg(method, channel),
            QStringLiteral("no_reply")));
    }
};

MethodResult::MethodResult(QString channel, QString method)
    : m_answer(std::make_shared<Answer>())
{
    m_answer->channel = std::move(channel);
    m_answer->method = std::move(method);
}

void MethodResult::success(const QVariant &value) const { m_answer->promise.resolve(value); }

void MethodResult::error(const QString &code, const QString &message, const QVariant &details) const
{
    m_answer->promise.reject(Failure::of(message, code, details));
}

void MethodResult::notImplemented() const
{
    error(kNotImplemented, QStringLiteral("Method %1 on channel %2 is not implemented")
                               .arg(m_answer->method, m_answer->channel));
}

Future<QVariant> MethodResult::future() const { return m_answer->promise.future(); }

EventChannel::EventChannel(QString name, QObject *parent) : QObject(parent), m_name(std::move(name))
{
}

void EventChannel::connectNotify(const QMetaMethod &signal)
{
    // Connections to other signals, such as listened itself, must not count as a subscriber.
    if (m_listened || signal != QMetaMethod::fromSignal(&EventChannel::event))
        return;
    // Set before the signal goes out, so a slot that connects to event in turn does not trigger
    // listened again. Whoever connects to listened late has missed it and must ask isListened.
    m_listened = true;
    emit listened();
}

ServiceRegistrar::ServiceRegistrar(ServiceRegistry *registry, QString name)
    : m_registry(registry), m_name(std::move(name))
{
}

QWidget *ServiceRegistrar::view() const { return m_registry->view(); }

void ServiceRegistrar::setMethodHandler(const QString &channel, MethodHandler handler) const
{
    m_registry->setMethodHandler(channel, std::move(handler));
}

EventChannel *ServiceRegistrar::eventChannel(const QString &channel) const
{
    return m_registry->eventChannel(channel);
}

ServiceRegistry &ServiceRegistry::instance()
{
    static ServiceRegistry registry;
    return registry;
}

ServiceRegistrar *ServiceRegistry::registrarFor(const QString &registrationName)
{
    // The reference creates an empty entry for a new name. Asking again returns the same registrar
    // and leaves the order list alone, so a name appears there once.
    auto &registrar = m_registrars[registrationName];
    if (!registrar) {
        registrar = std::make_shared<ServiceRegistrar>(this, registrationName);
        m_registrationOrder.append(registrationName);
    }
    return registrar.get();
}

void ServiceRegistry::setView(QWidget *view) { m_view = view; }

QWidget *ServiceRegistry::view() const { return m_view.data(); }

void ServiceRegistry::setMethodHandler(const QString &channel, MethodHandler handler)
{
    // An empty function unregisters the channel, which keeps uncallable handlers out of the table.
    if (handler)
        m_handlers.insert(channel, std::move(handler));
    else
        m_handlers.remove(channel);
}

void ServiceRegistry::removeMethodHandler(const QString &channel) { m_handlers.remove(channel); }

Future<QVariant> ServiceRegistry::invokeMethod(const QString &channel, const QString &method,
                                               const QVariant &arguments)
{
    MethodResult result(channel, method);
    auto future = result.future();
    MethodCall call{method, arguments};
    // The lambda copies channel, call and result, as the caller's variables are gone by the time
    // it runs.
    QMetaObject::invokeMethod(
        this, [this, channel, call, result]() { dispatch(channel, call, result); },
        Qt::QueuedConnection);
    return future;
}

void ServiceRegistry::dispatch(const QString &channel, const MethodCall &call,
                               const MethodResult &result)
{
    // A copy of the handler, so it may replace or remove its own registration while it is running.
    const auto handler = m_handlers.value(channel);
    if (!handler) {
        result.notImplemented();
        return;
    }
    // Exceptions must not escape into the event loop; they become failures of this call instead.
    try {
        handler(call, result);
    } catch (const std::exception &e) {
        result.error(QStringLiteral("error"), QString::fromUtf8(e.what()));
    } catch (...) {
        result.error(QStringLiteral("error"), QStringLiteral("unknown error"));
    }
}

EventChannel *ServiceRegistry::eventChannel(const QString &channel)
{
    auto *&events = m_events[channel];
    if (!events)
        events = new EventChannel(channel, this);
    return events;
}

void ServiceRegistry::reset()
{
    m_registrationOrder.clear();
    m_registrars.clear();
    m_handlers.clear();
    // The hash holds bare pointers, so the streams are deleted before it is cleared. Pointers
    // handed out earlier, to streams or registrars, are invalid after this.
    qDeleteAll(m_events);
    m_events.clear();
    m_view = nullptr;
}

} // namespace core::channel
