#pragma once

// Named service channels between the desktop host and the application library.
//
// The host asks the registry for a registrar per service registration name; each service
// sets up its named channels on that registrar: a method handler (calls with arguments and
// one asynchronous answer) and any number of event streams. The application reaches a
// platform facility only by calling a channel by name, so a test can register a fake
// handler under the same name.

#include "core/async/Future.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

class QWidget;

namespace core::channel {

inline const QString kNotImplemented = QStringLiteral("not_implemented");

struct MethodCall {
    QString method;
    QVariant arguments;

    QVariantMap args() const { return arguments.toMap(); }
    QVariant arg(const QString &key) const { return arguments.toMap().value(key); }
};

// The answer side of one call, handed to the service. Answer once: the first answer
// counts. A call whose last MethodResult copy goes away unanswered fails with "no_reply",
// so a careless service can never leave the application waiting forever.
class MethodResult {
public:
    MethodResult(QString channel, QString method);

    void success(const QVariant &value = {}) const;
    void error(const QString &code, const QString &message, const QVariant &details = {}) const;
    void notImplemented() const;

    Future<QVariant> future() const;

private:
    struct Answer;
    std::shared_ptr<Answer> m_answer;
};

using MethodHandler = std::function<void(const MethodCall &, const MethodResult &)>;

// One event stream. The host emits, the application connects to `event` with a receiver,
// so a subscription ends with its receiver.
class EventChannel : public QObject {
    Q_OBJECT
public:
    explicit EventChannel(QString name, QObject *parent = nullptr);
    const QString &name() const { return m_name; }

    void send(const QVariant &payload) { emit event(payload); }
    // Whether a receiver has ever connected to `event`.
    bool isListened() const { return m_listened; }

signals:
    void event(const QVariant &payload);
    // The first receiver has connected to `event`: a service whose source is costly to start
    // (a system backend, a watcher) starts it only now, when someone wants the events.
    void listened();

protected:
    void connectNotify(const QMetaMethod &signal) override;

private:
    QString m_name;
    bool m_listened = false;
};

class ServiceRegistry;

// What one service sees of the registry while it registers itself.
class ServiceRegistrar {
public:
    ServiceRegistrar(ServiceRegistry *registry, QString name);

    const QString &name() const { return m_name; }
    ServiceRegistry *registry() const { return m_registry; }
    // The content view the application runs in; services that need the window use it.
    QWidget *view() const;

    void setMethodHandler(const QString &channel, MethodHandler handler) const;
    EventChannel *eventChannel(const QString &channel) const;

private:
    ServiceRegistry *m_registry;
    QString m_name;
};

class ServiceRegistry : public QObject {
    Q_OBJECT
public:
    static ServiceRegistry &instance();

    // Host side.
    ServiceRegistrar *registrarFor(const QString &registrationName);
    QStringList registrationNames() const { return m_registrationOrder; }
    void setView(QWidget *view);
    QWidget *view() const;
    void setMethodHandler(const QString &channel, MethodHandler handler);
    void removeMethodHandler(const QString &channel);
    bool hasMethodHandler(const QString &channel) const { return m_handlers.contains(channel); }

    // Application side. The call is dispatched from the event loop, never inside this
    // function, so an application step started before the host finished registering its
    // services still finds them.
    Future<QVariant> invokeMethod(const QString &channel, const QString &method,
                                  const QVariant &arguments = {});
    EventChannel *eventChannel(const QString &channel);

    // Forgets every registration, handler and stream (tests start from a clean registry).
    void reset();

private:
    void dispatch(const QString &channel, const MethodCall &call, const MethodResult &result);

    QStringList m_registrationOrder;
    QHash<QString, std::shared_ptr<ServiceRegistrar>> m_registrars;
    QHash<QString, MethodHandler> m_handlers;
    QHash<QString, EventChannel *> m_events;
    QPointer<QWidget> m_view;
};

} // namespace core::channel
