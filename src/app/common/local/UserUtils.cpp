#include "common/local/UserUtils.h"

#include "common/local/CredentialStore.h"
#include "common/local/LocalStorage.h"
#include "common/local/PreferenceStore.h"
#include "common/repository/model/JsonNesting.h"

namespace core {

namespace {

using UserDetail = net::user_detail::UserDetail;
using Json = nlohmann::ordered_json;

std::optional<UserDetail> parseStoredUser(const QString &text)
{
    const Json json = model::json_nesting::parse<Json>(text);
    if (json.is_discarded() || !json.is_object())
        return std::nullopt;
    try {
        return UserDetail::fromJson(json);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

QString textWithoutToken(const UserDetail &detail)
{
    Json json = detail.toJson();
    json.erase("token");
    return QString::fromStdString(json.dump());
}

QObject *context() { return &PreferenceStore::instance(); }

} // namespace

Future<std::optional<UserDetail>> UserUtils::getUserDetailInfo()
{
    return LocalStorage::get(kUserDetailKey).then(context(), [](const QString &text) {
        std::optional<UserDetail> stored = text.isEmpty() ? std::nullopt : parseStoredUser(text);
        if (!stored)
            return Future<std::optional<UserDetail>>::resolved(std::nullopt);
        if (stored->token && !stored->token->isEmpty()) {
            CredentialStore::instance().writeToken(*stored->token);
            LocalStorage::save(kUserDetailKey, textWithoutToken(*stored));
            return Future<std::optional<UserDetail>>::resolved(stored);
        }
        return CredentialStore::instance().readToken().then(context(), [stored](const QString &token) mutable {
            stored->token = token.isEmpty() ? std::nullopt : std::optional<QString>(token);
            return stored;
        });
    });
}

Future<void> UserUtils::saveUserDetailInfo(const UserDetail &detail)
{
    CredentialStore::instance().writeToken(detail.token.value_or(QString()));
    LocalStorage::save(kUserDetailKey, textWithoutToken(detail));
    return Future<void>::resolved();
}

Future<void> UserUtils::deleteUserDetail()
{
    CredentialStore::instance().removeToken();
    LocalStorage::remove(kUserDetailKey);
    return Future<void>::resolved();
}

} // namespace core
