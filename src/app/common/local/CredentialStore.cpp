#include "common/local/CredentialStore.h"

#include <qt6keychain/keychain.h>

namespace core {

namespace {

const QString kKeychainService = QStringLiteral("Quorvane");
const QString kTokenEntry = QStringLiteral("login_token");

std::unique_ptr<CredentialStore> &installed()
{
    static std::unique_ptr<CredentialStore> store;
    return store;
}

// Every job is told never to fall back to a plain-text file: without a keyring the token
// stays in memory instead.
template <typename Job>
Job *makeJob(QObject *context)
{
    auto *job = new Job(kKeychainService, context);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(kTokenEntry);
    return job;
}

} // namespace

CredentialStore &CredentialStore::instance()
{
    auto &store = installed();
    if (!store)
        store = std::make_unique<KeychainCredentialStore>();
    return *store;
}

void CredentialStore::setInstance(std::unique_ptr<CredentialStore> store) { installed() = std::move(store); }

Future<void> MemoryCredentialStore::writeToken(const QString &token)
{
    m_token = token;
    return Future<void>::resolved();
}

Future<void> MemoryCredentialStore::removeToken()
{
    m_token.clear();
    return Future<void>::resolved();
}

Future<QString> KeychainCredentialStore::readToken()
{
    if (m_known)
        return Future<QString>::resolved(*m_known);
    Promise<QString> read;
    auto *job = makeJob<QKeychain::ReadPasswordJob>(this);
    connect(job, &QKeychain::Job::finished, this, [this, job, read]() {
        // A missing entry and an unreachable keyring both mean: no token this run.
        const QString token = job->error() == QKeychain::NoError ? job->textData() : QString();
        if (!m_known)
            m_known = token;
        read.resolve(*m_known);
    });
    job->start();
    return read.future();
}

Future<void> KeychainCredentialStore::writeToken(const QString &token)
{
    m_known = token;
    Promise<void> written;
    auto *job = makeJob<QKeychain::WritePasswordJob>(this);
    job->setTextData(token);
    // A failed write leaves the token in memory only; the login still holds for this run.
    connect(job, &QKeychain::Job::finished, this, [written]() { written.resolve(); });
    job->start();
    return written.future();
}

Future<void> KeychainCredentialStore::removeToken()
{
    m_known = QString();
    Promise<void> removed;
    auto *job = makeJob<QKeychain::DeletePasswordJob>(this);
    connect(job, &QKeychain::Job::finished, this, [removed]() { removed.resolve(); });
    job->start();
    return removed.future();
}

} // namespace core
