#pragma once

// The controller registry. A controller is registered under the key "<type name><tag>":
// - `put`: an instance created by the caller, optionally permanent (never deleted with a
//   route, only by `remove(force = true)`);
// - `lazyPut`: a builder run on the first `find`; with `fenix` the registration survives the
//   controller's deletion and the next `find` builds a new one.
// Registering a key that is already registered leaves the existing registration in force.
//
// A controller created while a route is current belongs to that route and is deleted when
// the route goes (the navigator reports it through `routeRemoved`). Each page instance finds
// its controller under its own tag (the route id), so two stacked pages of one type each
// keep their own controller.
//
// Deletion runs the controller's onClose and then deletes it at once; the navigator reports
// a removed route from the event loop, after the page's widgets are gone, so no view and no
// running member function of the controller is left behind. Asynchronous steps that named
// the controller as their context are dropped from then on.

#include "core/base/Controller.h"

#include <QHash>
#include <QPointer>
#include <QString>

#include <functional>
#include <type_traits>

namespace core {

class ControllerRegistry {
public:
    static ControllerRegistry &instance();

    template <typename C>
    static QString keyOf(const QString &tag = {})
    {
        static_assert(std::is_base_of_v<Controller, C>, "controllers derive from core::Controller");
        return QString::fromLatin1(C::staticMetaObject.className()) + tag;
    }

    // Registers `controller` (taking ownership) and runs its onInit. When the key is already
    // registered, `controller` is deleted and the registered one returned.
    template <typename C>
    C *put(C *controller, const QString &tag = {}, bool permanent = false)
    {
        return static_cast<C *>(putController(keyOf<C>(tag), controller, permanent));
    }

    template <typename C>
    void lazyPut(std::function<C *()> builder, const QString &tag = {}, bool fenix = false)
    {
        registerBuilder(keyOf<C>(tag), [builder = std::move(builder)]() -> Controller * { return builder(); }, fenix);
    }

    // The controller of the key, built now when it is registered lazily; nullptr when the key
    // is not registered.
    template <typename C>
    C *find(const QString &tag = {})
    {
        return static_cast<C *>(findByKey(keyOf<C>(tag)));
    }

    template <typename C>
    bool isRegistered(const QString &tag = {}) const
    {
        return m_entries.contains(keyOf<C>(tag));
    }

    // Whether an instance exists now (a lazy registration may have none yet).
    template <typename C>
    bool isPrepared(const QString &tag = {}) const
    {
        auto it = m_entries.constFind(keyOf<C>(tag));
        return it != m_entries.constEnd() && it->instance;
    }

    template <typename C>
    bool remove(const QString &tag = {}, bool force = false)
    {
        return removeByKey(keyOf<C>(tag), force);
    }

    // Closes and deletes the controller of `key`; a permanent one only with `force`.
    // False when nothing was registered under the key or it is permanent.
    bool removeByKey(const QString &key, bool force = false);

    // The route whose page is being shown; controllers created now belong to it.
    void setCurrentRoute(const QString &routeId) { m_currentRoute = routeId; }
    QString currentRoute() const { return m_currentRoute; }
    // Makes `key` (already registered) belong to `routeId`, so it goes with that route even
    // before it is built.
    void attachToRoute(const QString &key, const QString &routeId);
    // Deletes every non-permanent controller (and registration) that belongs to the route.
    void routeRemoved(const QString &routeId);

    Controller *findByKey(const QString &key);
    // The instance registered under `key` now, without building a lazy one.
    Controller *peek(const QString &key) const;
    // Closes and deletes `controller` wherever it is registered.
    bool removeInstance(const Controller *controller, bool force = false);
    QStringList keys() const { return m_entries.keys(); }

    // Closes everything, permanent controllers included (tests start from a clean registry).
    void reset();

private:
    struct Entry {
        std::function<Controller *()> builder;
        QPointer<Controller> instance;
        bool fenix = false;
        bool permanent = false;
        QString route;
    };

    Controller *putController(const QString &key, Controller *controller, bool permanent);
    void registerBuilder(const QString &key, std::function<Controller *()> builder, bool fenix);
    void adopt(const QString &key, Entry &entry, Controller *controller);
    static void close(Controller *controller);

    QHash<QString, Entry> m_entries;
    QString m_currentRoute;
};

} // namespace core
