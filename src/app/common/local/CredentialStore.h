#pragma once

// Where the login token lives: the platform's secure credential store, never the preference
// file. The application keeps one entry. When no keyring can be reached, the token is kept in
// memory for this run only, so the learner stays logged in until the program ends.

#include "core/async/Future.h"

#include <QObject>

#include <memory>

namespace core {

class CredentialStore {
public:
    virtual ~CredentialStore() = default;

    virtual Future<QString> readToken() = 0;
    virtual Future<void> writeToken(const QString &token) = 0;
    virtual Future<void> removeToken() = 0;

    // The store in use: the keychain unless a test installed another.
    static CredentialStore &instance();
    static void setInstance(std::unique_ptr<CredentialStore> store);
};

// Keeps the token for the life of the object only (tests, and runs without a keyring).
class MemoryCredentialStore : public CredentialStore {
public:
    Future<QString> readToken() override { return Future<QString>::resolved(m_token); }
    Future<void> writeToken(const QString &token) override;
    Future<void> removeToken() override;

private:
    QString m_token;
};

// The system keyring through QtKeychain. The last known token is kept beside it, so a read
// right after a write (or a run whose keyring is unreachable) sees the current token.
class KeychainCredentialStore : public QObject, public CredentialStore {
    Q_OBJECT
public:
    Future<QString> readToken() override;
    Future<void> writeToken(const QString &token) override;
    Future<void> removeToken() override;

private:
    std::optional<QString> m_known;
};

} // namespace core
