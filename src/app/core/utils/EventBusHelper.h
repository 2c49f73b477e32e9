#pragma once

// The application-wide event bus. `fire` puts an event on the bus and returns; each
// subscriber present at that moment receives it later from the event loop (a subscriber
// added afterwards does not). A subscription names a receiver and ends with it, or earlier
// with `EventSubscription::cancel`.
//
//     EventBusHelper::eventBus().on<ChangeNewWordStatusEvent>(this, [this](const auto &e) { ... });
//     EventBusHelper::eventBus().fire(ChangeNewWordStatusEvent{id, 1});

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace core {

class EventBus;

// Handle of one subscription; dropping the handle does not cancel it.
class EventSubscription {
public:
    EventSubscription() = default;
    void cancel();
    bool isActive() const;

private:
    friend class EventBus;
    EventSubscription(EventBus *bus, quint64 id) : m_bus(bus), m_id(id) {}
    QPointer<EventBus> m_bus;
    quint64 m_id = 0;
};

class EventBus : public QObject {
    Q_OBJECT
public:
    template <typename E>
    void fire(E event)
    {
        deliverLater(std::type_index(typeid(E)), std::make_shared<E>(std::move(event)));
    }

    template <typename E, typename F>
    EventSubscription on(QObject *receiver, F handler)
    {
        return subscribe(std::type_index(typeid(E)), receiver,
                         [handler = std::move(handler)](const void *event) { handler(*static_cast<const E *>(event)); });
    }

    bool isSubscribed(quint64 id) const;
    void cancel(quint64 id);
    int subscriberCount() const;

private:
    struct Subscriber {
        quint64 id = 0;
        std::type_index type = std::type_index(typeid(void));
        QPointer<QObject> receiver;
        std::function<void(const void *)> handler;
    };

    EventSubscription subscribe(std::type_index type, QObject *receiver, std::function<void(const void *)> handler);
    void deliverLater(std::type_index type, std::shared_ptr<const void> event);
    void deliver(const std::vector<quint64> &ids, const std::shared_ptr<const void> &event);
    void forgetReceiver(QObject *receiver);

    std::vector<Subscriber> m_subscribers;
    quint64 m_nextId = 1;
};

class EventBusHelper {
public:
    // The one bus of the application, made on first use.
    static EventBus &eventBus();
};

} // namespace core
