/*
 * Puts a login together from the user's JSON and the separately stored token. Reading starts with
 * the text and asks the credential store only when the text holds no token; getUserDetailInfo() is
 * the same read without the tokenLost flag. Saving and deleting touch both stores, the credential
 * store first, and return a finished future without waiting for either.
 */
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
    // Valid JSON can still have a shape fromJson() rejects by throwing; that counts as no stored
    // user.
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
    return readStoredLogin().then(context(), [](const StoredLogin &stored) { return stored.user; });
}

Future<UserUtils::StoredLogin> UserUtils::readStoredLogin()
{
    return LocalStorage::get(kUserDetailKey).then(context(), [](const QString &text) {
        std::optional<UserDetail> stored = text.isEmpty() ? std::nullopt : parseStoredUser(text);
        // Damaged or absent text leaves tokenLost false, since there is no user whose token could
        // be missing.
        if (!stored)
            return Future<StoredLogin>::resolved(StoredLogin{});
        if (stored->token && !stored->token->isEmpty()) {
            CredentialStore::instance().writeToken(*stored->token);
            // Rewriting the text without its token sends the next read down the credential-store
            // path below.
            LocalStorage::save(kUserDetailKey, textWithoutToken(*stored));
            return Future<StoredLogin>::resolved(StoredLogin{stored, false});
        }
        return CredentialStore::instance().readToken().then(context(), [stored](const QString &token) mutable {
            if (token.isEmpty())
                return StoredLogin{std::nullopt, true};
            stored->token = token;
            return StoredLogin{stored, false};
        });
    });
}

Future<void> UserUtils::saveUserDetailInfo(const UserDetail &detail)
{
    // A missing token is written as empty text, so a previous login's token cannot be paired with
    // this user; the next read then reports tokenLost.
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
