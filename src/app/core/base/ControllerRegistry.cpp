/*
 * Keeps controllers in one hash by key, each entry holding an instance, a builder, or both.
 * Instances given directly and those built on first lookup both pass through adopt, which ties
 * them to the current route and runs onInit. Every removal, whether by key, instance, route or
 * reset, ends in removeByKey, which changes the entry first and then closes the controller.
 */
#include "ControllerRegistry.h"

#include <QCoreApplication>

namespace core {

ControllerRegistry &ControllerRegistry::instance()
{
    static ControllerRegistry registry;
    // The registry owns its controllers, permanent ones included: when the application object
    // goes, they are closed and deleted while Qt is still up, not left behind at exit.
    static const bool closesWithTheApplication = []() {
        qAddPostRoutine([]() { instance().reset(); });
        return true;
    }();
    Q_UNUSED(closesWithTheApplication);
    return registry;
}

Controller *ControllerRegistry::putController(const QString &key, Controller *controller, bool permanent)
{
    auto it = m_entries.find(key);
    if (it != m_entries.end()) {
        // The lookup builds a lazy registration, so that controller wins over the one passed in,
        // which is deleted without onInit or onClose. An entry that yields no instance is reused
        // below.
        if (Controller *existing = findByKey(key); existing && existing != controller) {
            delete controller;
            return existing;
        }
        if (it->instance == controller)
            return controller;
    }
    Entry &entry = m_entries[key];
    entry.permanent = permanent;
    adopt(key, entry, controller);
    return controller;
}

void ControllerRegistry::registerBuilder(const QString &key, std::function<Controller *()> builder, bool fenix)
{
    // An existing entry stays even when it holds no instance at present.
    if (m_entries.contains(key))
        return;
    Entry entry;
    entry.builder = std::move(builder);
    entry.fenix = fenix;
    m_entries.insert(key, std::move(entry));
}

Controller *ControllerRegistry::findByKey(const QString &key)
{
    auto it = m_entries.find(key);
    if (it == m_entries.end())
        return nullptr;
    if (it->instance)
        return it->instance;
    if (!it->builder)
        return nullptr;
    Controller *built = it->builder();
    if (!built)
        return nullptr;
    adopt(key, *it, built);
    return built;
}

// Stores the controller before its onInit, so that onInit may look itself or others up.
void ControllerRegistry::adopt(const QString &key, Entry &entry, Controller *controller)
{
    entry.instance = controller;
    // A route set earlier by attachToRoute is kept: an entry attached to "a" but built while "b"
    // is current still goes with "a".
    if (!entry.permanent && entry.route.isEmpty())
        entry.route = m_currentRoute;
    if (!controller->m_initialized) {
        controller->m_initialized = true;
        controller->onInit();
    }
    Q_UNUSED(key);
}

void ControllerRegistry::close(Controller *controller)
{
    if (!controller || controller->m_closed)
        return;
    // Set before onClose, so a nested close of the same controller returns early instead of
    // deleting it twice.
    controller->m_closed = true;
    controller->onClose();
    delete controller;
}

bool ControllerRegistry::removeByKey(const QString &key, bool force)
{
    auto it = m_entries.find(key);
    if (it == m_entries.end() || (it->permanent && !force))
        return false;
    // Copied out because the entry is about to be erased or emptied.
    QPointer<Controller> instance = it->instance;
    if (it->fenix && it->builder && !force) {
        it->instance = nullptr;
        // The next build then joins whichever route is current at that time.
        it->route.clear();
    } else {
        m_entries.erase(it);
    }
    // Runs after the entry has changed, so onClose no longer finds this instance under its key.
    close(instance);
    return true;
}

Controller *ControllerRegistry::peek(const QString &key) const
{
    auto it = m_entries.constFind(key);
    return it == m_entries.constEnd() ? nullptr : it->instance.data();
}

bool ControllerRegistry::removeInstance(const Controller *controller, bool force)
{
    if (!controller)
        return false;
    // The loop must end at the match, since removal may invalidate the iterator.
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        if (it->instance == controller)
            return removeByKey(it.key(), force);
    }
    return false;
}

void ControllerRegistry::attachToRoute(const QString &key, const QString &routeId)
{
    auto it = m_entries.find(key);
    if (it != m_entries.end() && !it->permanent)
        it->route = routeId;
}

void ControllerRegistry::routeRemoved(const QString &routeId)
{
    if (routeId.isEmpty())
        return;
    // Keys are gathered first because removing entries while iterating would break the iterator.
    QStringList owned;
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        if (it->route == routeId && !it->permanent)
            owned.append(it.key());
    }
    // A closing controller may remove others itself; removeByKey ignores keys already gone.
    for (const QString &key : owned)
        removeByKey(key);
    if (m_currentRoute == routeId)
        m_currentRoute.clear();
}

void ControllerRegistry::reset()
{
    // Works on a copy of the keys; force also removes permanent entries and fenix builders.
    const QStringList all = m_entries.keys();
    for (const QString &key : all)
        removeByKey(key, true);
    m_entries.clear();
    m_currentRoute.clear();
}

} // namespace core
