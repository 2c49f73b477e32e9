#pragma once

// The application's key-value preference store. The values live in the host's "preferences"
// service; they are read once, kept here, and every write updates the kept copy at once and
// then goes to the host. So a value written without waiting is already seen by the next read.

#include "core/async/Future.h"

#include <QObject>
#include <QVariantMap>

namespace core {

class PreferenceStore : public QObject {
    Q_OBJECT
public:
    static PreferenceStore &instance();

    // Loads every stored value once; later calls share the first load. A failed load is not
    // kept, so the next call asks the host again.
    Future<void> load();
    bool isLoaded() const { return m_loaded; }

    // Each waits for the load first.
    Future<QVariant> value(const QString &key);
    // The value at once when the store is loaded (an absent key reads as an invalid value),
    // nothing before the load.
    std::optional<QVariant> loadedValue(const QString &key) const;
    // Every stored key with its value (for entries whose keys carry data, such as a prefix).
    Future<QVariantMap> values();
    Future<void> setValue(const QString &key, const QVariant &value);
    Future<void> remove(const QString &key);

    // Forgets the kept values, as a new run of the application would (tests).
    void reset();

private:
    PreferenceStore() = default;
    Future<void> call(const QString &method, const QVariantMap &arguments);

    QVariantMap m_values;
    bool m_loaded = false;
    std::optional<Future<void>> m_loading;
};

} // namespace core
