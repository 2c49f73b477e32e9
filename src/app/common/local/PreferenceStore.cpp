/*
 * Serves preference reads from one in-memory map and sends writes on to the host service. Reads
 * that return a future pass through load(), which answers at once when loaded, joins a load under
 * way, or starts one. A write that comes before the load waits for it and then runs the same
 * method again, so it changes the loaded map instead of being overwritten by it.
 */
#include "common/local/PreferenceStore.h"

#include "core/channel/ChannelNames.h"
#include "core/channel/ServiceRegistry.h"

namespace core {

namespace names = channel::names;

PreferenceStore &PreferenceStore::instance()
{
    static PreferenceStore store;
    return store;
}

Future<void> PreferenceStore::load()
{
    if (m_loaded)
        return Future<void>::resolved();
    if (m_loading)
        return *m_loading;
    auto loading = channel::ServiceRegistry::instance()
                       .invokeMethod(names::methods(names::kPreferences), QStringLiteral("getAll"))
                       .then(this, [this](const QVariant &all) {
                           m_values = all.toMap();
                           m_loaded = true;
                           m_loading.reset();
                       })
                       .onFailed(this, [this](const Failure &) { m_loading.reset(); });
    m_loading = loading;
    return loading;
}

Future<QVariant> PreferenceStore::value(const QString &key)
{
    // The lookup runs after the load, not at the time of the call, so the key is captured by copy;
    // an absent key gives an invalid QVariant.
    return load().then(this, [this, key]() { return m_values.value(key); });
}

std::optional<QVariant> PreferenceStore::loadedValue(const QString &key) const
{
    if (!m_loaded)
        return std::nullopt;
    return m_values.value(key);
}

Future<QVariantMap> PreferenceStore::values()
{
    return load().then(this, [this]() { return m_values; });
}

Future<void> PreferenceStore::setValue(const QString &key, const QVariant &value)
{
    if (m_loaded) {
        // The kept copy changes before the host is asked, and the returned future follows the host
        // call alone.
        m_values.insert(key, value);
        return call(QStringLiteral("set"), {{QStringLiteral("key"), key}, {QStringLiteral("value"), value}});
    }
    return load().then(this, [this, key, value]() { return setValue(key, value); });
}

Future<void> PreferenceStore::remove(const QString &key)
{
    if (m_loaded) {
        m_values.remove(key);
        return call(QStringLiteral("remove"), {{QStringLiteral("key"), key}});
    }
    return load().then(this, [this, key]() { return remove(key); });
}

void PreferenceStore::reset()
{
    // Dropping m_loading as well makes the next load() start a new request instead of joining the
    // earlier one.
    m_values.clear();
    m_loaded = false;
    m_loading.reset();
}

Future<void> PreferenceStore::call(const QString &method, const QVariantMap &arguments)
{
    return channel::ServiceRegistry::instance()
        .invokeMethod(names::methods(names::kPreferences), method, arguments)
        .toVoid();
}

} // namespace core
