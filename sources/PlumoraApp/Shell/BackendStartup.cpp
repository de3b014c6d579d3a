#include "PlumoraApp/Shell/BackendStartup.h"

#include "PlumoraApp/Shell/ShellLogging.h"
#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraLocalBackend/LocalBackend.h"
#include "PlumoraLocalBackend/Secrets/LocalBackendSecrets.h"
#include "PlumoraLocalBackend/Server/LocalBackendServer.h"
#include "PlumoraLocalBackend/Server/LocalBackendThread.h"
#include "PlumoraPlatformKit/SecretStore/PlumoraSecretStore.h"
#include "PlumoraPlatformKit/Speech/SpeechRecognitionEngine.h"

#include <QNetworkAccessManager>

#include <utility>

namespace plumora {

namespace {

const QString kCannotSignIn = QStringLiteral("so you cannot sign in right now.");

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
    if (m_backend)
        m_backend->serveHeldConnections();
}

void BackendStartup::programClockMoved(Duration by)
{
    if (!m_backend)
        return;
    if (by > Duration::zero())
        m_backend->clockJumped(by);
    else
        m_backend->resumedAfterSleep();
}

bool BackendStartup::wantsLocalBackend(const PlumoraRuntimeConfig& config)
{
    return !config.supabaseURL || !config.supabaseURL->isValid() || config.supabaseURL->isEmpty();
}

QString BackendStartup::databasePath(const AppPaths& paths)
{
    return defaultLocalBackendDatabasePath(paths);
}

QCoro::Task<std::unique_ptr<BackendStartup>> BackendStartup::start(PlumoraRuntimeConfig config, Parts parts,
                                                                   Duration jumped)
{
    std::unique_ptr<BackendStartup> startup(new BackendStartup(std::move(config), parts.clock));
    if (wantsLocalBackend(startup->m_config))
        co_await startup->startLocal(std::move(parts), jumped);
    co_return startup;
}

QCoro::Task<> BackendStartup::startLocal(Parts parts, Duration jumped)
{
    LocalBackendKeys keys;
    try {
        keys = co_await parts.keys.loadKeys(parts.secrets, parts.paths.applicationSupport());
    } catch (const std::exception& error) {
        giveUpLocal("keys", QString::fromUtf8(error.what()),
                    QStringLiteral("Fablewisp could not read the keys of the account database on this "
                                   "computer, ") +
                        kCannotSignIn);
        co_return;
    }
    QCoro::Task<LocalBackendEngineKeys> readingEngineKeys =
        readLocalBackendEngineKeys(m_config, parts.secrets);
    const LocalBackendEngineKeys engineKeys = co_await std::move(readingEngineKeys);

    LocalBackendOptions options =
        localBackendOptionsFrom(m_config, databasePath(parts.paths), keys, engineKeys);
    options.chatModel.discoveryUrls = parts.chatModelDiscovery;
    // Qt's HTTP server, made when connections are taken in, sets up TLS: a launch keeps that
    // until its first frame, and its callers' requests wait for it meanwhile.
    const bool holds = parts.localRequestsHeldUpTo > Duration::zero();
    bool listening = false;
    const auto build = [&](Clock& clock, QNetworkAccessManager& network) {
        LocalBackendThread::Served served;
        served.speechRecognition = parts.speechRecognition.makeSpeechRecognitionEngine();
        LocalBackendOptions theirs = options;
        theirs.speechRecognition = served.speechRecognition.get();
        served.backend = std::make_unique<LocalBackend>(std::move(theirs), clock, network);
        served.server = std::make_unique<LocalBackendServer>(*served.backend,
                                                             holds ? LocalBackendServer::Connections::held
                                                                   : LocalBackendServer::Connections::served);
        listening = parts.listening.listen(*served.server, parts.paths.applicationSupport());
        return served;
    };
    try {
        m_backend = std::make_unique<LocalBackendThread>(build, jumped);
    } catch (const std::exception& error) {
        giveUpLocal("database", QString::fromUtf8(error.what()),
                    QStringLiteral("Fablewisp could not open the account database on this computer, ") +
                        kCannotSignIn +
                        QStringLiteral(" Another program may be using it, or a newer version of "
                                       "Fablewisp made it."));
        co_return;
    }
    if (!listening) {
        giveUpLocal("listen", QStringLiteral("no loopback port"),
                    QStringLiteral("Fablewisp could not start the account service on this computer, ") +
                        kCannotSignIn);
        co_return;
    }
    m_localOptions = std::move(options);

    if (holds) {
        m_serveBound = m_clock.schedule(parts.localRequestsHeldUpTo, [this] {
            m_serveBound.reset();
            qCInfo(lcShell) << "local backend serving without waiting longer for the first frame";
            m_backend->serveHeldConnections();
        });
    }

    m_config.supabaseURL = m_backend->baseUrl();
    m_config.supabasePublishableKey = QString::fromLatin1(keys.apiKey);
    m_choice = BackendChoice{.kind = BackendChoice::Kind::local, .unavailableReason = {}};
    qCInfo(lcShell) << "local backend on port" << m_backend->port();
}

void BackendStartup::giveUpLocal(const char* step, const QString& detail, QString reason)
{
    // The step and the library's reason, which never carry keys or the database's contents.
    qCWarning(lcShell).noquote() << QStringLiteral("local backend not started (%1):").arg(QLatin1String(step))
                                 << detail;
    m_backend.reset();
    m_config.supabaseURL.reset();
    m_config.supabasePublishableKey = QString();
    m_choice =
        BackendChoice{.kind = BackendChoice::Kind::localUnavailable, .unavailableReason = std::move(reason)};
}

} // namespace plumora
