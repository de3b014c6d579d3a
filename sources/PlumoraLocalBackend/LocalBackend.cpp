#include "PlumoraLocalBackend/LocalBackend.h"

#include "PlumoraLocalBackend/Auth/LocalAuthService.h"
#include "PlumoraLocalBackend/Auth/LocalJwt.h"
#include "PlumoraLocalBackend/Functions/LocalFunctions.h"
#include "PlumoraLocalBackend/LocalBackendCatalog.h"
#include "PlumoraLocalBackend/LocalBackendStore.h"
#include "PlumoraLocalBackend/Realtime/LocalRealtimeHub.h"
#include "PlumoraLocalBackend/Rest/LocalCatalogRpcs.h"
#include "PlumoraLocalBackend/Rest/LocalRestService.h"
#include "PlumoraLocalBackend/Storage/LocalStorageService.h"

#include <openssl/crypto.h>

namespace plumora {

namespace {

LocalReply refusedKey()
{
    return LocalReply::json({{"message", "Invalid API key"},
                             {"hint", "Double check your Supabase `anon` or `service_role` API key."}},
                            401);
}

bool under(const QString& path, QLatin1StringView prefix)
{
    return path == prefix || (path.startsWith(prefix) && path.at(prefix.size()) == u'/');
}

bool under(const QString& path, const QString& prefix)
{
    return path == prefix || (path.startsWith(prefix) && path.at(prefix.size()) == u'/');
}

} // namespace

LocalBackend::LocalBackend(LocalBackendOptions options, Clock& clock, QNetworkAccessManager& network,
                           QObject* parent)
    : QObject(parent), m_options(std::move(options)), m_clock(clock), m_network(network),
      m_store(m_options.databasePath.isEmpty() ? LocalBackendStore::openInMemory()
                                               : LocalBackendStore::openFile(m_options.databasePath)),
      m_jwt(std::make_unique<LocalJwt>(m_options.jwtSecret)),
      m_auth(std::make_unique<LocalAuthService>(
          LocalAuthService::Parts{.store = *m_store, .jwt = *m_jwt, .clock = clock, .options = m_options})),
      m_realtime(std::make_unique<LocalRealtimeHub>(LocalRealtimeHub::Parts{
          .jwt = *m_jwt,
          .clock = clock,
          .serverOnlyTopics = QStringList{QString::fromLatin1(LocalCatalog::communityTopic)}})),
      m_rest(std::make_unique<LocalRestService>(LocalRestService::Parts{.store = *m_store, .clock = clock})),
      m_storage(std::make_unique<LocalStorageService>(
          LocalStorageService::Parts{.store = *m_store, .clock = clock})),
      m_functions(std::make_unique<LocalFunctions>(*this))
{
    installLocalBackendCatalog(*this);
}

LocalBackend::~LocalBackend() = default;

bool LocalBackend::acceptsKey(const QByteArray& key) const
{
    return !m_options.apiKey.isEmpty() && key.size() == m_options.apiKey.size() &&
           CRYPTO_memcmp(key.constData(), m_options.apiKey.constData(), std::size_t(key.size())) == 0;
}

QCoro::Task<LocalReply> LocalBackend::handle(LocalRequest request)
{
    // A browser opens the sign-in address, a mailed confirmation link and public objects'
    // addresses without the key.
    const bool browserRead = request.method == "GET" &&
                             (request.path.startsWith(QLatin1StringView("/storage/v1/object/public/")) ||
                              request.path == QLatin1StringView("/auth/v1/authorize") ||
                              request.path == QLatin1StringView("/auth/v1/verify"));
    if (!browserRead && !acceptsKey(request.header("apikey")))
        co_return refusedKey();

    LocalAuthService::Identity identity = m_auth->identify(request);
    // What a browser opens answers the same whoever asks, so a stale bearer does not matter.
    if (identity.refusal && !browserRead && !under(request.path, QLatin1StringView("/auth/v1")))
        co_return *identity.refusal;

    LocalBackendArea* area = nullptr;
    if (under(request.path, QLatin1StringView("/auth/v1")))
        area = m_auth.get();
    else if (under(request.path, QLatin1StringView("/rest/v1")))
        area = m_rest.get();
    else if (under(request.path, QLatin1StringView("/storage/v1")))
        area = m_storage.get();
    else if (under(request.path, QLatin1StringView("/functions/v1")))
        area = m_functions.get();
    for (const auto& [prefix, extra] : m_extraAreas) {
        if (!area && under(request.path, prefix))
            area = extra;
    }
    if (!area)
        co_return LocalReply::json({{"message", "no route matched"}}, 404);
    co_return co_await area->handle(std::move(request), std::move(identity.caller));
}

void LocalBackend::addArea(QString prefix, LocalBackendArea& area)
{
    m_extraAreas.emplace_back(std::move(prefix), &area);
}

} // namespace plumora
