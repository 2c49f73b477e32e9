#include "common/local/LocalStorage.h"

#include "common/local/PreferenceStore.h"

namespace core {

Future<void> LocalStorage::save(const QString &key, const QString &value)
{
    return PreferenceStore::instance().setValue(key, value);
}

namespace {

QString textOf(const QVariant &value)
{
    // A value of another kind (a flag kept by a service) is not a text setting.
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

} // namespace

Future<QString> LocalStorage::get(const QString &key)
{
    auto &store = PreferenceStore::instance();
    return store.value(key).then(&store, [](const QVariant &value) { return textOf(value); });
}

std::optional<QString> LocalStorage::known(const QString &key)
{
    const std::optional<QVariant> value = PreferenceStore::instance().loadedValue(key);
    if (!value)
        return std::nullopt;
    return textOf(*value);
}

void LocalStorage::remove(const QString &key) { PreferenceStore::instance().remove(key); }

} // namespace core
