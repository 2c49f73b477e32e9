/*
 * Keeps yes/no flags in the preferences. The per-user flags are JSON objects stored as text, such
 * as {"u1":true}, and a change reads the whole object, sets one entry and writes the object back.
 * The device consent is a single boolean preference shared by all users. The methods are static,
 * so their continuations use the PreferenceStore singleton as context.
 */
#include "common/local/PrivacyManager.h"

#include "common/local/LocalStorage.h"
#include "common/local/PreferenceStore.h"
#include "common/repository/model/JsonNesting.h"

#include <nlohmann/json.hpp>

namespace core {

namespace {

using Json = nlohmann::ordered_json;

// A text that is not a JSON object reads as an empty one, so a damaged flag set only makes
// the flags be asked for again.
Future<Json> readFlags(const QString &key)
{
    return LocalStorage::get(key).then(&PreferenceStore::instance(), [](const QString &text) {
        Json flags = model::json_nesting::parse<Json>(text);
        return flags.is_object() ? flags : Json::object();
    });
}

void writeFlags(const QString &key, const Json &flags)
{
    LocalStorage::save(key, QString::fromStdString(flags.dump()));
}

void setFlag(const QString &key, const std::optional<QString> &domainId)
{
    if (!domainId || domainId->isEmpty())
        return;
    const std::string id = domainId->toStdString();
    // The whole object is written back so that other users keep their entries: {"a":true} with id
    // "b" becomes {"a":true,"b":true}.
    readFlags(key).then(&PreferenceStore::instance(), [key, id](Json flags) {
        flags[id] = true;
        writeFlags(key, flags);
    });
}

} // namespace

Future<bool> PrivacyManager::getUserJumpWx(const std::optional<QString> &domainId)
{
    if (!domainId || domainId->isEmpty())
        return Future<bool>::resolved(false);
    const std::string id = domainId->toStdString();
    return readFlags(kHomeJumpWxKey).then(&PreferenceStore::instance(), [id](Json flags) {
        // The check comes before flags[id], which would itself insert a null entry. A stored value
        // that is not a boolean reads as false and stays as it is.
        if (flags.contains(id))
            return flags[id].is_boolean() && flags[id].get<bool>();
        flags[id] = false;
        writeFlags(kHomeJumpWxKey, flags);
        return false;
    });
}

void PrivacyManager::setUserJumpWx(const std::optional<QString> &domainId) { setFlag(kHomeJumpWxKey, domainId); }

void PrivacyManager::setUserAddGrade(const std::optional<QString> &domainId) { setFlag(kHomeAddGradeKey, domainId); }

Future<bool> PrivacyManager::isDeviceInfoConsentGiven()
{
    auto &store = PreferenceStore::instance();
    return store.value(kDeviceInfoConsentKey).then(&store, [](const QVariant &value) {
        // The type is tested first because QVariant would also convert a text such as "true" to
        // true; only a real boolean counts as consent.
        return value.typeId() == QMetaType::Bool && value.toBool();
    });
}

} // namespace core
