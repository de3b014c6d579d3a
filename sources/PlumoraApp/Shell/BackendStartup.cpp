#include "PlumoraApp/Shell/BackendStartup.h"

#include "PlumoraApp/Shell/ShellLogging.h"
#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraLocalBackend/LocalBackend.h"
#include "PlumoraLocalBackend/Secrets/LocalBackendSecrets.h"
#include "PlumoraLocalBackend/Server/LocalBackendServer.h"
#include "PlumoraLocalBackend/Server/LocalInstallPort.h"
#include "PlumoraPlatformKit/SecretStore/PlumoraSecretStore.h"

#include <utility>

namespace plumora {

namespace {

const QString kCannotSignIn = QStringLiteral("so you cannot sign in right now.");

// The install's keys, made once and kept in the secret store (or a private file beside the
// database when the store cannot).
QCoro::Task<LocalBackendKeys> installKeys(PlumoraSecretStore& store, QString fallbackFolder)
{
    const LocalBackendSecrets secrets =
        co_await LocalBackendSecrets::loadOrCreate(store, std::move(fallbackFolder));
    co_return LocalBackendKeys{secrets.apiKey, secrets.jwtSecret};
}

QCoro::Task<QString> storedSecret(PlumoraSecretStore& store, const char* account)
{
    const std::optional<QString> value = co_await store.stringValue(QString::fromLatin1(account));
    co_return value.value_or(QString());
}

} // namespace

BackendStartup::BackendStartup(PlumoraRuntimeConfig config, Clock& clock)
    : m_config(std::move(config)), m_clock(clock)
{
}

BackendStartup::~BackendStartup()
{
    if (m_serveBound)
        m_clock.cancel(*m_serveBound);
}

void BackendStartup::serveLocalRequests()
{
    if (m_serveBound)
        m_clock.cancel(*std::exchange(m_serveBound, std::nullopt));
    if (m_server)
        m_server->serveHeldConnections();
}

bool BackendStartup::wantsLocalBackend(const PlumoraRuntimeConfig& config)
{
    return !config.supabaseURL || !config.supabaseURL->isValid() || config.supabaseURL->isEmpty();
}

QString BackendStartup::databasePath(const AppPaths& paths)
{
    return defaultLocalBackendDatabasePath(paths);
}

LocalBackendOptions BackendStartup::localBackendOptions(const PlumoraRuntimeConfig& config,
                                                        const AppPaths& paths, const LocalBackendKeys& keys,
                                                        const QString& chatModelKey, const QString& voiceKey)
{
    LocalBackendOptions options;
    options.databasePath = databasePath(paths);
    options.apiKey = keys.apiKey;
    options.jwtSecret = keys.jwtSecret;
    if (config.supabaseRedirectURL && config.supabaseRedirectURL->isValid())
        options.redirectUrl = config.supabaseRedirectURL->toString();
    options.chatModel.baseUrl = config.chatModelURL.value_or(QUrl());
    options.chatModel.model = config.chatModelName.value_or(QString()).trimmed();
    options.chatModel.apiKey = chatModelKey.trimmed();
    options.speech.vendorBaseUrl = config.elevenLabsBaseURL.value_or(
        QUrl(QString::fromLatin1(PlumoraRuntimeConfig::defaultElevenLabsBaseURL)));
    options.speech.vendorApiKey = voiceKey.trimmed();
    return options;
}

QCoro::Task<std::unique_ptr<BackendStartup>> BackendStartup::start(PlumoraRuntimeConfig config, Parts parts)
{
    std::unique_ptr<BackendStartup> startup(new BackendStartup(std::move(config), parts.clock));
    if (wantsLocalBackend(startup->m_config))
        co_await startup->startLocal(std::move(parts));
    co_return startup;
}

QCoro::Task<> BackendStartup::startLocal(Parts parts)
{
    const auto loadKeys = parts.loadKeys ? parts.loadKeys : decltype(parts.loadKeys)(installKeys);
    LocalBackendKeys keys;
    try {
        keys = co_await loadKeys(parts.secrets, parts.paths.applicationSupport());
    } catch (const std::exception& error) {
        giveUpLocal("keys", QString::fromUtf8(error.what()),
                    QStringLiteral("Fablewisp could not read the keys of the account database on this "
                                   "computer, ") +
                        kCannotSignIn);
        co_return;
    }
    // A key set for this run (environment or the user's file) comes first, as for the speech client.
    QString voiceKey = m_config.elevenLabsAPIKey.value_or(QString()).trimmed();
    if (voiceKey.isEmpty())
        voiceKey = co_await storedSecret(parts.secrets, PlumoraSecretStore::elevenLabsAPIKeyAccount);
    const QString chatModelKey =
        co_await storedSecret(parts.secrets, PlumoraRuntimeConfig::chatModelAPIKeyAccount);

    try {
        LocalBackendOptions options =
            localBackendOptions(m_config, parts.paths, keys, chatModelKey, voiceKey);
        options.speechRecognition = parts.speechRecognition;
        options.chatModel.discoveryUrls = parts.chatModelDiscovery;
        m_backend = std::make_unique<LocalBackend>(std::move(options), parts.clock, parts.network);
    } catch (const std::exception& error) {
        giveUpLocal("database", QString::fromUtf8(error.what()),
                    QStringLiteral("Fablewisp could not open the account database on this computer, ") +
                        kCannotSignIn +
                        QStringLiteral(" Another program may be using it, or a newer version of "
                                       "Fablewisp made it."));
        co_return;
    }

    // Qt's HTTP server, made when connections are taken in, sets up TLS: a launch keeps that
    // until its first frame, and its callers' requests wait for it meanwhile.
    const bool holds = parts.localRequestsHeldUpTo > Duration::zero();
    m_server = std::make_unique<LocalBackendServer>(
        *m_backend, holds ? LocalBackendServer::Connections::held : LocalBackendServer::Connections::served);
    const bool listening = parts.listen ? parts.listen(*m_server)
                                        : listenOnInstallPort(*m_server, parts.paths.applicationSupport());
    if (!listening) {
        giveUpLocal("listen", QStringLiteral("no loopback port"),
                    QStringLiteral("Fablewisp could not start the account service on this computer, ") +
                        kCannotSignIn);
        co_return;
    }

    if (holds) {
        m_serveBound = m_clock.schedule(parts.localRequestsHeldUpTo, [this] {
            m_serveBound.reset();
            qCInfo(lcShell) << "local backend serving without waiting longer for the first frame";
            m_server->serveHeldConnections();
        });
    }

    m_config.supabaseURL = m_server->baseUrl();
    m_config.supabasePublishableKey = QString::fromLatin1(keys.apiKey);
    m_choice = BackendChoice{.kind = BackendChoice::Kind::local, .unavailableReason = {}};
    qCInfo(lcShell) << "local backend on port" << m_server->port();
}

void BackendStartup::giveUpLocal(const char* step, const QString& detail, QString reason)
{
    // The step and the library's reason, which never carry keys or the database's contents.
    qCWarning(lcShell).noquote() << QStringLiteral("local backend not started (%1):").arg(QLatin1String(step))
                                 << detail;
    m_server.reset();
    m_backend.reset();
    m_config.supabaseURL.reset();
    m_config.supabasePublishableKey = QString();
    m_choice =
        BackendChoice{.kind = BackendChoice::Kind::localUnavailable, .unavailableReason = std::move(reason)};
}

} // namespace plumora
