#pragma once

// A stream of values that keeps its latest value and hands it to every new listener at once.
// Listeners are called from the event loop, in the order the values were published, and only
// while their context object lives; so a page that closes simply stops hearing.

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace media {

template <typename T>
class ValueStream {
public:
    using Listener = std::function<void(const T &)>;

    ValueStream() = default;
    explicit ValueStream(T initial) : m_latest(std::move(initial)) {}
    ValueStream(const ValueStream &) = delete;
    ValueStream &operator=(const ValueStream &) = delete;

    // Subscribes `listener` for as long as `context` lives or until `cancel` with the
    // returned id. A latest value, if any, arrives first.
    int listen(QObject *context, Listener listener)
    {
        auto subscription = std::make_shared<Subscription>(Subscription{++m_nextId, context, std::move(listener), true});
        m_subscriptions.push_back(subscription);
        if (m_latest && !m_closed)
            deliver(subscription, *m_latest);
        return subscription->id;
    }

    void cancel(int id)
    {
        for (auto it = m_subscriptions.begin(); it != m_subscriptions.end(); ++it) {
            if ((*it)->id == id) {
                (*it)->active = false;
                m_subscriptions.erase(it);
                return;
            }
        }
    }

    // Publishing on a closed stream is a programming error and throws.
    void add(const T &value)
    {
        if (m_closed)
            throw std::logic_error("Cannot add a value to a closed stream");
        m_latest = value;
        prune();
        for (const auto &subscription : m_subscriptions)
            deliver(subscription, value);
    }

    void close()
    {
        m_closed = true;
        for (const auto &subscription : m_subscriptions)
            subscription->active = false;
        m_subscriptions.clear();
    }

    bool isClosed() const { return m_closed; }
    const std::optional<T> &latest() const { return m_latest; }
    int listenerCount() const { return int(m_subscriptions.size()); }

private:
    struct Subscription {
        int id;
        QPointer<QObject> context;
        Listener listener;
        bool active;
    };

    static void deliver(const std::shared_ptr<Subscription> &subscription, const T &value)
    {
        if (!subscription->context)
            return;
        QMetaObject::invokeMethod(
            subscription->context.data(),
            [weak = std::weak_ptr<Subscription>(subscription), value]() {
                const auto live = weak.lock();
                if (live && live->active && live->context)
                    live->listener(value);
            },
            Qt::QueuedConnection);
    }

    void prune()
    {
        std::erase_if(m_subscriptions, [](const auto &s) { return !s->context; });
    }

    std::optional<T> m_latest;
    std::vector<std::shared_ptr<Subscription>> m_subscriptions;
    int m_nextId = 0;
    bool m_closed = false;
};

} // namespace media
