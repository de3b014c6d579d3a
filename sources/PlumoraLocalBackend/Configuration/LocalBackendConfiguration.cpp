#include "PlumoraLocalBackend/Configuration/LocalBackendConfiguration.h"

#include "PlumoraPlatformKit/SecretStore/PlumoraSecretStore.h"

namespace plumora {

namespace {

QCoro::Task<QString> storedSecret(PlumoraSecretStore& store, const char* account)
{
    const std::optional<QString> value = co_await store.stringValue(QString::fromLatin1(account));
    co_return value.value_or(QString());
}

} // namespace

QCoro::Task<LocalBackendEngineKeys> readLocalBackendEngineKeys(PlumoraRuntimeConfig config,
                                                               PlumoraSecretStore& secrets)
{
    LocalBackendEngineKeys keys;
    keys.voice = config.elevenLabsAPIKey.value_or(QString()).trimmed();
    if (keys.voice.isEmpty())
        keys.voice = co_await storedSecret(secrets, PlumoraSecretStore::elevenLabsAPIKeyAccount);
    keys.chatModel = co_await storedSecret(secrets, PlumoraRuntimeConfig::chatModelAPIKeyAccount);
    co_return keys;
}

LocalBackendOptions localBackendOptionsFrom(const PlumoraRuntimeConfig& config, const QString& databasePath,
                                            const LocalBackendKeys& keys,
                                            const LocalBackendEngineKeys& engineKeys)
{
    LocalBackendOptions options;
    options.databasePath = databasePath;
    options.apiKey = keys.apiKey;
    options.jwtSecret = keys.jwtSecret;
    if (config.supabaseRedirectURL && config.supabaseRedirectURL->isValid())
        options.redirectUrl = config.supabaseRedirectURL->toString();
    options.chatModel.baseUrl = config.chatModelURL.value_or(QUrl());
    options.chatModel.model = config.chatModelName.value_or(QString()).trimmed();
    options.chatModel.apiKey = engineKeys.chatModel.trimmed();
    options.speech.vendorBaseUrl = config.elevenLabsBaseURL.value_or(
        QUrl(QString::fromLatin1(PlumoraRuntimeConfig::defaultElevenLabsBaseURL)));
    options.speech.vendorApiKey = engineKeys.voice.trimmed();
    return options;
}

} // namespace plumora
