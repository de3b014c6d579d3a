#include "PlumoraLocalBackend/Secrets/LocalBackendSecrets.h"

#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraLocalBackend/Secrets/LocalSecretsFile.h"
#include "PlumoraPlatformKit/SecretStore/PlumoraSecretStore.h"

#include <openssl/rand.h>

#include <stdexcept>

namespace plumora {

namespace {

QByteArray randomText(int byteCount)
{
    QByteArray bytes(byteCount, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), byteCount) != 1)
        throw std::runtime_error("the system's random source failed");
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// One secret: the store's entry, else the file's (moved into the store once it can hold it),
// else a new one. Only a store that answers "no entry" is written to.
QCoro::Task<QByteArray> loadOrCreateOne(PlumoraSecretStore& store, LocalSecretsFile& file, QString account,
                                        int byteCount)
{
    const SecretLookup lookup = co_await store.lookup(account);
    if (lookup.outcome == SecretLookup::Outcome::found)
        co_return lookup.value.toUtf8();

    const std::optional<QByteArray> kept = file.value(account);
    if (lookup.outcome == SecretLookup::Outcome::unavailable) {
        if (kept)
            co_return *kept;
        const QByteArray created = randomText(byteCount);
        file.setValue(account, created);
        co_return created;
    }

    const QByteArray value = kept ? *kept : randomText(byteCount);
    // Named first: GCC 12 mishandles a coroutine call built inside a co_await in a condition.
    QCoro::Task<bool> writing = store.setStringValue(QString::fromUtf8(value), account);
    if (co_await std::move(writing)) {
        if (kept)
            file.remove(account);
    } else if (!kept) {
        file.setValue(account, value);
    }
    co_return value;
}

} // namespace

QCoro::Task<LocalBackendSecrets> LocalBackendSecrets::loadOrCreate(PlumoraSecretStore& store,
                                                                   QString fallbackFolder)
{
    LocalSecretsFile file(fallbackFolder + QLatin1Char('/') + QLatin1StringView(fallbackFileName));
    LocalBackendSecrets secrets;
    secrets.apiKey = co_await loadOrCreateOne(store, file, QString::fromLatin1(apiKeyAccount), 32);
    secrets.jwtSecret = co_await loadOrCreateOne(store, file, QString::fromLatin1(jwtSecretAccount), 64);
    co_return secrets;
}

QString defaultLocalBackendDatabasePath(const AppPaths& paths)
{
    return paths.applicationSupport() + QStringLiteral("/local-backend.sqlite3");
}

} // namespace plumora
