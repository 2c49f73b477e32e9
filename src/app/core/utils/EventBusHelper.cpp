/*
 * Queues events and hands them to subscribers matched by event type. `subscribe` records a handler
 * under a new id, `deliverLater` fixes the ids that will receive an event, and `deliver` resolves
 * them when the event loop runs the queued call. Ids rather than pointers travel with the event,
 * because the subscriber list can change in between. A subscription leaves the list through
 * `cancel` or when its receiver is destroyed.
 */
#include "EventBusHelper.h"

#include <algorithm>

namespace core {

void EventSubscription::cancel()
{
    if (m_bus)
        m_bus->cancel(m_id);
}

bool EventSubscription::isActive() const
{
    return m_bus && m_bus->isSubscribed(m_id);
}

EventBus &EventBusHelper::eventBus()
{
    // Allocated and never deleted, so the bus stays usable while other static objects are
    // destroyed at exit.
    static EventBus *bus = new EventBus;
    return *bus;
}

EventSubscription EventBus::subscribe(std::type_index type, QObject *receiver,
                                      std::function<void(const void *)> handler)
{
    // Ids only count up from 1, so a stale handle cannot end a newer subscription, and the 0 of a
    // default handle matches none.
    const quint64 id = m_nextId++;
    m_subscribers.push_back(Subscriber{id, type, receiver, std::move(handler)});
    connect(receiver, &QObject::destroyed, this, [this](QObject *gone) { forgetReceiver(gone); });
    return EventSubscription(this, id);
}

void EventBus::deliverLater(std::type_index type, std::shared_ptr<const void> event)
{
    // Who receives is decided now: only subscribers present when the event was fired.
    std::vector<quint64> ids;
    for (const Subscriber &subscriber : m_subscribers) {
        // Types must match exactly: a subscriber to a base event does not get a derived one. The
        // cast back from the untyped pointer in `on` relies on this.
        if (subscriber.type == type)
            ids.push_back(subscriber.id);
    }
    if (ids.empty())
        return;
    // The queued call holds the event through a shared pointer, so it outlives the return of
    // `fire` until the last handler has run.
    QMetaObject::invokeMethod(
        this, [this, ids = std::move(ids), event = std::move(event)]() { deliver(ids, event); },
        Qt::QueuedConnection);
}

void EventBus::deliver(const std::vector<quint64> &ids, const std::shared_ptr<const void> &event)
{
    for (quint64 id : ids) {
        // Looked up again per subscriber: an earlier handler may have ended a later one.
        auto it = std::find_if(m_subscribers.begin(), m_subscribers.end(),
                               [id](const Subscriber &s) { return s.id == id; });
        if (it == m_subscribers.end() || !it->receiver)
            continue;
        // Copied because the handler may subscribe or cancel, itself included, which can move or
        // erase the list entry while it is still running.
        auto handler = it->handler;
        handler(event.get());
    }
}

bool EventBus::isSubscribed(quint64 id) const
{
    return std::any_of(m_subscribers.begin(), m_subscribers.end(),
                       [id](const Subscriber &s) { return s.id == id && s.receiver; });
}

void EventBus::cancel(quint64 id)
{
    m_subscribers.erase(std::remove_if(m_subscribers.begin(), m_subscribers.end(),
                                       [id](const Subscriber &s) { return s.id == id; }),
                        m_subscribers.end());
}

int EventBus::subscriberCount() const
{
    return static_cast<int>(std::count_if(m_subscribers.begin(), m_subscribers.end(),
                                          [](const Subscriber &s) { return !s.receiver.isNull(); }));
}

void EventBus::forgetReceiver(QObject *receiver)
{
    m_subscribers.erase(std::remove_if(m_subscribers.begin(), m_subscribers.end(),
                                       [receiver](const Subscriber &s) {
                                           // Qt clears guarded pointers before it emits
                                           // `destroyed`, so the entry is normally found by its
                                           // null receiver.
                                           return s.receiver.isNull() || s.receiver.data() == receiver;
                                       }),
                        m_subscribers.end());
}

} // namespace core
