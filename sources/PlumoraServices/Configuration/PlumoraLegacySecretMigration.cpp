#include "PlumoraServices/Configuration/PlumoraLegacySecretMigration.h"

#include "PlumoraAppSupport/AtomicFileWrite.h"
#include "PlumoraAppSupport/Json.h"
#include "PlumoraPlatformKit/SecretStore/PlumoraSecretStore.h"
#include "PlumoraServices/Configuration/PlumoraRuntimeConfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace plumora {

namespace {

constexpr auto kLegacyKeyMember = "elevenLabsAPIKey";

// The file with its key member removed, written whole or not at all; owner-only, as it may
// still hold other tokens.
std::optional<IoError> rewriteWithoutKey(const QString& fileURL, Json document)
{
    document.erase(kLegacyKeyMember);
    // nlohmann keeps an object's members sorted, so the file is written with sorted keys.
    const QByteArray bytes = QByteArray::fromStdString(document.dump(2)) + '\n';

    if (!QDir().mkpath(QFileInfo(fileURL).absolutePath()))
        return IoError(fileURL, QStringLiteral("cannot create its folder"));
    return writeFileAtomically(fileURL, bytes, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace

QCoro::Task<PlumoraLegacySecretMigrationResult> migrateLegacySecretsIfNeeded(QString fileURL,
                                                                             PlumoraSecretStore& store)
{
    using Outcome = PlumoraLegacySecretMigrationOutcome;
    const QString account = QString::fromLatin1(PlumoraSecretStore::elevenLabsAPIKeyAccount);

    QFile file(fileURL);
    if (!file.open(QIODevice::ReadOnly))
        co_return PlumoraLegacySecretMigrationResult{};
    const QByteArray bytes = file.readAll();
    file.close();

    // Only a file that is a valid configuration as a whole is touched; one that is not is left
    // exactly as it is (loading reports it).
    Json document;
    std::optional<QString> key;
    try {
        key = PlumoraRuntimeConfig::decode(bytes).elevenLabsAPIKey;
        document = parseJson(bytes);
    } catch (const JsonDecodeError&) {
        co_return PlumoraLegacySecretMigrationResult{};
    }
    const QString trimmedKey = key ? key->trimmed() : QString();
    if (trimmedKey.isEmpty())
        co_return PlumoraLegacySecretMigrationResult{};

    Outcome outcome = Outcome::keptStoredKey;
    // Named first: GCC 12 mishandles a coroutine call built inside a co_await in a condition.
    QCoro::Task<std::optional<QString>> reading = store.stringValue(account);
    if (!co_await std::move(reading)) {
        QCoro::Task<bool> writing = store.setStringValue(trimmedKey, account);
        if (!co_await std::move(writing))
            co_return PlumoraLegacySecretMigrationResult{Outcome::storeRefused, std::nullopt};
        outcome = Outcome::moved;
    }

    if (auto problem = rewriteWithoutKey(fileURL, std::move(document)))
        co_return PlumoraLegacySecretMigrationResult{Outcome::fileNotRewritten, std::move(problem)};
    co_return PlumoraLegacySecretMigrationResult{outcome, std::nullopt};
}

} // namespace plumora
